#pragma once

#include "store/channel_name_index.h"
#include "store/table_names.h"

#include <QPointer>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QObject;
class QThread;

namespace store {

// Finds channels by a part of their name: the text is matched literally ("50%", "[a]" and
// "_" find those characters; nothing is a wildcard) and without regard to letter case by
// the store's own rule ("č" finds "Č"), so the result is what a LIKE on the escaped text
// gives, only faster. Found channels come ordered by group name, then name (both by the
// store's case rule), ties by rowid.
//
// The names are read once into a folded, sorted copy and searched in memory, so each
// keystroke of a search box answers at once even over a million channels. The copy is
// read again whenever the database changed since (on this connection or another).
class ChannelSearch {
public:
    explicit ChannelSearch(QSqlDatabase db, TablePair tables = tables::live());
    ~ChannelSearch();
    ChannelSearch(const ChannelSearch&) = delete;
    ChannelSearch& operator=(const ChannelSearch&) = delete;

    // The rowids of the channels whose name contains `text`. Empty text finds nothing.
    // `ok` is false when the names could not be read (the result is then empty).
    std::vector<qint64> find(const QString& text, bool* ok = nullptr);

    // Reads the names now (a window may do it before the first keystroke); false when
    // they could not be read.
    bool prepare();

    // Starts reading the names on a thread of its own, so a window stays free for the keys
    // typed meanwhile; `done` runs on `context`'s thread when the read has ended (not when
    // it was ended early by a call that needed the names). Only for a store file with no
    // transaction open on this connection, which a reader of its own then sees exactly as
    // this connection does; false (nothing started) otherwise, or when the copy is
    // current. Every other call first waits for a read started here.
    //
    // The read gives way to every change of the store made meanwhile (on this connection or
    // another): the change goes ahead at once, and the read starts over, from the store as
    // it then is, once the store has been left alone for a while. Until then it counts as
    // still reading.
    bool startReading(QObject* context, std::function<void()> done);
    bool isReading() const { return reader_ != nullptr || restartDue_; }
    // Waits for a read started by startReading() and takes its names; one waiting to start
    // over is dropped.
    void finishReading();
    // Ends a read started by startReading() at once, without its names.
    void stopReading();
    // The thread that read the copy searched now (for tests).
    Qt::HANDLE copyReadOn() const { return copyReadOn_; }

    // The text a search box holds while the names are read: the reader searches it as soon
    // as it has the names, so the first results do not cost the caller's thread a pass over
    // a million names; find() for that same text then answers with them.
    void searchWhenRead(const QString& text);

    // Whether the copy is read and nothing was written since.
    bool isCurrent();
    // The caller wrote only what a search does not read (a tick) since the copy was
    // current: the copy stays, so the next keystroke does not read a million names again.
    void keepAfterOwnChange();
    // The caller changed, since the copy was current, only the channels `rowids` (their
    // group or name) and added channels (copies): those alone are read again and the copy
    // stays current. False, leaving the whole read to the next search, when the copy was
    // not current before or the rows could not be read.
    bool refreshAfterOwnChange(const std::vector<qint64>& rowids, bool wasCurrent);

private:
    // What tells that the database changed: this connection's change counter and the
    // engine's data version, which moves when another connection wrote.
    struct ChangeMark {
        qint64 changes = -1;
        qint64 dataVersion = -1;
        bool operator==(const ChangeMark&) const = default;
    };
    ChangeMark changeMark() const;
    bool read();
    // The places in `index` of the entries whose folded name contains `wanted` (folded);
    // on any thread.
    struct Hits {
        QByteArray wanted;
        std::vector<quint32> at;
    };
    // Looks only at the places of `within` when given: its text is part of `wanted`, so no
    // other entry can hold `wanted` either.
    static Hits search(const ChannelNameIndex& index, const QByteArray& wanted,
                       const Hits* within = nullptr);
    static std::vector<qint64> rowidsOf(const ChannelNameIndex& index, const Hits& hits);
    // Starts the reader thread from the store as it is now; false when it cannot run.
    bool beginReading();
    // The reader has ended: its names taken, or a new start planned when it gave way.
    void readerEnded(quint64 started);
    void restartWhenQuiet(quint64 started);

    QSqlDatabase db_;
    TablePair tables_;
    std::unique_ptr<ChannelNameIndex> index_;
    bool read_ = false;
    ChangeMark readAt_; // when the copy was read

    // The text to search once the names are read, shared with the reader's thread.
    struct Pending {
        std::mutex mutex;
        QString text;
        bool wanted = false;
    };
    // A search's result with the text it was for.
    struct Found {
        QString text;
        std::vector<qint64> rowids;
        Hits hits;
    };
    // The read running on its own thread, what it fills and how it ended; the mark is taken
    // as it starts, so a change made meanwhile makes the copy stale.
    struct Outcome {
        bool ok = false;
        bool gaveWay = false;
        Qt::HANDLE thread = nullptr;
        std::optional<Found> found; // the pending text searched in the names read
    };
    QThread* reader_ = nullptr;
    std::unique_ptr<ChannelNameIndex> reading_;
    std::shared_ptr<Outcome> outcome_;
    ChangeMark readingFrom_;
    quint64 readsStarted_ = 0;
    // Where and whom to tell, kept for a read that starts over.
    QPointer<QObject> context_;
    std::function<void()> done_;
    bool restartDue_ = false; // gave way; starts over once the store is quiet
    Qt::HANDLE copyReadOn_ = nullptr;
    std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
    // What the reader found for the pending text, in the copy searched now.
    std::optional<Found> found_;
    // The last search in the copy searched now: a text typed on from it looks only at its
    // finds, so each key of a growing text searches fewer names than the one before.
    std::optional<Hits> lastHits_;
    // Dropped with the search, so a late word from the reader or a timer finds nobody.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace store
