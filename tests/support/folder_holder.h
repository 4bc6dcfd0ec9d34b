#pragma once

#include <QProcess>
#include <QString>

namespace testing_support {

// Runs the hold_program_folder program: a real second process that holds a program
// folder's lock and keeps its data.mdb open, as another running editor does.
class FolderHolder {
public:
    ~FolderHolder();

    // Starts it on `folder` and waits for its first answer: "ready" when it took the
    // folder's lock, "locked-out" (and it ends) when another process holds it; "" when it
    // did not start.
    QString start(const QString& folder);
    // Sends one command line and returns the answer line ("" when none came).
    QString send(const QString& command);
    qint64 processId() const { return process_.processId(); }
    // Ends it as a crash would (SIGKILL): no clean-up of the lock or the journal.
    void kill();
    // Ends it the ordinary way: its input ends, it closes the store and releases the lock.
    void finish();

private:
    QString readAnswer();
    QProcess process_;
};

} // namespace testing_support
