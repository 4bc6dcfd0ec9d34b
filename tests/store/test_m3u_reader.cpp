/*
 * Runs the M3U playlist reader against the program's SQLite store. Files written into a temporary
 * program folder are loaded, and the stored Playlist and Grupa rows, the load status, form and
 * counters, and the observer's callbacks are compared with what each case expects. Two reading
 * forms are covered. Line by line is used for short first lines. One entry per line is chosen when
 * the first line is longer than 500 characters, and it first rewrites the file into a copy. Other
 * tests force failures through triggers, page limits or a file size limit and check which rows and
 * schema survive. The last tests fix when a downloaded file counts as cut short.
 */
#include "store/database.h"
#include "store/import_observer.h"
#include "store/language.h"
#include "store/m3u_entry_end.h"
#include "store/m3u_load.h"
#include "store/m3u_reader.h"
#include "store/m3u_rewrite.h"
#include "store/program_folder.h"
#include "store/sql.h"
#include "support/file_size_limit.h"
#include "support/sql_fixture.h"
#include "support/temp_program_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace m3u;
using testing_support::TempProgramFolder;

namespace {

// Records what the reader reports and stops when told to.
class RecordingObserver : public ImportObserver {
public:
    void readingStarted() override { ++starts; }
    void rewriteStarted() override { ++rewrites; }
    // Every poll is counted. Once more than stopAfterLines polls have been made the reader is
    // asked to stop; a negative value never stops it. With stopAfterLines set to 6, the seventh
    // poll is the first to return true.
    bool stopRequested() const override {
        ++asked;
        return stopAfterLines >= 0 && asked > stopAfterLines;
    }
    void progress(const LoadProgress& p) override { last = p; }
    void pumpEvents() override { ++pumps; }
    void snapshotStarted() override { ++snapshots; }

    int starts = 0;
    int rewrites = 0;
    int pumps = 0;
    int snapshots = 0;
    // This is mutable because stopRequested is const and still has to count its calls.
    mutable int asked = 0;
    int stopAfterLines = -1;
    // Only the latest progress report is kept, so a test can compare its counter with the final
    // result.
    LoadProgress last;
};

// Runs the query on the main database and joins each row's columns with '|' as text, one string
// per row. A NULL column becomes an empty field because a null QVariant converts to an empty
// string.
QStringList rows(const QString& sql) {
    QStringList out;
    QSqlQuery query = store::select(Funkcije::Main_Database(), sql);
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i)
            fields << query.value(i).toString();
        out << fields.join(u'|');
    }
    return out;
}

// broj|grupa|name|tvgname|tvgid|link|logo|type|parent_code, in table order.
QStringList channels(const QString& table = QStringLiteral("Playlist")) {
    // Rows come back in rowid order, so the expected lists follow insertion order and not the broj
    // column.
    return rows(QStringLiteral("SELECT broj,grupa,name,tvgname,tvgid,link,logo,type,parent_code "
                               "FROM %1 ORDER BY rowid")
                    .arg(table));
}

// grupa|type|broj|count, in table order.
QStringList groups(const QString& table = QStringLiteral("Grupa")) {
    return rows(QStringLiteral("SELECT grupa,type,broj,count FROM %1 ORDER BY rowid").arg(table));
}

