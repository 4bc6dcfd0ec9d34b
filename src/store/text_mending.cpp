#include "store/text_mending.h"

#include "store/case_fold.h"
#include "store/in_transaction.h"
#include "store/raw_handle.h"
#include "store/raw_statement.h"
#include "store/readable_text.h"
#include "store/shipped_schema.h"
#include "store/sql.h"
#include "store/table_names.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <sqlite3.h>

#include <vector>

namespace store {
namespace {

constexpr char kUnreadable[] = "kalvento_unreadable";
constexpr char kReadable[] = "kalvento_readable";
constexpr char kNameMap[] = "kalvento_mended_names";

QByteArrayView valueText(sqlite3_value* value) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return bytes == nullptr ? QByteArrayView() : QByteArrayView(bytes, sqlite3_value_bytes(value));
}

bool isUnreadable(sqlite3_value* value) {
    return sqlite3_value_type(value) == SQLITE_TEXT && !isReadableUtf8(valueText(value));
}

// kalvento_unreadable(x): 1 for a text Qt's driver would not hand back as stored.
void unreadable(sqlite3_context* context, int, sqlite3_value** argv) {
    sqlite3_result_int(context, isUnreadable(argv[0]) ? 1 : 0);
}

// kalvento_readable(x): such a text decoded by the store's one rule, as a file's text is
// (one U+FFFD per maximal ill-formed subsequence, where the engine's own conversion gives
// one per bad character), so a playlist gives the same names whichever road it took into
// the store; any other value as it is.
void readable(sqlite3_context* context, int, sqlite3_value** argv) {
    sqlite3_value* value = argv[0];
    if (!isUnreadable(value)) {
        sqlite3_result_value(context, value);
        return;
    }
    const QByteArray text = readableFromUtf8(valueText(value), LeadingMark::Kept).toUtf8();
    sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

bool registerFunctions(sqlite3* handle) {
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY;
    return handle != nullptr &&
           sqlite3_create_function(handle, kUnreadable, 1, flags, nullptr, unreadable, nullptr,
                                   nullptr) == SQLITE_OK &&
           sqlite3_create_function(handle, kReadable, 1, flags, nullptr, readable, nullptr,
                                   nullptr) == SQLITE_OK;
}

bool fail(QString* error, const QString& text) {
    if (error != nullptr)
        *error = text;
    return false;
}

QByteArray folded(QByteArrayView text) {
    QByteArray key;
    foldCase(text, key);
    return key;
}

// One stored spelling of a linked name that does not read back, and what it becomes.
struct Spelling {
    QByteArray stored;
    QByteArray readable;
};

// Adds the unreadable spellings of `column` in `table` not listed yet, in table order.
bool readSpellings(sqlite3* handle, const QString& table, const QString& column,
                   std::vector<Spelling>& spellings, QSet<QByteArray>& listed, QString* error) {
    RawStatement rows(
        handle, QStringLiteral("SELECT CAST(%2 AS BLOB), %3(%2) FROM %1 WHERE "
                               "%4(%2) ORDER BY rowid")
                    .arg(table, column, QLatin1String(kReadable), QLatin1String(kUnreadable)));
    for (;;) {
        switch (rows.step()) {
        case RawStatement::Step::Done:
            return true;
        case RawStatement::Step::Failed:
            return fail(error, rows.error());
        case RawStatement::Step::Row:
            break;
        }
        const QByteArray stored = rows.text(0).toByteArray();
        if (listed.contains(stored))
            continue;
        listed.insert(stored);
        spellings.push_back({stored, rows.text(1).toByteArray()});
    }
}

// The folded names of `column` in `tables` that read back as stored, each with the first
// spelling found.
bool readTakenNames(sqlite3* handle, const QStringList& tables, const QString& column,
                    QHash<QByteArray, QByteArray>& taken, QString* error) {
    QStringList selects;
    for (const QString& table : tables)
        selects << QStringLiteral("SELECT %2 FROM %1 WHERE %2 IS NOT NULL AND NOT %3(%2)")
                       .arg(table, column, QLatin1String(kUnreadable));
    RawStatement rows(handle, selects.join(QStringLiteral(" UNION ")));
    for (;;) {
        switch (rows.step()) {
        case RawStatement::Step::Done:
            return true;
        case RawStatement::Step::Failed:
            return fail(error, rows.error());
        case RawStatement::Step::Row:
            break;
        }
        const QByteArrayView name = rows.text(0);
        taken.insert(folded(name), name.toByteArray());
    }
}

// What each unreadable spelling becomes. Spellings one name by the store's case rule stay
// one name. A spelling that is already one name with a readable one (bad bytes the rule
// reads as that name) takes that name; any other takes its readable form, or the first
// free number after it when another group has that name.
QHash<QByteArray, QByteArray> newNames(const std::vector<Spelling>& spellings,
                                       const QHash<QByteArray, QByteArray>& taken) {
    QHash<QByteArray, QByteArray> byOldName; // folded old spelling -> new name
    QSet<QByteArray> given;                  // folded new names given so far
    QHash<QByteArray, QByteArray> renamed;   // stored spelling -> new name
    for (const Spelling& spelling : spellings) {
        const QByteArray oldKey = folded(spelling.stored);
        auto known = byOldName.constFind(oldKey);
        if (known == byOldName.constEnd()) {
            QByteArray name;
            if (const auto same = taken.constFind(oldKey); same != taken.constEnd()) {
                name = *same;
            } else {
                name = spelling.readable;
                for (int number = 2; taken.contains(folded(name)) || given.contains(folded(name));
                     ++number)
                    name = spelling.readable + QByteArray::number(number);
                given.insert(folded(name));
            }
            known = byOldName.insert(oldKey, name);
        }
        renamed.insert(spelling.stored, *known);
    }
    return renamed;
}

bool fillNameMap(sqlite3* handle, const QHash<QByteArray, QByteArray>& renamed, QString* error) {
    RawStatement insert(
        handle,
        QStringLiteral("INSERT INTO temp.%1(old, new) VALUES (?, ?)").arg(QLatin1String(kNameMap)));
    for (auto it = renamed.constBegin(); it != renamed.constEnd(); ++it) {
        // The old spelling as bytes: it is compared with the stored bytes, not by the
        // store's case rule.
        insert.reset();
        if (!insert.isValid() ||
            sqlite3_bind_blob(insert.get(), 1, it.key().constData(), int(it.key().size()),
                              SQLITE_TRANSIENT) != SQLITE_OK ||
            !insert.bind(2, QVariant(it.value())) || insert.step() != RawStatement::Step::Done)
            return fail(error, insert.error());
    }
    return true;
}

bool hasTable(const QSqlDatabase& db, const QString& table) {
    return scalar(db,
                  QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                 "name = ? COLLATE NOCASE"),
                  {table})
               .toInt() > 0;
}

bool mendGroupNames(const QSqlDatabase& db, const GroupNames& names, QString* error) {
    sqlite3* handle = rawHandle(db);
    QStringList tables;
    for (const QString& table : names.groupTables + names.namingTables) {
        if (hasTable(db, table))
            tables << table;
    }
    std::vector<Spelling> spellings;
    QSet<QByteArray> listed;
    // Group rows first, the live ones before their copies: where two unreadable names
    // would take one new name, the group that comes first keeps it.
    for (const QString& table : tables) {
        if (!readSpellings(handle, table, names.column, spellings, listed, error))
            return false;
    }
    if (spellings.empty())
        return true;
    QHash<QByteArray, QByteArray> taken;
    if (!readTakenNames(handle, tables, names.column, taken, error))
        return false;
    const QHash<QByteArray, QByteArray> renamed = newNames(spellings, taken);
    const QString map = QStringLiteral("temp.") + QLatin1String(kNameMap);
    bool done = execute(db,
                        QStringLiteral("CREATE TEMP TABLE %1(old BLOB PRIMARY KEY, new TEXT)")
                            .arg(QLatin1String(kNameMap)),
                        {}, error) &&
                fillNameMap(handle, renamed, error);
    for (const QString& table : tables) {
        done = done && execute(db,
                               QStringLiteral("UPDATE %1 SET %2 = (SELECT new FROM %3 WHERE old = "
                                              "CAST(%1.%2 AS BLOB)) WHERE %4(%2)")
                                   .arg(table, names.column, map, QLatin1String(kUnreadable)),
                               {}, error);
    }
    // Dropped whether or not the rest was done, so the next store mended finds none.
    const bool dropped = execute(db, QStringLiteral("DROP TABLE IF EXISTS ") + map);
    return done && dropped;
}

bool mendColumns(const QSqlDatabase& db, const TextColumns& table, QString* error) {
    if (table.columns.isEmpty())
        return true;
    QStringList sets;
    QStringList tests;
    for (const QString& column : table.columns) {
        sets << QStringLiteral("%1 = %2(%1)").arg(column, QLatin1String(kReadable));
        tests << QStringLiteral("%1(%2)").arg(QLatin1String(kUnreadable), column);
    }
    return execute(
        db,
        QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(table.table, sets.join(QStringLiteral(", ")), tests.join(QStringLiteral(" OR "))),
        {}, error);
}

} // namespace

