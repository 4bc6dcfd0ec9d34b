/*
 * Calls the format writers directly, without dialogs, and compares the bytes they write with
 * expected lines joined by CR LF. The tests cover each format's layout for a two-channel store and
 * the fixed lines written when there is nothing to export. They also cover which groups and
 * channels are written and in what order, how values are cleaned of line breaks or left as stored,
 * and splitting of the CDATA end marker. Further tests cover UTF-8 output, reading another pair of
 * tables, and failures that must leave the old file intact: an unreadable store, a file size
 * limit, and OutputFile dropping lines once a write has failed.
 */
#include "test_export_formats.h"

#include "export/output_file.h"
#include "export/writers.h"
#include "store/database.h"
#include "store/sql.h"
#include "support/file_size_limit.h"
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QTest>

using namespace playlist_fixture;
using exports::Format;
using testing_support::TempProgramFolder;

namespace {

// Attribute runs shared by several formats' expected lines. Channel Two has tvg-id "ext" and an
// empty logo, while Channel One's values come from the fixture.
const QString kOneRun = QStringLiteral(
    R"(tvg-id="one.news" tvg-name="Channel One" tvg-logo="one.png" group-title="News")");
const QString kTwoRun =
    QStringLiteral(R"(tvg-id="ext" tvg-name="Channel Two" tvg-logo="" group-title="Music")");

// Fixed export settings, so the expected outputs can show icon.ico and IPTV without any settings
// file.
exports::ExportSettings iconAndDescriptionSettings() {
    exports::ExportSettings settings;
    settings.iconAddress = QStringLiteral("icon.ico");
    settings.description = QStringLiteral("IPTV");
    return settings;
}

// Writes `format` from the live tables and returns the file's bytes.
QByteArray written(const TempProgramFolder& folder, Format format,
                   const exports::ExportSettings& settings = iconAndDescriptionSettings()) {
    // Every call writes to the same out.txt, overwriting whatever an earlier call in the same test
    // wrote.
    const QString path = folder.file(QStringLiteral("out.txt"));
    const exports::WriteResult result =
        exports::writeFormat(format, Funkcije::Main_Database(), path, settings);
    // On failure the cause is logged, and the returned "<failed>" cannot equal any expected
    // output, so the comparison fails and shows it.
    if (!result.saved)
        qWarning() << "write failed:" << result.error;
    return result.saved ? readFile(path) : QByteArray("<failed>");
}

// The name also serves as tvg-name, tvg-id is always "ext" and the logo is empty; the group's
// parent code keeps the Channel default of "0".
Channel channel(const QString& group, const QString& name, int broj,
                const QString& link = QStringLiteral("udp://x")) {
    return {group, name, name, QStringLiteral("ext"), QStringLiteral(""), link, broj};
}

} // namespace

void TestExportFormats::init() {
    folder_ = new TempProgramFolder;
    QVERIFY(folder_->isValid());
}

void TestExportFormats::cleanup() {
    delete folder_;
    folder_ = nullptr;
}