// Writes the bytes into the program folder. If the file cannot be opened or not every byte is
// written, an empty path is returned, which callers check or pass on.
QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = store::ProgramFolder::file(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// The file is read from the test data folder; if it cannot be opened the result is an empty array,
// which the caller rejects.
QByteArray fixture(const QString& name) {
    QFile file(TempProgramFolder::testData(QStringLiteral("data/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A header line whose decoded length is exactly `length` characters.
QByteArray headerOfLength(int length) {
    QByteArray line = "#EXTM3U x-tvg-url=\"";
    line += QByteArray(length - line.size() - 1, 'a');
    line += '"';
    return line;
}

// The line end is appended after every part, the last one included, so each built file ends with a
// line break.
QByteArray lines(const QList<QByteArray>& parts, const QByteArray& end = "\r\n") {
    QByteArray out;
    for (const QByteArray& part : parts)
        out += part + end;
    return out;
}

// A playlist of `entries` entries in 40 groups under `header`.
QByteArray generatedPlaylist(int entries, const QByteArray& header = "#EXTM3U") {
    QList<QByteArray> parts{header};
    for (int i = 1; i <= entries; ++i)
        parts << "#EXTINF:-1 tvg-id=\"id" + QByteArray::number(i) + "\" group-title=\"G" +
                     QByteArray::number(i % 40) + "\",Channel " + QByteArray::number(i)
              << "http://s.example/live/" + QByteArray::number(i) + ".ts";
    return lines(parts);
}

} // namespace

class TestM3uReader : public QObject {
    Q_OBJECT

private slots:
    // Each test function gets its own temporary program folder, and its validity is checked before
    // the test body runs.
    void init();
    // The folder is released after every test function, so the next init starts a new one.
    void cleanup();

    void lineByLine_data();
    void lineByLine();
    void oneEntryPerLine_data();
    void oneEntryPerLine();
    void firstLineLengthChoosesTheForm_data();
    void firstLineLengthChoosesTheForm();
    void everyLineEndGivesTheSameRows_data();
    void everyLineEndGivesTheSameRows();
    void providerPlaylistKeepsAddressesAsWritten_data();
    void providerPlaylistKeepsAddressesAsWritten();
    void rewriteWritesOneEntryPerLine();
    void completeLoadTakesTheSnapshotAndCountsGroups();
    void cancelKeepsRowsReadSoFar();
    void manyEntriesKeepFileOrder_data();
    void manyEntriesKeepFileOrder();
    void emptyPathOnlyEmptiesTheTables();
    void missingFileFailsAndSaysSo();
    void schemaIsTheSameAfterEveryEnd();
    void aTableStillBeingReadKeepsItsIndexes();
    void rewriteThatCannotBeWrittenFailsTheLoad();
    void rewriteOnAFullDiskFails_data();
    void rewriteOnAFullDiskFails();
    void loadOnAFullDiskReportsTheCause_data();
    void loadOnAFullDiskReportsTheCause();
    void failureAfterTheLinesReportsItsCause_data();
    void failureAfterTheLinesReportsItsCause();
    void guideAddressOfTheFirstLineIsKept_data();
    void guideAddressOfTheFirstLineIsKept();
    void overlongLineEndsTheLoad_data();
    void overlongLineEndsTheLoad();
    void utf16FileIsNamedAsSuch_data();
    void utf16FileIsNamedAsSuch();
    void failureWhileIndexesAreAsideReportsTheFirstError_data();
    void failureWhileIndexesAreAsideReportsTheFirstError();
    void downloadedFileIsReadByNumber();
    void otherTablePairAndFoldLists();
    void onlyAnEntryWithNothingAfterItIsACutDownload_data();
    void onlyAnEntryWithNothingAfterItIsACutDownload();
    void addressLineTestTakesALineInPieces_data();
    void addressLineTestTakesALineInPieces();

private:
    // The folder is held by pointer so that init can make a new one for each test and cleanup can
    // destroy it in between.
    std::unique_ptr<TempProgramFolder> folder_;
};

void TestM3uReader::init() {
    folder_ = std::make_unique<TempProgramFolder>();
    QVERIFY(folder_->isValid());
}

void TestM3uReader::cleanup() {
    folder_.reset();
}

// Rows for files read line by line. Each row gives the file bytes, the expected Playlist rows
// (broj|grupa|name|tvgname|tvgid|link|logo|type|parent_code), the expected Grupa rows
// (grupa|type|broj|count) and the final counter. The counter can run ahead of the stored rows,
// because some lines take a number without storing anything.
void TestM3uReader::lineByLine_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("channelRows");
    QTest::addColumn<QStringList>("groupRows");
    QTest::addColumn<int>("counter");

    // A full entry: tvg-id goes to the tvgid column, tvg-logo to logo and parent-code to
    // parent_code. The single group gets broj 1 and count 1.
    QTest::newRow("complete entry")
        << lines({"#EXTM3U",
                  "#EXTINF:-1 tvg-id=\"one.news\" tvg-name=\"One\" tvg-logo=\"http://l/1.png\" "
                  "group-title=\"News\" parent-code=\"1234\",Channel One",
                  "http://s/1.ts"})
        << QStringList{"1|News|Channel One|One|one.news|http://s/1.ts|http://l/1.png|Live|1234"}
        << QStringList{"News|Live|1|1"} << 1;
    // A has no address, so it leaves no row but still uses up number 1. B is stored as number 2.
    // Entries without a tvg-id get "ext" in that column, here and in the rows below.
    QTest::newRow("entry without address leaves a gap")
        << lines({"#EXTM3U", "#EXTINF:-1,A", "#EXTINF:-1,B", "http://s/b"})
        << QStringList{"2||B|B|ext|http://s/b||Live|0"} << QStringList{"|Live|1|1"} << 2;
    // Each of the two leading address lines takes a number, so C becomes number 3 and the counter
    // ends at 3.
    QTest::newRow("address lines before the first entry take numbers")
        << lines({"http://s/x", "http://s/y", "#EXTINF:-1,C", "http://s/c"})
        << QStringList{"3||C|C|ext|http://s/c||Live|0"} << QStringList{"|Live|1|1"} << 3;
    // A second entry line with the same name as the one still waiting for its address takes its
    // place and its number. A ends up in G2 as number 1, and G1 never gets a group row.
    QTest::newRow("same name again replaces the waiting entry")
        << lines(
               {"#EXTINF:-1 group-title=\"G1\",A", "#EXTINF:-1 group-title=\"G2\",A", "http://s/a"})
        << QStringList{"1|G2|A|A|ext|http://s/a||Live|0"} << QStringList{"G2|Live|1|1"} << 1;
    // Both names end in the same two blanks, yet the second entry is not treated as a repeat. It
    // takes number 2 instead of replacing the first, and the blanks stay in the stored name.
    QTest::newRow("trailing blanks make a name differ from the waiting one")
        << lines({"#EXTINF:-1 group-title=\"G1\",\xC5\xBDika  ",
                  "#EXTINF:-1 group-title=\"G2\",\xC5\xBDika  ", "http://s/z"})
        << QStringList{"2|G2|Zika  |Zika  |ext|http://s/z||Live|0"} << QStringList{"G2|Live|1|1"}
        << 2;
    // An entry with neither a name nor a tvg-name stores no channel row and no group row, though
    // the counter still ends at 1.
    QTest::newRow("no name and no tvg-name: nothing counted, nothing stored")
        << lines({"#EXTINF:-1 group-title=\"G\",", "http://s/a"}) << QStringList{} << QStringList{}
        << 1;
    // A missing tvg-name is filled from the name and a missing name from the tvg-name, so both
    // columns hold the same text.
    QTest::newRow("tvg-name and name fill each other")
        << lines({"#EXTINF:-1,OnlyName", "http://s/1", "#EXTINF:-1 tvg-name=\"OnlyTvg\",",
                  "http://s/2"})
        << QStringList{"1||OnlyName|OnlyName|ext|http://s/1||Live|0",
                       "2||OnlyTvg|OnlyTvg|ext|http://s/2||Live|0"}
        << QStringList{"|Live|1|2"} << 2;
    // A second address after an entry's address adds no row and does not shift the numbering: B is
    // still number 2.
    QTest::newRow("a further address line stores nothing and counts nothing")
        << lines({"#EXTINF:-1,A", "http://s/a", "http://s/extra", "#EXTINF:-1,B", "http://s/b"})
        << QStringList{"1||A|A|ext|http://s/a||Live|0", "2||B|B|ext|http://s/b||Live|0"}
        << QStringList{"|Live|1|2"} << 2;
    // HTTP in capitals, an address behind a leading blank and rtsp are all passed over in this
    // form, so the udp line becomes A's address.
    QTest::newRow("capitals, a leading blank and rtsp are no address lines")
        << lines({"#EXTINF:-1,A", "HTTP://s/a", " http://s/a", "rtsp://s/a", "udp://s/a"})
        << QStringList{"1||A|A|ext|udp://s/a||Live|0"} << QStringList{"|Live|1|1"} << 1;
    // radio="false" still gives Radio. A lower-case .mkv suffix gives VOD, while .MKV and .ts stay
    // Live, and /mp4/ in the path gives VOD. There is one group row per name and kind, numbered in
    // the order the kinds appear. Each row's count is the number of channels under that name
    // across all kinds, 5 here.
    QTest::newRow("kinds: radio, suffixes in exact case, .ts is live")
        << lines({"#EXTINF:-1 radio=\"false\" group-title=\"G\",R", "http://s/r.mkv",
                  "#EXTINF:-1 group-title=\"G\",M", "http://s/m.mkv",
                  "#EXTINF:-1 group-title=\"G\",U", "http://s/u.MKV",
                  "#EXTINF:-1 group-title=\"G\",T", "http://s/t.ts",
                  "#EXTINF:-1 group-title=\"G\",S", "http://s/s/mp4/"})
        << QStringList{"1|G|R|R|ext|http://s/r.mkv||Radio|0", "2|G|M|M|ext|http://s/m.mkv||VOD|0",
                       "3|G|U|U|ext|http://s/u.MKV||Live|0", "4|G|T|T|ext|http://s/t.ts||Live|0",
                       "5|G|S|S|ext|http://s/s/mp4/||VOD|0"}
        << QStringList{"G|Radio|1|5", "G|VOD|2|5", "G|Live|3|5"} << 5;
    // Group names match without regard to case, and the first spelling names the shared group row,
    // which counts both channels. Each channel row keeps its own cleaned spelling. The leading
    // blanks of "  News" are dropped.
    QTest::newRow("group names match without regard to case, first spelling kept")
        << lines({"#EXTINF:-1 group-title=\"Šport\",A", "http://s/a",
                  "#EXTINF:-1 group-title=\"SPORT\",B", "http://s/b",
                  "#EXTINF:-1 group-title=\"  News\",C", "http://s/c"})
        << QStringList{"1|Sport|A|A|ext|http://s/a||Live|0", "2|SPORT|B|B|ext|http://s/b||Live|0",
                       "3|News|C|C|ext|http://s/c||Live|0"}
        << QStringList{"Sport|Live|1|2", "News|Live|2|1"} << 3;
    // Group names outside Latin script are stored and grouped as written, next to a long plain
    // name.
    QTest::newRow("group names in any script, beside plain ones")
        << lines({"#EXTINF:-1 group-title=\"Новости\",A", "http://s/a",
                  "#EXTINF:-1 group-title=\"Ειδήσεις HD\",B", "http://s/b",
                  "#EXTINF:-1 group-title=\"A rather long plain group name\",C", "http://s/c"})
        << QStringList{"1|Новости|A|A|ext|http://s/a||Live|0",
                       "2|Ειδήσεις HD|B|B|ext|http://s/b||Live|0",
                       "3|A rather long plain group name|C|C|ext|http://s/c||Live|0"}
        << QStringList{"Новости|Live|1|1", "Ειδήσεις HD|Live|2|1",
                       "A rather long plain group name|Live|3|1"}
        << 3;
    // A header with an entry line glued onto it still yields that entry.
    QTest::newRow("header glued to the first entry")
        << lines({"#EXTM3U#EXTINF:-1 group-title=\"G\",A", "http://s/a"})
        << QStringList{"1|G|A|A|ext|http://s/a||Live|0"} << QStringList{"G|Live|1|1"} << 1;
    QTest::newRow("no header") << lines({"#EXTINF:-1,A", "http://s/a"})
                               << QStringList{"1||A|A|ext|http://s/a||Live|0"}
                               << QStringList{"|Live|1|1"} << 1;
    // After a byte-order mark, the address on the entry line itself is taken. The blank before it
    // stays at the end of the name, as "A " shows.
    QTest::newRow("byte-order mark")
        << QByteArray("\xEF\xBB\xBF") + lines({"#EXTINF:-1,A udp://239.1.1.1:1"})
        << QStringList{"1||A |A |ext|udp://239.1.1.1:1||Live|0"} << QStringList{"|Live|1|1"} << 1;
    // Percent escapes in the group and the name are decoded before cleaning, giving "Cafe" and "Le
    // Cafe". The address is stored exactly as written, escapes included.
    QTest::newRow("percent escapes: names decoded, addresses kept as written")
        << lines({"#EXTINF:-1 group-title=\"Caf%C3%A9\",Le%20Caf%C3%A9",
                  "http://s/live?sig=a%2Bb%3D&x=%26%20y"})
        << QStringList{"1|Cafe|Le Cafe|Le Cafe|ext|http://s/live?sig=a%2Bb%3D&x=%26%20y||Live|0"}
        << QStringList{"Cafe|Live|1|1"} << 1;
    // Plain ASCII addresses go to the store without being decoded; the kind is still
    // judged on the line as decoded, and other addresses take the full way.
    QTest::newRow("address kinds judged on the decoded line, addresses kept as written")
        << lines({"#EXTINF:-1 group-title=\"G\",A", "http://s/film.mp%34",
                  "#EXTINF:-1 group-title=\"G\",B", "http://s/caf%C3%A9.avi",
                  "#EXTINF:-1 group-title=\"G\",C", "http://s/caf\xC3\xA9.mkv",
                  "#EXTINF:-1 group-title=\"G\",D", "http://s/x%00.mkv",
                  "#EXTINF:-1 group-title=\"G\",E", QByteArray("http://s/y\0.mp4", 16)})
        << QStringList{"1|G|A|A|ext|http://s/film.mp%34||VOD|0",
                       "2|G|B|B|ext|http://s/caf%C3%A9.avi||VOD|0",
                       QString::fromUtf8("3|G|C|C|ext|http://s/caf\xC3\xA9.mkv||VOD|0"),
                       "4|G|D|D|ext|http://s/x%00.mkv||Live|0", "5|G|E|E|ext|http://s/y||Live|0"}
        << QStringList{"G|VOD|1|5", "G|Live|2|5"} << 5;
    // A decoded NUL ends the entry line before the name and the address on it are cut out, so the
    // name is "Name" and the next line supplies the address.
    QTest::newRow("a NUL cuts the line before the fields are cut")
        << lines({"#EXTINF:-1 tvg-name=\"T\",Name%00 udp://x/1", "http://s/a"})
        << QStringList{"1||Name|T|ext|http://s/a||Live|0"} << QStringList{"|Live|1|1"} << 1;
    // In this form a #EXTGRP line neither changes the group nor becomes part of the name.
    QTest::newRow("group tag lines are ignored line by line")
        << lines({"#EXTINF:-1 group-title=\"G\",A", "#EXTGRP:Other", "http://s/a"})
        << QStringList{"1|G|A|A|ext|http://s/a||Live|0"} << QStringList{"G|Live|1|1"} << 1;
    // A parent-code that is not a number is stored as 0, and the load continues with the next
    // entry.
    QTest::newRow("a bad parental code reads as 0 and the load goes on")
        << lines({"#EXTINF:-1 parent-code=\"abc\",A", "http://s/a",
                  "#EXTINF:-1 parent-code=\"7\",B", "http://s/b"})
        << QStringList{"1||A|A|ext|http://s/a||Live|0", "2||B|B|ext|http://s/b||Live|7"}
        << QStringList{"|Live|1|2"} << 2;
    // An address inside a quoted attribute is not taken as the stream address; the following line
    // supplies it.
    QTest::newRow("a quoted catch-up address is no stream address")
        << lines({"#EXTINF:-1 catchup-source=\"http://c/{utc}\" group-title=\"G\",A", "http://s/a"})
        << QStringList{"1|G|A|A|ext|http://s/a||Live|0"} << QStringList{"G|Live|1|1"} << 1;
    // With unpaired quotes, the first line's group ends at the next quote and its address still
    // comes from the end of that line. In the second line, tvg-name ends at its first closing
    // quote. Neither entry is lost.
    QTest::newRow("quotes that do not pair up never lose an entry")
        << lines({"#EXTINF:-1 group-title=\"Live tvg-logo=\"http://l/1.png\",A http://s/a",
                  "#EXTINF:-1 tvg-name=\"Kino 5\"HD\" group-title=\"G\",B", "http://s/b"})
        << QStringList{"1|Live|A |A |ext|http://s/a|http://l/1.png|Live|0",
                       "2|G|B|Kino 5|ext|http://s/b||Live|0"}
        << QStringList{"Live|Live|1|1", "G|Live|2|1"} << 2;
    // The address on A's entry line completes A. B has nothing after it, so the counter reaches 2
    // while only one row is stored.
    QTest::newRow("address on the entry line")
        << lines({"#EXTINF:-1 group-title=\"G\",A http://s/a.mp4", "#EXTINF:-1,B"})
        << QStringList{"1|G|A |A |ext|http://s/a.mp4||VOD|0"} << QStringList{"G|VOD|1|1"} << 2;
    // Leading blanks are removed from tvg-name, group and name. Trailing blanks stay, including
    // the one after the address.
    QTest::newRow("trailing blanks stay, leading blanks go")
        << lines({"#EXTINF:-1 tvg-name=\" T \" group-title=\" G \",  N  ", "http://s/a "})
        << QStringList{"1|G |N  |T |ext|http://s/a ||Live|0"} << QStringList{"G |Live|1|1"} << 1;
    // Names read back through Qt's driver as they were stored: U+FFFE and U+FFFF (raw or
    // escaped) are read as U+FFFD, so such a group is the one of that name; U+FEFF stays.
    QTest::newRow("U+FFFE and U+FFFF beside their look-alikes")
        << lines({"#EXTINF:-1 group-title=\"\xEF\xBF\xBENews\",A", "http://s/a",
                  "#EXTINF:-1 group-title=\"\xEF\xBF\xBDNews\",B", "http://s/b",
                  "#EXTINF:-1 group-title=\"\xEF\xBB\xBFNews\",C", "http://s/c",
                  "#EXTINF:-1 group-title=\"News\",D", "http://s/d",
                  "#EXTINF:-1 group-title=\"%EF%BF%BFNews\",E", "http://s/e",
                  "#EXTINF:-1 tvg-id=\"x\xEF\xBF\xBE\" "
                  "group-title=\"Kino\xEF\xBF\xBF\",\xEF\xBF\xBE"
                  "Film",
                  "http://s/f\xEF\xBF\xBE"})
        << QStringList{QStringLiteral(u"1|\uFFFDNews|A|A|ext|http://s/a||Live|0"),
                       QStringLiteral(u"2|\uFFFDNews|B|B|ext|http://s/b||Live|0"),
                       QStringLiteral(u"3|\uFEFFNews|C|C|ext|http://s/c||Live|0"),
                       QStringLiteral(u"4|News|D|D|ext|http://s/d||Live|0"),
                       QStringLiteral(u"5|\uFFFDNews|E|E|ext|http://s/e||Live|0"),
                       QStringLiteral(
                           u"6|Kino\uFFFD|\uFFFDFilm|\uFFFDFilm|x\uFFFD|http://s/f\uFFFD||Live|0")}
        << QStringList{QStringLiteral(u"\uFFFDNews|Live|1|3"),
                       QStringLiteral(u"\uFEFFNews|Live|2|1"), QStringLiteral(u"News|Live|3|1"),
                       QStringLiteral(u"Kino\uFFFD|Live|4|1")}
        << 6;
    // An empty file and a header-only file both finish Complete with counter 0 and no rows.
    QTest::newRow("empty file") << QByteArray() << QStringList{} << QStringList{} << 0;
    QTest::newRow("header only") << lines({"#EXTM3U x-tvg-url=\"http://e/g.xml\""}) << QStringList{}
                                 << QStringList{} << 0;
}

// Every row must be read in the line-by-line form. The result's channel and group totals must
// match the stored rows, and the observer's last progress report must carry the final counter.
void TestM3uReader::lineByLine() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, channelRows);
    QFETCH(QStringList, groupRows);
    QFETCH(int, counter);

    RecordingObserver observer;
    const ReadResult result = loadPlaylistFile(writeFile("list.m3u", file), observer);
    QCOMPARE(result.status, LoadStatus::Complete);
    QCOMPARE(result.form, Form::LineByLine);
    QCOMPARE(result.counter, counter);
    QCOMPARE(channels(), channelRows);
    QCOMPARE(groups(), groupRows);
    QCOMPARE(result.channels, qint64(channelRows.size()));
    QCOMPARE(result.groups, int(groupRows.size()));
    QCOMPARE(observer.last.counter, counter);
}

// Rows whose 501-character header makes the reader use the one-entry-per-line form. Here the rules
// differ from line by line, so the expected kinds and group rows differ too.
void TestM3uReader::oneEntryPerLine_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("channelRows");
    QTest::addColumn<QStringList>("groupRows");
    QTest::addColumn<int>("counter");

    const QByteArray header = headerOfLength(501);
    // In this form .ts gives VOD and radio="true" has no effect. Group "g" joins "G" in a single
    // group row that counts all three entries.
    QTest::newRow("kinds: .ts is VOD, radio has no effect, one group per name")
        << lines({header, "#EXTINF:-1 group-title=\"G\",A", "http://s/a.ts",
                  "#EXTINF:-1 radio=\"true\" group-title=\"g\",B", "http://s/b",
                  "#EXTINF:-1 group-title=\"G\",C", "http://s/c.mkv"})
        << QStringList{"1|G|A|A|ext|http://s/a.ts||VOD|0", "2|g|B|B|ext|http://s/b||Live|0",
                       "3|G|C|C|ext|http://s/c.mkv||VOD|0"}
        << QStringList{"G|VOD|1|3"} << 3;
    // A #EXTGRP line naming the entry's own group is dropped. One naming another group is joined
    // onto both the name and the tvg-name.
    QTest::newRow("group tag of the same group leaves the plain name")
        << lines({header, "#EXTINF:-1 group-title=\"News\",A", "#EXTGRP:News", "http://s/a",
                  "#EXTINF:-1 group-title=\"News\",B", "#EXTGRP:Sport", "http://s/b"})
        << QStringList{"1|News|A|A|ext|http://s/a||Live|0",
                       "2|News|B#EXTGRP:Sport|B#EXTGRP:Sport|ext|http://s/b||Live|0"}
        << QStringList{"News|Live|1|2"} << 2;
    QTest::newRow("player directives stay out of names and addresses")
        << lines({header, "#EXTINF:-1 group-title=\"G\",A",
                  "#EXTVLCOPT:http-referrer=http://ref.example/",
                  "#KODIPROP:inputstream=inputstream.adaptive", "#EXT-X-BYTERANGE:100@0",
                  "# a comment http://c", "http://s/a.m3u8?t=%2B1"})
        << QStringList{"1|G|A|A|ext|http://s/a.m3u8?t=%2B1||Live|0"} << QStringList{"G|Live|1|1"}
        << 1;
    // Without a header, a first line over 500 characters that is itself an entry line is still
    // read as the first entry.
    QTest::newRow("file without header keeps its first entry")
        << lines({"#EXTINF:-1 tvg-name=\"" + QByteArray(520, 'n') + "\",A", "http://s/a",
                  "#EXTINF:-1,B", "http://s/b"})
        << QStringList{"1||A|" + QString(520, 'n') + "|ext|http://s/a||Live|0",
                       "2||B|B|ext|http://s/b||Live|0"}
        << QStringList{"|Live|1|2"} << 2;
    QTest::newRow("quotes that do not pair up never lose an entry")
        << lines({header, "#EXTINF:-1 group-title=\"Live tvg-logo=\"http://l/1.png\",A",
                  "http://s/a", "#EXTINF:-1 tvg-name=\"Kino 5\"HD\" group-title=\"G\",B",
                  "http://s/b.mkv", "#EXTINF:-1 group-title=\"G\",C", "http://s/c"})
        << QStringList{"1|Live|A|A|ext|http://s/a|http://l/1.png|Live|0",
                       "2|G|B|Kino 5|ext|http://s/b.mkv||VOD|0", "3|G|C|C|ext|http://s/c||Live|0"}
        << QStringList{"Live|Live|1|1", "G|VOD|2|2"} << 3;
    // A second #EXTM3U line, with a guide address or in lower case behind a blank, adds no row and
    // does not split any entry.
    QTest::newRow("playlists joined end to end: the second header is left out")
        << lines({header, "#EXTINF:-1 group-title=\"G\",A", "http://s/a.mp4",
                  "#EXTM3U url-tvg=\"http://e/second.xml\"", "#EXTINF:-1 group-title=\"G\",B",
                  "http://s/b.mp4", " #extm3u", "#EXTINF:-1 group-title=\"G\",C", "http://s/c"})
        << QStringList{"1|G|A|A|ext|http://s/a.mp4||VOD|0", "2|G|B|B|ext|http://s/b.mp4||VOD|0",
                       "3|G|C|C|ext|http://s/c||Live|0"}
        << QStringList{"G|VOD|1|3"} << 3;
    // A lower-case #extinf tag starts an entry in this form too.
    QTest::newRow("entry tag in lower case starts an entry")
        << lines({header, "#extinf:-1,A", "http://s/a"})
        << QStringList{"1||A|A|ext|http://s/a||Live|0"} << QStringList{"|Live|1|1"} << 1;
    // With no line breaks at all, each #EXTINF starts a new entry. The blank before each address
    // stays at the end of the name.
    QTest::newRow("whole playlist on one line")
        << header + "#EXTINF:-1,A http://s/a#EXTINF:-1,B http://s/b.avi"
        << QStringList{"1||A |A |ext|http://s/a||Live|0", "2||B |B |ext|http://s/b.avi||VOD|0"}
        << QStringList{"|Live|1|2"} << 2;
}

