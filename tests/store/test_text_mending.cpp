#include "store/backup_slots.h"
#include "store/database.h"
#include "store/exact_text.h"
#include "store/import_observer.h"
#include "store/load_snapshot.h"
#include "store/logo_file.h"
#include "store/m3u_load.h"
#include "store/raw_handle.h"
#include "store/raw_statement.h"
#include "store/readable_text.h"
#include "store/sql.h"
#include "store/table_names.h"
#include "store/text_mending.h"
#include "support/sql_fixture.h"
#include "support/temp_program_folder.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>
#include <sqlite3.h>

using testing_support::TempProgramFolder;

namespace {

// Stored spellings in the data rows: "<FE>" stands for the bytes of U+FFFE, "<FF>" U+FFFF,
// "<FD>" U+FFFD, "<BOM>" U+FEFF, "<SUR>" a lone surrogate in three bytes.
QByteArray bytesOf(QString spelled) {
    QByteArray bytes = spelled.toUtf8();
    bytes.replace("<FE>", "\xEF\xBF\xBE");
    bytes.replace("<FF>", "\xEF\xBF\xBF");
    bytes.replace("<FD>", "\xEF\xBF\xBD");
    bytes.replace("<BOM>", "\xEF\xBB\xBF");
    bytes.replace("<SUR>", "\xED\xA0\x80");
    return bytes;
}

// A text as Qt reads it, with U+FFFD and U+FEFF spelled as in the rows.
QString spelled(QString text) {
    text.replace(QChar(0xFFFD), QStringLiteral("<FD>"));
    text.replace(QChar(0xFEFF), QStringLiteral("<BOM>"));
    return text;
}

// Inserts a row with the given texts as stored bytes, as an older version could leave them.
void insertStored(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                  const QList<QVariant>& values) {
    QStringList marks;
    for (const QVariant& value : values)
        marks << (value.typeId() == QMetaType::QByteArray ? QStringLiteral("CAST(? AS TEXT)")
                                                          : QStringLiteral("?"));
    testing_support::mustExecute(db,
                                 QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(table, columns.join(','), marks.join(',')),
                                 values);
}

// Groups "name=kind=channels;..." and extra channels "spelling=count;..." (a spelling of a
// group's name in other letters, or a name no group row has), each channel named "c<n>".
void addPlaylist(const QSqlDatabase& db, const store::TablePair& tables, const QString& groups,
                 const QString& channels) {
    int number = 0;
    const auto addChannels = [&](const QString& name, int count) {
        for (int i = 0; i < count; ++i) {
            ++number;
            insertStored(db, tables.channels, {"grupa", "name", "broj"},
                         {bytesOf(name), QStringLiteral("c%1").arg(number), number});
        }
    };
    int broj = 0;
    for (const QString& group : groups.split(';', Qt::SkipEmptyParts)) {
        const QStringList parts = group.split('=');
        insertStored(db, tables.groups, {"grupa", "type", "broj", "count"},
                     {bytesOf(parts[0]), parts[1], ++broj, parts[2].toInt()});
        addChannels(parts[0], parts[2].toInt());
    }
    for (const QString& extra : channels.split(';', Qt::SkipEmptyParts)) {
        const QStringList parts = extra.split('=');
        addChannels(parts[0], parts[1].toInt());
    }
}

// What the windows see: each group row as Qt reads it, its kind and the channels its name
// finds ("name:kind:channels"), in group order; then channels no group row finds.
QString shown(const QSqlDatabase& db, const store::TablePair& tables) {
    QStringList parts;
    QSqlQuery groups = testing_support::mustRun(
        db, QStringLiteral("SELECT grupa, type FROM %1 ORDER BY broj").arg(tables.groups));
    while (groups.next()) {
        const QString name = groups.value(0).toString();
        const int channels =
            store::scalar(db,
                          QStringLiteral("SELECT COUNT(*) FROM %1 WHERE grupa = %2")
                              .arg(tables.channels, QLatin1String(store::kExactText)),
                          {store::exactText(name)})
                .toInt();
        parts << QStringLiteral("%1:%2:%3")
                     .arg(spelled(name), groups.value(1).toString())
                     .arg(channels);
    }
    QSqlQuery lost = testing_support::mustRun(
        db, QStringLiteral("SELECT grupa, COUNT(*) FROM %1 WHERE grupa NOT IN (SELECT grupa "
                           "FROM %2) GROUP BY CAST(grupa AS BLOB) ORDER BY 1")
                .arg(tables.channels, tables.groups));
    while (lost.next())
        parts << QStringLiteral("lost %1:%2")
                     .arg(spelled(lost.value(0).toString()), lost.value(1).toString());
    return parts.join(QStringLiteral(" | "));
}

// Every text of `table` whose stored bytes Qt would not read back as stored.
QStringList unreadableTexts(const QSqlDatabase& db, const QString& table) {
    QStringList found;
    store::RawStatement rows(store::rawHandle(db), QStringLiteral("SELECT * FROM %1").arg(table));
    while (rows.step() == store::RawStatement::Step::Row) {
        for (int column = 0; column < sqlite3_column_count(rows.get()); ++column) {
            if (sqlite3_column_type(rows.get(), column) == SQLITE_TEXT &&
                !store::isReadableUtf8(rows.text(column)))
                found << QStringLiteral("%1.%2").arg(table).arg(column);
        }
    }
    return found;
}

// Each group row of `tables` as Qt reads it with the count it keeps ("name=count"), in
// group order.
QString groupCounts(const QSqlDatabase& db, const store::TablePair& tables) {
    QStringList parts;
    QSqlQuery groups = testing_support::mustRun(
        db, QStringLiteral("SELECT grupa, count FROM %1 ORDER BY broj").arg(tables.groups));
    while (groups.next())
        parts << spelled(groups.value(0).toString()) + "=" + groups.value(1).toString();
    return parts.join(QStringLiteral(" | "));
}

// Makes the open store one that an older version left (before texts were mended).
void makeOlder(const QSqlDatabase& db) {
    testing_support::mustExecute(db, QStringLiteral("PRAGMA user_version = 1"));
}

} // namespace