bool mendUnreadableTexts(const QSqlDatabase& db, const QList<TextColumns>& tables,
                         const GroupNames& names, QString* error) {
    if (!registerFunctions(rawHandle(db)))
        return fail(error, QStringLiteral("the text mending functions cannot be installed"));
    // Group names first: the columns below leave them alone.
    if (!mendGroupNames(db, names, error))
        return false;
    const QStringList named = names.groupTables + names.namingTables;
    for (const TextColumns& table : tables) {
        QStringList columns;
        for (const QString& column : table.columns) {
            const bool groupName = named.contains(table.table, Qt::CaseInsensitive) &&
                                   names.column.compare(column, Qt::CaseInsensitive) == 0;
            if (!groupName)
                columns << column;
        }
        if (hasTable(db, table.table) && !mendColumns(db, {table.table, columns}, error))
            return false;
    }
    return true;
}

bool mendMainStoreTexts(const QSqlDatabase& db, QString* error) {
    QList<TextColumns> tables;
    for (const ShippedTable& shipped : shippedMainSchema().tables) {
        TextColumns table{shipped.name, {}};
        for (qsizetype i = 0; i < shipped.columns.size(); ++i) {
            if (i < shipped.columnDefinitions.size() &&
                shipped.columnDefinitions[i].contains(QStringLiteral(" TEXT"), Qt::CaseInsensitive))
                table.columns << shipped.columns[i];
        }
        tables << table;
    }
    // One map for the playlist, its snapshot, the slots, the merge source and the EPG
    // archive: a spelling becomes the same name in each.
    GroupNames names{{}, {}, QStringLiteral("grupa")};
    QList<TablePair> pairs{tables::live(), tables::loadSnapshot()};
    for (int slot = 1; slot <= tables::kSlotCount; ++slot)
        pairs << tables::slot(slot);
    pairs << tables::second();
    for (const TablePair& pair : pairs) {
        names.groupTables << pair.groups;
        names.namingTables << pair.channels;
    }
    names.namingTables << QStringLiteral("EPG");
    return mendUnreadableTexts(db, tables, names, error);
}