// Besides the rows, this checks the one-entry-per-line form and that the observer saw exactly one
// rewrite start.
void TestM3uReader::oneEntryPerLine() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, channelRows);
    QFETCH(QStringList, groupRows);
    QFETCH(int, counter);

    RecordingObserver observer;
    const ReadResult result = loadPlaylistFile(writeFile("list.m3u", file), observer);
    QCOMPARE(result.status, LoadStatus::Complete);
    QCOMPARE(result.form, Form::OneEntryPerLine);
    QCOMPARE(observer.rewrites, 1);
    QCOMPARE(result.counter, counter);
    QCOMPARE(channels(), channelRows);
    QCOMPARE(groups(), groupRows);
    // The copy stays in the program folder.
    QVERIFY(QFile::exists(store::ProgramFolder::file("temp.m3u")));
}

// The form depends on the first line's length in characters, not bytes. 500 gives line by line and
// 501 the other form, while a two-byte UTF-8 character makes 501 bytes that count as 500
// characters. A long line lower down does not count, and a %00 escape cuts the first line short
// before it is measured.
void TestM3uReader::firstLineLengthChoosesTheForm_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("form");

    // Every row ends with the same single entry, so all rows expect the same one channel.
    const QByteArray entry = lines({"#EXTINF:-1,A", "http://s/a"});
    QTest::newRow("500 characters")
        << lines({headerOfLength(500)}) + entry << int(Form::LineByLine);
    QTest::newRow("501 characters")
        << lines({headerOfLength(501)}) + entry << int(Form::OneEntryPerLine);
    QTest::newRow("501 bytes, 500 characters")
        << lines({headerOfLength(499) + "\xC3\xA9"}) + entry << int(Form::LineByLine);
    QTest::newRow("long line further down")
        << lines({"#EXTM3U", headerOfLength(900)}) + entry << int(Form::LineByLine);
    QTest::newRow("long first line cut short by a NUL")
        << lines({"#EXTM3U %00" + QByteArray(20000, 'x')}) + entry << int(Form::LineByLine);
    // 3 << 20 is 3145728 bytes of 'x', far beyond any other header here.
    QTest::newRow("very long first line")
        << lines({"#EXTM3U " + QByteArray(3 << 20, 'x')}) + entry << int(Form::OneEntryPerLine);
}

