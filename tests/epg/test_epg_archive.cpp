// The EPG archive and the shipped EPG list without windows: the save into the archive,
// the import of shipped tvg-ids by name, the text export and the guide address.
#include "support/file_size_limit.h"
#include "support/playlist_fixture.h"
#include "support/sql_fixture.h"
#include "support/temp_program_folder.h"

#include "epg/epg_address.h"
#include "epg/epg_archive.h"
#include "epg/epg_archive_editing.h"
#include "epg/epg_list_export.h"
#include "export/commands.h"
#include "store/database.h"
#include "store/logo_file.h"
#include "store/sql.h"
#include "store/unicode_collation.h"
#include "window_kit/prompts/window_prompter.h"

#include <QSqlQuery>
#include <QtTest>

#include <array>
#include <memory>

using playlist_fixture::Channel;
using testing_support::TempProgramFolder;

namespace {

// Tests, without any window, the commands that fill the EPG archive from the playlist, edit it
// group by group, copy shipped tvg-ids into the playlist by a name key, write the shipped list as
// text, and store and export the guide address. Each test gets a fresh temporary program folder
// and an open logo file from init, and cleanup releases both afterwards. The main database comes
// from Funkcije::Main_Database and the shipped EPG table lives in the logo file's database. The
// helpers in the anonymous namespace read archive rows, insert shipped rows and read a channel's
// tvg-id, so the checks can compare plain strings.
QSqlDatabase mainDb() {
    return Funkcije::Main_Database();
}

// "Grupa|Name|TVGname|tvgid" per archived row, in table order.
QStringList archiveRows(const QSqlDatabase& db) {
    // Builds one string per archive row with izberi as a fifth field, so expected rows end in "|0"
    // or "|1"; NULL columns come out empty through toString, as in "Kept|K||k|0".
    QStringList rows;
    QSqlQuery query = testing_support::mustRun(
        db, QStringLiteral("SELECT Grupa, Name, TVGname, tvgid, izberi FROM EPG ORDER BY rowid"));
    while (query.next())
        rows << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(query.value(0).toString(), query.value(1).toString(),
                         query.value(2).toString(), query.value(3).toString(),
                         query.value(4).toString());
    return rows;
}

// A shipped row; a null QVariant is stored as NULL.
void addShipped(const QSqlDatabase& logoDb, const QVariant& group, const QVariant& name,
                const QVariant& tvgname, const QVariant& tvgid) {
    // Inserts into the EPG table of the database it is given, which the tests pass as the logo
    // file's database; the group is a QVariant so a NULL group can be stored, as the export test
    // needs.
    testing_support::mustExecute(
        logoDb, QStringLiteral("INSERT INTO EPG (Grupa, Name, TVGname, tvgid) VALUES (?,?,?,?)"),
        {group, name, tvgname, tvgid});
}

// Used by the import tests to read back a channel's tvg-id by exact name;
// importOverwritesAndReportsItsCount calls isNull on the result to check a shipped NULL arrived as
// NULL.
QVariant tvgidOf(const QString& channel) {
    return store::scalar(mainDb(), QStringLiteral("SELECT tvgid FROM Playlist WHERE name = ?"),
                         {channel});
}

// Shipped rows written as "Name=tvgid;Name=tvgid" (names hold no ';' or '=').
void addShippedList(const QSqlDatabase& logoDb, const QString& list) {
    // Empty pieces are skipped, so a trailing ';' adds nothing; each piece must hold an '=' or
    // parts.at(1) is out of range. For " HD=empty; =blank" this adds the names " HD" and " " with
    // tvg-ids "empty" and "blank", all in group "G".
    for (const QString& row : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = row.split(QLatin1Char('='));
        addShipped(logoDb, QStringLiteral("G"), parts.at(0), QString(), parts.at(1));
    }
}

} // namespace

// Qt Test runs each private slot as a test, with init before and cleanup after every one; a slot
// named X_data supplies the rows that slot X runs once per row.
class TestEpgArchive : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveArchivesLiveChannelsWithATvgid();
    void saveReplacesTheWholeArchive();
    void saveFailureChangesNothing();
    void archiveEditingKeepsAMarkedGroupApart();

    void matchKey_data();
    void matchKey();
    void matchKeysAgreeWithTheStoreOnEveryCharacter();
    void importByName_data();
    void importByName();
    void importOverwritesAndReportsItsCount();
    void importWithAMissingShippedTableChangesNothing();

    void listTextPath_data();
    void listTextPath();
    void listExportByteForByte();
    void listExportOfAnEmptyList();
    void listExportOnAFullDiskKeepsTheOldFile();

    void addressCheck_data();
    void addressCheck();
    void addressTwiceLeavesOneRow();
    void savedPlaylistCarriesTheAddress();

