#include "store/channel_search.h"

#include "store/case_fold.h"
#include "store/raw_handle.h"
#include "store/raw_statement.h"
#include "store/yielding_reads.h"

#include <QByteArray>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <sqlite3.h>

#include <string_view>
#include <utility>

namespace store {

ChannelSearch::ChannelSearch(QSqlDatabase db, TablePair tables)
    : db_(std::move(db)), tables_(std::move(tables)), index_(std::make_unique<ChannelNameIndex>()) {
}

ChannelSearch::~ChannelSearch() {
    stopReading();
}

bool ChannelSearch::startReading(QObject* context, std::function<void()> done) {
    finishReading();
    context_ = context;
    done_ = std::move(done);
    return beginReading();
}

bool ChannelSearch::beginReading() {
    sqlite3* handle = rawHandle(db_);
    if (context_ == nullptr || handle == nullptr || !tables::isKnownPair(tables_) ||
        sqlite3_get_autocommit(handle) == 0)
        return false;
    const char* file = sqlite3_db_filename(handle, "main");
    if (file == nullptr || *file == '\0')
        return false;
    const ChangeMark now = changeMark();
    if (read_ && now == readAt_ && now.changes >= 0)
        return false;
    readingFrom_ = now;
    reading_ = std::make_unique<ChannelNameIndex>();
    outcome_ = std::make_shared<Outcome>();
    ChannelNameIndex* index = reading_.get();
    const QByteArray path(file);
    const QString table = tables_.channels;
    reader_ = QThread::create([index, path, table, outcome = outcome_, pending = pending_] {
        outcome->ok = index->readFile(path, table);
        outcome->gaveWay = !outcome->ok && index->gaveWay();
        outcome->thread = QThread::currentThreadId();
        if (!outcome->ok)
            return;
        std::optional<QString> text;
        {
            const std::lock_guard lock(pending->mutex);
            if (pending->wanted)
                text = pending->text;
        }
        if (text && !text->isEmpty())
            outcome->found = Found{*text, search(*index, *text)};
    });
    const quint64 started = ++readsStarted_;
    QObject::connect(reader_, &QThread::finished, context_,
                     [this, started, alive = std::weak_ptr<bool>(alive_)] {
                         if (!alive.expired())
                             readerEnded(started);
                     });
    reader_->start();
    return true;
}

void ChannelSearch::readerEnded(quint64 started) {
    // A read already taken by finishReading() tells nobody.
    if (reader_ == nullptr || readsStarted_ != started)
        return;
    if (outcome_->gaveWay) {
        reader_->wait();
        reader_->deleteLater();
        reader_ = nullptr;
        reading_.reset();
        outcome_.reset();
        restartDue_ = true;
        restartWhenQuiet(started);
        return;
    }
    finishReading();
    if (done_)
        done_();
}

void ChannelSearch::restartWhenQuiet(quint64 started) {
    QTimer::singleShot(
        msUntilQuiet(), context_, [this, started, alive = std::weak_ptr<bool>(alive_)] {
            if (alive.expired() || !restartDue_ || readsStarted_ != started)
                return;
            if (msUntilQuiet() > 0) {
                restartWhenQuiet(started);
                return;
            }
            sqlite3* handle = rawHandle(db_);
            if (handle != nullptr && sqlite3_get_autocommit(handle) == 0) {
                // A change is still being made on this connection: later.
                QTimer::singleShot(kQuietBeforeRead, context_, [this, started, alive] {
                    if (!alive.expired() && restartDue_ && readsStarted_ == started)
                        restartWhenQuiet(started);
                });
                return;
            }
            restartDue_ = false;
            // Nothing to read beside the caller (the copy is current after all): told at once.
            if (!beginReading() && done_)
                done_();
        });
}

void ChannelSearch::finishReading() {
    if (restartDue_) {
        restartDue_ = false;
        ++readsStarted_;
    }
    if (reader_ == nullptr)
        return;
    reader_->wait();
    reader_->deleteLater();
    reader_ = nullptr;
    if (outcome_->ok) {
        index_.swap(reading_);
        read_ = true;
        readAt_ = readingFrom_;
        copyReadOn_ = outcome_->thread;
        found_ = std::move(outcome_->found);
    }
    reading_.reset();
    outcome_.reset();
}

void ChannelSearch::stopReading() {
    if (reader_ != nullptr) {
        reading_->stop();
        reader_->wait();
        delete reader_;
        reader_ = nullptr;
        reading_.reset();
        outcome_.reset();
    }
    restartDue_ = false;
    ++readsStarted_;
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
    found_.reset();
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
    found_.reset();
    if (!tables::isKnownPair(tables_)) {
        index_->clear();
        return false;
    }
    const bool ok = index_->read(rawHandle(db_), tables_.channels);
    if (ok)
        copyReadOn_ = QThread::currentThreadId();
    return ok;
}

void ChannelSearch::searchWhenRead(const QString& text) {
    const std::lock_guard lock(pending_->mutex);
    pending_->text = text;
    pending_->wanted = true;
}

std::vector<qint64> ChannelSearch::search(const ChannelNameIndex& index, const QString& text) {
    std::vector<qint64> found;
    const QByteArray wanted = foldCase(text);
    const std::string_view needle(wanted.constData(), std::size_t(wanted.size()));
    for (const ChannelNameIndex::Entry& entry : index.entries()) {
        if (std::string_view(entry.name, entry.length).find(needle) != std::string_view::npos)
            found.push_back(entry.rowid);
    }
    return found;
}

std::vector<qint64> ChannelSearch::find(const QString& text, bool* ok) {
    {
        const std::lock_guard lock(pending_->mutex);
        pending_->wanted = false;
    }
    const bool readable = text.isEmpty() || prepare();
    if (ok)
        *ok = readable;
    std::optional<Found> found = std::exchange(found_, std::nullopt);
    if (text.isEmpty() || !readable)
        return {};
    // The reader searched this very text in the copy searched now.
    if (found && found->text == text)
        return std::move(found->rowids);
    return search(*index_, text);
}

} // namespace store