void TestM3uReader::firstLineLengthChoosesTheForm() {
    QFETCH(QByteArray, file);
    QFETCH(int, form);
    RecordingObserver observer;
    const ReadResult result = loadPlaylistFile(writeFile("list.m3u", file), observer);
    QCOMPARE(result.status, LoadStatus::Complete);
    QCOMPARE(int(result.form), form);
    QCOMPARE(channels(), QStringList{"1||A|A|ext|http://s/a||Live|0"});
}

void TestM3uReader::everyLineEndGivesTheSameRows_data() {
    QTest::addColumn<QByteArray>("end");
    // Each line end is tried on its own. The content includes an empty line between the two
    // entries.
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR") << QByteArray("\r");
}

void TestM3uReader::everyLineEndGivesTheSameRows() {
    QFETCH(QByteArray, end);
    const QList<QByteArray> content{"#EXTM3U",      "#EXTINF:-1 group-title=\"G\",A",
                                    "http://s/a",   "",
                                    "#EXTINF:-1,B", "http://s/b"};
    const QStringList expected{"1|G|A|A|ext|http://s/a||Live|0", "2||B|B|ext|http://s/b||Live|0"};
    // Each line end is run with a short header and with a 700-character one, so both forms must
    // give the same two rows from the same content.
    for (const bool longHeader : {false, true}) {
        QList<QByteArray> parts = content;
        if (longHeader)
            parts[0] = headerOfLength(700);
        RecordingObserver observer;
        const ReadResult result =
            loadPlaylistFile(writeFile("ends.m3u", lines(parts, end)), observer);
        QCOMPARE(result.status, LoadStatus::Complete);
        QCOMPARE(result.form, longHeader ? Form::OneEntryPerLine : Form::LineByLine);
        QCOMPARE(channels(), expected);
    }
}

void TestM3uReader::providerPlaylistKeepsAddressesAsWritten_data() {
    QTest::addColumn<bool>("longHeader");
    QTest::newRow("line by line") << false;
    QTest::newRow("one entry per line") << true;
}

// Reads the provider fixture twice: once as it is, and once behind an 800-character header that
// forces the other form. In both forms the escapes in addresses must survive unchanged, and the
// names and kinds must match.
void TestM3uReader::providerPlaylistKeepsAddressesAsWritten() {
    QFETCH(bool, longHeader);
    QByteArray file = fixture("provider.m3u");
    QVERIFY(!file.isEmpty());
    if (longHeader)
        file.prepend(headerOfLength(800) + "\r\n");
    RecordingObserver observer;
    const ReadResult result = loadPlaylistFile(writeFile("provider.m3u", file), observer);
    QCOMPARE(result.status, LoadStatus::Complete);
    QCOMPARE(result.form, longHeader ? Form::OneEntryPerLine : Form::LineByLine);
    const QStringList links = rows("SELECT link FROM Playlist ORDER BY broj");
    QCOMPARE(links,
             (QStringList{"https://cdn.example/live/sport1.m3u8?token=ab%2Bcd%3D%3D&exp=1%26x",
                          "http://cdn.example/live/news.m3u8",
                          "http://cdn.example/movies/Film%20One.mkv"}));
    QCOMPARE(rows("SELECT name || '|' || type FROM Playlist ORDER BY broj"),
             (QStringList{"Sport 1 HD|Live", "News 24|Live", "Film One|VOD"}));
}

// Calls the rewrite directly. The header line is kept and directive lines drop out. Each address
// is glued to its entry line, and a repeated #EXTM3U disappears. Every output line ends in CR LF
// even though the source used LF.
void TestM3uReader::rewriteWritesOneEntryPerLine() {
    const QString source =
        writeFile("source.m3u", lines({"#EXTM3U url-tvg=\"g.xml\"", "#EXTINF:-1,A",
                                       "#EXTVLCOPT:x=1", "http://s/a", "#extinf:-1,B", "http://s/b",
                                       "#EXTM3U", "#EXTINF:-1,C", "http://s/c"},
                                      "\n"));
    const QString target = store::ProgramFolder::file("temp.m3u");
    QVERIFY(Prepisi_Playlistu(source, target, nullptr));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("#EXTM3U url-tvg=\"g.xml\"\r\n"
                                        "#EXTINF:-1,Ahttp://s/a\r\n"
                                        "#extinf:-1,Bhttp://s/b\r\n"
                                        "#EXTINF:-1,Chttp://s/c\r\n"));

    // Without a header nothing is dropped; an empty file gives the header line alone.
    QVERIFY(Prepisi_Playlistu(writeFile("bare.m3u", "#EXTINF:-1,A\r\nhttp://s/a\r\n"), target,
                              nullptr));
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("#EXTM3U\r\n#EXTINF:-1,Ahttp://s/a\r\n"));
    file.close();
    // An empty source still gives a copy holding the header line alone.
    QVERIFY(Prepisi_Playlistu(writeFile("empty.m3u", ""), target, nullptr));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("#EXTM3U\r\n"));
}

// A complete load replaces Playlist and Grupa, counts each group and copies both tables into their
// _backup tables. The observer is told of the snapshot exactly once.
void TestM3uReader::completeLoadTakesTheSnapshotAndCountsGroups() {
    const QByteArray file = lines({"#EXTM3U", "#EXTINF:-1 group-title=\"G\",A", "http://s/a.mp4",
                                   "#EXTINF:-1 group-title=\"G\",B", "http://s/b",
                                   "#EXTINF:-1 group-title=\"H\",C", "http://s/c"});
    // Whatever the tables held before is gone.
    QVERIFY(store::execute(Funkcije::Main_Database(),
                           "INSERT INTO Playlist_backup (name) VALUES ('stale')"));
    QVERIFY(
        store::execute(Funkcije::Main_Database(), "INSERT INTO Playlist (name) VALUES ('old')"));
    RecordingObserver observer;
    const ReadResult result = loadPlaylistFile(writeFile("list.m3u", file), observer);
    QCOMPARE(result.status, LoadStatus::Complete);
    QCOMPARE(observer.snapshots, 1);
    QCOMPARE(groups(), (QStringList{"G|VOD|1|2", "G|Live|2|2", "H|Live|3|1"}));
    const QString all = QStringLiteral("SELECT * FROM %1 ORDER BY rowid");
    // The snapshot must equal the loaded tables row for row, so the stale backup row is gone.
    QCOMPARE(rows(all.arg("Playlist_backup")), rows(all.arg("Playlist")));
    QCOMPARE(rows(all.arg("Grupa_backup")), rows(all.arg("Grupa")));
    QCOMPARE(rows(all.arg("Playlist")).size(), 3);
}

// The seventh poll stops the load. At that point the third entry line has been counted but has no
// address yet, so only C1 and C2 are stored, the counter is 3, both backups stay empty and no
// snapshot is taken.
void TestM3uReader::cancelKeepsRowsReadSoFar() {
    QList<QByteArray> parts{"#EXTM3U"};
    for (int i = 1; i <= 10; ++i)
        parts << "#EXTINF:-1 group-title=\"G\",C" + QByteArray::number(i)
              << "http://s/" + QByteArray::number(i);
    RecordingObserver observer;
    observer.stopAfterLines = 6; // header, then two entries and the third entry line
    const ReadResult result = loadPlaylistFile(writeFile("list.m3u", lines(parts)), observer);
    QCOMPARE(result.status, LoadStatus::Stopped);
    QCOMPARE(result.counter, 3);
    QCOMPARE(rows("SELECT name FROM Playlist ORDER BY rowid"), (QStringList{"C1", "C2"}));
    QCOMPARE(groups(), QStringList{"G|Live|1|2"});
    QCOMPARE(rows("SELECT count(*) FROM Playlist_backup"), QStringList{"0"});
    QCOMPARE(rows("SELECT count(*) FROM Grupa_backup"), QStringList{"0"});
    QCOMPARE(observer.snapshots, 0);
}

// 1 + 2*70 lets the header and 70 entry and address pairs through before stopping, and 1 + 2*64
// stops right after 64 of them. The row names call these a stop inside a batch and a stop after
// whole batches. In each case exactly that many rows must remain, in file order.
void TestM3uReader::manyEntriesKeepFileOrder_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("stopAfterLines");
    QTest::addColumn<int>("stored");

    QTest::newRow("complete") << 100 << -1 << 100;
    QTest::newRow("stopped inside a batch") << 100 << 1 + 2 * 70 << 70;
    QTest::newRow("stopped after whole batches") << 100 << 1 + 2 * 64 << 64;
}

