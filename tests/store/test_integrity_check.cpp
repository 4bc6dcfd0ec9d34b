// The start-up check of the store gives way to the user's changes: a change made while it
// walks the file is written at once, never refused as "database is locked", and the check
// still finishes afterwards.
#include "store/database.h"
#include "store/integrity_check.h"
#include "store/program_folder.h"
#include "store/sql.h"
#include "store/yielding_reads.h"
#include "support/damaged_store.h"
#include "support/slow_file_system.h"
#include "support/temp_program_folder.h"

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

class TestIntegrityCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testing_support::installSlowFileSystem(); }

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
    QVERIFY(pages * testing_support::kSlowReadMs > 3 * 2000);

    testing_support::slowing = true;
    testing_support::slowReads = 0;
    const int yieldedBefore = store::readsYielded();
    store::BackgroundQuickCheck check;
    QSignalSpy done(&check, &store::BackgroundQuickCheck::done);
    check.start(data);
    // The walk holds its read lock from its first read to its last.
    QTRY_VERIFY(testing_support::slowReads > 3);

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
    testing_support::slowing = false;
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 20000);
    QCOMPARE(done.at(0).at(1).toString(), QString());
    QCOMPARE(
        store::scalar(db, QStringLiteral("SELECT name FROM Playlist WHERE rowid = 7")).toString(),
        QStringLiteral("moved2"));
}

QTEST_GUILESS_MAIN(TestIntegrityCheck)
#include "test_integrity_check.moc"