// A store an older version filled with texts that Qt's driver reads back otherwise is
// mended once when it is opened: every group keeps its channels, a look-alike keeps its name.
class TestTextMending : public QObject {
    Q_OBJECT

private slots:
    void linkedNamesAreMendedTogether_data();
    void linkedNamesAreMendedTogether();
    void everyTableAndColumnIsMended();
    void aFailedMendingLeavesTheStoreAsItWas();
    void fileReaderAndMendingAgree_data();
    void fileReaderAndMendingAgree();
    void oneRenamingMapForEveryTable();
    void logoArchiveIsMendedOnce();
};

void TestTextMending::linkedNamesAreMendedTogether_data() {
    QTest::addColumn<QString>("groups");
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QString>("shownAfter");

    QTest::newRow("U+FFFE group") << "<FE>News=Live=3"
                                  << ""
                                  << "<FD>News:Live:3";
    QTest::newRow("U+FFFF inside a name") << "Ne<FF>ws=Live=2"
                                          << ""
                                          << "Ne<FD>ws:Live:2";
    QTest::newRow("beside its look-alike with U+FFFD") << "<FD>News=Live=2;<FE>News=Live=3"
                                                       << ""
                                                       << "<FD>News:Live:2 | <FD>News2:Live:3";
    QTest::newRow("look-alike after it") << "<FE>News=Live=3;<FD>News=Live=2"
                                         << ""
                                         << "<FD>News2:Live:3 | <FD>News:Live:2";
    QTest::newRow("look-alike in other letters") << "<FD>news=Live=2;<FE>NEWS=Live=1"
                                                 << ""
                                                 << "<FD>news:Live:2 | <FD>NEWS2:Live:1";
    QTest::newRow("beside the name without the mark, and with U+FEFF")
        << "News=Live=1;<FE>News=Live=2;<BOM>News=Live=1"
        << ""
        << "News:Live:1 | <FD>News:Live:2 | <BOM>News:Live:1";
    // A stored text's leading U+FEFF is one of its characters, not a mark to drop.
    QTest::newRow("U+FEFF before U+FFFE") << "<BOM><FE>News=Live=2"
                                          << ""
                                          << "<BOM><FD>News:Live:2";
    QTest::newRow("U+FFFE and U+FFFF look-alikes") << "<FE>News=Live=1;<FF>News=VOD=2"
                                                   << ""
                                                   << "<FD>News:Live:1 | <FD>News2:VOD:2";
    QTest::newRow("the next number taken too")
        << "<FD>News=Live=1;<FD>News2=Live=1;<FE>News=Live=2"
        << ""
        << "<FD>News:Live:1 | <FD>News2:Live:1 | <FD>News3:Live:2";
    QTest::newRow("Live and VOD rows of one name") << "<FE>Sport=Live=2;<FE>Sport=VOD=0"
                                                   << ""
                                                   << "<FD>Sport:Live:2 | <FD>Sport:VOD:2";
    QTest::newRow("channels spelling the name in other letters") << "<FE>News=Live=1"
                                                                 << "<FE>NEWS=2"
                                                                 << "<FD>News:Live:3";
    QTest::newRow("channels whose group row was deleted stay apart")
        << "<FD>Gone=Live=1"
        << "<FE>Gone=2"
        << "<FD>Gone:Live:1 | lost <FD>Gone2:2";
    // ED may not be followed by A0: three maximal ill-formed subsequences, as a file reads.
    QTest::newRow("lone surrogate") << "<SUR>Film=Live=2"
                                    << ""
                                    << "<FD><FD><FD>Film:Live:2";
    QTest::newRow("long Cyrillic and Turkish names")
        << QString(QStringLiteral(u"<FE>Первый канал İstanbul Straße ").repeated(8) + "=Live=2")
        << ""
        << QString(QStringLiteral(u"<FD>Первый канал İstanbul Straße ").repeated(8) + ":Live:2");
}