void TestM3uReader::manyEntriesKeepFileOrder() {
    QFETCH(int, entries);
    QFETCH(int, stopAfterLines);
    QFETCH(int, stored);
    QList<QByteArray> parts{"#EXTM3U"};
    // Entry i goes in group G(i/7) by integer division: entries 1 to 6 in G0, 7 to 13 in G1, and
    // so on. Stored rows therefore span stored/7 + 1 groups; for 70 that is 11.
    for (int i = 1; i <= entries; ++i)
        parts << "#EXTINF:-1 group-title=\"G" + QByteArray::number(i / 7) + "\",C" +
                     QByteArray::number(i)
              << "http://s/" + QByteArray::number(i);
    RecordingObserver observer;
    observer.stopAfterLines = stopAfterLines;
    const ReadResult result = loadPlaylistFile(writeFile("many.m3u", lines(parts)), observer);
    QCOMPARE(result.status, stopAfterLines < 0 ? LoadStatus::Complete : LoadStatus::Stopped);
    QCOMPARE(result.channels, qint64(stored));
    QStringList expected;
    for (int i = 1; i <= stored; ++i)
        expected << QStringLiteral("%1|C%1|http://s/%1").arg(i);
    // broj must equal the file position, so batching must not reorder the numbers.
    QCOMPARE(rows("SELECT broj || '|' || name || '|' || link FROM Playlist ORDER BY rowid"),
             expected);
    // The group counts must add up to exactly the stored rows, so a stopped load leaves no group
    // counted for unstored entries.
    QCOMPARE(rows("SELECT count(*) FROM Grupa"), QStringList{QString::number(stored / 7 + 1)});
    QCOMPARE(rows("SELECT sum(count) FROM Grupa"), QStringList{QString::number(stored)});
}

// An empty path empties Grupa without reading anything. The status is NoFile and readingStarted is
// never called.
void TestM3uReader::emptyPathOnlyEmptiesTheTables() {
    QVERIFY(store::execute(Funkcije::Main_Database(), "INSERT INTO Grupa (grupa) VALUES ('x')"));
    RecordingObserver observer;
    const ReadResult result = loadPlaylistFile(QString(), observer);
    QCOMPARE(result.status, LoadStatus::NoFile);
    QCOMPARE(groups(), QStringList{});
    QCOMPARE(observer.starts, 0);
}

// No file for download number 41 has been written, so the load fails with fileMissing set, and
// Playlist is still emptied of its earlier row.
void TestM3uReader::missingFileFailsAndSaysSo() {
    QVERIFY(store::execute(Funkcije::Main_Database(), "INSERT INTO Playlist (name) VALUES ('x')"));
    RecordingObserver observer;
    const ReadResult result = loadDownloadedPlaylist(41, observer);
    QCOMPARE(result.status, LoadStatus::Failed);
    QVERIFY(result.fileMissing);
    QCOMPARE(channels(), QStringList{});
}

// A rewrite target inside a folder that does not exist makes a one-entry-per-line load fail before
// any row is stored or any snapshot is taken. The error text is not empty and fileMissing stays
// false.
void TestM3uReader::rewriteThatCannotBeWrittenFailsTheLoad() {
    ReaderOptions options = mainWindowOptions();
    options.rewriteFile = store::ProgramFolder::file("no such folder/temp.m3u");
    RecordingObserver observer;
    const ReadResult result = readPlaylist(
        Funkcije::Main_Database(),
        writeFile("long.m3u", lines({headerOfLength(600), "#EXTINF:-1,A", "http://s/a"})), options,
        observer);
    QCOMPARE(result.status, LoadStatus::Failed);
    QVERIFY(!result.fileMissing);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(channels(), QStringList{});
    QCOMPARE(observer.snapshots, 0);
}

void TestM3uReader::failureWhileIndexesAreAsideReportsTheFirstError_data() {
    QTest::addColumn<bool>("engineRollsBack");
    QTest::addColumn<QString>("error");
    // A full disk found when the page cache spills makes the engine end the transaction
    // itself, and the indexes set aside come back with that rollback.
    QTest::newRow("the engine rolls back") << true << "injected: disk full";
    // No page left for a row: only the failing statement is undone; what follows fails too.
    QTest::newRow("no page left") << false << "database or disk is full";
}

// First a 50-entry playlist is loaded so that all four tables, backups included, hold rows. A
// 20000-entry load is then made to fail partway. The rows of all four tables and the whole schema,
// indexes included, must match the earlier state, and the error must be the first one raised.
void TestM3uReader::failureWhileIndexesAreAsideReportsTheFirstError() {
    QFETCH(bool, engineRollsBack);
    QFETCH(QString, error);
    const QSqlDatabase db = Funkcije::Main_Database();
    QList<QByteArray> small{"#EXTM3U"};
    for (int i = 1; i <= 50; ++i)
        small << "#EXTINF:-1 group-title=\"Old" + QByteArray::number(i % 5) + "\",Old " +
                     QByteArray::number(i)
              << "http://old/" + QByteArray::number(i);
    RecordingObserver first;
    QCOMPARE(loadPlaylistFile(writeFile("small.m3u", lines(small)), first).status,
             LoadStatus::Complete);
    const QString everything = QStringLiteral("SELECT * FROM %1 ORDER BY rowid");
    const QStringList tables{"Playlist", "Grupa", "Playlist_backup", "Grupa_backup"};
    QList<QStringList> before;
    for (const QString& table : tables)
        before << rows(everything.arg(table));
    const QString schemaSql = QStringLiteral("SELECT name || ' ' || ifnull(sql, '') FROM "
                                             "sqlite_master ORDER BY name");
    // The schema is recorded here, after the first load and before any trigger or page limit is
    // added.
    const QStringList schema = rows(schemaSql);

    if (engineRollsBack) {
        // Fires only while the group-name index is set aside, well into the rows.
        QVERIFY(store::execute(
            db, "CREATE TRIGGER fault AFTER INSERT ON Playlist WHEN NEW.broj = 3000 AND NOT "
                "EXISTS (SELECT 1 FROM sqlite_master WHERE name = 'Playlist_grupa') "
                "BEGIN SELECT RAISE(ROLLBACK, 'injected: disk full'); END"));
    } else {
        // The database is capped at eight pages beyond its current size, so the big load runs out
        // of pages partway.
        const int pages = store::scalar(db, "PRAGMA page_count").toInt();
        QVERIFY(pages > 0);
        QCOMPARE(store::scalar(db, QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 8)),
                 QVariant(pages + 8));
    }
    RecordingObserver loading;
    const ReadResult result =
        loadPlaylistFile(writeFile("big.m3u", generatedPlaylist(20000)), loading);
    // The trigger and page limit are removed before the checks, so the comparisons and the final
    // load run without them.
    QVERIFY(store::execute(db, "DROP TRIGGER IF EXISTS fault"));
    store::scalar(db, "PRAGMA max_page_count = 1073741823");

    QCOMPARE(result.status, LoadStatus::Failed);
    QCOMPARE(result.error, error);
    QCOMPARE(rows(schemaSql), schema);
    for (qsizetype i = 0; i < tables.size(); ++i)
        QCOMPARE(rows(everything.arg(tables[i])), before[i]);
    // No snapshot was started, so the backup tables compared above still hold the first load.
    QCOMPARE(loading.snapshots, 0);
    // The store goes on working.
    QCOMPARE(loadPlaylistFile(writeFile("small.m3u", lines(small)), first).status,
             LoadStatus::Complete);
}

void TestM3uReader::rewriteOnAFullDiskFails_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("limit");
    // Small enough to stay in a write buffer until the file is closed.
    QTest::newRow("the only block") << 5 << 200;
    // 20000 entries overrun the 1 << 20 byte (1 MiB) limit partway through writing the copy.
    QTest::newRow("half-way through") << 20000 << (1 << 20);
}

// A failed rewrite must leave the earlier temp.m3u byte for byte as it was, and report the size
// limit's own error text. The limit lives in an inner block, so it ends before the retry.
void TestM3uReader::rewriteOnAFullDiskFails() {
    QFETCH(int, entries);
    QFETCH(int, limit);
    const QString source = writeFile("long.m3u", generatedPlaylist(entries, headerOfLength(600)));
    const QString target = writeFile("temp.m3u", "the copy of an earlier load\r\n");
    QVERIFY(!source.isEmpty() && !target.isEmpty());
    QString error;
    {
        const testing_support::FileSizeLimit full(limit);
        QVERIFY(full.isActive());
        QVERIFY(!Prepisi_Playlistu(source, target, nullptr, &error));
    }
    QCOMPARE(error, testing_support::FileSizeLimit::faultText());
    QFile copy(target);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("the copy of an earlier load\r\n"));
    copy.close();
    // With room on the disk the same rewrite goes through: the limit was the fault.
    QVERIFY(Prepisi_Playlistu(source, target, nullptr, &error));
    QVERIFY(QFileInfo(target).size() > limit);
}

void TestM3uReader::loadOnAFullDiskReportsTheCause_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("readingStarts");
    QTest::addColumn<int>("snapshots");
    QTest::addColumn<QStringList>("names");
    // The copy fails before any line is read; the emptied tables stay, as after any failed
    // load.
    QTest::newRow("writing the one-entry-per-line copy")
        << headerOfLength(600) << testing_support::FileSizeLimit::faultText() << 0 << 0
        << QStringList{};
    // The rows stay in memory until the commit, which cannot write them: nothing changes.
    QTest::newRow("the commit") << QByteArray("#EXTM3U") << "disk I/O error" << 1 << 1
                                << QStringList{"x"};
}

