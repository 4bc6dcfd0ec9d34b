#include "store/group_list_cache.h"

#include "store/group_list_order.h"
#include "store/group_rows.h"
#include "store/raw_statement.h"
#include "store/table_write_watch.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <iterator>
#include <numeric>
#include <utility>

namespace store {
namespace {

// What the store looked like when the rows were read, beyond what the write watch reports:
// commits by other connections move the data version; tables dropped, made or renamed move
// the schema version; the writes not reported row by row move the unreported count. The
// file's name keeps one store's rows from ever standing for another's.
struct Stamp {
    QByteArray file;
    qint64 unreported = 0;
    qint64 dataVersion = 0;
    qint64 schemaVersion = 0;

    bool operator==(const Stamp&) const = default;
};

std::optional<qint64> pragmaValue(sqlite3* handle, const char* pragma) {
    RawStatement statement(handle, QStringLiteral("PRAGMA ") + QLatin1String(pragma));
    if (statement.step() != RawStatement::Step::Row)
        return std::nullopt;
    return statement.integer(0);
}

std::optional<Stamp> stampOf(sqlite3* handle, const TableWriteWatch& watch) {
    const std::optional<qint64> dataVersion = pragmaValue(handle, "data_version");
    const std::optional<qint64> schemaVersion = pragmaValue(handle, "schema_version");
    if (!dataVersion || !schemaVersion)
        return std::nullopt;
    Stamp stamp;
    stamp.file = QByteArray(sqlite3_db_filename(handle, "main"));
    stamp.unreported = watch.unreported();
    stamp.dataVersion = *dataVersion;
    stamp.schemaVersion = *schemaVersion;
    return stamp;
}

// One table's rows as read, in group list order and in number order, and the lists made from
// them so far.
struct Kept {
    Stamp stamp;
    GroupKinds kinds;
    std::vector<GroupRow> rows;
    std::vector<GroupRow> byNumberRows;
    std::shared_ptr<const GroupList> listed;
    std::optional<QStringList> byNumber;
    std::optional<QStringList> namedByNumber;
};

struct Connection {
    std::unique_ptr<TableWriteWatch> watch;
    QHash<QString, Kept> kept; // by table name as the program spells it
};

// Connections of other threads (the tools that run beside the event loop) read lists too;
// each connection's own entry is used only on its thread, the map under the lock.
QMutex connectionsLock;
QHash<sqlite3*, std::shared_ptr<Connection>>& connections() {
    static QHash<sqlite3*, std::shared_ptr<Connection>> all;
    return all;
}

std::atomic<qint64> wholeReads{0};

std::shared_ptr<Connection> connectionOf(sqlite3* handle) {
    const QMutexLocker locked(&connectionsLock);
    std::shared_ptr<Connection>& connection = connections()[handle];
    if (!connection)
        connection = std::make_shared<Connection>();
    return connection;
}

QString sortedSelection(const QString& table) {
    return QStringLiteral("SELECT rowid, type, broj, grupa FROM ") + table;
}

// The rows of `byNumber` (in number order) in group list order: by kind, the rows without
// one first, each kind's rows in number order as they come.
std::vector<GroupRow> inListOrder(const std::vector<GroupRow>& byNumber,
                                  const std::vector<int>& ranks) {
    // Slot 0 takes the rows without a kind, slot r + 1 those of the kind ranked r.
    const auto slot = [&ranks](const GroupRow& row) {
        return row.kind < 0 ? size_t(0) : size_t(ranks[size_t(row.kind)]) + 1;
    };
    std::vector<size_t> next(ranks.size() + 2, 0);
    for (const GroupRow& row : byNumber)
        ++next[slot(row) + 1];
    std::partial_sum(next.begin(), next.end(), next.begin());
    std::vector<GroupRow> listed(byNumber.size());
    for (const GroupRow& row : byNumber)
        listed[next[slot(row)]++] = row;
    return listed;
}

// Reads the whole table. False when a statement fails or a row cannot be placed.
bool readWhole(sqlite3* handle, const QString& table, Kept& kept) {
    ++wholeReads;
    RawStatement statement(handle, sortedSelection(table));
    GroupKinds kinds;
    std::vector<GroupRow> rows;
    RawStatement::Step step;
    while ((step = statement.step()) == RawStatement::Step::Row) {
        GroupRow row;
        if (!readGroupRow(statement, kinds, row, true))
            return false;
        rows.push_back(std::move(row));
    }
    if (step != RawStatement::Step::Done)
        return false;
    // One order is sorted, the other follows from it in one pass. A load stores the groups in
    // number order, so the rows mostly come sorted already: at 167k rows, two sorts cost
    // about as much as reading them.
    if (!std::is_sorted(rows.begin(), rows.end(), beforeByNumber))
        std::sort(rows.begin(), rows.end(), beforeByNumber);
    kept.rows = inListOrder(rows, kinds.ranks());
    kept.byNumberRows = std::move(rows);
    kept.kinds = std::move(kinds);
    kept.listed.reset();
    kept.byNumber.reset();
    kept.namedByNumber.reset();
    return true;
}

std::optional<qint64> rowCount(sqlite3* handle, const QString& table) {
    RawStatement statement(handle, QStringLiteral("SELECT count(*) FROM ") + table);
    if (statement.step() != RawStatement::Step::Row)
        return std::nullopt;
    return statement.integer(0);
}

bool sameByNumber(const GroupRow& a, const GroupRow& b) {
    return a.rowid == b.rowid && a.noNumber == b.noNumber && a.number == b.number &&
           a.named == b.named && a.name == b.name;
}

// Puts the written rows' present versions (`now`, by rowid; a written row missing there is
// gone) into `rows`, kept sorted by `before`: a row `same` finds unchanged stays where it is,
// the others leave and come back in their place. True when anything moved, came or went.
//
// A written row that is still in its place (a tick, a recount) is found there by a binary
// search on its present values and costs nothing more. A few changed rows are taken out and
// put back one by one, so only the rows between their places move; past kMostPointMoves the
// whole list is merged anew in one pass instead.
constexpr size_t kMostPointMoves = 8;

template <typename Before, typename Same>
bool replaceWritten(std::vector<GroupRow>& rows, const std::vector<qint64>& written,
                    const std::vector<GroupRow>& now, Before before, Same same) {
    const auto byRowid = [](const GroupRow& row, qint64 rowid) { return row.rowid < rowid; };
    // Where a present row would stand; that place holds it when it did not move.
    const auto placeOf = [&rows, &before](const GroupRow& row) {
        return std::lower_bound(rows.begin(), rows.end(), row, before);
    };
    std::vector<qint64> moved; // rowids whose row changed, came or went
    bool changed = false;
    for (const qint64 rowid : written) {
        const auto there = std::lower_bound(now.begin(), now.end(), rowid, byRowid);
        if (there == now.end() || there->rowid != rowid) {
            moved.push_back(rowid); // gone, or was never kept
            continue;
        }
        const auto place = placeOf(*there);
        if (place == rows.end() || place->rowid != rowid) {
            moved.push_back(rowid);
        } else if (!same(*place, *there)) {
            // In its place still, shown otherwise (a name): changed where it stands.
            *place = *there;
            changed = true;
        }
    }
    if (moved.empty())
        return changed;

    if (moved.size() <= kMostPointMoves) {
        for (const qint64 rowid : moved) {
            // The old row is found by its rowid: its old values are not known here.
            const auto old = std::find_if(rows.begin(), rows.end(), [rowid](const GroupRow& row) {
                return row.rowid == rowid;
            });
            if (old != rows.end()) {
                rows.erase(old);
                changed = true;
            }
            const auto there = std::lower_bound(now.begin(), now.end(), rowid, byRowid);
            if (there != now.end() && there->rowid == rowid) {
                rows.insert(placeOf(*there), *there);
                changed = true;
            }
        }
        return changed;
    }

    std::vector<GroupRow> placed;
    placed.reserve(rows.size() + now.size());
    for (GroupRow& row : rows) {
        if (!std::binary_search(moved.begin(), moved.end(), row.rowid)) {
            placed.push_back(std::move(row));
            continue;
        }
        changed = true;
    }
    std::vector<GroupRow> arriving;
    for (const GroupRow& row : now) {
        if (std::binary_search(moved.begin(), moved.end(), row.rowid))
            arriving.push_back(row);
    }
    changed = changed || !arriving.empty();
    std::sort(arriving.begin(), arriving.end(), before);
    const size_t staying = placed.size();
    std::move(arriving.begin(), arriving.end(), std::back_inserter(placed));
    std::inplace_merge(placed.begin(), placed.begin() + std::ptrdiff_t(staying), placed.end(),
                       before);
    rows = std::move(placed);
    return changed;
}

// Reads the written rows again and puts each where it now belongs: unchanged rows stay, a
// changed one moves, a deleted one goes, an added one comes in. False when that cannot be
// done; the kept rows are then to be read whole.
bool applyWritten(sqlite3* handle, const QString& table, const std::vector<qint64>& reported,
                  Kept& kept) {
    std::vector<qint64> written = reported;
    std::sort(written.begin(), written.end());
    written.erase(std::unique(written.begin(), written.end()), written.end());
    // Past a quarter of the table, a whole reading costs less than one per row.
    if (written.size() > kept.rows.size() / 4 + 16)
        return false;

    RawStatement point(handle, sortedSelection(table) + QStringLiteral(" WHERE rowid = ?"));
    std::vector<GroupRow> now; // the written rows that are there now, by rowid
    for (const qint64 rowid : written) {
        point.reset();
        if (!point.bind(1, rowid))
            return false;
        const RawStatement::Step step = point.step();
        if (step == RawStatement::Step::Failed)
            return false;
        if (step == RawStatement::Step::Done)
            continue;
        GroupRow row;
        if (!readGroupRow(point, kept.kinds, row, true))
            return false;
        now.push_back(std::move(row));
    }

    const std::vector<int> ranks = kept.kinds.ranks();
    const bool listChanged = replaceWritten(
        kept.rows, written, now,
        [&ranks](const GroupRow& a, const GroupRow& b) { return beforeInList(a, b, ranks); },
        [](const GroupRow& a, const GroupRow& b) { return a.sameAs(b); });
    // A kind changed alone leaves the number order as it was.
    const bool numberOrderChanged =
        replaceWritten(kept.byNumberRows, written, now, beforeByNumber, sameByNumber);
    if (listChanged)
        kept.listed.reset();
    if (numberOrderChanged) {
        kept.byNumber.reset();
        kept.namedByNumber.reset();
    }
    // A row can go without a report (one a REPLACE pushes out): the count would tell.
    const std::optional<qint64> count = rowCount(handle, table);
    return count && *count == qint64(kept.rows.size());
}

// The kept rows of `table`, brought up to date. Null when the rows are not kept: they cannot
// be read, hold a row the fast order cannot place, or were written inside the transaction
// that is open.
Kept* upToDate(sqlite3* handle, const QString& table) {
    const std::shared_ptr<Connection> connection = connectionOf(handle);
    if (!connection->watch || !connection->watch->stillReporting()) {
        // Whatever was written meanwhile went unreported.
        connection->kept.clear();
        connection->watch = std::make_unique<TableWriteWatch>(handle);
    }
    TableWriteWatch& watch = *connection->watch;
    const std::optional<Stamp> before = stampOf(handle, watch);
    if (!before)
        return nullptr;
    auto kept = connection->kept.find(table);
    const TableWriteWatch::Written* written = watch.writtenTo(table);
    const bool stampHolds = kept != connection->kept.end() && kept->stamp == *before && written;
    if (stampHolds && written->rowids.empty())
        return &*kept;
    // Inside a transaction the written rows may yet be rolled back to what they were, and
    // nothing would report it.
    if (sqlite3_get_autocommit(handle) == 0)
        return nullptr;
    if (stampHolds && !written->tooMany && applyWritten(handle, table, written->rowids, *kept)) {
        watch.restart(table);
        return &*kept;
    }

    watch.restart(table);
    Kept read;
    const bool whole = readWhole(handle, table, read);
    // Rows read while another connection committed are not kept: the stamp taken before
    // might not describe them.
    const std::optional<Stamp> after = stampOf(handle, watch);
    if (!whole || !after || *after != *before) {
        connection->kept.remove(table);
        return nullptr;
    }
    read.stamp = *before;
    kept = connection->kept.emplace(table, std::move(read));
    return &*kept;
}

std::shared_ptr<const GroupList> readAfresh(sqlite3* handle, const QString& table) {
    auto list = std::make_shared<GroupList>();
    if (!readInGroupListOrderAfresh(handle, RowSelection{table, {}, {}, {}}, list->ids,
                                    &list->names))
        return nullptr;
    return list;
}

std::optional<QStringList> readByNumberAfresh(sqlite3* handle, const QString& table,
                                              bool namedOnly) {
    RawStatement statement(
        handle, QStringLiteral("SELECT grupa FROM ") + table +
                    (namedOnly ? QStringLiteral(" WHERE grupa IS NOT NULL") : QString()) +
                    QStringLiteral(" ORDER BY broj, rowid"));
    QStringList names;
    RawStatement::Step step;
    while ((step = statement.step()) == RawStatement::Step::Row)
        names << statement.storedText(0);
    if (step != RawStatement::Step::Done)
        return std::nullopt;
    return names;
}

} // namespace

std::shared_ptr<const GroupList> groupListOf(sqlite3* handle, const QString& table) {
    if (handle == nullptr || table.isEmpty())
        return nullptr;
    Kept* kept = upToDate(handle, table);
    if (!kept)
        return readAfresh(handle, table);
    if (!kept->listed) {
        auto list = std::make_shared<GroupList>();
        list->ids.reserve(kept->rows.size());
        list->names.reserve(qsizetype(kept->rows.size()));
        for (const GroupRow& row : kept->rows) {
            list->ids.push_back(row.rowid);
            list->names << row.name;
        }
        kept->listed = std::move(list);
    }
    return kept->listed;
}

std::optional<QStringList> groupNamesByNumber(sqlite3* handle, const QString& table,
                                              bool namedOnly) {
    if (handle == nullptr || table.isEmpty())
        return std::nullopt;
    Kept* kept = upToDate(handle, table);
    if (!kept)
        return readByNumberAfresh(handle, table, namedOnly);
    std::optional<QStringList>& names = namedOnly ? kept->namedByNumber : kept->byNumber;
    if (!names) {
        QStringList listed;
        listed.reserve(qsizetype(kept->byNumberRows.size()));
        for (const GroupRow& row : kept->byNumberRows) {
            if (row.named || !namedOnly)
                listed << row.name;
        }
        names = std::move(listed);
    }
    return names;
}

void forgetGroupLists(sqlite3* handle) {
    std::shared_ptr<Connection> connection;
    {
        const QMutexLocker locked(&connectionsLock);
        connection = connections().take(handle);
    }
    if (connection && connection->watch)
        connection->watch->stopReporting();
}

qint64 wholeGroupListReads() {
    return wholeReads.load();
}

} // namespace store
