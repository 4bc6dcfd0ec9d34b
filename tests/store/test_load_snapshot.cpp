#include "store/backup_slots.h"
#include "store/database.h"
#include "store/import_observer.h"
#include "store/load_snapshot.h"
#include "store/m3u_load.h"
#include "store/program_folder.h"
#include "store/sql.h"
#include "support/sql_fixture.h"
#include "support/temp_program_folder.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using testing_support::TempProgramFolder;

namespace {

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

// Every column of every row, in table order.
QStringList table(const QString& name) {
    QStringList out;
    QSqlQuery query =
        store::select(db(), QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(name));
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i)
            fields << (query.value(i).isNull() ? QStringLiteral("<null>")
                                               : query.value(i).toString());
        out << fields.join(u'|');
    }
    return out;
}

bool run(const QString& sql) {
    return store::execute(db(), sql);
}

// 30 channels in 8 group rows, under a header with a guide address.
void loadSample() {
    QByteArray file = "#EXTM3U x-tvg-url=\"http://epg/loaded.xml\"\r\n";
    for (int i = 1; i <= 30; ++i) {
        file += "#EXTINF:-1 tvg-id=\"c" + QByteArray::number(i) + "\" group-title=\"G" +
                QByteArray::number(i % 4) + "\" parent-code=\"" + QByteArray::number(i % 3) +
                "\",Channel " + QByteArray::number(i) + "\r\nhttp://s/" + QByteArray::number(i) +
                (i % 5 == 0 ? ".mkv" : "") + "\r\n";
    }
    const QString path = store::ProgramFolder::file("sample.m3u");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    m3u::ImportObserver quiet;
    QCOMPARE(m3u::loadPlaylistFile(path, quiet).status, m3u::LoadStatus::Complete);
}

void editPlaylist() {
    QVERIFY(run("DELETE FROM Playlist WHERE broj < 5"));
    QVERIFY(run("UPDATE Playlist SET name = 'renamed', izberi = 1 WHERE broj = 7"));
    QVERIFY(run("UPDATE Grupa SET grupa = 'Other', count = 99, broj = 0 WHERE broj = 1"));
    QVERIFY(run("INSERT INTO Playlist (grupa, name, broj) VALUES ('New', 'added', 100)"));
    QVERIFY(run("DELETE FROM SS_Epg"));
    QVERIFY(run("INSERT INTO SS_Epg (ssepgurl) VALUES ('http://epg/edited.xml')"));
}

} // namespace

class TestLoadSnapshot : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void backupCopiesTheLiveTablesExactly();
    void restoreBringsTheLoadBackAndCanBeRepeated();
    void restoreOfAnEmptySnapshotChangesNothing();
    void failedRestoreRollsBack();
    void failedBackupKeepsThePreviousSnapshot();
    void copiesServeOtherTablePairsAndRefuseUnknownNames();
    void copyWithoutItsChannelsIsNotRestored_data();
    void copyWithoutItsChannelsIsNotRestored();
    void restoreCountsWhatItRestores_data();
    void restoreCountsWhatItRestores();

private:
    std::unique_ptr<TempProgramFolder> folder_;
};

void TestLoadSnapshot::init() {
    folder_ = std::make_unique<TempProgramFolder>();
    QVERIFY(folder_->isValid());
}

void TestLoadSnapshot::cleanup() {
    folder_.reset();
}

void TestLoadSnapshot::backupCopiesTheLiveTablesExactly() {
    loadSample();
    editPlaylist();
    QVERIFY(run("INSERT INTO Grupa_backup (grupa) VALUES ('stale')"));
    QVERIFY(store::Backup(db()));
    QCOMPARE(table("Playlist_backup"), table("Playlist"));
    QCOMPARE(table("Grupa_backup"), table("Grupa"));
    QCOMPARE(table("SS_Epg_backup"), QStringList{"http://epg/edited.xml"});
}