// There are 20000 entries under a 1 MiB file limit. With the long header the load fails while
// writing the copy, before reading starts, and Playlist stays empty. With the short header every
// line is read, the snapshot begins, and the commit fails, leaving the earlier "x" row. The retry
// without the limit must store all 20000 rows.
void TestM3uReader::loadOnAFullDiskReportsTheCause() {
    QFETCH(QByteArray, header);
    QFETCH(QString, error);
    QFETCH(int, readingStarts);
    QFETCH(int, snapshots);
    QFETCH(QStringList, names);
    const QString source = writeFile("list.m3u", generatedPlaylist(20000, header));
    QVERIFY(!source.isEmpty());
    QVERIFY(store::execute(Funkcije::Main_Database(), "INSERT INTO Playlist (name) VALUES ('x')"));
    RecordingObserver observer;
    ReadResult result;
    {
        // Room for the store's own files as they are, not for a copy or the new rows.
        const testing_support::FileSizeLimit full(1 << 20);
        QVERIFY(full.isActive());
        result = loadPlaylistFile(source, observer);
    }
    QCOMPARE(result.status, LoadStatus::Failed);
    // Only the start of the error text is compared; the whole text is printed if it does not
    // match.
    QVERIFY2(result.error.startsWith(error), qPrintable(result.error));
    QCOMPARE(observer.starts, readingStarts);
    QCOMPARE(observer.snapshots, snapshots);
    QCOMPARE(rows("SELECT name FROM Playlist"), names);

    // With room on the disk the same load goes through: the limit was the fault.
    RecordingObserver again;
    const ReadResult retried = loadPlaylistFile(source, again);
    QCOMPARE(retried.status, LoadStatus::Complete);
    QCOMPARE(retried.channels, qint64(20000));
}

// The ABORT trigger fails either the update that counts groups or the first insert into
// Playlist_backup. Only the second comes after the snapshot has been announced.
void TestM3uReader::failureAfterTheLinesReportsItsCause_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<int>("snapshots");
    QTest::newRow("counting the groups") << "BEFORE UPDATE ON Grupa" << 0;
    QTest::newRow("taking the snapshot") << "BEFORE INSERT ON Playlist_backup" << 1;
}

// The file has no header and two entries, so it is read line by line. Both rows were written
// before the failure, and they stay in Playlist.
void TestM3uReader::failureAfterTheLinesReportsItsCause() {
    QFETCH(QString, trigger);
    QFETCH(int, snapshots);
    QVERIFY(store::execute(Funkcije::Main_Database(),
                           QStringLiteral("CREATE TRIGGER fault %1 BEGIN "
                                          "SELECT RAISE(ABORT, 'injected fault'); END")
                               .arg(trigger)));
    RecordingObserver observer;
    const ReadResult result = loadPlaylistFile(
        writeFile("list.m3u", lines({"#EXTINF:-1 group-title=\"G\",A", "http://s/a",
                                     "#EXTINF:-1 group-title=\"G\",B", "http://s/b"})),
        observer);
    QCOMPARE(result.status, LoadStatus::Failed);
    QVERIFY2(result.error.startsWith("injected fault"), qPrintable(result.error));
    QCOMPARE(observer.snapshots, snapshots);
    // Every line was read, and the rows stay as for any failed load.
    QCOMPARE(result.channels, qint64(2));
    QCOMPARE(rows("SELECT count(*) FROM Playlist"), QStringList{"2"});
}

// The guide address comes from x-tvg-url when that holds a non-empty value, and otherwise from
// url-tvg. Attribute names match in any case and the value is kept exactly as written. An empty
// value, a missing closing quote, no such attribute, or the address only on a later line leaves
// SS_Epg empty.
void TestM3uReader::guideAddressOfTheFirstLineIsKept_data() {
    QTest::addColumn<QByteArray>("firstLines");
    QTest::addColumn<QStringList>("kept");

    QTest::newRow("x-tvg-url") << QByteArray("#EXTM3U x-tvg-url=\"http://e/guide.xml\"")
                               << QStringList{"http://e/guide.xml"};
    QTest::newRow("url-tvg") << QByteArray("#EXTM3U url-tvg=\"http://e/guide.xml.gz\" tvg-shift=0")
                             << QStringList{"http://e/guide.xml.gz"};
    QTest::newRow("x-tvg-url wins wherever it stands")
        << QByteArray("#EXTM3U url-tvg=\"http://e/b.xml\" x-tvg-url=\"http://e/a.xml\"")
        << QStringList{"http://e/a.xml"};
    QTest::newRow("names in any letter case")
        << QByteArray("#extm3u X-TVG-URL=\"http://e/guide.xml\"")
        << QStringList{"http://e/guide.xml"};
    QTest::newRow("the value verbatim: escapes, commas, blanks, other scripts")
        << QByteArray("#EXTM3U x-tvg-url=\"http://e/a.xml, http://e/b.xml?k=%2B1&n=Ž\"")
        << QStringList{"http://e/a.xml, http://e/b.xml?k=%2B1&n=Ž"};
    QTest::newRow("an empty value gives way to url-tvg")
        << QByteArray("#EXTM3U x-tvg-url=\"\" url-tvg=\"http://e/guide.xml\"")
        << QStringList{"http://e/guide.xml"};
    QTest::newRow("an empty value") << QByteArray("#EXTM3U x-tvg-url=\"\"") << QStringList{};
    QTest::newRow("no closing quote")
        << QByteArray("#EXTM3U x-tvg-url=\"http://e/g.xml") << QStringList{};
    QTest::newRow("none") << QByteArray("#EXTM3U tvg-shift=\"1\"") << QStringList{};
    QTest::newRow("only the first line counts")
        << QByteArray("#EXTM3U\r\n#EXTM3U x-tvg-url=\"http://e/second.xml\"") << QStringList{};
    QTest::newRow("after a byte-order mark")
        << QByteArray("\xEF\xBB\xBF#EXTM3U url-tvg=\"http://e/guide.xml\"")
        << QStringList{"http://e/guide.xml"};
    // This first line is over 500 bytes, so the address must also be taken in the
    // one-entry-per-line form.
    QTest::newRow("a first line long enough for the one-entry-per-line form")
        << "#EXTM3U url-tvg=\"http://e/guide.xml\" tvg-name=\"" + QByteArray(600, 'n') + '"'
        << QStringList{"http://e/guide.xml"};
}

// The old SS_Epg row must be gone even when nothing is kept. The expected form is taken from the
// first line's byte length, which agrees with the character threshold for these rows.
void TestM3uReader::guideAddressOfTheFirstLineIsKept() {
    QFETCH(QByteArray, firstLines);
    QFETCH(QStringList, kept);
    // What the store held before goes with the rest of the playlist.
    QVERIFY(store::execute(Funkcije::Main_Database(),
                           "INSERT INTO SS_Epg (ssepgurl) VALUES ('http://old/guide.xml')"));
    RecordingObserver observer;
    const ReadResult result = loadPlaylistFile(
        writeFile("guide.m3u", firstLines + "\r\n" + lines({"#EXTINF:-1,A", "http://s/a"})),
        observer);
    QCOMPARE(result.status, LoadStatus::Complete);
    QCOMPARE(result.form, firstLines.size() > 500 ? Form::OneEntryPerLine : Form::LineByLine);
    QCOMPARE(rows("SELECT ssepgurl FROM SS_Epg"), kept);
    QCOMPARE(channels(), QStringList{"1||A|A|ext|http://s/a||Live|0"});
}

// Rows give the form, the byte length of the third entry line, and whether the load should still
// complete at the line limit set below.
void TestM3uReader::overlongLineEndsTheLoad_data() {
    QTest::addColumn<bool>("longHeader");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("complete");
    QTest::newRow("line by line, at the limit") << false << 1000 << true;
    QTest::newRow("line by line, one byte more") << false << 1001 << false;
    QTest::newRow("line by line, far longer") << false << (3 << 20) << false;
    QTest::newRow("one entry per line, at the limit") << true << 1000 << true;
    QTest::newRow("one entry per line, far longer") << true << (3 << 20) << false;
}

void TestM3uReader::overlongLineEndsTheLoad() {
    QFETCH(bool, longHeader);
    QFETCH(int, length);
    QFETCH(bool, complete);
    // The third entry line is `length` bytes long.
    const QByteArray start = "#EXTINF:-1 group-title=\"G\",C";
    // In the one-entry-per-line form the header is 998 characters, far above the 500-character
    // threshold.
    QList<QByteArray> parts{longHeader ? headerOfLength(1000 - 2) : QByteArray("#EXTM3U"),
                            start + "1",
                            "http://s/1",
                            start + "2",
                            "http://s/2",
                            start + QByteArray(length - start.size(), 'x'),
                            "http://s/3",
                            start + "4",
                            "http://s/4"};
    ReaderOptions options = mainWindowOptions();
    options.longestLine = longHeader ? 1000 + 10 : 1000; // plus the joined address
    RecordingObserver observer;
    const ReadResult result = readPlaylist(
        Funkcije::Main_Database(), writeFile("long line.m3u", lines(parts)), options, observer);
    QCOMPARE(result.form, longHeader ? Form::OneEntryPerLine : Form::LineByLine);
    if (complete) {
        QCOMPARE(result.status, LoadStatus::Complete);
        QCOMPARE(rows("SELECT count(*) FROM Playlist"), QStringList{"4"});
        return;
    }
    // Past the limit the load fails with the language text under key 184. The two earlier entries
    // stay and no snapshot is taken.
    QCOMPARE(result.status, LoadStatus::Failed);
    QCOMPARE(result.error, Language::Text("Main", 184));
    QVERIFY(!result.error.isEmpty());
    // The rows read before the line stay, as after any failed load.
    QCOMPARE(rows("SELECT name FROM Playlist ORDER BY rowid"), (QStringList{"C1", "C2"}));
    QCOMPARE(observer.snapshots, 0);
}

// Builds UTF-16 copies of a small playlist by hand. Each code unit is split into its low and high
// byte in both orders, with and without a byte-order mark.
void TestM3uReader::utf16FileIsNamedAsSuch_data() {
    QTest::addColumn<QByteArray>("file");
    const QString text = "#EXTM3U\r\n#EXTINF:-1,A\r\nhttp://s/a\r\n";
    QByteArray littleEndian;
    QByteArray bigEndian;
    for (const QChar c : text) {
        littleEndian += char(c.unicode() & 0xFF);
        littleEndian += char(c.unicode() >> 8);
        bigEndian += char(c.unicode() >> 8);
        bigEndian += char(c.unicode() & 0xFF);
    }
    QTest::newRow("little-endian with its mark") << QByteArray("\xFF\xFE") + littleEndian;
    QTest::newRow("big-endian with its mark") << QByteArray("\xFE\xFF") + bigEndian;
    QTest::newRow("little-endian without a mark") << littleEndian;
    QTest::newRow("big-endian without a mark") << bigEndian;
}

