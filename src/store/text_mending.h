#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A store made before every text was kept readable (readable_text.h) may hold texts that
// Qt's driver hands back otherwise: a group "\uFFFENews" read as "\uFFFDNews", so its
// channels were never found by its name. Mending gives each such text, once, when the
// store is opened, the form the store's one rule gives it (readableFromUtf8), the one that
// reading the same bytes from a playlist file gives, so a later open or merge of that file
// finds its groups again.
namespace store {

// A table and its text columns, from the fixed lists of the store.
struct TextColumns {
    QString table;
    QStringList columns;
};

// Where a store names its groups, by `column`: the group tables (the live one first) and
// the tables whose rows name those groups (channels, an archive).
struct GroupNames {
    QStringList groupTables;
    QStringList namingTables;
    QString column;
};

// Rewrites every text of `tables` that does not read back as stored into its text by the
// store's one rule (readableFromUtf8: U+FFFD for what Qt's driver would not hand back). One
// pass per table finds the rows; only those are written. A group's name is mended with
// one renaming map for every table of `names`: each stored spelling becomes the same new
// name in the playlist, its snapshot, every slot and the archive, so a restore brings back
// the names the live tables have and no group gains or loses channels. Where that name
// would be one another group already has anywhere in those tables (by the store's case
// rule: "\uFFFENews" beside "\uFFFDNews"), it takes the first free number after it
// ("\uFFFDNews2"), so no two groups are merged. The caller holds the transaction.
bool mendUnreadableTexts(const QSqlDatabase& db, const QList<TextColumns>& tables,
                         const GroupNames& names, QString* error = nullptr);

// The schema version of data.mdb from which every text it holds reads back as stored: a
// store of a lower version is mended when it is brought up (schema_upgrade.h).
inline constexpr int kMainStoreReadableVersion = 2;

// The same for every text column of data.mdb (its shipped schema) and its table pairs.
bool mendMainStoreTexts(const QSqlDatabase& db, QString* error = nullptr);

// The same for logo.mdb, when it has not been mended yet (its PRAGMA user_version, below
// kLogoStoreReadableVersion), in a transaction of its own; the version is stamped after.
// A write-protected file is left as it is.
inline constexpr int kLogoStoreReadableVersion = 1;
bool mendLogoStoreTexts(const QSqlDatabase& db, QString* error = nullptr);

} // namespace store
