#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace store {

// One running editor per program folder: a lock file in the folder, held for the whole
// run. Two editors on one folder would share one store, and the first one's compaction at
// exit would put a new file under the second. A lock left by a process that has ended
// (a crash, kill -9, an earlier boot) is taken over.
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

private:
    std::unique_ptr<QLockFile> lock_;
    qint64 holder_ = 0;
};

} // namespace store