// Every UTF-16 variant is refused with a message that mentions UTF-16, and the failure is not
// reported as a missing file.
void TestM3uReader::utf16FileIsNamedAsSuch() {
    QFETCH(QByteArray, file);
    RecordingObserver observer;
    const ReadResult result = loadPlaylistFile(writeFile("wide.m3u", file), observer);
    QCOMPARE(result.status, LoadStatus::Failed);
    QCOMPARE(result.error, Language::Text("Main", 185));
    QVERIFY(result.error.contains("UTF-16"));
    QVERIFY(!result.fileMissing);
}

// The full sqlite_master dump must be the same after a complete load, a load stopped by the
// observer, and a load that fails on its rewrite. The stop at 30 polls leaves 14 of the 40
// entries: the header plus 14 pairs and one entry line.
void TestM3uReader::schemaIsTheSameAfterEveryEnd() {
    const QString schemaSql =
        QStringLiteral("SELECT type || ' ' || name || ' ' || tbl_name || ' ' || ifnull(sql, '') "
                       "FROM sqlite_master ORDER BY name");
    const QStringList schema = rows(schemaSql);
    // The dump must contain at least one index, so the comparisons below also cover indexes.
    QVERIFY(schema.join('\n').contains("CREATE INDEX"));
    QList<QByteArray> parts{"#EXTM3U"};
    for (int i = 1; i <= 40; ++i)
        parts << "#EXTINF:-1 group-title=\"G\",C" + QByteArray::number(i) << "http://s/a";
    const QString path = writeFile("list.m3u", lines(parts));

    RecordingObserver complete;
    QCOMPARE(loadPlaylistFile(path, complete).status, LoadStatus::Complete);
    QCOMPARE(rows(schemaSql), schema);

    RecordingObserver stopping;
    stopping.stopAfterLines = 30;
    QCOMPARE(loadPlaylistFile(path, stopping).status, LoadStatus::Stopped);
    QCOMPARE(rows(schemaSql), schema);
    QCOMPARE(rows("SELECT count(*) FROM Playlist"), QStringList{"14"});

    ReaderOptions options = mainWindowOptions();
    options.rewriteFile = store::ProgramFolder::file("no such folder/temp.m3u");
    RecordingObserver failing;
    const QString longFile =
        writeFile("long.m3u", lines({headerOfLength(600), "#EXTINF:-1,A", "http://s/a"}));
    QCOMPARE(readPlaylist(Funkcije::Main_Database(), longFile, options, failing).status,
             LoadStatus::Failed);
    QCOMPARE(rows(schemaSql), schema);
}

// A query still stepping through Playlist on the same connection must not stop the load or leave
// the table's set of indexes changed.
void TestM3uReader::aTableStillBeingReadKeepsItsIndexes() {
    const QString indexSql =
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                       "'Playlist' ORDER BY name");
    const QStringList indexes = rows(indexSql);
    QVERIFY(!indexes.isEmpty());
    QVERIFY(store::execute(Funkcije::Main_Database(),
                           "INSERT INTO Playlist (name) VALUES ('a'), ('b'), ('c')"));
    // A grid still walking the table on the same connection.
    QSqlQuery reading(Funkcije::Main_Database());
    QVERIFY(reading.exec("SELECT name FROM Playlist"));
    QVERIFY(reading.next());
    RecordingObserver observer;
    const ReadResult result =
        loadPlaylistFile(writeFile("list.m3u", lines({"#EXTINF:-1,A", "http://s/a"})), observer);
    // The open query is finished before the checks, so they read the table after the load.
    reading.finish();
    QCOMPARE(result.status, LoadStatus::Complete);
    QCOMPARE(channels(), QStringList{"1||A|A|ext|http://s/a||Live|0"});
    QCOMPARE(rows(indexSql), indexes);
}

// The download path is the number followed by .m3u in the program folder, and negative numbers are
// kept as they are.
void TestM3uReader::downloadedFileIsReadByNumber() {
    QCOMPARE(downloadedPlaylistPath(42), store::ProgramFolder::file("42.m3u"));
    QCOMPARE(downloadedPlaylistPath(-3), store::ProgramFolder::file("-3.m3u"));
    writeFile("42.m3u", lines({"#EXTM3U", "#EXTINF:-1,A", "http://s/a"}));
    RecordingObserver observer;
    const ReadResult result = loadDownloadedPlaylist(42, observer);
    QCOMPARE(result.status, LoadStatus::Complete);
    QVERIFY(!result.fileMissing);
    QCOMPARE(channels(), QStringList{"1||A|A|ext|http://s/a||Live|0"});
}

void TestM3uReader::otherTablePairAndFoldLists() {
    // The merge window reads into its side tables with fold lists of its own and leaves
    // the open playlist and its snapshot alone.
    QVERIFY(
        store::execute(Funkcije::Main_Database(), "INSERT INTO Playlist (name) VALUES ('open')"));
    QVERIFY(store::execute(Funkcije::Main_Database(),
                           "INSERT INTO SS_Epg (ssepgurl) VALUES ('http://open/guide.xml')"));
    ReaderOptions options;
    options.tables = store::tables::second();
    // Groups and display names lose quotes and asterisks, while tvg-names lose only quotes.
    options.groupCleaning = Fold(QList<Fold::Rule>{{"\"", ""}, {"*", ""}});
    options.displayNameCleaning = Fold(QList<Fold::Rule>{{"\"", ""}, {"*", ""}});
    options.tvgNameCleaning = Fold(QList<Fold::Rule>{{"\"", ""}});
    options.dropGroupTagFromName = false;
    options.tvgNameTrueJudgesKindOnName = true;
    // A rewrite target is given because the 600-character header makes this file use the
    // one-entry-per-line form.
    options.rewriteFile = store::ProgramFolder::file("temp.m3u");
    const QByteArray file =
        lines({headerOfLength(600), "#EXTINF:-1 tvg-name=\"1\" group-title=\"*G*\",Film.mkv",
               "http://s/a", "#EXTINF:-1 group-title=\"G\",*B*", "#EXTGRP:G", "http://s/b"});
    RecordingObserver observer;
    const ReadResult result =
        readPlaylist(Funkcije::Main_Database(), writeFile("second.m3u", file), options, observer);
    QCOMPARE(result.status, LoadStatus::Complete);
    // The first entry is VOD although its address has no suffix; its name ends in .mkv and its
    // tvg-name is "1". The second keeps #EXTGRP:G in its name because dropGroupTagFromName is off.
    QCOMPARE(channels("Playlist_Second"),
             (QStringList{"1|G|Film.mkv|1|ext|http://s/a||VOD|0",
                          "2|G|B#EXTGRP:G|B#EXTGRP:G|ext|http://s/b||Live|0"}));
    QCOMPARE(groups("Grupa_Second"), QStringList{"G|VOD|1|2"});
    // The main pair and its guide address keep what was there before the load.
    QCOMPARE(rows("SELECT name FROM Playlist"), QStringList{"open"});
    QCOMPARE(rows("SELECT ssepgurl FROM SS_Epg"), QStringList{"http://open/guide.xml"});
}

QTEST_GUILESS_MAIN(TestM3uReader)
#include "test_m3u_reader.moc"