private:
    // Created anew in init for every test, so no file a test writes survives into the next.
    std::unique_ptr<TempProgramFolder> folder_;
    // The logo file whose database holds the shipped EPG table that the import and list export
    // tests fill and read.
    std::unique_ptr<store::LogoFile> logo_;
};

// A failed QVERIFY here fails the test before its body runs, so no test works on a folder or logo
// file that did not open.
void TestEpgArchive::init() {
    folder_ = std::make_unique<TempProgramFolder>();
    QVERIFY(folder_->isValid());
    logo_ = std::make_unique<store::LogoFile>();
    QVERIFY2(logo_->isOpen(), qPrintable(logo_->error()));
}

// Releases the logo file first and the folder second, the reverse of the order init made them.
void TestEpgArchive::cleanup() {
    logo_.reset();
    folder_.reset();
}

// The archive takes groups in the order of their number (News at 1, then Sport at 2, then the VOD
// row "news" at 4) and channels within a group by broj, so S1 (broj 4) comes before S2 (broj 5).
// Group names match channel groups without regard to case, so "News" and "news" each bring both N1
// ("News") and N2 ("NEWS"). Old (0) and Gone (-1) bring nothing. A NULL or empty tvg-id, a Radio
// channel and the VOD film are left out, while the text "null" counts as a tvg-id.
void TestEpgArchive::saveArchivesLiveChannelsWithATvgid() {
    const QSqlDatabase db = mainDb();
    // Two rows share the name "News" (two kinds): its Live channels go in once per row.
    playlist_fixture::addGroups(db, QStringLiteral("Sport:2 News:1 Old:0 Gone:-1 Films:3:VOD"));
    playlist_fixture::addGroup(db, QStringLiteral("news"), 4, QStringLiteral("VOD"));
    auto add = [&](const char* group, const char* name, const QVariant& tvgid, qint64 broj,
                   const char* type = "Live") {
        Channel channel;
        channel.grupa = QString::fromUtf8(group);
        channel.name = QString::fromUtf8(name);
        channel.tvgname = QString::fromUtf8(name) + QStringLiteral("_tvg");
        channel.tvgid = tvgid;
        channel.broj = broj;
        channel.type = QString::fromUtf8(type);
        playlist_fixture::addChannel(db, channel);
    };
    add("Sport", "S2", QStringLiteral("s2.id"), 5);
    add("Sport", "S1", QStringLiteral("ext"), 4);
    add("Sport", "Snull", QVariant(), 6);
    add("Sport", "Sempty", QStringLiteral(""), 7);
    add("Sport", "Sradio", QStringLiteral("r.id"), 8, "Radio");
    add("News", "N1", QStringLiteral("null"), 1);
    add("NEWS", "N2", QStringLiteral("n2.id"), 2);
    add("Old", "O1", QStringLiteral("o.id"), 9);
    add("Gone", "G1", QStringLiteral("g.id"), 10);
    add("Films", "F1", QStringLiteral("f.id"), 11, "VOD");

    // saved.rows must equal the six rows written, the News pair counted twice.
    const store::CommandOutcome saved = epg::saveToArchive(db);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    const QStringList expected{
        QStringLiteral("News|N1|N1_tvg|null|0"), QStringLiteral("NEWS|N2|N2_tvg|n2.id|0"),
        QStringLiteral("Sport|S1|S1_tvg|ext|0"), QStringLiteral("Sport|S2|S2_tvg|s2.id|0"),
        QStringLiteral("News|N1|N1_tvg|null|0"), QStringLiteral("NEWS|N2|N2_tvg|n2.id|0"),
    };
    QCOMPARE(archiveRows(db), expected);
    QCOMPARE(saved.rows, qint64(expected.size()));
}

