#include "store/channel_search.h"

#include "store/case_fold.h"
#include "store/raw_handle.h"
#include "store/raw_statement.h"

#include <QByteArray>
#include <QObject>
#include <QThread>
#include <sqlite3.h>

#include <string_view>

namespace store {

ChannelSearch::ChannelSearch(QSqlDatabase db, TablePair tables)
    : db_(std::move(db)), tables_(std::move(tables)), index_(std::make_unique<ChannelNameIndex>()) {
}

ChannelSearch::~ChannelSearch() {
    if (reader_ != nullptr) {
        reader_->wait();
        delete reader_;
    }
}

bool ChannelSearch::startReading(QObject* context, std::function<void()> done) {
    finishReading();
    sqlite3* handle = rawHandle(db_);
    if (handle == nullptr || !tables::isKnownPair(tables_) || sqlite3_get_autocommit(handle) == 0)
        return false;
    const char* file = sqlite3_db_filename(handle, "main");
    if (file == nullptr || *file == '\0')
        return false;
    const ChangeMark now = changeMark();
    if (read_ && now == readAt_ && now.changes >= 0)
        return false;
    readingFrom_ = now;
    reading_ = std::make_unique<ChannelNameIndex>();
    readingOk_ = std::make_shared<bool>(false);
    ChannelNameIndex* index = reading_.get();
    const QByteArray path(file);
    const QString table = tables_.channels;
    reader_ = QThread::create([index, path, table, ok = readingOk_] {
        sqlite3* own = nullptr;
        if (sqlite3_open_v2(path.constData(), &own, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK &&
            sqlite3_busy_timeout(own, 2000) == SQLITE_OK)
            *ok = index->read(own, table);
        sqlite3_close(own);
    });
    const quint64 started = ++readsStarted_;
    QObject::connect(reader_, &QThread::finished, context, [this, started, done] {
        // A read already taken by finishReading() tells nobody.
        if (reader_ == nullptr || readsStarted_ != started)
            return;
        finishReading();
        if (done)
            done();
    });
    reader_->start();
    return true;
}

void ChannelSearch::finishReading() {
    if (reader_ == nullptr)
        return;
    reader_->wait();
    reader_->deleteLater();
    reader_ = nullptr;
    if (*readingOk_) {
        index_.swap(reading_);
        read_ = true;
        readAt_ = readingFrom_;
    }
    reading_.reset();
    readingOk_.reset();
}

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

bool ChannelSearch::isCurrent() {
    finishReading();
    const ChangeMark now = changeMark();
    return read_ && now == readAt_ && now.changes >= 0;
}

void ChannelSearch::keepAfterOwnChange() {
    finishReading();
    if (read_)
        readAt_ = changeMark();
}

bool ChannelSearch::refreshAfterOwnChange(const std::vector<qint64>& rowids, bool wasCurrent) {
    finishReading();
    sqlite3* handle = rawHandle(db_);
    // Inside an open transaction what is read may still be rolled back: the next search
    // reads it all then, as after any other change.
    if (!wasCurrent || !read_ || handle == nullptr || sqlite3_get_autocommit(handle) == 0 ||
        !tables::isKnownPair(tables_))
        return false;
    read_ = index_->update(handle, tables_.channels, rowids);
    readAt_ = changeMark();
    return read_;
}

bool ChannelSearch::prepare() {
    finishReading();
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
        index_->clear();
        return false;
    }
    return index_->read(rawHandle(db_), tables_.channels);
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
    for (const ChannelNameIndex::Entry& entry : index_->entries()) {
        if (std::string_view(entry.name, entry.length).find(needle) != std::string_view::npos)
            found.push_back(entry.rowid);
    }
    return found;
}

} // namespace store
