// Generate, Clear and Replace on a group of the store: which rows they touch, the load
// snapshot that Clear retakes, and that a failure part way leaves the store as it was.
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include "epg/tvg_id_commands.h"
#include "epg/tvg_id_rules.h"
#include "store/database.h"
#include "store/group_counts.h"
#include "store/load_snapshot.h"
#include "store/sql.h"

#include <QtTest>

namespace {

using playlist_fixture::Channel;

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

void add(const QString& group, const QString& name, const QVariant& tvgname, const QVariant& tvgid,
         qint64 broj) {
    Channel channel;
    channel.grupa = group;
    channel.name = name;
    channel.tvgname = tvgname;
    channel.tvgid = tvgid;
    channel.broj = broj;
    playlist_fixture::addChannel(db(), channel);
}

// "tvgid|tvgname" of one channel; "<null>" for a missing value.
QString idsOf(const QString& name) {
    QSqlQuery query = store::select(
        db(), QStringLiteral("SELECT tvgid, tvgname FROM Playlist WHERE name=?"), {name});
    if (!query.next())
        return QStringLiteral("<no channel>");
    auto text = [&](int column) {
        return query.value(column).isNull() ? QStringLiteral("<null>")
                                            : query.value(column).toString();
    };
    return text(0) + QLatin1Char('|') + text(1);
}

// The group "News" with an example of every kind of tvg-id, and "Sport" beside it.
void fillNewsMusicAndUnnumberedOld() {
    playlist_fixture::addGroups(db(), QStringLiteral("News:1 Sport:2"));
    add("News", "Sport Klub 1 HD", "Sport Klub 1 FHD", QString(), 1);
    add("News", "HRT 1 (Hr)", "HRT 1 (Hr)", QStringLiteral("EXT"), 2);
    add("News", "Nova Hrvatska", QVariant(), QStringLiteral("Null"), 3);
    add("News", "Kept", "Kept HD", QStringLiteral("sport1.uk"), 4);
    add("News", "Blank", "Blank", QStringLiteral(" "), 5);
    add("News", "Other", "Other", QStringLiteral("ext2"), 6);
    add("News", "Unset", "Unset", QVariant(), 7);
    add("Sport", "Arena HD", "Arena HD", QStringLiteral("ext"), 8);
}

qint64 count(const QString& sql) {
    return store::scalar(db(), sql).toLongLong();
}

} // namespace

class TestTvgIdCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void generateFillsOnlyMissingIds();
    void generateWithoutCodeChangesNothing();
    void failureLeavesTheGroupUnchanged_data();
    void failureLeavesTheGroupUnchanged();
    void clearRetakesTheSnapshotOnce();
    void replaceIsExactAndKeepsMissingIds();
    void generateOnALargeGroupWritesOnlyItsChangedRows();

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

void TestTvgIdCommands::init() {
    folder_ = std::make_unique<testing_support::TempProgramFolder>();
    QVERIFY(folder_->isValid());
}

void TestTvgIdCommands::cleanup() {
    folder_.reset();
}

void TestTvgIdCommands::generateFillsOnlyMissingIds() {
    fillNewsMusicAndUnnumberedOld();
    // Tags in another letter case than the rule's stay, in the id and in the tvg-name.
    add("News", "Sky De de", "Sport HD hd", QVariant(), 9);
    add("News", QStringLiteral("TRT MÜZİK"), QStringLiteral("TRT MÜZİK Hd"), QString(), 10);
    // The group is found by the store's case rule.
    const epg::TvgIdResult result = epg::generateTvgIds(db(), QStringLiteral("news"), "uk");
    QVERIFY2(result.ok, qPrintable(result.error));

    QCOMPARE(idsOf("Sport Klub 1 HD"), QStringLiteral("sportklub1.uk|Sport Klub 1 "));
    QCOMPARE(idsOf("HRT 1 (Hr)"), QStringLiteral("hrt1.uk|HRT 1"));
    QCOMPARE(idsOf("Nova Hrvatska"), QStringLiteral("novavatska.uk|<null>"));
    QCOMPARE(idsOf("Kept"), QStringLiteral("sport1.uk|Kept")); // real id kept, name cleaned
    QCOMPARE(idsOf("Blank"), QStringLiteral(" |Blank"));
    QCOMPARE(idsOf("Other"), QStringLiteral("ext2|Other"));
    QCOMPARE(idsOf("Unset"), QStringLiteral("unset.uk|Unset"));
    QCOMPARE(idsOf("Arena HD"), QStringLiteral("ext|Arena HD")); // another group
    QCOMPARE(idsOf("Sky De de"), QStringLiteral("skyde.uk|Sport hd"));
    QCOMPARE(idsOf(QStringLiteral("TRT MÜZİK")), QStringLiteral("trtmüzik.uk|TRT MÜZİK"));
    QCOMPARE(result.changedRows, qint64(7));

    // A second run finds nothing left to do.
    QCOMPARE(epg::generateTvgIds(db(), QStringLiteral("News"), "uk").changedRows, qint64(0));
}