// The archive starts with a row for a group that no longer exists, and the save must remove it
// even though it writes nothing in its place.
void TestEpgArchive::saveReplacesTheWholeArchive() {
    const QSqlDatabase db = mainDb();
    testing_support::mustExecute(
        db, QStringLiteral("INSERT INTO EPG (Grupa, Name, tvgid) VALUES ('Removed', 'R', 'r')"));
    // Only VOD channels: the archive ends empty, and the save still succeeds.
    playlist_fixture::addGroups(db, QStringLiteral("Films:1:VOD"));
    Channel film;
    film.grupa = QStringLiteral("Films");
    film.name = QStringLiteral("F");
    film.tvgid = QStringLiteral("f.id");
    film.type = QStringLiteral("VOD");
    film.broj = 1;
    playlist_fixture::addChannel(db, film);
    const store::CommandOutcome saved = epg::saveToArchive(db);
    QVERIFY(saved.ok);
    QCOMPARE(saved.rows, qint64(0));
    QCOMPARE(archiveRows(db), QStringList());
}

// A group whose name starts with U+FEFF is not News: each archive command on it reads and
// writes its own rows, and the texts go back as they read.
void TestEpgArchive::archiveEditingKeepsAMarkedGroupApart() {
    const QSqlDatabase db = mainDb();
    const QString marked = QStringLiteral(u"\uFEFFNews");
    // Both channels are named "One" but sit in groups whose names differ only by the leading
    // U+FEFF.
    playlist_fixture::addChannel(db, Channel{"News", "One", "one", "one.id", {}, {}, 1});
    playlist_fixture::addChannel(db, Channel{marked, "One", "m.one", "m.id", {}, {}, 2});
    QVERIFY(testing_support::mustExecute(
        db,
        "INSERT INTO EPG (Grupa, Name, TVGname, tvgid) VALUES ('News', 'One', 'one', 'one.id')"));
    const QString news = QStringLiteral("News|One|one|one.id|0");

    // The plain News row stays as it was and the marked group's channel is appended after it.
    QVERIFY(epg::exportGroupToArchive(db, marked).ok);
    QCOMPARE(archiveRows(db), (QStringList{news, marked + "|One|m.one|m.id|0"}));
    // The group name is given in lower case and still ticks the marked rows, setting izberi to 1;
    // the News row keeps 0, so the marker is not ignored even though case is.
    QVERIFY(epg::tickArchiveGroup(db, marked.toLower(), true).ok);
    // Replaces the tvgname and tvg-id of the marked "One" row in place rather than adding a second
    // row.
    QVERIFY(epg::exportChannelToArchive(db, marked, {"One", "m.two", "m.id2"}).ok);
    QCOMPARE(archiveRows(db), (QStringList{news, marked + "|One|m.two|m.id2|1"}));
    epg::ChannelIds found;
    // Looks the row up by the lower-case name "one", so channel names also match without regard to
    // case.
    QVERIFY(epg::findArchiveRow(db, marked, "one", found));
    QCOMPARE(found.tvgid, QString("m.id2"));

    // Each playlist channel takes the ids of its own group's archive row: broj 1 gets one.id from
    // News and broj 2 gets m.id2 from the marked group.
    QVERIFY(epg::importArchiveIntoPlaylist(db).ok);
    QCOMPARE(store::scalar(db, "SELECT group_concat(tvgid, ' ') FROM (SELECT tvgid FROM Playlist "
                               "ORDER BY broj)")
                 .toString(),
             QString("one.id m.id2"));
    // Writes to the channel numbered 2 in the marked group; the name's leading U+FEFF is stored as
    // given, which the query checks with char(65279).
    QVERIFY(
        epg::importChannelFromArchive(db, marked, 2, {QStringLiteral(u"\uFEFFTwo"), "t", "t.id"})
            .ok);
    QCOMPARE(store::scalar(db, "SELECT COUNT(*) FROM Playlist WHERE grupa = char(65279) || 'News' "
                               "AND name = char(65279) || 'Two' AND tvgid = 't.id'")
                 .toInt(),
             1);

    // Only the marked group's rows go; the News row remains.
    QVERIFY(epg::deleteArchiveGroup(db, marked).ok);
    QCOMPARE(archiveRows(db), QStringList{news});
}

