#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace store {

// One running editor per program folder: a lock file in the folder, held for the whole
// run. Two editors on one folder would share one store, and the first one's compaction at
// exit would put a new file under the second. A lock left by a process of this machine
// that has ended (a crash, kill -9, an earlier boot) is taken over. Whether a holder on
// another machine (a portable folder carried over, a shared folder) still runs cannot be
// known here: such a lock is taken over only when the user says so (takeOver()).
class ProgramFolderLock {
public:
    ProgramFolderLock() = default;
    ~ProgramFolderLock();
    ProgramFolderLock(const ProgramFolderLock&) = delete;
    ProgramFolderLock& operator=(const ProgramFolderLock&) = delete;

    enum class Result {
        Taken,
        HeldByAnother, // a running process holds it
        // No lock file can be made (a folder that cannot be written): then no other
        // editor can make one either, nor replace any file of the folder.
        NotPossible,
    };
    // Takes the lock of the current program folder.
    Result tryLock();
    bool isLocked() const;
    void unlock();

    // The lock file's path in the current program folder.
    static QString path();
    // The process id of the holder when the lock is taken by another process, else 0.
    qint64 holder() const { return holder_; }
    // The machine the holder runs on, as its lock file names it (empty when none).
    QString holderHost() const { return holderHost_; }
    // Whether the holder is named on another machine than this one.
    bool heldOnAnotherMachine() const;
    // "process 1234 on pc-name": the holder as a message names it.
    QString holderText() const;

    // Removes the lock file another process left and takes the lock. A holder that runs on
    // this machine still holds its lock: that stays HeldByAnother.
    Result takeOver();

private:
    std::unique_ptr<QLockFile> lock_;
    qint64 holder_ = 0;
    QString holderHost_;
};

} // namespace store
