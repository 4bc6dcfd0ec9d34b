#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A store made before every text was kept readable (readable_text.h) may hold texts that
// Qt's driver hands back otherwise: a group "\uFFFENews" read as "\uFFFDNews", so its
// channels were never found by its name. Mending gives each such text the form the user
// has been shown all along, once, when the store is opened.
namespace store {

// A table and its text columns, from the fixed lists of the store.
struct TextColumns {
    QString table;
    QStringList columns;
};

// A group table and its channel table, linked by the group's name in `column` of both.
struct NameLink {
    QString groups;
    QString channels;
    QString column;
};

// Rewrites every text of `tables` that does not read back as stored into what Qt's driver
// reads for it (U+FFFD where it gives one). One pass per table finds the rows; only those
// are written. A linked name is mended as one: every row of a group and every channel that
// names it get the same new name. Where that name would be one another group already has
// (by the store's case rule: "\uFFFENews" beside "\uFFFDNews"), it takes the first free
// number after it ("\uFFFDNews2"), so no two groups are merged and no channel changes group.
// The caller holds the transaction.
bool mendUnreadableTexts(const QSqlDatabase& db, const QList<TextColumns>& tables,
                         const QList<NameLink>& links, QString* error = nullptr);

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