// The refusing trigger is TEMP, so it lives only on this connection and disappears with the test's
// database.
void TestEpgArchive::saveFailureChangesNothing() {
    const QSqlDatabase db = mainDb();
    testing_support::mustExecute(
        db, QStringLiteral("INSERT INTO EPG (Grupa, Name, tvgid) VALUES ('Kept', 'K', 'k')"));
    playlist_fixture::addGroups(db, QStringLiteral("Sport:1"));
    Channel channel;
    channel.grupa = QStringLiteral("Sport");
    channel.name = QStringLiteral("A");
    channel.tvgid = QStringLiteral("a.id");
    channel.broj = 1;
    playlist_fixture::addChannel(db, channel);
    // The archive refuses new rows: the delete before them must be undone too.
    testing_support::mustExecute(
        db, QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON EPG "
                           "BEGIN SELECT RAISE(ABORT, 'archive is full'); END"));
    // The save clears the archive before it inserts, so the kept row surviving shows the delete
    // and the failed inserts are undone as one unit.
    const store::CommandOutcome saved = epg::saveToArchive(db);
    QVERIFY(!saved.ok);
    // The trigger's RAISE message has to reach the caller through saved.error.
    QVERIFY(saved.error.contains(QStringLiteral("archive is full")));
    QCOMPARE(archiveRows(db), QStringList{QStringLiteral("Kept|K||k|0")});
}

void TestEpgArchive::matchKey_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    // The key is the lower-case name with every " hd" or " fhd" taken out, in any case, even in
    // the middle of a word. So "Nova Hdtv" loses " Hd" and becomes "novatv", while "ArenaHD" has
    // no blank before HD and keeps it. Other blanks are not trimmed.
    QTest::newRow("HD at the end") << "HBO HD"
                                   << "hbo";
    QTest::newRow("hd inside a word") << "Nova Hdtv"
                                      << "novatv";
    QTest::newRow("FHD") << "Sport FHD"
                         << "sport";
    // Both occurrences go: "A HD B HD" loses " HD" twice and leaves "a b".
    QTest::newRow("every occurrence") << "A HD B HD"
                                      << "a b";
    QTest::newRow("no blank before") << "ArenaHD"
                                     << "arenahd";
    QTest::newRow("other blanks stay") << "  Fox  "
                                       << "  fox  ";
    QTest::newRow("non-ASCII lower case") << "ČT1 HD"
                                          << "čt1";
    // Folded as the store folds: "İ" stays one letter, no dot is added.
    QTest::newRow("capital dotted I")
        << QStringLiteral("TRT MÜZİK HD") << QStringLiteral("trt müzİk");
    QTest::newRow("i, ı, I") << QStringLiteral("iıI FHD") << QStringLiteral("iıi");
    QTest::newRow("final sigma") << QStringLiteral("Ελλάς HD") << QStringLiteral("ελλάσ");
    QTest::newRow("Greek capital with iota below")
        << QStringLiteral("ᾈΔΗΣ") << QStringLiteral("ᾀδησ");
}

void TestEpgArchive::matchKey() {
    QFETCH(QString, name);
    QFETCH(QString, key);
    QCOMPARE(epg::matchKey(name), key);
}

// Two shipped names give one key exactly when the store's comparison calls them equal: each
// character of the basic plane against its case variants, alone and after ASCII.
void TestEpgArchive::matchKeysAgreeWithTheStoreOnEveryCharacter() {
    int differences = 0;
    for (char32_t character = 0; character <= 0xFFFF; ++character) {
        if (character >= 0xD800 && character <= 0xDFFF)
            continue;
        const QString text = QString::fromUcs4(&character, 1);
        // Lower, upper, folded and title case give the variants; the title case comes from the
        // code point form of toTitleCase, wrapped in a one-element array for fromUcs4.
        const QList<QString> variants = {
            text.toLower(), text.toUpper(), text.toCaseFolded(),
            QString::fromUcs4(std::array{QChar::toTitleCase(character)}.data(), 1)};
        for (const QString& variant : variants) {
            // Each pair is tried alone and after the prefix "Ab ", set against "AB " on the other
            // side, so a case difference in plain ASCII before the character must not change the
            // outcome.
            for (const QString& start : {QString(), QStringLiteral("Ab ")}) {
                const QString a = start + text;
                const QString b = start.toUpper() + variant;
                const bool storeEqual = store::compareIgnoringCase(a, b) == 0;
                // The counter grows on every disagreement, but only the first five are printed,
                // because the warning runs only while ++differences is still at most five.
                if ((epg::matchKey(a) == epg::matchKey(b)) != storeEqual && ++differences <= 5)
                    qWarning("U+%04X against \"%s\": the store says %d", unsigned(character),
                             qPrintable(variant), storeEqual);
            }
        }
    }
    QCOMPARE(differences, 0);
}

