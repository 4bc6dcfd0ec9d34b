#include "store/channel_search.h"

#include "store/case_fold.h"
#include "store/raw_handle.h"
#include "store/raw_statement.h"

#include <sqlite3.h>

#include <string_view>

namespace store {

ChannelSearch::ChannelSearch(QSqlDatabase db, TablePair tables)
    : db_(std::move(db)), tables_(std::move(tables)) {}

ChannelSearch::ChangeMark ChannelSearch::changeMark() const {
    sqlite3* handle = rawHandle(db_);
    if (!handle)
        return {};
    ChangeMark mark;
    mark.changes = sqlite3_total_changes64(handle);
    RawStatement version(handle, QStringLiteral("PRAGMA data_version"));
    if (version.step() == RawStatement::Step::Row)
        mark.dataVersion = version.integer(0);
    return mark;
}

bool ChannelSearch::isCurrent() const {
    const ChangeMark now = changeMark();
    return read_ && now == readAt_ && now.changes >= 0;
}

void ChannelSearch::keepAfterOwnChange() {
    if (read_)
        readAt_ = changeMark();
}

bool ChannelSearch::refreshAfterOwnChange(const std::vector<qint64>& rowids, bool wasCurrent) {
    sqlite3* handle = rawHandle(db_);
    // Inside an open transaction what is read may still be rolled back: the next search
    // reads it all then, as after any other change.
    if (!wasCurrent || !read_ || handle == nullptr || sqlite3_get_autocommit(handle) == 0 ||
        !tables::isKnownPair(tables_))
        return false;
    read_ = index_.update(handle, tables_.channels, rowids);
    readAt_ = changeMark();
    return read_;
}

bool ChannelSearch::prepare() {
    const ChangeMark now = changeMark();
    if (read_ && now == readAt_ && now.changes >= 0)
        return true;
    read_ = read();
    readAt_ = now;
    // What an open transaction wrote may still be rolled back, which no counter shows: a
    // copy read inside one serves this search only.
    sqlite3* handle = rawHandle(db_);
    if (handle != nullptr && sqlite3_get_autocommit(handle) == 0)
        readAt_ = {};
    return read_;
}

bool ChannelSearch::read() {
    if (!tables::isKnownPair(tables_)) {
        index_.clear();
        return false;
    }
    return index_.read(rawHandle(db_), tables_.channels);
}

std::vector<qint64> ChannelSearch::find(const QString& text, bool* ok) {
    std::vector<qint64> found;
    const bool readable = text.isEmpty() || prepare();
    if (ok)
        *ok = readable;
    if (text.isEmpty() || !readable)
        return found;
    const QByteArray wanted = foldCase(text);
    const std::string_view needle(wanted.constData(), std::size_t(wanted.size()));
    for (const ChannelNameIndex::Entry& entry : index_.entries()) {
        if (std::string_view(entry.name, entry.length).find(needle) != std::string_view::npos)
            found.push_back(entry.rowid);
    }
    return found;
}

} // namespace store
