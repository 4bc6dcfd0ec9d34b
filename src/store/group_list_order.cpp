#include "store/group_list_order.h"

#include "store/group_list_cache.h"
#include "store/raw_statement.h"
#include "store/unicode_collation.h"

#include <QHash>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

namespace store {
namespace {

// How many spellings of kinds are looked along before the rest are hashed.
constexpr size_t kLookedAlong = 16;

// One row's place: its kind's rank, its number (NULL first, as the store orders it) and
// its rowid.
struct Place {
    int kind = 0;
    bool noNumber = false;
    int read = 0; // its place in the order read
    qint64 whole = 0;
    qint64 rowid = 0;
};

bool before(const Place& a, const Place& b) {
    if (a.kind != b.kind)
        return a.kind < b.kind;
    if (a.noNumber != b.noNumber)
        return a.noNumber;
    if (a.whole != b.whole)
        return a.whole < b.whole;
    return a.rowid < b.rowid;
}

QString selectionSql(const QString& columns, const RowSelection& rows, const QString& order) {
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + rows.table;
    if (!rows.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + rows.where;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    return sql;
}

bool bindAll(RawStatement& statement, const RowSelection& rows) {
    for (int i = 0; i < rows.values.size(); ++i) {
        if (!statement.bind(i + 1, rows.values.at(i)))
            return false;
    }
    return statement.isValid();
}

// The store's own sort, for rows the fast path cannot place.
bool readSortedByStore(sqlite3* handle, const RowSelection& rows, std::vector<qint64>& ids,
                       QStringList* names) {
    RawStatement statement(handle,
                           selectionSql(QStringLiteral("rowid, grupa"), rows,
                                        QString(kGroupListOrder) + QStringLiteral(", rowid")));
    if (!bindAll(statement, rows))
        return false;
    std::vector<qint64> readIds;
    QStringList readNames;
    RawStatement::Step step;
    while ((step = statement.step()) == RawStatement::Step::Row) {
        readIds.push_back(statement.integer(0));
        if (names)
            readNames << statement.storedText(1);
    }
    if (step != RawStatement::Step::Done)
        return false;
    ids.swap(readIds);
    if (names)
        names->swap(readNames);
    return true;
}

} // namespace

bool readInGroupListOrder(sqlite3* handle, const RowSelection& rows, std::vector<qint64>& ids,
                          QStringList* names) {
    if (!rows.where.isEmpty())
        return readInGroupListOrderAfresh(handle, rows, ids, names);
    const std::shared_ptr<const GroupList> list = groupListOf(handle, rows.table);
    if (!list)
        return false;
    ids = list->ids;
    if (names)
        *names = list->names;
    return true;
}

bool readInGroupListOrderAfresh(sqlite3* handle, const RowSelection& rows, std::vector<qint64>& ids,
                                QStringList* names) {
    if (handle == nullptr || rows.table.isEmpty())
        return false;
    RawStatement statement(handle, selectionSql(names ? QStringLiteral("rowid, type, broj, grupa")
                                                      : QStringLiteral("rowid, type, broj"),
                                                rows, QString()));
    if (!bindAll(statement, rows))
        return false;

    // The kinds' texts as met, each the first spelling of its class: texts the collation
    // finds equal (Live, LIVE) are one kind, as they are to ORDER BY. A NULL kind is kind
    // -1, which sorts first, as NULL does.
    QList<QByteArray> kinds;
    QHash<QByteArray, int> kindOfSpelling;
    std::vector<std::pair<QByteArray, int>> spellings; // the first few, looked along
    std::vector<Place> places;
    QStringList readNames;
    RawStatement::Step step;
    while ((step = statement.step()) == RawStatement::Step::Row) {
        sqlite3_stmt* row = statement.get();
        Place place;
        place.rowid = statement.integer(0);
        switch (sqlite3_column_type(row, 1)) {
        case SQLITE_NULL:
            place.kind = -1;
            break;
        case SQLITE_TEXT: {
            const QByteArrayView text = statement.text(1);
            place.kind = -2;
            // The spellings are few: a look along them costs less than hashing each row's.
            for (const auto& [spelling, kind] : spellings) {
                if (spelling.size() == text.size() &&
                    (text.isEmpty() ||
                     std::memcmp(text.data(), spelling.constData(), size_t(text.size())) == 0)) {
                    place.kind = kind;
                    break;
                }
            }
            if (place.kind != -2)
                break;
            const QByteArray spelling(text.data(), text.size());
            auto known = kindOfSpelling.constFind(spelling);
            if (known == kindOfSpelling.cend()) {
                int kind = 0;
                while (kind < kinds.size() && collateIgnoringCase(kinds[kind], spelling) != 0)
                    ++kind;
                if (kind == kinds.size())
                    kinds << spelling;
                known = kindOfSpelling.insert(spelling, kind);
                if (spellings.size() < kLookedAlong)
                    spellings.emplace_back(spelling, kind);
            }
            place.kind = known.value();
            break;
        }
        default:
            return readSortedByStore(handle, rows, ids, names);
        }
        switch (sqlite3_column_type(row, 2)) {
        case SQLITE_NULL:
            place.noNumber = true;
            break;
        case SQLITE_INTEGER:
            place.whole = sqlite3_column_int64(row, 2);
            break;
        default:
            return readSortedByStore(handle, rows, ids, names);
        }
        place.read = int(places.size());
        places.push_back(place);
        if (names)
            readNames << statement.storedText(3);
    }
    if (step != RawStatement::Step::Done)
        return false;

    // Kind i's rank among the kinds, in the collation's order.
    std::vector<int> byText(size_t(kinds.size()));
    std::iota(byText.begin(), byText.end(), 0);
    std::sort(byText.begin(), byText.end(),
              [&kinds](int a, int b) { return collateIgnoringCase(kinds[a], kinds[b]) < 0; });
    std::vector<int> rank(byText.size());
    for (size_t at = 0; at < byText.size(); ++at)
        rank[size_t(byText[at])] = int(at);

    for (Place& place : places) {
        if (place.kind >= 0)
            place.kind = rank[size_t(place.kind)];
    }
    std::sort(places.begin(), places.end(), before);

    std::vector<qint64> readIds;
    readIds.reserve(places.size());
    QStringList sortedNames;
    if (names)
        sortedNames.reserve(qsizetype(places.size()));
    for (const Place& place : places) {
        readIds.push_back(place.rowid);
        if (names)
            sortedNames << readNames.at(place.read);
    }
    ids.swap(readIds);
    if (names)
        names->swap(sortedNames);
    return true;
}

} // namespace store