void TestTvgIdCommands::generateWithoutCodeChangesNothing() {
    fillNewsMusicAndUnnumberedOld();
    const QString before = playlist_fixture::dump(db());
    const epg::TvgIdResult result = epg::generateTvgIds(db(), QStringLiteral("News"), QString());
    QVERIFY(result.ok);
    QCOMPARE(result.changedRows, qint64(0));
    QCOMPARE(playlist_fixture::dump(db()), before);
}

void TestTvgIdCommands::failureLeavesTheGroupUnchanged_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("generate") << "generate";
    QTest::newRow("clear") << "clear";
    QTest::newRow("replace") << "replace";
}

void TestTvgIdCommands::failureLeavesTheGroupUnchanged() {
    QFETCH(QString, command);
    fillNewsMusicAndUnnumberedOld();
    QVERIFY(store::Backup(db()));
    const QString live = playlist_fixture::dump(db());
    const QString snapshot = playlist_fixture::dump(db(), store::tables::loadSnapshot());
    // The last channel of the group refuses every change, after others were written.
    QVERIFY(playlist_fixture::run(
        db(), QStringLiteral("CREATE TRIGGER unset_locked BEFORE UPDATE ON Playlist "
                             "WHEN OLD.name IN ('Unset', 'Kept') "
                             "BEGIN SELECT RAISE(ABORT, 'channel is locked'); END")));

    epg::TvgIdResult result;
    if (command == "generate")
        result = epg::generateTvgIds(db(), QStringLiteral("News"), "uk");
    else if (command == "clear")
        result = epg::clearTvgIds(db(), QStringLiteral("News"));
    else
        result = epg::replaceInTvgIds(db(), QStringLiteral("News"), "sport", "x");

    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(QStringLiteral("channel is locked")), qPrintable(result.error));
    QCOMPARE(result.changedRows, qint64(0));
    QCOMPARE(playlist_fixture::dump(db()), live);
    QCOMPARE(playlist_fixture::dump(db(), store::tables::loadSnapshot()), snapshot);
}

void TestTvgIdCommands::clearRetakesTheSnapshotOnce() {
    fillNewsMusicAndUnnumberedOld();
    // Counted as a load counts them: a restore counts what it restores.
    QVERIFY(store::Zapisi_Stevilo_Grupa(db()));
    QVERIFY(store::Backup(db())); // the playlist as loaded
    // Edited since the load: the snapshot is retaken from this state.
    QVERIFY(store::execute(db(), QStringLiteral("UPDATE Playlist SET tvgid='hrt1.hr' "
                                                "WHERE name='HRT 1 (Hr)'")));
    const QString beforeClear = playlist_fixture::dump(db());

    const epg::TvgIdResult result = epg::clearTvgIds(db(), QStringLiteral("News"));
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(count("SELECT COUNT(*) FROM Playlist WHERE grupa='News' AND tvgid='ext'"), qint64(7));
    QCOMPARE(idsOf("Arena HD"), QStringLiteral("ext|Arena HD"));
    QCOMPARE(idsOf("Nova Hrvatska"), QStringLiteral("ext|<null>")); // tvg-names stay

    // The snapshot holds the playlist as it was before the clear, each channel once.
    QCOMPARE(count("SELECT COUNT(*) FROM Playlist_backup"), qint64(8));
    QCOMPARE(count("SELECT COUNT(*) FROM Grupa_backup"), qint64(2));
    QCOMPARE(store::Restore(db()), store::RestoreResult::Restored);
    QCOMPARE(playlist_fixture::dump(db()), beforeClear);
}

