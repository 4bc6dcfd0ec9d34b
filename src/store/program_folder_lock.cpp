#include "store/program_folder_lock.h"

#include "store/program_folder.h"

namespace store {

ProgramFolderLock::~ProgramFolderLock() {
    unlock();
}

QString ProgramFolderLock::path() {
    return ProgramFolder::file(QStringLiteral("kalvento.lock"));
}

ProgramFolderLock::Result ProgramFolderLock::tryLock() {
    if (isLocked())
        return Result::Taken;
    holder_ = 0;
    auto lock = std::make_unique<QLockFile>(path());
    // An editor runs for hours: only a holder that has ended makes the lock stale, never
    // the lock's age.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        lock_ = std::move(lock);
        return Result::Taken;
    }
    if (lock->error() != QLockFile::LockFailedError)
        return Result::NotPossible;
    QString host;
    QString application;
    lock->getLockInfo(&holder_, &host, &application);
    return Result::HeldByAnother;
}

bool ProgramFolderLock::isLocked() const {
    return lock_ && lock_->isLocked();
}

void ProgramFolderLock::unlock() {
    if (lock_)
        lock_->unlock();
    lock_.reset();
}

} // namespace store
