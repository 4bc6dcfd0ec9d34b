/*
 * Keeps a searchable copy of a table's folded channel names and answers substring searches on it.
 * The copy is either read on a background thread through connections of its own (startReading,
 * beginReading, readerEnded, finishReading) or read on the caller's connection when a search needs
 * it (prepare). A change mark of the caller's connection decides whether the copy still matches
 * the store. readsStarted_ numbers each background read, so late signals and timers from an older
 * read do nothing. A search reuses the previous hits when the new text contains the old one, and a
 * text left by searchWhenRead is searched by the reader as soon as its copy is ready.
 */
#include "store/channel_search.h"

#include "store/case_fold.h"
#include "store/raw_handle.h"
#include "store/raw_statement.h"
#include "store/side_by_side.h"
#include "store/yielding_reads.h"

#include <QByteArray>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <sqlite3.h>

#include <algorithm>
#include <string_view>
#include <thread>
#include <utility>

namespace store {

namespace {

// Below this many names one core searches them quickly enough; above it they are searched
// in shares side by side, so a key typed over millions of names answers sooner.
constexpr std::size_t kNamesWorthSplitting = 100'000;
constexpr unsigned kMostShares = 4;

} // namespace

ChannelSearch::ChannelSearch(QSqlDatabase db, TablePair tables)
    : db_(std::move(db)), tables_(std::move(tables)), index_(std::make_unique<ChannelNameIndex>()) {
}

ChannelSearch::~ChannelSearch() {
    stopReading();
}

// Any read still running is finished first, so its copy is taken before a new one starts; false
// means no background read was started.
bool ChannelSearch::startReading(QObject* context, std::function<void()> done) {
    finishReading();
    context_ = context;
    done_ = std::move(done);
    return beginReading();
}

// The reader opens its own connections on the file, so it runs only when the caller's connection
// has no open transaction and its database is a file; otherwise the readers could see other data
// than the caller does.
bool ChannelSearch::beginReading() {
    sqlite3* handle = rawHandle(db_);
    if (context_ == nullptr || handle == nullptr || !tables::isKnownPair(tables_) ||
        sqlite3_get_autocommit(handle) == 0)
        return false;
    const char* file = sqlite3_db_filename(handle, "main");
    if (file == nullptr || *file == '\0')
        return false;
    const ChangeMark now = changeMark();
    // A copy that already matches the mark needs no read; a negative change count is never taken
    // as matching.
    if (read_ && now == readAt_ && now.changes >= 0)
        return false;
    readingFrom_ = now;
    reading_ = std::make_unique<ChannelNameIndex>();
    outcome_ = std::make_shared<Outcome>();
    ChannelNameIndex* index = reading_.get();
    const QByteArray path(file);
    const QString table = tables_.channels;
    // The thread gets the new index by raw pointer; reading_ keeps it alive until the thread has
    // been waited for in readerEnded, finishReading or stopReading.
    reader_ = QThread::create([index, path, table, outcome = outcome_, pending = pending_] {
        outcome->ok = index->readFile(path, table);
        outcome->gaveWay = !outcome->ok && index->gaveWay();
        outcome->thread = QThread::currentThreadId();
        if (!outcome->ok)
            return;
        std::optional<QString> text;
        {
            const std::lock_guard lock(pending->mutex);
            // Only a text that is still wanted is searched, because find() withdraws it when it
            // searches by itself.
            if (pending->wanted)
                text = pending->text;
        }
        if (text && !text->isEmpty()) {
            Hits hits = search(*index, foldCase(*text));
            std::vector<qint64> rowids = rowidsOf(*index, hits);
            outcome->found = Found{*text, std::move(rowids), std::move(hits)};
        }
    });
    // The number of this read; readerEnded and the restart timers act only while it is still the
    // latest.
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
    // A read that gave way is dropped whole and tried again once the store has been quiet; done_
    // is not called for it.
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
            // Changes made while waiting push the restart on again.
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
    // A restart still waiting is cancelled by moving the read number on, so its timer finds a
    // different number and returns.
    if (restartDue_) {
        restartDue_ = false;
        ++readsStarted_;
    }
    if (reader_ == nullptr)
        return;
    reader_->wait();
    reader_->deleteLater();
    reader_ = nullptr;
    // Only a successful read replaces the copy. The old hits held positions in the old copy and
    // are dropped, while the reader's own search result is kept for the next find().
    if (outcome_->ok) {
        index_.swap(reading_);
        read_ = true;
        readAt_ = readingFrom_;
        copyReadOn_ = outcome_->thread;
        found_ = std::move(outcome_->found);
        lastHits_.reset();
    }
    reading_.reset();
    outcome_.reset();
}

void ChannelSearch::stopReading() {
    if (reader_ != nullptr) {
        // stop() interrupts the reader's connections, so the wait is short.
        reading_->stop();
        reader_->wait();
        delete reader_;
        reader_ = nullptr;
        reading_.reset();
        outcome_.reset();
    }
    restartDue_ = false;
    // Any finished signal or timer still due for an earlier read is ignored after this.
    ++readsStarted_;
}

// The count of changes made through the caller's connection, together with data_version, which
// moves when another connection commits a change; without a connection the default mark is
// returned.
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

// The caller's change left the copy's content right, so the mark is moved on and the next search
// does not read again.
void ChannelSearch::keepAfterOwnChange() {
    finishReading();
    if (read_)
        readAt_ = changeMark();
}

// wasCurrent tells whether the copy matched the store before the caller's change; only then is
// updating just the given rows enough. The mark is taken again afterwards, so the caller's own
// change does not force a full read.
bool ChannelSearch::refreshAfterOwnChange(const std::vector<qint64>& rowids, bool wasCurrent) {
    finishReading();
    sqlite3* handle = rawHandle(db_);
    // Inside an open transaction what is read may still be rolled back: the next search
    // reads it all then, as after any other change.
    if (!wasCurrent || !read_ || handle == nullptr || sqlite3_get_autocommit(handle) == 0 ||
        !tables::isKnownPair(tables_))
        return false;
    found_.reset();
    lastHits_.reset();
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

// Reads the whole table synchronously on the caller's connection. The search state of the old copy
// is dropped first, since its positions no longer hold.
bool ChannelSearch::read() {
    found_.reset();
    lastHits_.reset();
    if (!tables::isKnownPair(tables_)) {
        index_->clear();
        return false;
    }
    const bool ok = index_->read(rawHandle(db_), tables_.channels);
    if (ok)
        copyReadOn_ = QThread::currentThreadId();
    return ok;
}

// Stored under the mutex shared with the reader thread, which searches this text once its copy is
// read.
void ChannelSearch::searchWhenRead(const QString& text) {
    const std::lock_guard lock(pending_->mutex);
    pending_->text = text;
    pending_->wanted = true;
}

ChannelSearch::Hits ChannelSearch::search(const ChannelNameIndex& index, const QByteArray& wanted,
                                          const Hits* within) {
    const std::string_view needle(wanted.constData(), std::size_t(wanted.size()));
    const std::vector<ChannelNameIndex::Entry>& entries = index.entries();
    const std::size_t count = within ? within->at.size() : entries.size();
    // For example, 250,000 names on four or more cores give four shares, and share 1 covers
    // positions 62,500 to 124,999. The shares are contiguous, so joining their finds in share
    // order keeps the copy's order.
    const std::size_t shares =
        count < kNamesWorthSplitting
            ? 1
            : std::min<std::size_t>(kMostShares, std::max(1u, std::thread::hardware_concurrency()));
    // Each share's finds in order; the shares follow each other.
    std::vector<std::vector<quint32>> found(shares);
    runSideBySide(shares, [&](std::size_t share) {
        for (std::size_t i = count * share / shares; i < count * (share + 1) / shares; ++i) {
            const quint32 at = within ? within->at[i] : quint32(i);
            const ChannelNameIndex::Entry& entry = entries[at];
            if (std::string_view(entry.name, entry.length).find(needle) != std::string_view::npos)
                found[share].push_back(at);
        }
    });
    Hits hits{wanted, std::move(found[0])};
    for (std::size_t share = 1; share < shares; ++share)
        hits.at.insert(hits.at.end(), found[share].cbegin(), found[share].cend());
    return hits;
}

std::vector<qint64> ChannelSearch::rowidsOf(const ChannelNameIndex& index, const Hits& hits) {
    std::vector<qint64> rowids;
    rowids.reserve(hits.at.size());
    for (const quint32 at : hits.at)
        rowids.push_back(index.entries()[at].rowid);
    return rowids;
}

// ok is set false when the copy cannot be read; an empty text returns nothing without reading.
std::vector<qint64> ChannelSearch::find(const QString& text, bool* ok) {
    {
        const std::lock_guard lock(pending_->mutex);
        // The caller searches now by itself, so the reader must not also search a text for it.
        pending_->wanted = false;
    }
    const bool readable = text.isEmpty() || prepare();
    if (ok)
        *ok = readable;
    // The reader's result is used at most once.
    std::optional<Found> found = std::exchange(found_, std::nullopt);
    if (text.isEmpty() || !readable)
        return {};
    // The reader searched in the copy searched now: this very text, or one this may grow on.
    if (found)
        lastHits_ = std::move(found->hits);
    // A text equal to the reader's returns its rowids without searching again.
    if (found && found->text == text)
        return std::move(found->rowids);
    const QByteArray wanted = foldCase(text);
    // Every name that contains the new text also contains the old one, so only the old hits need
    // testing: after "ab", the text "xaby" is searched only among the hits of "ab".
    const bool narrower = lastHits_ && wanted.contains(lastHits_->wanted);
    Hits hits = search(*index_, wanted, narrower ? &*lastHits_ : nullptr);
    std::vector<qint64> rowids = rowidsOf(*index_, hits);
    lastHits_ = std::move(hits);
    return rowids;
}

} // namespace store