void TestEpgArchive::importByName_data() {
    QTest::addColumn<QString>("shipped");  // Name=tvgid;...
    QTest::addColumn<QString>("channels"); // channel names, '|' between
    QTest::addColumn<QString>("tvgids");   // tvg-id of each channel afterwards, '|' between

    // Each row lists the shipped names with their tvg-ids, the playlist channel names, and the
    // tvg-id each channel must have afterwards; "old" means unchanged. Only the shipped name loses
    // its HD, so a channel named "HBO HD" keeps "old". The wildcard rows prove that *, ?, #, [ ],
    // % and _ match only themselves. In the last row, " HD" reduces to an empty key and " " is
    // blank, and neither may match.
    QTest::newRow("HD removed from the shipped name only") << "HBO HD=hbo.id"
                                                           << "HBO|hbo|Hbo|HBO HD"
                                                           << "hbo.id|hbo.id|hbo.id|old";
    QTest::newRow("hd inside the name") << "Nova Hdtv=nova.id"
                                        << "novatv|Nova Hdtv"
                                        << "nova.id|old";
    // Both shipped names reduce to the key "sport", and the second row's tvg-id is the one the
    // channel keeps.
    QTest::newRow("later shipped row wins") << "Sport=first;SPORT=second"
                                            << "sport"
                                            << "second";
    QTest::newRow("case of every script") << "ČESKÁ=cz.id"
                                          << "česká"
                                          << "cz.id";
    // What the store's own comparison calls equal matches, and nothing else.
    QTest::newRow("capital dotted I on both sides")
        << QStringLiteral("TRT MÜZİK HD=trt.id") << QStringLiteral("TRT MÜZİK|trt müzİk|trt müzik")
        << "trt.id|trt.id|old";
    // Only the exact spelling and "İZMIR" match here, while "izmir" and "İZMİR" stay old, because
    // the store folds "İ" differently from "i" and "I".
    QTest::newRow("capital dotted I, small i")
        << QStringLiteral("İzmir=izmir.id") << QStringLiteral("İzmir|İZMIR|izmir|İZMİR")
        << "izmir.id|izmir.id|old|old";
    QTest::newRow("dotless i") << QStringLiteral("ıSPARTA=isparta.id")
                               << QStringLiteral("ısparta|ISPARTA|İsparta") << "isparta.id|old|old";
    QTest::newRow("capital I") << QStringLiteral("ISPARTA=isparta.id")
                               << QStringLiteral("isparta|ısparta|İsparta") << "isparta.id|old|old";
    QTest::newRow("final sigma") << QStringLiteral("ΕΛΛΆΣ=gr.id") << QStringLiteral("Ελλάς|ελλας")
                                 << "gr.id|old";
    QTest::newRow("Greek capital with iota below")
        << QStringLiteral("ᾈδης=hades.id") << QStringLiteral("ᾀΔΗΣ") << "hades.id";
    QTest::newRow("equality, not containment") << "One=one.id"
                                               << "One Two|Someone"
                                               << "old|old";
    QTest::newRow("star is literal") << "A*=star"
                                     << "A*|AB|A"
                                     << "star|old|old";
    QTest::newRow("question mark is literal") << "A?=q"
                                              << "A?|AB"
                                              << "q|old";
    QTest::newRow("hash is literal") << "A#=h"
                                     << "A#|A1"
                                     << "h|old";
    QTest::newRow("bracket is literal") << "[AB]=b"
                                        << "[AB]|A|B"
                                        << "b|old|old";
    QTest::newRow("percent is literal") << "50%=p"
                                        << "50%|500|50"
                                        << "p|old|old";
    QTest::newRow("underscore is literal") << "A_B=u"
                                           << "A_B|AxB"
                                           << "u|old";
    QTest::newRow("empty and blank keys skipped") << " HD=empty; =blank"
                                                  << " |HD"
                                                  << "old|old";
}