bool mendLogoStoreTexts(const QSqlDatabase& db, QString* error) {
    sqlite3* handle = rawHandle(db);
    if (handle == nullptr || sqlite3_db_readonly(handle, "main") == 1 ||
        scalar(db, QStringLiteral("PRAGMA user_version")).toInt() >= kLogoStoreReadableVersion)
        return true;
    const QStringList logoColumns{QStringLiteral("Grupa"), QStringLiteral("TVGname"),
                                  QStringLiteral("Logo")};
    const QList<TextColumns> tables{
        {QStringLiteral("Logo_Orginal"), logoColumns},
        {QStringLiteral("Logo_User"), logoColumns},
        {QStringLiteral("Logo_User_backup"), logoColumns},
        {QStringLiteral("Logo_Grupa"), {QStringLiteral("Grupa")}},
        {QStringLiteral("Logo_Grupa_backup"), {QStringLiteral("Grupa")}},
        {QStringLiteral("EPG"),
         {QStringLiteral("Grupa"), QStringLiteral("Name"), QStringLiteral("TVGname"),
          QStringLiteral("tvgid")}},
    };
    // The archive's groups and their logos, with their backup and the EPG table: one map.
    const GroupNames names{
        {QStringLiteral("Logo_Grupa"), QStringLiteral("Logo_Grupa_backup")},
        {QStringLiteral("Logo_User"), QStringLiteral("Logo_User_backup"), QStringLiteral("EPG")},
        QStringLiteral("Grupa")};
    return inTransaction(db, error, [&](QString* cause) {
        // A pragma takes no bound value; the number is the program's own.
        return mendUnreadableTexts(db, tables, names, cause) &&
               execute(db,
                       QStringLiteral("PRAGMA user_version = %1").arg(kLogoStoreReadableVersion),
                       {}, cause);
    });
}

} // namespace store