void TestTextMending::linkedNamesAreMendedTogether() {
    QFETCH(QString, groups);
    QFETCH(QString, channels);
    QFETCH(QString, shownAfter);
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    const QList<store::TablePair> pairs{store::tables::live(), store::tables::loadSnapshot(),
                                        store::tables::slot(3), store::tables::second()};
    {
        const QSqlDatabase db = Funkcije::Main_Database();
        for (const store::TablePair& pair : pairs)
            addPlaylist(db, pair, groups, channels);
        makeOlder(db);
    }
    Funkcije::Open_Database();
    const QSqlDatabase db = Funkcije::Main_Database();
    for (const store::TablePair& pair : pairs) {
        QCOMPARE(shown(db, pair), shownAfter);
        QCOMPARE(unreadableTexts(db, pair.groups), QStringList());
        QCOMPARE(unreadableTexts(db, pair.channels), QStringList());
    }
    QCOMPARE(store::scalar(db, "PRAGMA user_version").toInt(), store::kMainStoreReadableVersion);
}

// Names, addresses, logos, ids, the guide address, the playlist's name and the EPG archive:
// each text reads back as Qt showed it before, and a readable one is left byte for byte.
void TestTextMending::everyTableAndColumnIsMended() {
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    const QByteArray bad = bytesOf("A<FE>B<FF>C<SUR>");
    const QString mended = QStringLiteral("A\uFFFDB\uFFFDC\uFFFD\uFFFD\uFFFD");
    const QByteArray kept = bytesOf(QStringLiteral(u"<BOM>İ<FD>ß"));
    {
        const QSqlDatabase db = Funkcije::Main_Database();
        for (const QString& table : store::tables::channelTables()) {
            insertStored(db, table,
                         {"grupa", "name", "tvgname", "tvgid", "link", "logo", "tvg_country",
                          "tvg_language", "ime"},
                         {kept, bad, bad, bad, bad, bad, bad, bad, bad});
        }
        insertStored(db, "Izbrana_Playlista", {"Ime"}, {bad});
        insertStored(db, "SS_Epg", {"ssepgurl"}, {bad});
        insertStored(db, "EPG", {"Grupa", "Name", "TVGname", "tvgid"}, {bad, bad, bad, kept});
        makeOlder(db);
    }
    Funkcije::Open_Database();
    const QSqlDatabase db = Funkcije::Main_Database();
    for (const QString& table : store::tables::channelTables()) {
        QCOMPARE(unreadableTexts(db, table), QStringList());
        QSqlQuery row = testing_support::mustRun(db, QStringLiteral("SELECT * FROM %1").arg(table));
        QVERIFY(row.next());
        QCOMPARE(row.value(1).toString(), store::storedText(kept));
        for (int column = 2; column <= 6; ++column)
            QCOMPARE(row.value(column).toString(), mended);
        QCOMPARE(row.value(13).toString(), mended);
    }
    for (const QString& table : QStringList{"Izbrana_Playlista", "SS_Epg", "EPG"})
        QCOMPARE(unreadableTexts(db, table), QStringList());
    QCOMPARE(store::scalar(db, "SELECT ssepgurl FROM SS_Epg").toString(), mended);
    QCOMPARE(store::scalar(db, "SELECT CAST(tvgid AS BLOB) FROM EPG").toByteArray(), kept);
    // Once mended, a store is not read through again at the next start.
    QCOMPARE(store::scalar(db, "PRAGMA user_version").toInt(), store::kMainStoreReadableVersion);
}