// Each channel starts with tvg-id "old" and gets a broj from its place in the list, so any channel
// the import did not touch reads back as "old".
void TestEpgArchive::importByName() {
    QFETCH(QString, shipped);
    QFETCH(QString, channels);
    QFETCH(QString, tvgids);
    const QSqlDatabase db = mainDb();
    playlist_fixture::addGroups(db, QStringLiteral("G:1"));
    const QStringList names = channels.split(QLatin1Char('|'));
    for (int i = 0; i < names.size(); ++i) {
        Channel channel;
        channel.grupa = QStringLiteral("G");
        channel.name = names.at(i);
        channel.tvgid = QStringLiteral("old");
        channel.broj = i + 1;
        playlist_fixture::addChannel(db, channel);
    }
    addShippedList(logo_->database(), shipped);

    const store::CommandOutcome imported = epg::importFromShippedList(db, logo_->database());
    QVERIFY2(imported.ok, qPrintable(imported.error));
    QStringList after;
    for (const QString& name : names)
        after << tvgidOf(name).toString();
    QCOMPARE(after.join(QLatin1Char('|')), tvgids);
    // The reported count must equal the channels whose tvg-id changed; this holds because no
    // shipped tvg-id in the data is itself "old".
    QCOMPARE(imported.rows, qint64(after.size() - after.count(QStringLiteral("old"))));
}

// One channel is Live and one is VOD, in different groups, and both match "Arena HD", so the
// import is not limited to Live channels or to the shipped row's group.
void TestEpgArchive::importOverwritesAndReportsItsCount() {
    const QSqlDatabase db = mainDb();
    playlist_fixture::addGroups(db, QStringLiteral("G:1 V:2:VOD"));
    Channel live;
    live.grupa = QStringLiteral("G");
    live.name = QStringLiteral("Arena");
    live.tvgid = QStringLiteral("arena.old");
    live.broj = 1;
    playlist_fixture::addChannel(db, live);
    Channel vod = live;
    vod.grupa = QStringLiteral("V");
    vod.name = QStringLiteral("ARENA");
    vod.type = QStringLiteral("VOD");
    vod.broj = 2;
    playlist_fixture::addChannel(db, vod);
    // A Null shipped tvg-id is written as Null: every match takes the shipped value.
    addShipped(logo_->database(), QStringLiteral("G"), QStringLiteral("Arena HD"), QVariant(),
               QVariant());
    // The import must leave Playlist_backup byte for byte as it was.
    const QString snapshotBefore =
        testing_support::tableDump(db, QStringLiteral("Playlist_backup"));

    const store::CommandOutcome imported = epg::importFromShippedList(db, logo_->database());
    QVERIFY(imported.ok);
    // Both channels count, so rows reports 2.
    QCOMPARE(imported.rows, qint64(2));
    QVERIFY(tvgidOf(QStringLiteral("Arena")).isNull());
    QVERIFY(tvgidOf(QStringLiteral("ARENA")).isNull());
    QCOMPARE(testing_support::tableDump(db, QStringLiteral("Playlist_backup")), snapshotBefore);
}

// With the shipped table dropped, the import must fail, name the EPG table in its error and leave
// the playlist dump unchanged.
void TestEpgArchive::importWithAMissingShippedTableChangesNothing() {
    const QSqlDatabase db = mainDb();
    playlist_fixture::addGroups(db, QStringLiteral("G:1"));
    playlist_fixture::addChannels(db, QStringLiteral("Arena:G:1"));
    const QString before = playlist_fixture::dump(db);
    testing_support::mustExecute(logo_->database(), QStringLiteral("DROP TABLE EPG"));
    const store::CommandOutcome imported = epg::importFromShippedList(db, logo_->database());
    QVERIFY(!imported.ok);
    QVERIFY(imported.error.contains(QStringLiteral("EPG")));
    QCOMPARE(playlist_fixture::dump(db), before);
}

