// The start-up check of the store gives way to the user's changes: a change made while it
// walks the file is written at once, never refused as "database is locked", and the check
// still finishes afterwards.
#include "store/database.h"
#include "store/integrity_check.h"
#include "store/program_folder.h"
#include "store/sql.h"
#include "store/yielding_reads.h"
#include "support/damaged_store.h"
#include "support/temp_program_folder.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <sqlite3.h>

#include <atomic>
#include <thread>

namespace {

// A file system whose reads are slow for every thread but the test's own: the check's
// walk of a small store then lasts longer than any change would wait for it, without a
// store of gigabytes. Every call goes on to the system's own file system.
struct SlowFile {
    sqlite3_file base;
    sqlite3_file* real;
    bool mainDatabase;
};

sqlite3_vfs* systemVfs = nullptr;
sqlite3_io_methods slowMethods{};
std::atomic<bool> slowing{false};
std::atomic<int> slowReads{0};
std::thread::id testThread;
constexpr int kReadDelayMs = 40;

sqlite3_file* real(sqlite3_file* file) {
    return reinterpret_cast<SlowFile*>(file)->real;
}

int slowRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    if (reinterpret_cast<SlowFile*>(file)->mainDatabase && slowing &&
        std::this_thread::get_id() != testThread) {
        ++slowReads;
        sqlite3_sleep(kReadDelayMs);
    }
    return real(file)->pMethods->xRead(real(file), buffer, amount, offset);
}

int slowOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* slow = reinterpret_cast<SlowFile*>(file);
    slow->real = reinterpret_cast<sqlite3_file*>(slow + 1);
    slow->mainDatabase = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    (void)vfs;
    const int rc = systemVfs->xOpen(systemVfs, name, slow->real, flags, outFlags);
    if (slow->real->pMethods == nullptr) {
        slow->base.pMethods = nullptr;
        return rc;
    }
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

void installSlowFileSystem() {
    testThread = std::this_thread::get_id();
    systemVfs = sqlite3_vfs_find(nullptr);
    slowVfs = *systemVfs;
    slowVfs.zName = "slow_reads";
    slowVfs.szOsFile = int(sizeof(SlowFile)) + systemVfs->szOsFile;
    slowVfs.xOpen = slowOpen;
    sqlite3_vfs_register(&slowVfs, 1);
}

} // namespace

class TestIntegrityCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installSlowFileSystem(); }

    void changeDuringTheCheckIsWrittenAndTheCheckStillEnds();
};

void TestIntegrityCheck::changeDuringTheCheckIsWrittenAndTheCheckStillEnds() {
    testing_support::TempProgramFolder folder;
    QVERIFY(folder.isValid());
    const QSqlDatabase db = Funkcije::Main_Database();
    QVERIFY(testing_support::fillWithChannels(db, 30000));
    const QString data = store::ProgramFolder::file(QStringLiteral("data.mdb"));
    const qint64 pages = store::scalar(db, QStringLiteral("PRAGMA page_count")).toLongLong();
    // Slowed down, the walk would hold its read lock longer than a change waits.
    QVERIFY(pages * kReadDelayMs > 3 * 2000);

    slowing = true;
    slowReads = 0;
    const int yieldedBefore = store::readsYielded();
    store::BackgroundQuickCheck check;
    QSignalSpy done(&check, &store::BackgroundQuickCheck::done);
    check.start(data);
    // The walk holds its read lock from its first read to its last.
    QTRY_VERIFY(slowReads > 3);

    for (int change = 0; change < 3; ++change) {
        QSqlQuery update(db);
        QVERIFY2(update.exec(QStringLiteral("UPDATE Playlist SET name = 'moved' || %1 "
                                            "WHERE rowid = 7")
                                 .arg(change)),
                 qPrintable(update.lastError().text()));
    }
    QVERIFY(store::readsYielded() > yieldedBefore);
    QVERIFY(check.isRunning());
    QCOMPARE(done.size(), 0);

    // Left alone, the check starts over and gets to the end.
    slowing = false;
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 20000);
    QCOMPARE(done.at(0).at(1).toString(), QString());
    QCOMPARE(
        store::scalar(db, QStringLiteral("SELECT name FROM Playlist WHERE rowid = 7")).toString(),
        QStringLiteral("moved2"));
}

QTEST_GUILESS_MAIN(TestIntegrityCheck)
#include "test_integrity_check.moc"