void TestExportFormats::twoChannelsInEachFormat_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<QStringList>("lines");

    // The header carries the store's EPG address, and each channel takes two lines: #EXTINF with
    // its attributes and name, then the link.
    QTest::newRow("M3U") << Format::M3U
                         << QStringList{QStringLiteral(R"(#EXTM3U x-tvg-url="guide.xml")"),
                                        QStringLiteral("#EXTINF:-1 ") + kOneRun +
                                            QStringLiteral(",Channel One"),
                                        QStringLiteral("udp://239.0.0.1:1234"),
                                        QStringLiteral("#EXTINF:-1 ") + kTwoRun +
                                            QStringLiteral(",Channel Two"),
                                        QStringLiteral("udp://239.0.0.2:1234")};
    // Each #SERVICE line carries the running number (1, 2) and the link with ':' written as %3a,
    // followed by the name. A #DESCRIPTION line repeats the name.
    QTest::newRow("Enigma2")
        << Format::Enigma2
        << QStringList{QStringLiteral("#NAME IPTV"),
                       QStringLiteral(
                           "#SERVICE 4097:0:1:1:0:0:0:0:0:0:udp%3a//239.0.0.1%3a1234:Channel One"),
                       QStringLiteral("#DESCRIPTION Channel One"),
                       QStringLiteral(
                           "#SERVICE 4097:0:1:2:0:0:0:0:0:0:udp%3a//239.0.0.2%3a1234:Channel Two"),
                       QStringLiteral("#DESCRIPTION Channel Two")};
    // Child elements of each channel are indented by eight spaces.
    const QString eight(8, QLatin1Char(' '));
    QTest::newRow("Samsung")
        << Format::Samsung
        << QStringList{
               QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>)"),
               QStringLiteral("<items>"),
               QStringLiteral("<channel>"),
               eight + QStringLiteral("<title><![CDATA[-1 ") + kOneRun +
                   QStringLiteral("Channel One]]></title>"),
               eight + QStringLiteral(
                           R"(<description><![CDATA[<img src="icon.ico">Lumo TV]]></description>)"),
               eight + QStringLiteral("<stream_url><![CDATA[udp://239.0.0.1:1234]]></stream_url>"),
               QStringLiteral("</channel>"),
               QStringLiteral("<channel>"),
               eight + QStringLiteral("<title><![CDATA[-1 ") + kTwoRun +
                   QStringLiteral("Channel Two]]></title>"),
               eight + QStringLiteral(
                           R"(<description><![CDATA[<img src="icon.ico">Lumo TV]]></description>)"),
               eight + QStringLiteral("<stream_url><![CDATA[udp://239.0.0.2:1234]]></stream_url>"),
               QStringLiteral("</channel>"),
               QStringLiteral("</items>")};
    // Every channel block is followed by a line holding a single space, and the file also starts
    // with one; the description comes from the settings.
    QTest::newRow("Openbox") << Format::Openbox
                             << QStringList{QStringLiteral(" "),
                                            QStringLiteral("[TITLE]-1 ") + kOneRun +
                                                QStringLiteral(",Channel One"),
                                            QStringLiteral("[URL]udp://239.0.0.1:1234"),
                                            QStringLiteral("[Description]IPTV"),
                                            QStringLiteral(" "),
                                            QStringLiteral("[TITLE]-1 ") + kTwoRun +
                                                QStringLiteral(",Channel Two"),
                                            QStringLiteral("[URL]udp://239.0.0.2:1234"),
                                            QStringLiteral("[Description]IPTV"),
                                            QStringLiteral(" ")};
    // The link is followed directly by the #EXTINF run on the same line, with a separate
    // "#EXTINF:0," line before each channel.
    QTest::newRow("Opticum HD") << Format::OpticumHD
                                << QStringList{
                                       QStringLiteral(" "), QStringLiteral("#EXTINF:0,"),
                                       QStringLiteral("I: udp://239.0.0.1:1234#EXTINF:-1 ") +
                                           kOneRun + QStringLiteral(",Channel One"),
                                       QStringLiteral("#EXTINF:0,"),
                                       QStringLiteral("I: udp://239.0.0.2:1234#EXTINF:-1 ") +
                                           kTwoRun + QStringLiteral(",Channel Two")};
    QTest::newRow("LG") << Format::LG
                        << QStringList{QStringLiteral(" "),
                                       QStringLiteral("ext,#EXTINF:-1 ") + kOneRun +
                                           QStringLiteral(",Channel One,udp://239.0.0.1:1234"),
                                       QStringLiteral("ext,#EXTINF:-1 ") + kTwoRun +
                                           QStringLiteral(",Channel Two,udp://239.0.0.2:1234")};
    // Lines start with the running number, and 256 sits between the name and the link.
    QTest::newRow("Azbox") << Format::Azbox
                           << QStringList{
                                  QStringLiteral("1,#EXTINF:-1 ") + kOneRun +
                                      QStringLiteral(",Channel One,256,udp://239.0.0.1:1234"),
                                  QStringLiteral("2,#EXTINF:-1 ") + kTwoRun +
                                      QStringLiteral(",Channel Two,256,udp://239.0.0.2:1234")};
    // Attributes are joined by '-' instead of spaces, with no space after -1, and the link follows
    // the name after one space.
    QTest::newRow("Openbox X5")
        << Format::OpenboxX5
        << QStringList{
               QStringLiteral(
                   R"(#EXTINF:-1tvg-id="one.news"-tvg-name="Channel One"-tvg-logo="one.png"-group-title="News"-Channel One udp://239.0.0.1:1234)"),
               QStringLiteral(
                   R"(#EXTINF:-1tvg-id="ext"-tvg-name="Channel Two"-tvg-logo=""-group-title="Music"-Channel Two udp://239.0.0.2:1234)")};
}