// A store the mending cannot write keeps every byte and is refused as any failed upgrade is.
void TestTextMending::aFailedMendingLeavesTheStoreAsItWas() {
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    {
        const QSqlDatabase db = Funkcije::Main_Database();
        addPlaylist(db, store::tables::live(), "<FE>News=Live=2", "");
        testing_support::mustExecute(
            db, "CREATE TRIGGER refuse BEFORE UPDATE OF grupa ON Playlist BEGIN SELECT "
                "RAISE(ABORT, 'refused'); END");
        makeOlder(db);
    }
    const QString before =
        testing_support::typedDump(Funkcije::Main_Database(), {"Grupa", "Playlist"});
    QVERIFY_THROWS_EXCEPTION(store::DatabaseError, Funkcije::Open_Database());
    const QSqlDatabase db = store::openConnection(folder.file("data.mdb"), "check");
    QCOMPARE(testing_support::typedDump(db, {"Grupa", "Playlist"}), before);
    QCOMPARE(store::scalar(db, "SELECT CAST(grupa AS BLOB) FROM Grupa").toByteArray(),
             bytesOf("<FE>News"));
    QCOMPARE(store::scalar(db, "PRAGMA user_version").toInt(), 1);
}

// Ill-formed bytes give one name whichever road they took into the store: a group an older
// version stored is mended to the very name that reading the same bytes from a playlist
// file gives (one U+FFFD per maximal ill-formed subsequence), so opening or merging that
// file later finds the group instead of making a second one.
void TestTextMending::fileReaderAndMendingAgree_data() {
    QTest::addColumn<QByteArray>("bad");
    QTest::addColumn<QString>("name"); // the group's name after either road

    const QString fd(QChar(0xFFFD));
    QTest::newRow("lone surrogate") << QByteArray("\xED\xA0\x80") << fd.repeated(3) + "News";
    QTest::newRow("last surrogate") << QByteArray("\xED\xBF\xBF") << fd.repeated(3) + "News";
    QTest::newRow("three-byte sequence cut short") << QByteArray("\xE1\x80") << fd + "News";
    QTest::newRow("four-byte sequence cut short") << QByteArray("\xF0\x9F\x93") << fd + "News";
    QTest::newRow("two sequences cut short")
        << QByteArray("\xE2\x82\xD0") << fd.repeated(2) + "News";
    QTest::newRow("overlong") << QByteArray("\xC0\xAF\xE0\x80\xAF") << fd.repeated(5) + "News";
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << fd.repeated(4) + "News";
    QTest::newRow("bytes no sequence starts with")
        << QByteArray("\xFE\xFF") << fd.repeated(2) + "News";
    QTest::newRow("cut short before U+FFFE")
        << QByteArray("\xE1\x80\xEF\xBF\xBE") << fd.repeated(2) + "News";
    QTest::newRow("stray byte after a four-byte character")
        << QByteArray("\xF0\x9F\x93\xBA\x80") << QStringLiteral(u"\U0001F4FA") + fd + "News";
    QTest::newRow("inside Cyrillic")
        << QByteArray("\xD0\x9F\xD0\xB5\xD1") << QStringLiteral(u"Пе") + fd + "News";
}