// Only a name ending exactly in ".m3u" or ".M3U" gets ".txt" in its place; mixed spellings such as
// ".M3u" and every other name are returned as given, and a folder named "old.m3u" is never
// touched.
void TestEpgArchive::listTextPath_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("m3u") << "/lists/sport.m3u"
                         << "/lists/sport.txt";
    QTest::newRow("M3U") << "/lists/LIST.M3U"
                         << "/lists/LIST.txt";
    QTest::newRow("other spelling stays") << "/lists/a.M3u"
                                          << "/lists/a.M3u";
    QTest::newRow("txt stays") << "/lists/a.txt"
                               << "/lists/a.txt";
    QTest::newRow("folder never changes") << "/old.m3u/list.txt"
                                          << "/old.m3u/list.txt";
    QTest::newRow("folder and name") << "/old.m3u/list.m3u"
                                     << "/old.m3u/list.txt";
}

void TestEpgArchive::listTextPath() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(epg::listTextPath(chosen), written);
}

// The expected bytes show groups sorted without regard to case, with the NULL group written as
// "[]" first and ties kept in table order (a, then A, then A). A line holding one blank comes
// between a and A and before B and Č, but not after the NULL group. The CR LF inside
// "Two\r\nLines" is dropped and NULL texts are written empty. Each line ends in CR LF through
// crlf.
void TestEpgArchive::listExportByteForByte() {
    const QSqlDatabase logoDb = logo_->database();
    // Table order B, a, A, (Null), A, Č; sorted by group without regard to case, ties
    // in table order.
    addShipped(logoDb, QStringLiteral("B"), QStringLiteral("B1"), QStringLiteral("b1"),
               QStringLiteral("b1.id"));
    addShipped(logoDb, QStringLiteral("a"), QStringLiteral("a1"), QStringLiteral("[x]"),
               QStringLiteral("a1.id"));
    addShipped(logoDb, QStringLiteral("A"), QStringLiteral("A1"), QVariant(), QVariant());
    addShipped(logoDb, QVariant(), QStringLiteral("N1"), QStringLiteral("n1"),
               QStringLiteral("n1.id"));
    addShipped(logoDb, QStringLiteral("A"), QStringLiteral("Two\r\nLines"), QStringLiteral("t"),
               QStringLiteral("t.id"));
    addShipped(logoDb, QStringLiteral("Č"), QStringLiteral("Č1"), QStringLiteral("č1"),
               QStringLiteral("c.id"));

    QList<epg::ShippedEntry> entries;
    QString error;
    // The entries are read from the logo database first and then written; neither step alone
    // touches the other's data.
    QVERIFY(epg::readShippedList(logoDb, entries, error));
    const QString path = folder_->file(QStringLiteral("list.txt"));
    QVERIFY2(epg::writeEpgList(path, entries, error), qPrintable(error));
    const QByteArray expected = playlist_fixture::crlf({
        QStringLiteral("[] ---- [name=N1] ---- [tvgname=n1] ---- [tvgid=n1.id]"),
        QStringLiteral("[a] ---- [name=a1] ---- [tvgname=[x]] ---- [tvgid=a1.id]"),
        QStringLiteral(" "),
        QStringLiteral("[A] ---- [name=A1] ---- [tvgname=] ---- [tvgid=]"),
        QStringLiteral("[A] ---- [name=TwoLines] ---- [tvgname=t] ---- [tvgid=t.id]"),
        QStringLiteral(" "),
        QStringLiteral("[B] ---- [name=B1] ---- [tvgname=b1] ---- [tvgid=b1.id]"),
        QStringLiteral(" "),
        QStringLiteral("[Č] ---- [name=Č1] ---- [tvgname=č1] ---- [tvgid=c.id]"),
    });
    QCOMPARE(playlist_fixture::readFile(path), expected);
}

// With no shipped rows, the file is still created but holds no bytes at all, not even a line
// ending.
void TestEpgArchive::listExportOfAnEmptyList() {
    QList<epg::ShippedEntry> entries;
    QString error;
    QVERIFY(epg::readShippedList(logo_->database(), entries, error));
    const QString path = folder_->file(QStringLiteral("empty.txt"));
    QVERIFY(epg::writeEpgList(path, entries, error));
    QCOMPARE(playlist_fixture::readFile(path), QByteArray());
}

