#include "store/group_list_cache.h"

#include "store/group_list_order.h"
#include "store/raw_statement.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <sqlite3.h>

#include <optional>
#include <utility>

namespace store {
namespace {

// What the store looked like when a list was read. Rows written by this connection are
// counted by the engine, even those a trigger writes; commits by other connections move the
// data version; tables dropped, made or renamed move the schema version. The file's name
// keeps one store's list from ever standing for another's.
struct Stamp {
    QByteArray file;
    qint64 ownChanges = 0;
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

std::optional<Stamp> stampOf(sqlite3* handle) {
    const std::optional<qint64> dataVersion = pragmaValue(handle, "data_version");
    const std::optional<qint64> schemaVersion = pragmaValue(handle, "schema_version");
    if (!dataVersion || !schemaVersion)
        return std::nullopt;
    Stamp stamp;
    stamp.file = QByteArray(sqlite3_db_filename(handle, "main"));
    stamp.ownChanges = sqlite3_total_changes64(handle);
    stamp.dataVersion = *dataVersion;
    stamp.schemaVersion = *schemaVersion;
    return stamp;
}

struct Kept {
    Stamp stamp;
    std::shared_ptr<const GroupList> list;
};

using Key = std::pair<sqlite3*, QString>;

// Connections of other threads (the tools that run beside the event loop) read lists too.
QMutex keptLock;
QHash<Key, Kept>& keptLists() {
    static QHash<Key, Kept> kept;
    return kept;
}

std::shared_ptr<const GroupList> readAfresh(sqlite3* handle, const QString& table) {
    auto list = std::make_shared<GroupList>();
    if (!readInGroupListOrderAfresh(handle, RowSelection{table, {}, {}, {}}, list->ids,
                                    &list->names))
        return nullptr;
    return list;
}

} // namespace

std::shared_ptr<const GroupList> groupListOf(sqlite3* handle, const QString& table) {
    if (handle == nullptr || table.isEmpty())
        return nullptr;
    // Inside a transaction the rows may yet be rolled back to what they were, and the change
    // count would not say so.
    if (sqlite3_get_autocommit(handle) == 0)
        return readAfresh(handle, table);
    const std::optional<Stamp> before = stampOf(handle);
    if (!before)
        return readAfresh(handle, table);
    const Key key{handle, table};
    {
        const QMutexLocker locked(&keptLock);
        const auto kept = keptLists().constFind(key);
        if (kept != keptLists().cend() && kept->stamp == *before)
            return kept->list;
    }
    std::shared_ptr<const GroupList> list = readAfresh(handle, table);
    // A list read while another connection committed is not kept: the stamp taken before
    // might not describe it.
    const std::optional<Stamp> after = stampOf(handle);
    const QMutexLocker locked(&keptLock);
    if (list && after && *after == *before)
        keptLists().insert(key, Kept{*before, list});
    else
        keptLists().remove(key);
    return list;
}

void forgetGroupLists(sqlite3* handle) {
    const QMutexLocker locked(&keptLock);
    for (auto kept = keptLists().begin(); kept != keptLists().end();) {
        if (kept.key().first == handle)
            kept = keptLists().erase(kept);
        else
            ++kept;
    }
}

} // namespace store
