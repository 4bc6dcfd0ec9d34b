#include "store/table_write_watch.h"

#include <sqlite3.h>

namespace store {

TableWriteWatch::TableWriteWatch(sqlite3* handle) : handle_(handle) {
    sqlite3_update_hook(handle_, &TableWriteWatch::onWrite, this);
}

void TableWriteWatch::stopReporting() {
    sqlite3_update_hook(handle_, nullptr, nullptr);
}

bool TableWriteWatch::stillReporting() {
    return sqlite3_update_hook(handle_, &TableWriteWatch::onWrite, this) == this;
}

void TableWriteWatch::restart(const QString& table) {
    const QByteArray name = table.toUtf8();
    for (auto& [watched, written] : tables_) {
        if (qstricmp(watched.constData(), name.constData()) == 0) {
            written = Written();
            return;
        }
    }
    tables_.emplace_back(name, Written());
}

const TableWriteWatch::Written* TableWriteWatch::writtenTo(const QString& table) const {
    const QByteArray name = table.toUtf8();
    for (const auto& [watched, written] : tables_) {
        if (qstricmp(watched.constData(), name.constData()) == 0)
            return &written;
    }
    return nullptr;
}

qint64 TableWriteWatch::unreported() const {
    return sqlite3_total_changes64(handle_) - reported_;
}

// Runs for every row written: a few comparisons of short names, no allocation once a
// table's list is full.
void TableWriteWatch::onWrite(void* watch, int, const char*, const char* table, long long rowid) {
    auto* self = static_cast<TableWriteWatch*>(watch);
    ++self->reported_;
    for (auto& [watched, written] : self->tables_) {
        if (qstricmp(watched.constData(), table) != 0)
            continue;
        if (written.rowids.size() < kMostKept)
            written.rowids.push_back(rowid);
        else
            written.tooMany = true;
        return;
    }
}

} // namespace store
