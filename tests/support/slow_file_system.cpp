/*
 * Slows SQLite's reads of main database files for every thread but the installing one, by wrapping
 * the default VFS. installSlowFileSystem copies the system VFS, swaps in slowOpen and registers
 * the copy as default. slowOpen opens the real file inside the same allocation and gives it one
 * shared method table whose entries forward to that file, with slowRead sleeping first.
 */
#include "support/slow_file_system.h"

#include <sqlite3.h>

#include <thread>

namespace testing_support {
namespace {

// base must stay first, because SQLite passes back a pointer to it that is cast to SlowFile. real
// points just past this struct, into the rest of the szOsFile bytes SQLite allocated.
struct SlowFile {
    sqlite3_file base;
    sqlite3_file* real;
    bool mainDatabase;
};

// Also serves as the installed flag: null until the first installSlowFileSystem call.
sqlite3_vfs* systemVfs = nullptr;
sqlite3_io_methods slowMethods{};
std::thread::id testThread;

sqlite3_file* real(sqlite3_file* file) {
    return reinterpret_cast<SlowFile*>(file)->real;
}

// Sleeps only for a main database file, only while slowing is set, and only on a thread other than
// testThread. Each slowed read adds one to slowReads before the real read runs.
int slowRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    if (reinterpret_cast<SlowFile*>(file)->mainDatabase && slowing &&
        std::this_thread::get_id() != testThread) {
        ++slowReads;
        sqlite3_sleep(kSlowReadMs);
    }
    return real(file)->pMethods->xRead(real(file), buffer, amount, offset);
}

int slowOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* slow = reinterpret_cast<SlowFile*>(file);
    slow->real = reinterpret_cast<sqlite3_file*>(slow + 1);
    slow->mainDatabase = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    (void)vfs;
    const int rc = systemVfs->xOpen(systemVfs, name, slow->real, flags, outFlags);
    // A failed system open leaves pMethods null; copying that null tells SQLite there is no file
    // to close.
    if (slow->real->pMethods == nullptr) {
        slow->base.pMethods = nullptr;
        return rc;
    }
    // The table is shared by every slow file and is filled on the first successful open.
    static bool made = false;
    if (!made) {
        // Every other method is the system's own, called on the real file.
        slowMethods.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
        slowMethods.xRead = slowRead;
        slowMethods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            return real(f)->pMethods->xWrite(real(f), b, n, o);
        };
        slowMethods.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) {
            return real(f)->pMethods->xTruncate(real(f), s);
        };
        slowMethods.xSync = [](sqlite3_file* f, int x) {
            return real(f)->pMethods->xSync(real(f), x);
        };
        slowMethods.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) {
            return real(f)->pMethods->xFileSize(real(f), s);
        };
        slowMethods.xLock = [](sqlite3_file* f, int x) {
            return real(f)->pMethods->xLock(real(f), x);
        };
        slowMethods.xUnlock = [](sqlite3_file* f, int x) {
            return real(f)->pMethods->xUnlock(real(f), x);
        };
        slowMethods.xCheckReservedLock = [](sqlite3_file* f, int* x) {
            return real(f)->pMethods->xCheckReservedLock(real(f), x);
        };
        slowMethods.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return real(f)->pMethods->xFileControl(real(f), op, a);
        };
        slowMethods.xSectorSize = [](sqlite3_file* f) {
            return real(f)->pMethods->xSectorSize(real(f));
        };
        slowMethods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        // Shared memory and memory maps are for write-ahead logs and mmap, which the store
        // uses neither of: left out, so the engine does without them.
        slowMethods.iVersion = 1;
        made = true;
    }
    slow->base.pMethods = &slowMethods;
    return rc;
}

sqlite3_vfs slowVfs{};

} // namespace

void installSlowFileSystem() {
    if (systemVfs != nullptr)
        return; // installed: the default is this one already
    testThread = std::this_thread::get_id();
    systemVfs = sqlite3_vfs_find(nullptr);
    slowVfs = *systemVfs;
    slowVfs.zName = "slow_reads";
    // Leaves room for the wrapper and the system's own file, which slowOpen places right after it.
    slowVfs.szOsFile = int(sizeof(SlowFile)) + systemVfs->szOsFile;
    slowVfs.xOpen = slowOpen;
    // The 1 makes it the default, so only connections opened after this call go through it.
    sqlite3_vfs_register(&slowVfs, 1);
}

} // namespace testing_support