void TestLoadSnapshot::restoreBringsTheLoadBackAndCanBeRepeated() {
    loadSample();
    const QStringList loadedChannels = table("Playlist");
    const QStringList loadedGroups = table("Grupa");
    QCOMPARE(loadedChannels.size(), 30);
    QCOMPARE(loadedGroups.size(), 8); // four names, two kinds each

    for (int round = 0; round < 2; ++round) {
        editPlaylist();
        QCOMPARE(store::Restore(db()), store::RestoreResult::Restored);
        QCOMPARE(table("Playlist"), loadedChannels);
        QCOMPARE(table("Grupa"), loadedGroups);
        // The guide address the load found comes back with the playlist, so a save
        // writes the header as it was.
        QCOMPARE(table("SS_Epg"), QStringList{"http://epg/loaded.xml"});
    }
    QCOMPARE(table("Playlist_backup"), loadedChannels);

    // A load without a guide address leaves none in its snapshot.
    QFile plain(store::ProgramFolder::file("plain.m3u"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("#EXTM3U\r\n#EXTINF:-1 group-title=\"G\",One\r\nhttp://s/1\r\n");
    plain.close();
    m3u::ImportObserver quiet;
    QCOMPARE(m3u::loadPlaylistFile(plain.fileName(), quiet).status, m3u::LoadStatus::Complete);
    editPlaylist();
    QCOMPARE(store::Restore(db()), store::RestoreResult::Restored);
    QCOMPARE(table("SS_Epg"), QStringList{});
}

void TestLoadSnapshot::restoreOfAnEmptySnapshotChangesNothing() {
    QVERIFY(run("INSERT INTO Playlist (grupa, name, broj) VALUES ('G', 'kept', 1)"));
    QVERIFY(run("INSERT INTO Grupa (grupa, broj) VALUES ('G', 1)"));
    QVERIFY(run("INSERT INTO SS_Epg (ssepgurl) VALUES ('http://epg/guide.xml')"));
    const QStringList channels = table("Playlist");
    QCOMPARE(store::Restore(db()), store::RestoreResult::SnapshotEmpty);
    QCOMPARE(table("Playlist"), channels);
    QCOMPARE(table("SS_Epg").size(), 1);
}

void TestLoadSnapshot::failedRestoreRollsBack() {
    loadSample();
    editPlaylist();
    const QStringList channels = table("Playlist");
    const QStringList groups = table("Grupa");
    // A store that refuses the copy half-way: it fails only once the groups are back and the
    // channels emptied, so a failure at any earlier step lets the restore succeed.
    QVERIFY(run("CREATE TRIGGER refuse BEFORE INSERT ON Playlist WHEN "
                "NOT EXISTS (SELECT * FROM Grupa EXCEPT SELECT * FROM Grupa_backup) AND "
                "NOT EXISTS (SELECT * FROM Grupa_backup EXCEPT SELECT * FROM Grupa) AND "
                "NOT EXISTS (SELECT 1 FROM Playlist) "
                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    QString error;
    QCOMPARE(store::Restore(db(), &error), store::RestoreResult::Failed);
    QVERIFY2(error.startsWith("disk full"), qPrintable(error));
    QCOMPARE(table("Playlist"), channels);
    QCOMPARE(table("Grupa"), groups);
    QCOMPARE(table("SS_Epg").size(), 1);
}

void TestLoadSnapshot::failedBackupKeepsThePreviousSnapshot() {
    loadSample();
    const QStringList snapshot = table("Playlist_backup");
    const QStringList groupSnapshot = table("Grupa_backup");
    editPlaylist();
    // Fails only once the groups are copied and the old channels gone.
    QVERIFY(run("CREATE TRIGGER refuse BEFORE INSERT ON Playlist_backup WHEN "
                "NOT EXISTS (SELECT * FROM Grupa EXCEPT SELECT * FROM Grupa_backup) AND "
                "NOT EXISTS (SELECT * FROM Grupa_backup EXCEPT SELECT * FROM Grupa) AND "
                "NOT EXISTS (SELECT 1 FROM Playlist_backup) "
                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    QString error;
    QVERIFY(!store::Backup(db(), &error));
    QVERIFY2(error.startsWith("disk full"), qPrintable(error));
    QCOMPARE(table("Playlist_backup"), snapshot);
    QCOMPARE(table("Grupa_backup"), groupSnapshot);
}

void TestLoadSnapshot::copiesServeOtherTablePairsAndRefuseUnknownNames() {
    loadSample();
    QVERIFY(store::copyPlaylist(db(), store::tables::live(), store::tables::slot(3)));
    QCOMPARE(table("Playlist_backup4"), table("Playlist"));
    QCOMPARE(table("Grupa_backup4"), table("Grupa"));
    QVERIFY(!store::hasNoGroups(db(), store::tables::slot(3)));
    QVERIFY(store::hasNoGroups(db(), store::tables::slot(1)));

    QString error;
    const store::TablePair bogus{QStringLiteral("Playlist; DROP TABLE Grupa"),
                                 QStringLiteral("Grupa")};
    QVERIFY(!store::copyPlaylist(db(), bogus, store::tables::slot(1), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!table("Grupa").isEmpty());

    // Real tables on no list, as target and as source. They differ from the live tables
    // and the slot is empty, so any copy would show.
    using testing_support::makeUnlistedTable;
    QVERIFY(makeUnlistedTable(db(), QStringLiteral("Playlist"), QStringLiteral("Playlist_extra")));
    QVERIFY(makeUnlistedTable(db(), QStringLiteral("Grupa"), QStringLiteral("Grupa_extra")));
    QVERIFY(run("DELETE FROM Playlist_extra WHERE broj > 10"));
    QVERIFY(run("UPDATE Grupa_extra SET count = -1"));
    const QStringList watched{QStringLiteral("Playlist_extra"), QStringLiteral("Grupa_extra"),
                              store::tables::slot(1).channels, store::tables::slot(1).groups};
    const QStringList before = testing_support::tableDumps(db(), watched);
    const store::TablePair unlisted{QStringLiteral("Playlist_extra"),
                                    QStringLiteral("Grupa_extra")};
    const store::TablePair halfListed{QStringLiteral("Playlist_extra"), QStringLiteral("Grupa")};
    for (const auto& [from, to] :
         {std::pair{store::tables::live(), unlisted}, std::pair{unlisted, store::tables::slot(1)},
          std::pair{halfListed, store::tables::slot(1)}}) {
        error.clear();
        QVERIFY(!store::copyPlaylist(db(), from, to, &error));
        QCOMPARE(error, QStringLiteral("unknown table"));
    }
    QCOMPARE(testing_support::tableDumps(db(), watched), before);
}

// A load snapshot or slot whose groups count channels it does not hold (its channel table
// lost or emptied) would leave every group without a channel: it is not restored, it says
// why, and the playlist stays as it is. A count left on a group of its own does not make a
// whole copy damaged.
void TestLoadSnapshot::copyWithoutItsChannelsIsNotRestored_data() {
    QTest::addColumn<int>("slot"); // 0: the load snapshot
    QTest::newRow("load snapshot") << 0;
    QTest::newRow("slot 1") << 1;
    QTest::newRow("slot 5") << 5;
}

void TestLoadSnapshot::copyWithoutItsChannelsIsNotRestored() {
    QFETCH(int, slot);
    loadSample();
    // Edited: a group renamed keeps a count of 99 without a channel of its name.
    editPlaylist();
    QVERIFY(run("INSERT INTO Playlist (grupa, name, broj) VALUES "
                "('G1', 'İstanbul Straße Новости', 3)"));
    const store::TablePair copy =
        slot == 0 ? store::tables::loadSnapshot() : store::tables::slot(slot);
    auto restore = [slot](QString* error) {
        if (slot == 0) {
            switch (store::Restore(db(), error)) {
            case store::RestoreResult::Restored:
                return QStringLiteral("restored");
            case store::RestoreResult::Damaged:
                return QStringLiteral("damaged");
            default:
                return QStringLiteral("other");
            }
        }
        switch (store::backups::restore(db(), slot, error)) {
        case store::backups::RestoreResult::Restored:
            return QStringLiteral("restored");
        case store::backups::RestoreResult::Damaged:
            return QStringLiteral("damaged");
        default:
            return QStringLiteral("other");
        }
    };
    if (slot == 0)
        QVERIFY(store::Backup(db()));
    else
        QVERIFY(
            store::backups::save(db(), slot, QStringLiteral("kept"), QDateTime::currentDateTime()));
    QString error;
    QCOMPARE(restore(&error), QStringLiteral("restored"));

    QVERIFY(run("DELETE FROM Playlist WHERE broj = 10"));
    QVERIFY(run(QStringLiteral("DELETE FROM %1").arg(copy.channels)));
    const QStringList channels = table("Playlist");
    const QStringList groups = table("Grupa");
    const QStringList guide = table("SS_Epg");
    QCOMPARE(restore(&error), QStringLiteral("damaged"));
    QVERIFY(!store::lacksItsChannelsText().isEmpty());
    QCOMPARE(error, store::lacksItsChannelsText());
    QCOMPARE(table("Playlist"), channels);
    QCOMPARE(table("Grupa"), groups);
    QCOMPARE(table("SS_Epg"), guide);
}

// A copy whose group half no longer describes its channels (a count set to 0 or left stale,
// the rows of a group lost, a group without channels still counting) comes back with every
// group counting the channels it holds, a group never counted left so, and a row after the
// others for the group that had none: no channel is left without its group. The channels
// come back exactly as copied, and the copy stays as it was.
void TestLoadSnapshot::restoreCountsWhatItRestores_data() {
    QTest::addColumn<int>("slot"); // 0: the load snapshot
    QTest::newRow("load snapshot") << 0;
    QTest::newRow("slot 1") << 1;
    QTest::newRow("slot 5") << 5;
}

void TestLoadSnapshot::restoreCountsWhatItRestores() {
    QFETCH(int, slot);
    loadSample();
    const store::TablePair copy =
        slot == 0 ? store::tables::loadSnapshot() : store::tables::slot(slot);
    if (slot == 0)
        QVERIFY(store::Backup(db()));
    else
        QVERIFY(store::backups::save(db(), slot, QStringLiteral("Straße İ"),
                                     QDateTime::currentDateTime()));
    QVERIFY(run(QStringLiteral("UPDATE %1 SET count = 0 WHERE grupa = 'G1'").arg(copy.groups)));
    QVERIFY(run(QStringLiteral("UPDATE %1 SET count = 2 WHERE grupa = 'G2'").arg(copy.groups)));
    QVERIFY(run(QStringLiteral("DELETE FROM %1 WHERE grupa = 'G3'").arg(copy.groups)));
    QVERIFY(run(QStringLiteral("INSERT INTO %1 (grupa, type, count, broj) VALUES "
                               "('Новости', 'Live', 5, 9), ('Never', 'Live', NULL, 10)")
                    .arg(copy.groups)));
    const QStringList copiedChannels = table(copy.channels);
    const QStringList copiedGroups = table(copy.groups);
    editPlaylist();

    QString error;
    if (slot == 0)
        QCOMPARE(store::Restore(db(), &error), store::RestoreResult::Restored);
    else
        QCOMPARE(store::backups::restore(db(), slot, &error),
                 store::backups::RestoreResult::Restored);
    QCOMPARE(table("Playlist"), copiedChannels);
    QCOMPARE(table(copy.channels), copiedChannels);
    QCOMPARE(table(copy.groups), copiedGroups);
    // grupa:type:broj:count of each group row, in table order.
    const QString counted =
        store::scalar(db(), "SELECT group_concat(grupa || ':' || type || ':' || broj || ':' || "
                            "ifnull(count, 'none'), ' ') FROM (SELECT * FROM Grupa ORDER BY rowid)")
            .toString();
    // G0 holds 7 channels, G1 and G2 8 each, G3 7 (from channel 3, a Live one).
    QCOMPARE(counted.split(u' ').filter(QRegularExpression("^G[12]:")),
             QStringList({"G1:Live:1:8", "G2:Live:2:8", "G1:VOD:5:8", "G2:VOD:6:8"}));
    QVERIFY2(counted.endsWith(" Новости:Live:9:0 Never:Live:10:none G3:Live:11:7"),
             qPrintable(counted));
    QCOMPARE(store::scalar(db(), "SELECT COUNT(*) FROM Playlist c WHERE NOT EXISTS (SELECT 1 FROM "
                                 "Grupa g WHERE g.grupa = c.grupa)")
                 .toInt(),
             0);
    QCOMPARE(store::scalar(db(), "SELECT COUNT(*) FROM Grupa g WHERE count IS NOT NULL AND count "
                                 "<> (SELECT COUNT(*) FROM Playlist c WHERE c.grupa = g.grupa)")
                 .toInt(),
             0);
}

QTEST_GUILESS_MAIN(TestLoadSnapshot)
#include "test_load_snapshot.moc"
