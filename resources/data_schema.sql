-- data.mdb: the working playlist, its copies, and the user's EPG archive.
-- Column order matters: rows are copied between a table and its copies with
-- statements that take all columns, and grids address columns by position.
-- Text columns compare without regard to letter case; the program installs a
-- Unicode-aware NOCASE on every connection.

-- Pages of 16 KiB: loading or renumbering a large playlist writes most of the table, and
-- larger pages cut what each written page costs in journal and write calls.
PRAGMA page_size = 16384;

-- The schema's version: raised whenever a table, column or index is added below, or the
-- stored texts take a new form. A store of a lower version is brought up to this one when
-- opened (store/schema_upgrade.cpp); one of a higher version comes from a newer editor and is
-- refused. Version 2: every text reads back as stored (store/text_mending.h).
PRAGMA user_version = 2;

CREATE TABLE Playlist (
  izberi INTEGER NOT NULL DEFAULT 0,
  grupa TEXT COLLATE NOCASE,
  name TEXT COLLATE NOCASE,
  tvgname TEXT COLLATE NOCASE,
  tvgid TEXT COLLATE NOCASE,
  link TEXT COLLATE NOCASE,
  logo TEXT COLLATE NOCASE,
  broj INTEGER,
  type TEXT COLLATE NOCASE,
  tvg_country TEXT COLLATE NOCASE,
  tvg_language TEXT COLLATE NOCASE,
  parent_code TEXT COLLATE NOCASE,
  datum DATETIME,
  ime TEXT COLLATE NOCASE
);
CREATE TABLE Grupa (
  izberi INTEGER NOT NULL DEFAULT 0,
  grupa TEXT COLLATE NOCASE,
  type TEXT COLLATE NOCASE,
  count INTEGER,
  broj INTEGER,
  datum DATETIME
);
CREATE TABLE Playlist_backup (
  izberi INTEGER NOT NULL DEFAULT 0,
  grupa TEXT COLLATE NOCASE,
  name TEXT COLLATE NOCASE,
  tvgname TEXT COLLATE NOCASE,
  tvgid TEXT COLLATE NOCASE,
  link TEXT COLLATE NOCASE,
  logo TEXT COLLATE NOCASE,
  broj INTEGER,
  type TEXT COLLATE NOCASE,
  tvg_country TEXT COLLATE NOCASE,
  tvg_language TEXT COLLATE NOCASE,
  parent_code TEXT COLLATE NOCASE,
  datum DATETIME,
  ime TEXT COLLATE NOCASE
);
CREATE TABLE Grupa_backup (
  izberi INTEGER NOT NULL DEFAULT 0,
  grupa TEXT COLLATE NOCASE,
  type TEXT COLLATE NOCASE,
  count INTEGER,
  broj INTEGER,
  datum DATETIME
);
CREATE TABLE Playlist_backup2 (
  izberi INTEGER NOT NULL DEFAULT 0,
  grupa TEXT COLLATE NOCASE,
  name TEXT COLLATE NOCASE,
  tvgname TEXT COLLATE NOCASE,
  tvgid TEXT COLLATE NOCASE,
  link TEXT COLLATE NOCASE,
  logo TEXT COLLATE NOCASE,
  broj INTEGER,
  type TEXT COLLATE NOCASE,
  tvg_country TEXT COLLATE NOCASE,
  tvg_language TEXT COLLATE NOCASE,
  parent_code TEXT COLLATE NOCASE,
  datum DATETIME,
  ime TEXT COLLATE NOCASE
);
CREATE TABLE Grupa_backup2 (
  izberi INTEGER NOT NULL DEFAULT 0,
  grupa TEXT COLLATE NOCASE,
  type TEXT COLLATE NOCASE,
  count INTEGER,
  broj INTEGER,
  datum DATETIME
);
CREATE TABLE Playlist_backup3 (
  izberi INTEGER NOT NULL DEFAULT 0,
  grupa TEXT COLLATE NOCASE,
  name TEXT COLLATE NOCASE,
  tvgname TEXT COLLATE NOCASE,
  tvgid TEXT COLLATE NOCASE,
  link TEXT COLLATE NOCASE,
  logo TEXT COLLATE NOCASE,
  broj INTEGER,
  type TEXT COLLATE NOCASE,
  tvg_country TEXT COLLATE NOCASE,
  tvg_language TEXT COLLATE NOCASE,
  parent_code TEXT COLLATE NOCASE,
  datum DATETIME,
  ime TEXT COLLATE NOCASE
);
CREATE TABLE Grupa_backup3 (
  izberi INTEGER NOT NULL DEFAULT 0,
  grupa TEXT COLLATE NOCASE,
  type TEXT COLLATE NOCASE,
  count INTEGER,
  broj INTEGER,
  datum DATETIME
);
CREATE TABLE Playlist_backup4 (
  izberi INTEGER NOT NULL DEFAULT 0,
  grupa TEXT COLLATE NOCASE,
  name TEXT COLLATE NOCASE,
  tvgname TEXT COLLATE NOCASE,
  tvgid TEXT COLLATE NOCASE,
  link TEXT COLLATE NOCASE,
  logo TEXT COLLATE NOCASE,
  broj INTEGER,
  type TEXT COLLATE NOCASE,
  tvg_country TEXT COLLATE NOCASE,
  tvg_language TEXT COLLATE NOCASE,
  parent_code TEXT COLLATE NOCASE,
  datum DATETIME,
  ime TEXT COLLATE NOCASE
);
CREATE TABLE Grupa_backup4 (
  izberi INTEGER NOT NULL DEFAULT 0,
  grupa TEXT COLLATE NOCASE,
  type TEXT COLLATE NOCASE,
  count INTEGER,
  broj INTEGER,
  datum DATETIME
);
CREATE TABLE Playlist_backup5 (
  izberi INTEGER NOT NULL DEFAULT 0,
  grupa TEXT COLLATE NOCASE,
  name TEXT COLLATE NOCASE,
  tvgname TEXT COLLATE NOCASE,
  tvgid TEXT COLLATE NOCASE,
  link TEXT COLLATE NOCASE,
  logo TEXT COLLATE NOCASE,
  broj INTEGER,
  type TEXT COLLATE NOCASE,
  tvg_country TEXT COLLATE NOCASE,
  tvg_language TEXT COLLATE NOCASE,
  parent_code TEXT COLLATE NOCASE,
  datum DATETIME,
  ime TEXT COLLATE NOCASE
);
CREATE TABLE Grupa_backup5 (
  izberi INTEGER NOT NULL DEFAULT 0,
  grupa TEXT COLLATE NOCASE,
  type TEXT COLLATE NOCASE,
  count INTEGER,
  broj INTEGER,
  datum DATETIME
);
CREATE TABLE Playlist_backup6 (
  izberi INTEGER NOT NULL DEFAULT 0,
  grupa TEXT COLLATE NOCASE,
  name TEXT COLLATE NOCASE,
  tvgname TEXT COLLATE NOCASE,
  tvgid TEXT COLLATE NOCASE,
  link TEXT COLLATE NOCASE,
  logo TEXT COLLATE NOCASE,
  broj INTEGER,
  type TEXT COLLATE NOCASE,
  tvg_country TEXT COLLATE NOCASE,
  tvg_language TEXT COLLATE NOCASE,
  parent_code TEXT COLLATE NOCASE,
  datum DATETIME,
  ime TEXT COLLATE NOCASE
);
CREATE TABLE Grupa_backup6 (
  izberi INTEGER NOT NULL DEFAULT 0,
  grupa TEXT COLLATE NOCASE,
  type TEXT COLLATE NOCASE,
  count INTEGER,
  broj INTEGER,
  datum DATETIME
);
CREATE TABLE Playlist_Second (
  izberi INTEGER NOT NULL DEFAULT 0,
  grupa TEXT COLLATE NOCASE,
  name TEXT COLLATE NOCASE,
  tvgname TEXT COLLATE NOCASE,
  tvgid TEXT COLLATE NOCASE,
  link TEXT COLLATE NOCASE,
  logo TEXT COLLATE NOCASE,
  broj INTEGER,
  type TEXT COLLATE NOCASE,
  tvg_country TEXT COLLATE NOCASE,
  tvg_language TEXT COLLATE NOCASE,
  parent_code TEXT COLLATE NOCASE,
  datum DATETIME,
  ime TEXT COLLATE NOCASE
);
CREATE TABLE Grupa_Second (
  izberi INTEGER NOT NULL DEFAULT 0,
  grupa TEXT COLLATE NOCASE,
  type TEXT COLLATE NOCASE,
  count INTEGER,
  broj INTEGER,
  datum DATETIME
);
-- The group index leaves the number out: renumbering a whole playlist then rewrites one
-- number index, not two, and a group's channels are still found without a table scan.
CREATE INDEX Playlist_grupa ON Playlist(grupa);
CREATE INDEX Playlist_broj ON Playlist(broj);
-- Start-up clears the ticks left from the last run; only ticked rows are indexed.
CREATE INDEX Playlist_izberi ON Playlist(izberi) WHERE izberi <> 0;
-- A group's parental code is shown under the channel grid after every refresh; only the
-- few channels that carry a code are indexed, so finding none costs no walk of the group.
CREATE INDEX Playlist_parent_code ON Playlist(grupa) WHERE CAST(parent_code AS INTEGER) <> 0;
CREATE INDEX Grupa_broj ON Grupa(broj);
CREATE INDEX Grupa_grupa ON Grupa(grupa);
CREATE INDEX Playlist_Second_grupa ON Playlist_Second(grupa);

CREATE TABLE Izbrana_Playlista (
  Ime TEXT COLLATE NOCASE
);

CREATE TABLE SS_Epg (
  ssepgurl TEXT COLLATE NOCASE
);

-- The guide address the load snapshot was taken with; restoring the snapshot brings it
-- back. (Stores made before it get it, as a copy of SS_Epg, when opened.)
CREATE TABLE SS_Epg_backup (
  ssepgurl TEXT COLLATE NOCASE
);

-- The user's EPG archive.
CREATE TABLE EPG (
  izberi INTEGER NOT NULL DEFAULT 0,
  Grupa TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  TVGname TEXT COLLATE NOCASE,
  tvgid TEXT COLLATE NOCASE,
  broj INTEGER
);
CREATE INDEX EPG_Grupa ON EPG(Grupa);
