/*
 * Write-protects a file with mode bits and, where those do not stop this process, with the Linux
 * immutable flag; the destructor undoes both.
 */
#include "support/write_protection.h"

#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace testing_support {

WriteProtection::WriteProtection(const QString& path) : path_(path) {
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // A file still writable after chmod means this process ignores mode bits, so protection rests
    // on the immutable flag.
    if (::access(QFile::encodeName(path_).constData(), W_OK) != 0) {
        active_ = true;
        return;
    }
    immutable_ = setImmutable(true);
    active_ = immutable_;
}

WriteProtection::~WriteProtection() {
    // The flag is cleared first, because an immutable file's mode cannot be changed.
    if (immutable_)
        setImmutable(false);
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
}

bool WriteProtection::setImmutable(bool on) {
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

} // namespace testing_support
