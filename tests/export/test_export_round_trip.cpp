/*
 * Checks that a saved M3U playlist reads back as it was stored. The first test fills the main
 * tables, writes them with exports::writeM3U, reads the file into the second table set and
 * compares both sets row by row. The other tests load a file, save it and check the guide address
 * on the #EXTM3U line, also after the store's EPG tables are dropped and the store is reopened and
 * restored. Each test works in a fresh temporary program folder made in init and deleted in
 * cleanup.
 */
#include "test_export_round_trip.h"

#include "export/writers.h"
#include "store/database.h"
#include "store/import_observer.h"
#include "store/load_snapshot.h"
#include "store/m3u_load.h"
#include "store/m3u_reader.h"
#include "store/sql.h"
#include "support/playlist_fixture.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace playlist_fixture;

namespace {

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

// Gives each result row as its fields' text joined with "|", so two tables compare as plain string
// lists; a differing value shows up as a differing string.
QStringList rows(const QString& sql) {
    QStringList result;
    QSqlQuery query = store::select(db(), sql);
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i)
            fields << query.value(i).toString();
        result << fields.join(QLatin1Char('|'));
    }
    return result;
}

// The columns are named, so one query serves both Playlist and Playlist_Second; ordering by broj
// lines the rows of the two tables up one to one.
QStringList channelRows(const QString& table) {
    return rows(QStringLiteral("SELECT grupa, name, tvgname, tvgid, logo, link, broj, type, "
                               "parent_code FROM %1 ORDER BY broj")
                    .arg(table));
}

// The same for the group tables, ordered by their number.
QStringList groupRows(const QString& table) {
    return rows(QStringLiteral("SELECT grupa, type, broj FROM %1 ORDER BY broj").arg(table));
}

} // namespace

// Each test gets a new temporary program folder; if it cannot be made, QVERIFY fails the test
// here.
void TestExportRoundTrip::init() {
    folder_ = new testing_support::TempProgramFolder;
    QVERIFY(folder_->isValid());
}

void TestExportRoundTrip::cleanup() {
    delete folder_;
    folder_ = nullptr;
}

void TestExportRoundTrip::savedPlaylistReadsBackUnchanged() {
    // A playlist as the reader leaves it after a renumbering, in three scripts. (Read as
    // they stand: QString::fromUtf16 would take a leading U+FEFF or U+FFFE for a byte order.)
    const struct {
        const char16_t* group;
        const char16_t* names[2];
    } groups[] = {
        {u"Sport HD", {u"Eurosport 1", u"Sky Sport News"}},
        {u"Новости", {u"Первый канал", u"Россия 24"}},
        {u"Ειδήσεις", {u"ΕΡΤ1", u"Σκάι"}},
        // Look-alikes: U+FFFE is kept as the U+FFFD Qt's driver reads for it.
        {u"\uFFFENews", {u"\uFFFFFilm", u"İstanbul Straße"}},
        {u"\uFEFFNews", {u"Marked", u"\uFEFFMarked"}},
        {u"News", {u"Plain", u"Plain\uFFFE"}},
    };
    // broj counts channels across all groups, 1 to 12 for six groups of two; groupNumber runs 1 to
    // 6.
    int broj = 0;
    int groupNumber = 0;
    for (const auto& group : groups) {
        // QStringView reads the char16_t text up to its terminating null.
        const QString name = QStringView(group.group).toString();
        addGroup(db(), name, ++groupNumber);
        for (const char16_t* channel : group.names) {
            ++broj;
            Channel c{
                name,
                QStringView(channel).toString(),
                QStringView(channel).toString() + QStringLiteral(" tvg"),
                QStringLiteral("id%1.tv").arg(broj),
                QStringLiteral("http://logo.example/%1.png").arg(broj),
                QStringLiteral("http://s.example:8080/live/u/p/%1.ts?token=a%2Bb%3D").arg(broj),
                broj};
            // Only broj 3, the first channel of the second group, gets a real parent code, so both
            // a set code and "0" go through the write and the read.
            c.parentCode = broj == 3 ? QStringLiteral("1234") : QStringLiteral("0");
            addChannel(db(), c);
        }
    }
    setEpgAddress(db(), QStringLiteral("http://epg.example/guide.xml"));

    const QString path = folder_->file(QStringLiteral("round trip.m3u"));
    QVERIFY(exports::writeM3U(db(), path).saved);

    m3u::ReaderOptions options;
    // Reads into the second table set, so Playlist and Grupa stay as written and serve as the
    // expected rows.
    options.tables = store::tables::second();
    m3u::ImportObserver quiet;
    const m3u::ReadResult read = m3u::readPlaylist(db(), path, options, quiet);
    QCOMPARE(read.status, m3u::LoadStatus::Complete);
    // Six groups with two channels each give 12.
    QCOMPARE(read.channels, qint64(12));

    QCOMPARE(channelRows(QStringLiteral("Playlist_Second")),
             channelRows(QStringLiteral("Playlist")));
    QCOMPARE(groupRows(QStringLiteral("Grupa_Second")), groupRows(QStringLiteral("Grupa")));
}

