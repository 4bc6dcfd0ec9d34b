#pragma once

#include <QString>
#include <QStringList>

namespace store {

// A channel table and its group table. Operations that work on "a playlist" take one of
// these; the names always come from the fixed pairs below, never from input, because
// table names cannot be bound as statement parameters.
struct TablePair {
    QString channels;
    QString groups;
};

namespace tables {
TablePair live();           // Playlist, Grupa: the open playlist
TablePair loadSnapshot();   // Playlist_backup, Grupa_backup
TablePair slot(int number); // backup slot 1..5: Playlist_backup2 .. Playlist_backup6
TablePair second();         // Playlist_Second, Grupa_Second: the merge source

// Every channel-shaped and every group-shaped table of data.mdb.
QStringList channelTables();
QStringList groupTables();

// True when `name` is one of the tables above (same spelling).
bool isKnown(const QString& name);

// True when `pair` names a channel table and a group table of the lists above, each in its
// own role. Table names are spliced into statements, so only such pairs are accepted.
bool isKnownPair(const TablePair& pair);

inline constexpr int kSlotCount = 5;

// Column lists in table order; copies between tables insert all of them.
inline constexpr char kChannelColumns[] =
    "izberi,grupa,name,tvgname,tvgid,link,logo,broj,type,tvg_country,tvg_language,"
    "parent_code,datum,ime";
inline constexpr char kGroupColumns[] = "izberi,grupa,type,count,broj,datum";
} // namespace tables

} // namespace store
