#pragma once

#include <QObject>
#include <QString>

namespace store {

// SQLite's quick check of a database file on a connection of its own, read-only: walks
// every page of every table and index. Empty when the file is sound (or kept locked by a
// writer past the busy time-out: not checked then); else the first fault SQLite names, or
// why the file could not be read at all.
QString quickCheckFault(const QString& path);

// Runs quickCheckFault on a thread of its own: on a million channels it reads a few
// hundred megabytes, which the window must not wait for. It holds only a read lock, so a
// change made meanwhile waits for it (well within the store's busy time-out) and fails
// never. done() comes on the thread that started the check, once, with the fault or an
// empty text.
class BackgroundQuickCheck : public QObject {
    Q_OBJECT
public:
    explicit BackgroundQuickCheck(QObject* parent = nullptr);
    ~BackgroundQuickCheck() override;

    void start(const QString& path);
    bool isRunning() const;
    // Waits for a running check to end (shut-down).
    void wait();

signals:
    void done(const QString& path, const QString& fault);

private:
    class QThread* thread_ = nullptr;
};

} // namespace store
