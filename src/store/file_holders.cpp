#include "store/file_holders.h"

#include <QFile>

#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace store {
namespace {

bool isProcessNumber(const char* name) {
    if (*name == '\0')
        return false;
    for (const char* c = name; *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
    }
    return true;
}

// Whether one of the descriptors of process `pid` leads to the file (device, inode).
bool processHolds(const std::string& pid, dev_t device, ino_t inode) {
    const std::string folder = "/proc/" + pid + "/fd";
    DIR* descriptors = ::opendir(folder.c_str());
    if (descriptors == nullptr)
        return false; // gone meanwhile, or another user's process
    bool holds = false;
    while (const dirent* entry = ::readdir(descriptors)) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat target {};
        // stat() follows the descriptor's link to the open file itself, so a path
        // spelled differently (or a file renamed since) still compares equal.
        if (::stat((folder + '/' + entry->d_name).c_str(), &target) == 0 &&
            target.st_dev == device && target.st_ino == inode) {
            holds = true;
            break;
        }
    }
    ::closedir(descriptors);
    return holds;
}

} // namespace

bool heldByAnotherProcess(const QString& path) {
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return false;
    // Without /proc nothing can be seen; the program folder's lock still keeps a second
    // editor away.
    DIR* processes = ::opendir("/proc");
    if (processes == nullptr)
        return false;
    const std::string self = std::to_string(::getpid());
    bool held = false;
    while (const dirent* entry = ::readdir(processes)) {
        if (!isProcessNumber(entry->d_name) || self == entry->d_name)
            continue;
        if (processHolds(entry->d_name, file.st_dev, file.st_ino)) {
            held = true;
            break;
        }
    }
    ::closedir(processes);
    return held;
}

} // namespace store
