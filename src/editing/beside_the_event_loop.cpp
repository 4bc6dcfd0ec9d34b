/*
 * Runs database work on a short-lived thread, over its own named connection, while a local event
 * loop keeps the caller's window painted. It returns the work's result once that thread has
 * finished.
 */
#include "editing/beside_the_event_loop.h"

#include "store/database.h"

#include <QEventLoop>
#include <QThread>

#include <atomic>

namespace editing {

Result runBesideTheEventLoop(const QString& path,
                             const std::function<Result(const QSqlDatabase&)>& work) {
    static std::atomic<int> runs{0};
    // The counter gives each run a distinct connection name, so overlapping runs never share a
    // connection.
    const QString connection = QStringLiteral("Beside_The_Event_Loop_%1").arg(++runs);
    Result result;
    QThread* thread = QThread::create([&] {
        try {
            const QSqlDatabase db = store::openConnection(path, connection);
            result = work(db);
        } catch (const store::DatabaseError& failure) {
            result.ok = false;
            result.error = failure.reason;
        }
        store::closeConnection(connection);
    });
    QEventLoop loop;
    // Queued to this thread: delivered by the loop below even when the work ends first.
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The lambda writes `result` by reference, so this wait makes sure it has returned before
    // `result` is read.
    thread->wait();
    delete thread;
    return result;
}

} // namespace editing