// How the last entry of a playlist ends decides whether a download was cut short, in both
// forms of reading: the last entry is whole when an address line follows its entry line (a
// line that is not blank, not a directive and not filler, and that ends at a line break or,
// as the file's last line without one, names an address), or when the entry line holds its
// own address. Otherwise the download is cut and changes nothing: one that stops inside or
// right after a directive, inside its address, or in padding. Any address line closes the
// entry, whatever its scheme: the download replaces the playlist as opening the same file
// does, and an entry whose address the reader does not take is dropped (the
// one-entry-per-line form takes rtsp: and an address after a blank from the joined line).
// Opening the file reads what it can, cut or not.
void TestM3uReader::onlyAnEntryWithNothingAfterItIsACutDownload_data() {
    // Nine whole entries come first, then a tail that decides the case. Every case is added for
    // both forms, together with the number of channels a full read of that form stores.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("channelCount"); // read whole: the file's rows
    QTest::addColumn<bool>("cut");

    QByteArray whole;
    for (int i = 1; i <= 9; ++i)
        whole += "#EXTINF:-1 tvg-name=\"Канал " + QByteArray::number(i) +
                 "\" group-title=\"İzmir\",Kanal " + QByteArray::number(i) + "\r\nhttp://s/" +
                 QByteArray::number(i) + "\r\n";
    const QByteArray entry = "#EXTINF:-1 tvg-name=\"Straße\" group-title=\"Новости\",Straße 10";
    struct Case {
        const char* name;
        QByteArray tail;
        int lineByLine; // channels read line by line
        int joined;     // channels read one entry per line
        bool cut;
    };
    // An rtsp address, or one behind a blank, closes the entry in both forms. Only the
    // one-entry-per-line form stores it, which is why some cases expect 9 channels line by line
    // and 10 in that form.
    const Case cases[] = {
        {"rtsp: address", entry + "\r\nrtsp://cam.example/live/10\r\n", 9, 10, false},
        {"rtmp: address", entry + "\r\nrtmp://live.example/app/10\r\n", 9, 9, false},
        {"mms: address", entry + "\r\nmms://media.example/10\r\n", 9, 9, false},
        {"HTTP: in capitals", entry + "\r\nHTTP://CAPS.EXAMPLE/10\r\n", 9, 9, false},
        {"http: after a blank", entry + "\r\n http://s/10\r\n", 9, 10, false},
        {"rtsp: without a line end", entry + "\r\nrtsp://cam.example/live/10", 9, 10, false},
        {"rtsp: then blank lines", entry + "\r\nrtsp://cam.example/10\r\n\r\n  \r\n", 9, 10, false},
        {"http: address", entry + "\r\nhttp://s/10\r\n", 10, 10, false},
        {"address on the entry line", entry + " http://s/10\r\n", 10, 10, false},
        {"address on the entry line without a line end", entry + " http://s/10", 10, 10, false},
        {"a directive, then the address",
         entry + "\r\n#EXTVLCOPT:http-user-agent=K\r\nhttp://s/10\r\n", 10, 10, false},
        {"the address, then a directive cut short",
         entry + "\r\nhttp://s/10\r\n#EXTVLCOPT:http-user-ag", 10, 10, false},
        {"the address, then zero bytes", entry + "\r\nhttp://s/10\r\n" + QByteArray(64, '\0'), 10,
         10, false},
        {"the address without a line end, then zero bytes",
         entry + "\r\nhttp://s/10" + QByteArray(64, '\0'), 10, 10, false},
        {"HTTP: in capitals without a line end", entry + "\r\nHTTP://CAPS.EXAMPLE/10", 9, 9, false},
        {"a path without a line end", entry + "\r\n/media/films/10.mkv", 9, 9, false},
        {"rtsp: after a form feed line", entry + "\r\n\f\r\nrtsp://cam.example/10\r\n", 9, 10,
         false},
        {"entry line, nothing after", entry + "\r\n", 9, 9, true},
        {"entry line, blank lines after", entry + "\r\n\r\n   \r\n\t\r\n", 9, 9, true},
        {"entry line without its line end", entry, 9, 9, true},
        {"inside the entry line", "#EXTINF:-1 tvg-name=\"Stra", 9, 9, true},
        {"inside the address on the entry line", entry + " http:/", 10, 10, true},
        {"right after a directive", entry + "\r\n#EXTVLCOPT:http-user-agent=K\r\n", 9, 9, true},
        {"inside a directive", entry + "\r\n#EXTVLCOPT:http-user-ag", 9, 9, true},
        {"right after a group tag", entry + "\r\n#EXTGRP:Новости\r\n", 9, 9, true},
        {"right after a Kodi property",
         entry + "\r\n#KODIPROP:inputstream.adaptive.license_key=https://lic.example/k\r\n", 9, 9,
         true},
        {"a directive after a blank", entry + "\r\n  #EXTVLCOPT:network-caching=1000\r\n", 9, 9,
         true},
        {"inside the address", entry + "\r\nhtt", 9, 9, true},
        {"inside the address after its scheme", entry + "\r\nhttp:/", 10, 10, true},
        {"inside an address after a blank", entry + "\r\n htt", 9, 9, true},
        {"zero-byte padding", entry + "\r\n" + QByteArray(300, '\0'), 9, 9, true},
        {"zero-byte lines", entry + "\r\n" + QByteArray(5, '\0') + "\r\n\0\0\r\n", 9, 9, true},
        {"a form feed", entry + "\r\n\f\r\n", 9, 9, true},
        {"a vertical tab", entry + "\r\n\v", 9, 9, true},
        {"a no-break space", entry + "\r\n\xC2\xA0\r\n", 9, 9, true},
        {"a lone byte-order mark", entry + "\r\n\xEF\xBB\xBF", 9, 9, true},
        {"a byte-order mark line", entry + "\r\n\xEF\xBB\xBF\r\n", 9, 9, true},
        {"every filler together", entry + "\r\n \t\f\v\xC2\xA0\xEF\xBB\xBF\t\r\n\0\0", 9, 9, true},
    };
    // Read one entry per line: a first line longer than 500 characters.
    const QByteArray longHeader = headerOfLength(600) + "\r\n";
    // Line by line starts with a bare #EXTM3U. The other form starts with a 600-character header
    // whose first bytes are #EXTM3U x-tvg-url, which the test body uses to tell the forms apart.
    for (const Case& c : cases) {
        QTest::addRow("line by line, %s", c.name)
            << "#EXTM3U\r\n" + whole + c.tail << c.lineByLine << c.cut;
        QTest::addRow("one entry per line, %s", c.name)
            << longHeader + whole + c.tail << c.joined << c.cut;
    }
}

// Seeds an edited playlist and a saved slot, dumps every table a replacement can touch, and then
// replaces the playlist from download number 12. A cut file must fail with CutInsideEntry, report
// the change undone and leave the dump identical. A whole file must complete with the expected
// count and empty Playlist_backup2. The same bytes opened as a file must then complete every time.
void TestM3uReader::onlyAnEntryWithNothingAfterItIsACutDownload() {
    QFETCH(QByteArray, file);
    QFETCH(int, channelCount);
    QFETCH(bool, cut);
    const QSqlDatabase db = Funkcije::Main_Database();
    // An edited playlist: numbers out of rowid order, the second group moved first, a Live
    // and a VOD group row of one name, a slot saved.
    QVERIFY(store::execute(db, "INSERT INTO Grupa (grupa, type, broj, count) VALUES "
                               "('Sport', 'Live', 2, 1), ('İstanbul', 'Live', 1, 1), "
                               "('Sport', 'VOD', 3, 1)"));
    QVERIFY(store::execute(db, "INSERT INTO Playlist (grupa, name, link, type, broj) VALUES "
                               "('Sport', 'Maç', 'http://old/2', 'Live', 7), "
                               "('İstanbul', 'Straße', 'http://old/1', 'Live', 3), "
                               "('Sport', 'Film', 'http://old/f.mkv', 'VOD', 5)"));
    // The second backup pair gets a copy of the edited tables, so a whole download can be seen
    // emptying Playlist_backup2.
    QVERIFY(store::execute(db, "INSERT INTO Grupa_backup2 SELECT * FROM Grupa"));
    QVERIFY(store::execute(db, "INSERT INTO Playlist_backup2 SELECT * FROM Playlist"));
    QStringList tables{"Izbrana_Playlista", "SS_Epg"};
    // The dump covers the live pair, the load-snapshot pair and slot 1, plus Izbrana_Playlista and
    // SS_Epg.
    for (const store::TablePair& pair :
         {store::tables::live(), store::tables::loadSnapshot(), store::tables::slot(1)})
        tables << pair.channels << pair.groups;
    const QString before = testing_support::typedDump(db, tables);

    RecordingObserver observer;
    writeFile("12.m3u", file);
    const ReadResult downloaded =
        replaceByDownloadedPlaylist(12, QStringLiteral("http://provider.example/list"), observer);
    if (cut) {
        QCOMPARE(downloaded.status, LoadStatus::Failed);
        QCOMPARE(downloaded.unreadable, Unreadable::CutInsideEntry);
        QVERIFY(downloaded.undone);
        QCOMPARE(testing_support::typedDump(db, tables), before);
    } else {
        QCOMPARE(downloaded.status, LoadStatus::Complete);
        QCOMPARE(downloaded.unreadable, Unreadable::No);
        QCOMPARE(downloaded.channels, channelCount);
        QCOMPARE(rows("SELECT COUNT(*) FROM Playlist_backup2"), QStringList{"0"});
    }
    const QStringList fromDownload = channels();

    // Opening the same file never takes it for a cut download: it reads what it can.
    const QString path = writeFile("chosen.m3u", file);
    // Opening the file reads what it can, so cut and whole tails alike give the channel count of a
    // full read.
    const ReadResult opened = replacePlaylist(path, path, Origin::File, observer);
    QCOMPARE(opened.status, LoadStatus::Complete);
    QCOMPARE(opened.channels, channelCount);
    QCOMPARE(opened.form,
             file.startsWith("#EXTM3U x-tvg-url") ? Form::OneEntryPerLine : Form::LineByLine);
    // For a whole file, opening and downloading must store the same rows.
    if (!cut)
        QCOMPARE(channels(), fromDownload);
    // The first group of the rows now stored is the file's İzmir, so the edited rows are gone in
    // every case.
    QCOMPARE(rows("SELECT DISTINCT grupa FROM Playlist ORDER BY rowid").first(),
             QStringLiteral("İzmir"));
}

// A line longer than the read buffer reaches the one-entry-per-line rewrite in pieces: a
// "://" or a no-break space or byte-order mark split between two pieces reads as in one.
void TestM3uReader::addressLineTestTakesALineInPieces_data() {
    // The pieces are fed in order. ended says whether a line break followed the last piece, and
    // addressLine is the expected verdict.
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<bool>("addressLine");

    // The "://" mark split over three pieces must still be found.
    QTest::newRow("mark split after the colon")
        << QByteArrayList{"ht", "tp:", "//s/1"} << false << true;
    QTest::newRow("mark split after a slash") << QByteArrayList{"http:/", "/"} << false << true;
    QTest::newRow("mark one byte a piece") << QByteArrayList{"x", ":", "/", "/"} << false << true;
    // Without a line end, a line that has only part of the mark is not an address line.
    QTest::newRow("no mark across the pieces") << QByteArrayList{"htt", "p:/"} << false << false;
    // The same bytes followed by a line break count as an address line.
    QTest::newRow("the same with a line break") << QByteArrayList{"htt", "p:/"} << true << true;
    // A no-break space split across pieces is still filler, so the line is not an address line.
    QTest::newRow("no-break space split") << QByteArrayList{" \xC2", "\xA0\t"} << true << false;
    QTest::newRow("byte-order mark split")
        << QByteArrayList{"\xEF", "\xBB", "\xBF", ""} << true << false;
    // A lead byte followed by a plain letter starts no filler, so the line counts as an address
    // line.
    QTest::newRow("a lead byte that starts no filler")
        << QByteArrayList{"\xC2", "A"} << true << true;
    QTest::newRow("a lead byte ends the line") << QByteArrayList{"\0", "\xEF\xBB"} << true << true;
    // A directive after NUL, a blank and a no-break space is still a directive, so the line is not
    // an address line.
    QTest::newRow("directive after filler")
        << QByteArrayList{"\0 \xC2\xA0", "#EXTVLCOPT:x"} << true << false;
    // A path after vertical-tab and form-feed filler counts as an address line even without a line
    // end.
    QTest::newRow("path after filler") << QByteArrayList{"\v\f", "/media/x"} << false << true;
}

// The piecewise AddressLineTest must give the same verdict as entryEndAfter on the joined bytes,
// where an address line means LastEntryEnd::Closed.
void TestM3uReader::addressLineTestTakesALineInPieces() {
    QFETCH(QByteArrayList, pieces);
    QFETCH(bool, ended);
    QFETCH(bool, addressLine);
    AddressLineTest test;
    for (const QByteArray& piece : pieces)
        test.feed(piece);
    QCOMPARE(test.isAddressLine(ended), addressLine);
    QCOMPARE(m3u::entryEndAfter(pieces.join(), ended) == LastEntryEnd::Closed, addressLine);
}