void TestExportFormats::twoChannelsInEachFormat() {
    QFETCH(Format, format);
    QFETCH(QStringList, lines);
    // Only News and Music appear in the expected lines, because the Old group has number 0 and its
    // channels are not written.
    fillNewsMusicAndUnnumberedOld(db());
    QCOMPARE(written(*folder_, format), crlf(lines));
}

// The same fixed lines must come out whether the store is empty or holds groups numbered 0 and -1
// with channels in them, so only groups with a number above 0 are written.
void TestExportFormats::emptyStoreWritesFixedLinesOnly_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("groupsAtZero"); // groups there, but none with broj > 0

    const QStringList xml{QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>)"),
                          QStringLiteral("<items>"), QStringLiteral("</items>")};
    // Each format gets one row per case, with " empty" or " groups at 0" added to its name.
    for (const bool zero : {false, true}) {
        const char* suffix = zero ? " groups at 0" : " empty";
        const QString tail = QString::fromLatin1(suffix);
        const auto name = [&tail](const char* format) {
            return (QString::fromLatin1(format) + tail).toLatin1();
        };
        // With no EPG row, the header is a bare #EXTM3U.
        QTest::newRow(name("M3U").constData())
            << Format::M3U << QStringList{QStringLiteral("#EXTM3U")} << zero;
        QTest::newRow(name("Enigma2").constData())
            << Format::Enigma2 << QStringList{QStringLiteral("#NAME IPTV")} << zero;
        QTest::newRow(name("Samsung").constData()) << Format::Samsung << xml << zero;
        QTest::newRow(name("Openbox").constData())
            << Format::Openbox << QStringList{QStringLiteral(" ")} << zero;
        QTest::newRow(name("Opticum HD").constData())
            << Format::OpticumHD << QStringList{QStringLiteral(" ")} << zero;
        QTest::newRow(name("LG").constData())
            << Format::LG << QStringList{QStringLiteral(" ")} << zero;
        // The numbered format and the dash-joined format write no lines at all when there is
        // nothing to export.
        QTest::newRow(name("Azbox").constData()) << Format::Azbox << QStringList{} << zero;
        QTest::newRow(name("Openbox X5").constData()) << Format::OpenboxX5 << QStringList{} << zero;
    }
}

void TestExportFormats::emptyStoreWritesFixedLinesOnly() {
    QFETCH(Format, format);
    QFETCH(QStringList, lines);
    QFETCH(bool, groupsAtZero);
    if (groupsAtZero) {
        addGroup(db(), QStringLiteral("Zero"), 0);
        addGroup(db(), QStringLiteral("Minus"), -1);
        addChannel(db(), channel(QStringLiteral("Zero"), QStringLiteral("A"), 1));
        addChannel(db(), channel(QStringLiteral("Minus"), QStringLiteral("B"), 2));
    }
    QCOMPARE(written(*folder_, format), crlf(lines));
}