// 2000 lines of about seventy bytes each far exceed the 4096-byte limit, so the write must fail
// partway through.
void TestEpgArchive::listExportOnAFullDiskKeepsTheOldFile() {
    const QString path = folder_->file(QStringLiteral("list.txt"));
    QVERIFY(playlist_fixture::writeFile(path, "old"));
    // Lines enough to need more than the disk holds.
    const QList<epg::ShippedEntry> entries(2000, {"Group", "Name", "tvg name", "tvg.id"});
    QString error;
    bool written = true;
    {
        // The limit holds only inside this block, so the old file is read back afterwards without
        // it.
        const testing_support::FileSizeLimit full(4096);
        QVERIFY(full.isActive());
        written = epg::writeEpgList(path, entries, error);
    }
    QVERIFY(!written);
    // The error is the limit's own fault text, and the file still reads "old", so a failed write
    // leaves the earlier content whole.
    QCOMPARE(error, testing_support::FileSizeLimit::faultText());
    QCOMPARE(playlist_fixture::readFile(path), QByteArray("old"));
}

// The address is written inside the x-tvg-url="..." attribute of the playlist header, as
// savedPlaylistCarriesTheAddress shows. A double quote would end that attribute early and a line
// feed or carriage return would start a new playlist line, so these and the other control
// characters, tab and U+0085, are refused. A single blank and non-ASCII letters are accepted.
void TestEpgArchive::addressCheck_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("acceptable");
    QTest::newRow("web address") << "http://epg.example/guide.xml.gz?a=1&b=2" << true;
    QTest::newRow("one blank") << " " << true;
    QTest::newRow("non-ASCII") << "http://příklad.cz/epg" << true;
    QTest::newRow("double quote") << "http://x/\" tvg-shift=\"2" << false;
    QTest::newRow("line feed") << "http://x/\n#EXTINF:-1,fake" << false;
    QTest::newRow("carriage return") << "http://x/\r" << false;
    QTest::newRow("tab") << "http://x/\tguide" << false;
    QTest::newRow("C1 control") << QStringLiteral("http://x/\u0085") << false;
}

void TestEpgArchive::addressCheck() {
    QFETCH(QString, address);
    QFETCH(bool, acceptable);
    QCOMPARE(epg::isAcceptableAddress(address), acceptable);
}

// SS_Epg keeps one row: the second address replaces the first rather than adding to it.
void TestEpgArchive::addressTwiceLeavesOneRow() {
    const QSqlDatabase db = mainDb();
    QVERIFY(epg::setAddress(db, QStringLiteral("http://first/guide.xml")).ok);
    QVERIFY(epg::setAddress(db, QStringLiteral(" ")).ok);
    QCOMPARE(store::scalar(db, QStringLiteral("SELECT COUNT(*) FROM SS_Epg")).toInt(), 1);
    QCOMPARE(store::scalar(db, QStringLiteral("SELECT ssepgurl FROM SS_Epg")).toString(),
             QStringLiteral(" "));
    // Stored as it stands, a leading U+FEFF too.
    QVERIFY(epg::setAddress(db, QStringLiteral(u"\uFEFFhttp://x/")).ok);
    QCOMPARE(store::scalar(db, QStringLiteral("SELECT ssepgurl FROM SS_Epg")).toString(),
             QStringLiteral(u"\uFEFFhttp://x/"));
}

void TestEpgArchive::savedPlaylistCarriesTheAddress() {
    const QSqlDatabase db = mainDb();
    playlist_fixture::addGroups(db, QStringLiteral("G:1"));
    playlist_fixture::addChannels(db, QStringLiteral("Arena:G:1"));
    const QString address = QStringLiteral("http://epg.example/guide.xml?x=1&y=2");
    QVERIFY(epg::setAddress(db, address).ok);
    // The scripted prompter answers the save dialog with the path queued in savePaths, so
    // Save_Playlist runs without a window.
    window_kit::ScriptedPrompter prompter;
    const QString path = folder_->file(QStringLiteral("saved.m3u"));
    prompter.savePaths << path;
    QCOMPARE(exports::Save_Playlist(prompter, db).outcome, exports::Outcome::Saved);
    const QByteArray saved = playlist_fixture::readFile(path);
    // The header must carry the address exactly as stored, with '&' unescaped and the line ending
    // in CR LF; on failure the first 80 bytes are shown.
    QVERIFY2(saved.startsWith("#EXTM3U x-tvg-url=\"" + address.toUtf8() + "\"\r\n"),
             saved.left(80).constData());
}

// Runs the tests with a QCoreApplication and no GUI application.
QTEST_GUILESS_MAIN(TestEpgArchive)
#include "test_epg_archive.moc"