// Each row pairs the header line of the opened file with the first line expected in the saved one.
// In the second row, an upper-case URL-TVG among other attributes comes out as x-tvg-url alone,
// its comma list kept whole; without an address the line stays a bare #EXTM3U.
void TestExportRoundTrip::guideAddressSurvivesOpenAndSave_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("x-tvg-url") << QByteArray("#EXTM3U x-tvg-url=\"http://epg.example/a.xml\"")
                               << QByteArray("#EXTM3U x-tvg-url=\"http://epg.example/a.xml\"");
    QTest::newRow("url-tvg, among other attributes")
        << QByteArray("#EXTM3U tvg-shift=\"2\" URL-TVG=\"http://e/a.xml,http://e/b.xml?k=%2B\"")
        << QByteArray("#EXTM3U x-tvg-url=\"http://e/a.xml,http://e/b.xml?k=%2B\"");
    QTest::newRow("none") << QByteArray("#EXTM3U") << QByteArray("#EXTM3U");
}

void TestExportRoundTrip::guideAddressSurvivesOpenAndSave() {
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, saved);
    const QString opened = folder_->file(QStringLiteral("opened.m3u"));
    {
        QFile file(opened);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray content =
            header + "\r\n#EXTINF:-1 group-title=\"News\",One\r\nhttp://s.example/1.ts\r\n";
        // Comparing the byte count makes a short write fail the test here rather than in the load.
        QCOMPARE(file.write(content), qint64(content.size()));
    }
    m3u::ImportObserver quiet;
    QCOMPARE(m3u::loadPlaylistFile(opened, quiet).status, m3u::LoadStatus::Complete);

    const QString path = folder_->file(QStringLiteral("saved.m3u"));
    QVERIFY(exports::writeM3U(db(), path).saved);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Splitting on '\n' leaves the '\r' of each CRLF at the line's end, hence the "\r" in the
    // expected values; the stream link sits after the #EXTINF line.
    const QList<QByteArray> written = file.readAll().split('\n');
    // Guards the index read below.
    QVERIFY(written.size() > 2);
    QCOMPARE(written[0], saved + "\r");
    QCOMPARE(written[2], QByteArray("http://s.example/1.ts\r"));
}

// A store from before the guide address had a load snapshot (and before the EPG archive):
// opening it brings both in, and "Restore original playlist" followed by Save still writes
// the address the playlist was loaded with.
void TestExportRoundTrip::guideAddressSurvivesAStoreUpgradeAndRestore() {
    const QString opened = folder_->file(QStringLiteral("opened.m3u"));
    {
        QFile file(opened);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray content =
            "#EXTM3U x-tvg-url=\"http://epg.example/a.xml\"\r\n"
            "#EXTINF:-1 group-title=\"News\",One\r\nhttp://s.example/1.ts\r\n";
        QCOMPARE(file.write(content), qint64(content.size()));
    }
    m3u::ImportObserver quiet;
    QCOMPARE(m3u::loadPlaylistFile(opened, quiet).status, m3u::LoadStatus::Complete);
    // Dropping both tables after the load makes the store look like one from before they existed.
    QVERIFY(store::execute(db(), QStringLiteral("DROP TABLE SS_Epg_backup")));
    QVERIFY(store::execute(db(), QStringLiteral("DROP TABLE EPG")));

    // The reopen runs with the tables gone; Restore must still report Restored.
    Funkcije::Open_Database();
    QCOMPARE(store::Restore(db()), store::RestoreResult::Restored);
    // The EPG table is there again and holds no rows.
    QCOMPARE(store::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM EPG")).toInt(), 0);

    const QString path = folder_->file(QStringLiteral("saved.m3u"));
    QVERIFY(exports::writeM3U(db(), path).saved);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Only the first line, with its CRLF, is checked.
    QVERIFY(file.readAll().startsWith("#EXTM3U x-tvg-url=\"http://epg.example/a.xml\"\r\n"));
}

// A main with a QCoreApplication and no widgets.
QTEST_GUILESS_MAIN(TestExportRoundTrip)