void TestExportFormats::m3uHeader_data() {
    QTest::addColumn<bool>("hasRow");
    QTest::addColumn<QVariant>("address");
    QTest::addColumn<QString>("header");
    QTest::newRow("no row") << false << QVariant() << QStringLiteral("#EXTM3U");
    QTest::newRow("empty address")
        << true << QVariant(QStringLiteral("")) << QStringLiteral(R"(#EXTM3U x-tvg-url="")");
    QTest::newRow("null address") << true << QVariant(QMetaType(QMetaType::QString))
                                  << QStringLiteral(R"(#EXTM3U x-tvg-url="")");
    QTest::newRow("address") << true << QVariant(QStringLiteral("http://e.org/a.xml.gz"))
                             << QStringLiteral(R"(#EXTM3U x-tvg-url="http://e.org/a.xml.gz")");
    QTest::newRow("line break in address")
        << true << QVariant(QStringLiteral("http://e.org/\r\na.xml"))
        << QStringLiteral(R"(#EXTM3U x-tvg-url="http://e.org/a.xml")");
}

void TestExportFormats::m3uHeader() {
    QFETCH(bool, hasRow);
    QFETCH(QVariant, address);
    QFETCH(QString, header);
    if (hasRow)
        setEpgAddress(db(), address);
    QCOMPARE(written(*folder_, Format::M3U), crlf({header}));
}

// parent-code is written only when the stored text is a non-zero number, and then exactly as
// stored. "0000" and "abc" give no attribute, while "0042" stays "0042" rather than 42.
void TestExportFormats::m3uParentCode_data() {
    QTest::addColumn<QVariant>("code");
    QTest::addColumn<QString>("attribute");
    QTest::newRow("null") << QVariant() << QString();
    QTest::newRow("empty") << QVariant(QStringLiteral("")) << QString();
    QTest::newRow("0") << QVariant(QStringLiteral("0")) << QString();
    QTest::newRow("0000") << QVariant(QStringLiteral("0000")) << QString();
    QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << QString();
    QTest::newRow("1234") << QVariant(QStringLiteral("1234"))
                          << QStringLiteral(R"( parent-code="1234")");
    QTest::newRow("0042 as stored")
        << QVariant(QStringLiteral("0042")) << QStringLiteral(R"( parent-code="0042")");
}

void TestExportFormats::m3uParentCode() {
    QFETCH(QVariant, code);
    QFETCH(QString, attribute);
    addGroup(db(), QStringLiteral("Kids"), 1);
    Channel c =
        channel(QStringLiteral("Kids"), QStringLiteral("Toons"), 1, QStringLiteral("http://t"));
    c.parentCode = code;
    addChannel(db(), c);
    QCOMPARE(
        written(*folder_, Format::M3U),
        crlf({QStringLiteral("#EXTM3U"),
              QStringLiteral(
                  R"(#EXTINF:-1 tvg-id="ext" tvg-name="Toons" tvg-logo="" group-title="Kids")") +
                  attribute + QStringLiteral(",Toons"),
              QStringLiteral("http://t")}));
}

// Groups sort by their number rather than by insertion order, and the empty group 4 adds nothing.
// Within a group, channels sort by their own number, so a1 (10) comes before a2 (50). The channel
// filed under "b" joins group B, so group names match without regard to case. The running number
// then counts 1 to 5 across all groups.
void TestExportFormats::groupsAndChannelsInNumberOrder() {
    addGroup(db(), QStringLiteral("C"), 3);
    addGroup(db(), QStringLiteral("A"), 1);
    addGroup(db(), QStringLiteral("B"), 2);
    addGroup(db(), QStringLiteral("Empty"), 4);
    // Channel numbers deliberately out of group order and out of table order.
    addChannel(db(), channel(QStringLiteral("A"), QStringLiteral("a2"), 50));
    addChannel(db(), channel(QStringLiteral("C"), QStringLiteral("c1"), 1));
    addChannel(db(), channel(QStringLiteral("B"), QStringLiteral("b1"), 7));
    addChannel(db(), channel(QStringLiteral("A"), QStringLiteral("a1"), 10));
    addChannel(db(), channel(QStringLiteral("b"), QStringLiteral("b2"), 8)); // name in other case
    const QByteArray file = written(*folder_, Format::Azbox);
    QStringList names;
    // Lines split on '\n' keep their trailing '\r' in the last field, which is never read. A line
    // must have more than two comma fields to count, which skips the empty piece after the final
    // line break.
    for (const QByteArray& line : file.split('\n')) {
        // In this format field 0 is the running number and field 2 the name, because these
        // attributes contain no commas.
        const QList<QByteArray> fields = line.split(',');
        if (fields.size() > 2)
            names << QString::fromUtf8(fields.at(0)) + QLatin1Char(':') +
                         QString::fromUtf8(fields.at(2));
    }
    QCOMPARE(names,
             (QStringList{QStringLiteral("1:a1"), QStringLiteral("2:a2"), QStringLiteral("3:b1"),
                          QStringLiteral("4:b2"), QStringLiteral("5:c1")}));
}

// A channel whose group has no row and a channel whose group is null are both left out, so only
// "kept" is written.
void TestExportFormats::channelsOfMissingGroupsAreLeftOut() {
    addGroup(db(), QStringLiteral("Here"), 1);
    addChannel(db(), channel(QStringLiteral("Here"), QStringLiteral("kept"), 2));
    addChannel(db(), channel(QStringLiteral("Gone"), QStringLiteral("orphan"), 1));
    Channel noGroup = channel(QString(), QStringLiteral("no group"), 3);
    noGroup.grupa = QVariant();
    addChannel(db(), noGroup);
    QCOMPARE(
        written(*folder_, Format::OpenboxX5),
        crlf({QStringLiteral(
            R"(#EXTINF:-1tvg-id="ext"-tvg-name="kept"-tvg-logo=""-group-title="Here"-kept udp://x)")}));
}

void TestExportFormats::sharedGroupNameWritesEachChannelOnce_data() {
    QTest::addColumn<Format>("format");
    QTest::newRow("M3U") << Format::M3U;
    QTest::newRow("Azbox") << Format::Azbox;
}

// m1 (1) and m2 (2) belong to Mixed and MIXED, and n1 (3) belongs to News.
void TestExportFormats::sharedGroupNameWritesEachChannelOnce() {
    QFETCH(Format, format);
    // A mixed group read as a Live row and a VOD row of the same name: its channels come
    // once, at the first of the two rows.
    addGroup(db(), QStringLiteral("Mixed"), 1, QStringLiteral("Live"));
    addGroup(db(), QStringLiteral("News"), 2);
    addGroup(db(), QStringLiteral("MIXED"), 3, QStringLiteral("VOD"));
    addChannel(db(), channel(QStringLiteral("Mixed"), QStringLiteral("m1"), 1));
    addChannel(db(), channel(QStringLiteral("News"), QStringLiteral("n1"), 3));
    addChannel(db(), channel(QStringLiteral("mixed"), QStringLiteral("m2"), 2));
    const QString file = QString::fromUtf8(written(*folder_, format));
    QCOMPARE(file.count(QStringLiteral(",m1")), 1);
    QCOMPARE(file.count(QStringLiteral(",m2")), 1);
    // m2 comes before n1 even though MIXED is group 3, so the channels of a shared name are
    // written at its first group row, ordered by their own numbers.
    QVERIFY(file.indexOf(QStringLiteral(",m1")) < file.indexOf(QStringLiteral(",m2")));
    QVERIFY(file.indexOf(QStringLiteral(",m2")) < file.indexOf(QStringLiteral(",n1")));
}

void TestExportFormats::runningNumberCountsAcrossGroups() {
    fillNewsMusicAndUnnumberedOld(db());
    // Channel 1b joins News with number 5, so it gets running number 2 and Channel Two in Music
    // moves to 3.
    addChannel(db(), {QStringLiteral("News"), QStringLiteral("Channel 1b"), QStringLiteral("x"),
                      QStringLiteral("ext"), QStringLiteral(""), QStringLiteral("rtp://a:1"), 5});
    const QStringList lines = QString::fromUtf8(written(*folder_, Format::Enigma2))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Seven lines: #NAME plus a #SERVICE and #DESCRIPTION pair for each of three channels, with
    // empty pieces skipped.
    QCOMPARE(lines.size(), 7);
    QVERIFY(lines.at(1).startsWith(QStringLiteral("#SERVICE 4097:0:1:1:")));
    QCOMPARE(lines.at(3),
             QStringLiteral("#SERVICE 4097:0:1:2:0:0:0:0:0:0:rtp%3a//a%3a1:Channel 1b"));
    QVERIFY(lines.at(5).startsWith(QStringLiteral("#SERVICE 4097:0:1:3:")));
}

// CR and LF are removed from values rather than replaced. "N\r\n ame\n" becomes "N ame" by keeping
// its own space, "i\n d" becomes "i d", and "\nl" becomes "l".
void TestExportFormats::lineBreaksInValuesNeverSplitALine_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("M3U")
        << Format::M3U
        << QStringList{
               QStringLiteral("#EXTM3U"),
               QStringLiteral(
                   R"(#EXTINF:-1 tvg-id="i d" tvg-name="T N" tvg-logo="l" group-title="G",N ame)"),
               QStringLiteral("http://h/p")};
    QTest::newRow("LG")
        << Format::LG
        << QStringList{
               QStringLiteral(" "),
               QStringLiteral(
                   R"(ext,#EXTINF:-1 tvg-id="i d" tvg-name="T N" tvg-logo="l" group-title="G",N ame,http://h/p)")};
    QTest::newRow("Enigma2")
        << Format::Enigma2
        << QStringList{QStringLiteral("#NAME IPTV"),
                       QStringLiteral("#SERVICE 4097:0:1:1:0:0:0:0:0:0:http%3a//h/p:N ame"),
                       QStringLiteral("#DESCRIPTION N ame")};
}

void TestExportFormats::lineBreaksInValuesNeverSplitALine() {
    QFETCH(Format, format);
    QFETCH(QStringList, lines);
    addGroup(db(), QStringLiteral("G"), 1);
    addChannel(db(), {QStringLiteral("G"), QStringLiteral("N\r\n ame\n"), QStringLiteral("T\r N"),
                      QStringLiteral("i\n d"), QStringLiteral("\nl"),
                      QStringLiteral("http://h/p\r\n"), 1});
    QCOMPARE(written(*folder_, format), crlf(lines));
}

// Values go out exactly as stored.
void TestExportFormats::valuesWrittenAsStored() {
    // Quotes, commas and colons are not escaped, and a null column is empty text.
    addGroup(db(), QStringLiteral("A, \"B\""), 1);
    addChannel(db(), {QStringLiteral("A, \"B\""), QStringLiteral("Na:me, \"x\""), QVariant(),
                      QVariant(), QVariant(), QStringLiteral("http://h:8/p?a=1&b=2"), 1});
    QCOMPARE(
        written(*folder_, Format::M3U),
        crlf(
            {QStringLiteral("#EXTM3U"),
             QStringLiteral(
                 R"(#EXTINF:-1 tvg-id="" tvg-name="" tvg-logo="" group-title="A, "B"",Na:me, "x")"),
             QStringLiteral("http://h:8/p?a=1&b=2")}));
}

// Each "]]>" is written as "]]]]><![CDATA[>", which closes the CDATA section after "]]" and opens
// a new one for ">". For example, "a]]>b" becomes "a]]]]><![CDATA[>b". This holds in the title, in
// the icon address inside the description, and in the stream URL.
void TestExportFormats::cdataEndMarkerIsSplit() {
    addGroup(db(), QStringLiteral("G"), 1);
    addChannel(db(),
               {QStringLiteral("G"), QStringLiteral("a]]>b"), QStringLiteral("t"),
                QStringLiteral("ext"), QStringLiteral(""), QStringLiteral("http://x/]]>"), 1});
    exports::ExportSettings settings = iconAndDescriptionSettings();
    settings.iconAddress = QStringLiteral("http://i/]]>.png");
    const QStringList lines = QString::fromUtf8(written(*folder_, Format::Samsung, settings))
                                  .split(QStringLiteral("\r\n"));
    QCOMPARE(
        lines.at(3),
        QStringLiteral(
            R"(        <title><![CDATA[-1 tvg-id="ext" tvg-name="t" tvg-logo="" group-title="G"a]]]]><![CDATA[>b]]></title>)"));
    QCOMPARE(
        lines.at(4),
        QStringLiteral(
            R"(        <description><![CDATA[<img src="http://i/]]]]><![CDATA[>.png">Lumo TV]]></description>)"));
    QCOMPARE(
        lines.at(5),
        QStringLiteral("        <stream_url><![CDATA[http://x/]]]]><![CDATA[>]]></stream_url>"));
}

void TestExportFormats::nonLatinNamesAreUtf8WithoutBom() {
    const QString group = QStringLiteral(u"Ελληνικά");
    const QString name = QStringLiteral(u"Первый канал");
    addGroup(db(), group, 1);
    addChannel(db(), {group, name, name, QStringLiteral("ext"), QStringLiteral(""),
                      QStringLiteral("http://a"), 1});
    // The three formats must write UTF-8 without a byte order mark, so both the Cyrillic name and
    // the Greek group title appear as their UTF-8 bytes.
    for (const Format format : {Format::M3U, Format::Samsung, Format::LG}) {
        const QByteArray bytes = written(*folder_, format);
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.contains(name.toUtf8()));
        QVERIFY(bytes.contains(QByteArray("group-title=\"") + group.toUtf8() + '"'));
    }
}

void TestExportFormats::otherTablePairs() {
    QVERIFY(store::execute(
        db(), QStringLiteral("INSERT INTO Grupa_Second (grupa, broj) VALUES ('S', 1)")));
    QVERIFY(store::execute(
        db(), QStringLiteral("INSERT INTO Playlist_Second (grupa, name, tvgname, tvgid, "
                             "logo, link, broj) VALUES ('S', 'sec', 'sec', 'ext', '', "
                             "'http://s', 1)")));
    fillNewsMusicAndUnnumberedOld(db());
    const QString path = folder_->file(QStringLiteral("second.m3u"));
    // Reads Grupa_Second and Playlist_Second instead of the filled main tables, so only "sec" is
    // written; the EPG address in the header is still guide.xml.
    QVERIFY(exports::writeM3U(db(), path, store::tables::second()).saved);
    QCOMPARE(readFile(path),
             crlf({QStringLiteral(R"(#EXTM3U x-tvg-url="guide.xml")"),
                   QStringLiteral(
                       R"(#EXTINF:-1 tvg-id="ext" tvg-name="sec" tvg-logo="" group-title="S",sec)"),
                   QStringLiteral("http://s")}));
    // The pair of sqlite_master and Grupa does not give a saved file.
    QVERIFY(
        !exports::writeM3U(db(), path, {QStringLiteral("sqlite_master"), QStringLiteral("Grupa")})
             .saved);
}

void TestExportFormats::unreadableStoreFails() {
    fillNewsMusicAndUnnumberedOld(db());
    const QString path = folder_->file(QStringLiteral("keep.m3u"));
    QVERIFY(writeFile(path, "old content\r\n"));
    // Renaming Playlist leaves the writers nothing to read. Each of the three formats must report
    // an error and leave the old file as it was.
    QVERIFY(store::execute(db(), QStringLiteral("ALTER TABLE Playlist RENAME TO Playlist_gone")));
    for (const Format format : {Format::M3U, Format::Enigma2, Format::Samsung}) {
        const exports::WriteResult result =
            exports::writeFormat(format, db(), path, iconAndDescriptionSettings());
        QVERIFY(!result.saved);
        QVERIFY(!result.error.isEmpty());
        QCOMPARE(readFile(path), QByteArray("old content\r\n"));
    }
    // Dropping SS_Epg as well still ends in a failed M3U write with the old file untouched.
    QVERIFY(store::execute(db(), QStringLiteral("DROP TABLE SS_Epg")));
    QVERIFY(!exports::writeM3U(db(), path).saved);
    QCOMPARE(readFile(path), QByteArray("old content\r\n"));
}

void TestExportFormats::fullDiskStopsAtTheFirstFailedWrite_data() {
    QTest::addColumn<Format>("format");
    QTest::newRow("M3U") << Format::M3U;
    for (const Format format : exports::kReceiverFormats)
        QTest::newRow(qPrintable(exports::formatName(format))) << format;
}

void TestExportFormats::fullDiskStopsAtTheFirstFailedWrite() {
    // A disk that fills up early in a long file: the writer names the cause, leaves the
    // old file, and stops there instead of reading (and holding) the rest of the playlist.
    QFETCH(Format, format);
    // 20000 channels in a single group, so the output runs far past the 64 KiB limit.
    constexpr qint64 kChannels = 20000;
    addGroup(db(), QStringLiteral("Big"), 1);
    QVERIFY(store::execute(
        db(),
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                       "WHERE i < ?) INSERT INTO Playlist (grupa, name, tvgname, tvgid, logo, "
                       "link, broj) SELECT 'Big', 'Channel ' || i, 'Channel ' || i, 'ext', '', "
                       "'http://provider.example/live/' || i, i FROM n"),
        {kChannels}));
    const QString path = folder_->file(QStringLiteral("big.txt"));
    QVERIFY(writeFile(path, "old content\r\n"));

    exports::WriteResult result;
    {
        // The limit is active only inside this block, and isActive confirms it took hold before
        // the write starts.
        const testing_support::FileSizeLimit full(64 * 1024);
        QVERIFY(full.isActive());
        result = exports::writeFormat(format, db(), path, iconAndDescriptionSettings());
    }
    QVERIFY(!result.saved);
    // The error is the limit's own fault text, passed on unchanged.
    QCOMPARE(result.error, testing_support::FileSizeLimit::faultText());
    QCOMPARE(readFile(path), QByteArray("old content\r\n"));
    // It stopped after the first block of lines, far from the end of the playlist.
    QVERIFY2(result.channels > 0 && result.channels < kChannels / 4,
             qPrintable(QString::number(result.channels)));
    // No file other than big.txt, such as a partial one beside it, may remain.
    QCOMPARE(QDir(folder_->path()).entryList({QStringLiteral("big.txt*")}, QDir::Files),
             QStringList{QStringLiteral("big.txt")});
}

void TestExportFormats::outputFileGathersNothingAfterAFailedWrite() {
    // Once a write has failed, further lines are dropped at once instead of piling up in
    // memory until the end of the file.
    const testing_support::FileSizeLimit full(0);
    QVERIFY(full.isActive());
    exports::OutputFile out(folder_->file(QStringLiteral("lost.txt")));
    QVERIFY(out.open());
    const QByteArray line(1000, 'x');
    qint64 lines = 0;
    // Lines of 1000 bytes are added until the file reports failure, with a cap of 10000 lines so
    // the loop ends even if it never does.
    while (!out.failed() && lines < 10000) {
        out << line;
        out.endLine();
        ++lines;
    }
    QVERIFY(out.failed());
    QCOMPARE(out.errorString(), testing_support::FileSizeLimit::faultText());
    // 5000 more lines after the failure must not build up anywhere.
    for (int i = 0; i < 5000; ++i) {
        out << line;
        out.endLine();
    }
    // The pending line stays empty, so text written after a failure is dropped at once.
    QCOMPARE(out.line().size(), 0);
    // commit fails after a failed write, and no file exists at the target path.
    QVERIFY(!out.commit());
    QVERIFY(!QFile::exists(folder_->file(QStringLiteral("lost.txt"))));
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestExportFormats)