void TestTextMending::fileReaderAndMendingAgree() {
    QFETCH(QByteArray, bad);
    QFETCH(QString, name);
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    const QByteArray stored = bad + "News";
    {
        const QSqlDatabase db = Funkcije::Main_Database();
        insertStored(db, "Grupa", {"grupa", "type", "broj", "count"}, {stored, "Live", 1, 1});
        insertStored(db, "Playlist", {"grupa", "name", "link", "type", "broj"},
                     {stored, "c1", "http://s/1", "Live", 1});
        makeOlder(db);
    }
    Funkcije::Open_Database();
    const QSqlDatabase db = Funkcije::Main_Database();
    const QString expected = spelled(name) + ":Live:1";
    QCOMPARE(shown(db, store::tables::live()), expected);
    QCOMPARE(unreadableTexts(db, "Grupa"), QStringList());

    QFile file(folder.file("same.m3u"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#EXTM3U\r\n#EXTINF:-1 group-title=\"" + stored + "\",c1\r\nhttp://s/1\r\n");
    file.close();
    m3u::ImportObserver observer;
    QCOMPARE(m3u::loadPlaylistFile(file.fileName(), observer).status, m3u::LoadStatus::Complete);
    QCOMPARE(shown(db, store::tables::live()), expected);
}

// One renaming map serves every table that names groups: where the live tables hold both
// "\uFFFENews" and "\uFFFDNews" and the snapshot, a slot or the EPG archive only one of
// them, "\uFFFENews" becomes "\uFFFDNews2" in all, so each restore brings back the names
// and counts the live tables have, and the archive keeps two groups as the playlist does.
void TestTextMending::oneRenamingMapForEveryTable() {
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    {
        const QSqlDatabase db = Funkcije::Main_Database();
        addPlaylist(db, store::tables::live(), "<FD>News=Live=1;<FE>News=Live=2;Sport=Live=1", "");
        addPlaylist(db, store::tables::loadSnapshot(), "<FE>News=Live=2", "");
        addPlaylist(db, store::tables::slot(2), "Sport=Live=1;<FE>News=Live=2", "");
        // Only the live name without the mark is in the slot below: it stays as it is.
        addPlaylist(db, store::tables::slot(4), "<FD>News=Live=1", "");
        insertStored(db, "EPG", {"Grupa", "Name", "tvgid"}, {bytesOf("<FE>News"), "c2", "two"});
        insertStored(db, "EPG", {"Grupa", "Name", "tvgid"}, {bytesOf("<FD>News"), "c1", "one"});
        insertStored(db, "EPG", {"Grupa", "Name", "tvgid"}, {bytesOf("<FE>NEWS"), "c3", "three"});
        makeOlder(db);
    }
    Funkcije::Open_Database();
    const QSqlDatabase db = Funkcije::Main_Database();
    const QString live = "<FD>News:Live:1 | <FD>News2:Live:2 | Sport:Live:1";
    QCOMPARE(shown(db, store::tables::live()), live);
    QCOMPARE(shown(db, store::tables::loadSnapshot()), QStringLiteral("<FD>News2:Live:2"));
    QCOMPARE(shown(db, store::tables::slot(2)), QStringLiteral("Sport:Live:1 | <FD>News2:Live:2"));
    QCOMPARE(shown(db, store::tables::slot(4)), QStringLiteral("<FD>News:Live:1"));
    QStringList archive;
    QSqlQuery rows = testing_support::mustRun(db, "SELECT Grupa, tvgid FROM EPG ORDER BY rowid");
    while (rows.next())
        archive << spelled(rows.value(0).toString()) + "=" + rows.value(1).toString();
    QCOMPARE(archive.join(" | "), QStringLiteral("<FD>News2=two | <FD>News=one | <FD>News2=three"));
    QCOMPARE(unreadableTexts(db, "EPG"), QStringList());

    QCOMPARE(store::Restore(db), store::RestoreResult::Restored);
    QCOMPARE(shown(db, store::tables::live()), QStringLiteral("<FD>News2:Live:2"));
    QCOMPARE(groupCounts(db, store::tables::live()), QStringLiteral("<FD>News2=2"));
    QCOMPARE(store::backups::restore(db, 2), store::backups::RestoreResult::Restored);
    QCOMPARE(shown(db, store::tables::live()), QStringLiteral("Sport:Live:1 | <FD>News2:Live:2"));
    QCOMPARE(groupCounts(db, store::tables::live()), QStringLiteral("Sport=1 | <FD>News2=2"));
    QCOMPARE(store::backups::restore(db, 4), store::backups::RestoreResult::Restored);
    QCOMPARE(shown(db, store::tables::live()), QStringLiteral("<FD>News:Live:1"));
    QCOMPARE(groupCounts(db, store::tables::live()), QStringLiteral("<FD>News=1"));
}

// logo.mdb: the archive's group rows and their logos are mended together when a command
// first opens an older file; the next command finds it mended.
void TestTextMending::logoArchiveIsMendedOnce() {
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    {
        const QSqlDatabase logo = store::openConnection(folder.file("logo.mdb"), "older logo");
        QCOMPARE(store::scalar(logo, "PRAGMA user_version").toInt(),
                 store::kLogoStoreReadableVersion);
        insertStored(logo, "Logo_Grupa", {"Grupa"}, {bytesOf("<FD>News")});
        insertStored(logo, "Logo_Grupa", {"Grupa"}, {bytesOf("<FE>News")});
        insertStored(logo, "Logo_User", {"Grupa", "TVGname", "Logo"},
                     {bytesOf("<FE>News"), bytesOf("One<FF>"), "http://l/1.png"});
        insertStored(logo, "Logo_User", {"Grupa", "TVGname", "Logo"},
                     {bytesOf("<FD>News"), "Two", "http://l/2.png"});
        insertStored(logo, "EPG", {"Name", "tvgid"}, {bytesOf("<FE>Three"), "three.id"});
        testing_support::mustExecute(logo, "PRAGMA user_version = 0");
    }
    store::closeConnection("older logo");
    {
        store::LogoFile file;
        QVERIFY(file.isOpen());
        const QSqlDatabase logo = file.database();
        for (const QString& table : QStringList{"Logo_Grupa", "Logo_User", "EPG"})
            QCOMPARE(unreadableTexts(logo, table), QStringList());
        QSqlQuery rows = testing_support::mustRun(
            logo, "SELECT Logo_Grupa.Grupa, group_concat(TVGname) FROM Logo_Grupa JOIN "
                  "Logo_User ON Logo_User.Grupa = Logo_Grupa.Grupa GROUP BY Logo_Grupa.rowid "
                  "ORDER BY Logo_Grupa.rowid");
        QStringList joined;
        while (rows.next())
            joined << spelled(rows.value(0).toString()) + ":" + spelled(rows.value(1).toString());
        QCOMPARE(joined.join(" | "), QStringLiteral("<FD>News:Two | <FD>News2:One<FD>"));
        QCOMPARE(store::scalar(logo, "PRAGMA user_version").toInt(),
                 store::kLogoStoreReadableVersion);
        // Left by an older version after the mending: not looked for again.
        insertStored(logo, "EPG", {"Name"}, {bytesOf("<FE>Four")});
    }
    store::LogoFile again;
    QCOMPARE(unreadableTexts(again.database(), "EPG").size(), 1);
}

QTEST_GUILESS_MAIN(TestTextMending)
#include "test_text_mending.moc"
