#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

namespace store {

// SQLite's quick check of a database file on a connection of its own, read-only: walks
// every page of every table and index. Empty when the file is sound (or kept locked by a
// writer past the busy time-out: not checked then); else the first fault SQLite names, or
// why the file could not be read at all.
//
// The check holds a read lock while it walks: it is one of the reads that give way to a
// change and start over once the store is quiet (store/yielding_reads.h). `stop`, when
// set, ends it early, unchecked.
QString quickCheckFault(const QString& path, const std::atomic<bool>* stop = nullptr);

// Runs quickCheckFault on a thread of its own: on a million channels it reads a few
// hundred megabytes, which the window must not wait for, and it gives way to every change
// made meanwhile. done() comes on the thread that started the check, once, with the fault
// or an empty text.
class BackgroundQuickCheck : public QObject {
    Q_OBJECT
public:
    explicit BackgroundQuickCheck(QObject* parent = nullptr);
    ~BackgroundQuickCheck() override;

    void start(const QString& path);
    bool isRunning() const;
    // Ends a running check unfinished and waits for its thread (shut-down); done() does not
    // come then.
    void wait();

signals:
    void done(const QString& path, const QString& fault);

private:
    class QThread* thread_ = nullptr;
    std::shared_ptr<std::atomic<bool>> stop_;
};

} // namespace store