void TestTvgIdCommands::replaceIsExactAndKeepsMissingIds() {
    fillNewsMusicAndUnnumberedOld();
    QVERIFY(store::execute(db(), QStringLiteral("UPDATE Playlist SET tvgid='SPORT1.uk' "
                                                "WHERE name='Other'")));
    const epg::TvgIdResult result = epg::replaceInTvgIds(db(), QStringLiteral("News"), ".uk", "");
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.changedRows, qint64(2));
    QCOMPARE(idsOf("Kept"), QStringLiteral("sport1|Kept HD"));
    QCOMPARE(idsOf("Other"), QStringLiteral("SPORT1|Other"));
    QCOMPARE(idsOf("Unset"), QStringLiteral("<null>|Unset"));

    QCOMPARE(epg::replaceInTvgIds(db(), QStringLiteral("News"), "sport", "x").changedRows,
             qint64(1)); // "SPORT1" differs in case
    QCOMPARE(idsOf("Kept"), QStringLiteral("x1|Kept HD"));
    QCOMPARE(idsOf("Other"), QStringLiteral("SPORT1|Other"));
}

// A group big enough to be written in one pass over the table, its channels between those
// of another group: changed rows, unchanged rows and Null values side by side.
void TestTvgIdCommands::generateOnALargeGroupWritesOnlyItsChangedRows() {
    constexpr int kChannels = 3000;
    playlist_fixture::addGroups(db(), QStringLiteral("Big:1 Other:2"));
    QVERIFY(store::execute(db(), QStringLiteral("BEGIN")));
    for (int i = 0; i < kChannels; ++i) {
        const QString n = QString::number(i);
        switch (i % 4) {
        case 0: // a missing id and tags on the tvg-name: both change
            add("Big", "Chan " + n + " HD", "Chan " + n + " FHD (HR)", "ext", 2 * i);
            break;
        case 1: // a real id and a clean tvg-name: nothing changes
            add("Big", "Chan " + n, "Chan " + n, "chan" + n + ".uk", 2 * i);
            break;
        case 2: { // no name and no tvg-name: nothing changes
            Channel unnamed;
            unnamed.grupa = QStringLiteral("Big");
            unnamed.tvgid = QStringLiteral("ext");
            unnamed.broj = 2 * i;
            playlist_fixture::addChannel(db(), unnamed);
            break;
        }
        default: // a missing id and no tvg-name: the id changes, the tvg-name stays Null
            add("big", "Chan " + n, QVariant(), QVariant(), 2 * i);
            break;
        }
        add("Other", "Other " + n + " HD", "Other " + n + " HD", "ext", 2 * i + 1);
    }
    QVERIFY(store::execute(db(), QStringLiteral("COMMIT")));
    const auto otherGroup = [] {
        QStringList rows;
        QSqlQuery query = store::select(
            db(), QStringLiteral("SELECT name, tvgname, tvgid FROM Playlist WHERE grupa='Other' "
                                 "ORDER BY rowid"));
        while (query.next())
            rows << query.value(0).toString() + '|' + query.value(1).toString() + '|' +
                        query.value(2).toString();
        return rows;
    };
    const QStringList otherBefore = otherGroup();

    const epg::TvgIdResult result = epg::generateTvgIds(db(), QStringLiteral("Big"), "uk");
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.changedRows, qint64(kChannels / 2));

    QSqlQuery query = store::select(
        db(), QStringLiteral("SELECT name, tvgid, tvgname FROM Playlist WHERE grupa='Big' "
                             "ORDER BY broj"));
    int i = 0;
    const auto orNull = [](const QVariant& value) {
        return value.isNull() ? QStringLiteral("<null>") : value.toString();
    };
    for (; query.next(); ++i) {
        const QString n = QString::number(i);
        const QString ids = orNull(query.value(1)) + '|' + orNull(query.value(2));
        QString expected;
        switch (i % 4) {
        case 0:
            expected = epg::generatedTvgId("Chan " + n + " HD", "uk") + '|' +
                       epg::strippedTvgName("Chan " + n + " FHD (HR)");
            break;
        case 1:
            expected = "chan" + n + ".uk|Chan " + n;
            break;
        case 2:
            expected = QStringLiteral("ext|<null>");
            break;
        default:
            expected = epg::generatedTvgId("Chan " + n, "uk") + QStringLiteral("|<null>");
            break;
        }
        QCOMPARE(ids, expected);
    }
    QCOMPARE(i, kChannels);
    QCOMPARE(otherGroup(), otherBefore);
}

QTEST_GUILESS_MAIN(TestTvgIdCommands)
#include "test_tvg_id_commands.moc"
