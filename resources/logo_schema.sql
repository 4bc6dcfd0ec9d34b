-- logo.mdb: the logo archive and the shipped EPG list. The shipped rows start empty.

-- Version 1: every text reads back as stored; an older file is mended when a command opens
-- it (store/text_mending.h).
PRAGMA user_version = 1;

CREATE TABLE Logo_Orginal (
  izberi INTEGER NOT NULL DEFAULT 0,
  Grupa TEXT COLLATE NOCASE,
  TVGname TEXT COLLATE NOCASE,
  Logo TEXT COLLATE NOCASE
);
CREATE TABLE Logo_User (
  izberi INTEGER NOT NULL DEFAULT 0,
  Grupa TEXT COLLATE NOCASE,
  TVGname TEXT COLLATE NOCASE,
  Logo TEXT COLLATE NOCASE
);
CREATE TABLE Logo_User_backup (
  izberi INTEGER NOT NULL DEFAULT 0,
  Grupa TEXT COLLATE NOCASE,
  TVGname TEXT COLLATE NOCASE,
  Logo TEXT COLLATE NOCASE
);
CREATE TABLE Logo_Grupa (
  izberi INTEGER NOT NULL DEFAULT 0,
  Grupa TEXT COLLATE NOCASE
);
CREATE TABLE Logo_Grupa_backup (
  izberi INTEGER NOT NULL DEFAULT 0,
  Grupa TEXT COLLATE NOCASE
);
CREATE INDEX Logo_User_Grupa ON Logo_User(Grupa);
CREATE INDEX Logo_User_TVGname ON Logo_User(TVGname);

-- The shipped EPG list, read only.
CREATE TABLE EPG (
  Grupa TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  TVGname TEXT COLLATE NOCASE,
  tvgid TEXT COLLATE NOCASE
);
