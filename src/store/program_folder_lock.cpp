#include "store/program_folder_lock.h"

#include "store/program_folder.h"

#include <QFile>
#include <QSysInfo>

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
    holderHost_.clear();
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
    QString application;
    lock->getLockInfo(&holder_, &holderHost_, &application);
    return Result::HeldByAnother;
}

bool ProgramFolderLock::heldOnAnotherMachine() const {
    return !holderHost_.isEmpty() && holderHost_ != QSysInfo::machineHostName();
}

QString ProgramFolderLock::holderText() const {
    return QStringLiteral("PID %1 @ %2").arg(holder_).arg(holderHost_);
}

ProgramFolderLock::Result ProgramFolderLock::takeOver() {
    if (isLocked())
        return Result::Taken;
    QLockFile stale(path());
    // Fails while a process of this machine holds the file's native lock.
    if (!stale.removeStaleLockFile() && QFile::exists(path()))
        return Result::HeldByAnother;
    return tryLock();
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
