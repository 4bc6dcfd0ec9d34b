// Finding channels by a part of their name: literal, case-insensitive by the store's own
// rule, ordered by group then name, and current after every change of the playlist.
#include "support/playlist_fixture.h"
#include "support/slow_file_system.h"
#include "support/sql_fixture.h"
#include "support/temp_program_folder.h"

#include "store/channel_name_index.h"
#include "store/channel_search.h"
#include "store/database.h"
#include "store/raw_handle.h"
#include "store/unicode_collation.h"
#include "store/yielding_reads.h"

#include <QtTest>

namespace {

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

void add(const QString& group, const QString& name, qint64 broj) {
    playlist_fixture::Channel channel;
    channel.grupa = group;
    channel.name = name;
    channel.tvgname = name + QStringLiteral(" tvg");
    channel.broj = broj;
    playlist_fixture::addChannel(db(), channel);
}

// The names of the found rows, in the order found.
QStringList names(const std::vector<qint64>& rowids) {
    QStringList found;
    for (qint64 rowid : rowids) {
        QSqlQuery row = testing_support::mustRun(
            db(), QStringLiteral("SELECT name FROM Playlist WHERE rowid=?"), {rowid});
        found << (row.next() ? row.value(0).toString() : QStringLiteral("<gone>"));
    }
    return found;
}

// What the store's own LIKE finds for the text made literal, as a set of names.
QStringList likeNames(const QString& text) {
    QStringList found;
    QSqlQuery rows = testing_support::mustRun(
        db(), QStringLiteral("SELECT name FROM Playlist WHERE name LIKE ? ESCAPE '\\'"),
        {QStringLiteral("%") + store::escapeLike(text) + QStringLiteral("%")});
    while (rows.next())
        found << rows.value(0).toString();
    found.sort();
    return found;
}

} // namespace

class TestChannelSearch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testing_support::installSlowFileSystem(); }
    void cleanup() {
        testing_support::slowing = false;
        folder_.reset();
    }
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
        // Groups out of name order, names in every letter case and with pattern characters.
        add(QStringLiteral("Sport"), QStringLiteral("Sport HD"), 1);
        add(QStringLiteral("Sport"), QStringLiteral("arena hd"), 2);
        add(QStringLiteral("Sport"), QStringLiteral("Eurosport"), 3);
        add(QStringLiteral("news"), QStringLiteral("CNN hD"), 4);
        add(QStringLiteral("news"), QStringLiteral("50% Off"), 5);
        add(QStringLiteral("news"), QStringLiteral("500 Off"), 6);
        add(QStringLiteral("Movies"), QStringLiteral("Film [a] HD"), 7);
        add(QStringLiteral("Movies"), QStringLiteral("Film a"), 8);
        add(QStringLiteral("Movies"), QStringLiteral("my_film"), 9);
        add(QStringLiteral("Movies"), QStringLiteral("my film"), 10);
        add(QStringLiteral("Movies"), QStringLiteral("ČT sport"), 11);
        add(QStringLiteral("Movies"), QStringLiteral("čt2"), 12);
        add(QStringLiteral("Movies"), QStringLiteral("Tom's \"Best\""), 13);
        add(QStringLiteral("Movies"), QStringLiteral("a*b?c#"), 14);
    }

    void findsLiterallyWithoutRegardToCase_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        // Grouped by group name, then by name, both without regard to case.
        QTest::newRow("h and d") << "hd"
                                 << QStringList{"Film [a] HD", "CNN hD", "arena hd", "Sport HD"};
        QTest::newRow("percent") << "50%" << QStringList{"50% Off"};
        QTest::newRow("brackets") << "[a]" << QStringList{"Film [a] HD"};
        QTest::newRow("underscore") << "_" << QStringList{"my_film"};
        QTest::newRow("star and question") << "*b?" << QStringList{"a*b?c#"};
        QTest::newRow("hash") << "c#" << QStringList{"a*b?c#"};
        QTest::newRow("capital Č finds č") << "Čt" << QStringList{"ČT sport", "čt2"};
        QTest::newRow("small č finds Č") << "čt s" << QStringList{"ČT sport"};
        QTest::newRow("apostrophe and quote") << "'s \"b" << QStringList{"Tom's \"Best\""};
        QTest::newRow("only the name, never tvg-name") << "tvg" << QStringList{};
        QTest::newRow("one letter") << "Z" << QStringList{};
        QTest::newRow("empty finds nothing") << "" << QStringList{};
        QTest::newRow("backslash") << "\\" << QStringList{};
    }
    void findsLiterallyWithoutRegardToCase() {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        store::ChannelSearch search(db());
        bool ok = false;
        QCOMPARE(names(search.find(text, &ok)), found);
        QVERIFY(ok);
        // The same set as the store's LIKE on the escaped text: one case rule for both.
        if (!text.isEmpty()) {
            QStringList sorted = found;
            sorted.sort();
            QCOMPARE(likeNames(text), sorted);
        }
    }

    void ordersByGroupThenNameWithTiesByRow() {
        add(QStringLiteral("SPORT"), QStringLiteral("sport hd"), 20);
        add(QStringLiteral("Sport"), QStringLiteral("Sport HD"), 21);
        store::ChannelSearch search(db());
        const std::vector<qint64> found = search.find(QStringLiteral("sport hd"));
        QCOMPARE(names(found), QStringList({"Sport HD", "sport hd", "Sport HD"}));
        QVERIFY(std::is_sorted(found.begin(), found.end()));
    }

    // Where UTF-16 and code point order part (a character beyond U+FFFF against one of
    // U+E000..U+FFFF), in group names and in names, the store's order holds; the names
    // share the text "kids" so one search finds them all.
    void ordersAsTheStoreOrders_data() {
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("names");
        const QString emoji = QStringLiteral("\U0001F600 Kids");
        const QString fullWidth = QStringLiteral("\uFF2B\uFF49\uFF44\uFF53 Kids");
        const QString privateUse = QStringLiteral("\uE000 Kids");
        const QString old = QStringLiteral("\U00010300 Kids");
        QTest::newRow("groups") << QStringList{fullWidth, emoji, privateUse, old}
                                << QStringList{"Kids 1", "Kids 2", "Kids 3", "Kids 4"};
        QTest::newRow("names") << QStringList{"Kids", "Kids", "Kids", "Kids"}
                               << QStringList{fullWidth, emoji, privateUse, old};
        QTest::newRow("after a shared start") << QStringList{"K", "K", "K", "K"}
                                              << QStringList{"Kids " + fullWidth, "Kids " + emoji,
                                                             "KIDS " + privateUse, "kids " + old};
        QTest::newRow("Turkish, ß and Cyrillic beside them")
            << QStringList{"İstanbul", "Straße", "Детские", emoji}
            << QStringList{"kids İ", "kids ß", "kids д", "kids " + fullWidth};
    }
    void ordersAsTheStoreOrders() {
        QFETCH(QStringList, groups);
        QFETCH(QStringList, names);
        QVERIFY(testing_support::mustExecute(db(), QStringLiteral("DELETE FROM Playlist")));
        for (qsizetype i = 0; i < groups.size(); ++i)
            add(groups.at(i), names.at(i), 100 - i);
        std::vector<qint64> expected;
        QSqlQuery rows = testing_support::mustRun(
            db(), QStringLiteral("SELECT rowid FROM Playlist ORDER BY grupa, name, rowid"));
        while (rows.next())
            expected.push_back(rows.value(0).toLongLong());
        store::ChannelSearch search(db());
        const std::vector<qint64> found = search.find(QStringLiteral("kids"));
        QCOMPARE(found.size(), expected.size());
        QCOMPARE(::names(found), ::names(expected));
    }

    void seesEveryChangeOfThePlaylist() {
        store::ChannelSearch search(db());
        QCOMPARE(names(search.find(QStringLiteral("arena"))), QStringList({"arena hd"}));
        // Written on the same connection.
        QVERIFY(testing_support::mustExecute(
            db(), QStringLiteral("UPDATE Playlist SET name='Arena 2' WHERE name='arena hd'")));
        add(QStringLiteral("Sport"), QStringLiteral("Arena 1"), 30);
        QCOMPARE(names(search.find(QStringLiteral("arena"))), QStringList({"Arena 1", "Arena 2"}));
        QVERIFY(testing_support::mustExecute(db(), QStringLiteral("DELETE FROM Playlist")));
        QCOMPARE(names(search.find(QStringLiteral("arena"))), QStringList());

        // Written on another connection to the same file.
        add(QStringLiteral("Sport"), QStringLiteral("Arena 3"), 31);
        QCOMPARE(search.find(QStringLiteral("arena")).size(), std::size_t(1));
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                           QStringLiteral("other_writer"));
            other.setDatabaseName(db().databaseName());
            QVERIFY(other.open());
            QSqlQuery write(other);
            QVERIFY(write.exec(QStringLiteral("UPDATE Playlist SET name='Other'")));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other_writer"));
        QCOMPARE(names(search.find(QStringLiteral("arena"))), QStringList());
        QCOMPARE(names(search.find(QStringLiteral("OTHER"))), QStringList({"Other"}));
    }

    // Read on a thread of its own: the same names, a write made meanwhile still seen, and a
    // caller that needs the names at once waits for them instead of being told later.
    void readsBesideTheCaller() {
        QObject context;
        int told = 0;
        {
            store::ChannelSearch search(db());
            QVERIFY(search.startReading(&context, [&told] { ++told; }));
            QVERIFY(search.isReading());
            // The write lands before or during the read: either way the copy must show it.
            QVERIFY(testing_support::mustExecute(
                db(), QStringLiteral("UPDATE Playlist SET name='Arena 2' WHERE name='arena hd'")));
            QTRY_COMPARE(told, 1);
            QVERIFY(!search.isReading());
            QCOMPARE(names(search.find(QStringLiteral("arena"))), QStringList({"Arena 2"}));
            QCOMPARE(names(search.find(QStringLiteral("hd"))),
                     QStringList({"Film [a] HD", "CNN hD", "Sport HD"}));
            QVERIFY(search.isCurrent());
            // Nothing changed since: nothing to read.
            QVERIFY(!search.startReading(&context, [&told] { ++told; }));
        }
        {
            store::ChannelSearch search(db());
            QVERIFY(search.startReading(&context, [&told] { ++told; }));
            QVERIFY(search.isCurrent());
            QCOMPARE(names(search.find(QStringLiteral("ČT"))), QStringList({"ČT sport", "čt2"}));
            QTest::qWait(20);
            QCOMPARE(told, 1);
        }
        // What an open transaction wrote only this connection sees: no reader of its own.
        store::ChannelSearch search(db());
        QVERIFY(db().transaction());
        QVERIFY(testing_support::mustExecute(
            db(), QStringLiteral("UPDATE Playlist SET name='Open' WHERE name='Eurosport'")));
        QVERIFY(!search.startReading(&context, [&told] { ++told; }));
        QCOMPARE(names(search.find(QStringLiteral("open"))), QStringList({"Open"}));
        QVERIFY(db().rollback());
        QCOMPARE(names(search.find(QStringLiteral("open"))), QStringList());
    }

    void aTickOfItsOwnKeepsTheCopy() {
        store::ChannelSearch search(db());
        QVERIFY(!search.isCurrent());
        QVERIFY(search.prepare());
        QVERIFY(search.isCurrent());
        QVERIFY(testing_support::mustExecute(
            db(), QStringLiteral("UPDATE Playlist SET izberi=1 WHERE name='CNN hD'")));
        QVERIFY(!search.isCurrent());
        search.keepAfterOwnChange();
        QVERIFY(search.isCurrent());
        QCOMPARE(names(search.find(QStringLiteral("cnn"))), QStringList({"CNN hD"}));
        // Any other write is seen again.
        QVERIFY(testing_support::mustExecute(
            db(), QStringLiteral("UPDATE Playlist SET name='BBC' WHERE name='CNN hD'")));
        QVERIFY(!search.isCurrent());
        QCOMPARE(names(search.find(QStringLiteral("cnn"))), QStringList());
    }

    // A move or copy of the search window's own: only the rows it names and the rows added
    // are read again, and every search then finds what a fresh read finds, in its order.
    void ownMoveOrCopyReadsOnlyWhatChanged_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("group");
        QTest::newRow("move into a group listed before") << "move"
                                                         << "Movies";
        QTest::newRow("move into another spelling of its group") << "move"
                                                                 << "SPORT";
        QTest::newRow("move into a group no channel had, first") << "move"
                                                                 << "Aktuell";
        QTest::newRow("move into a group no channel had, last") << "move"
                                                                << "Zzz";
        QTest::newRow("copy into a group listed after") << "copy"
                                                        << "news";
        QTest::newRow("copy into a group no channel had") << "copy"
                                                          << "Kids";
    }
    void ownMoveOrCopyReadsOnlyWhatChanged() {
        QFETCH(QString, change);
        QFETCH(QString, group);
        store::ChannelSearch search(db());
        QVERIFY(search.prepare());
        const qint64 rowid = playlist_fixture::channelRowid(db(), QStringLiteral("arena hd"));
        if (change == QStringLiteral("move")) {
            QVERIFY(testing_support::mustExecute(
                db(), QStringLiteral("UPDATE Playlist SET grupa=? WHERE rowid=?"), {group, rowid}));
        } else {
            QVERIFY(testing_support::mustExecute(
                db(),
                QStringLiteral("INSERT INTO Playlist (izberi, grupa, name, broj) SELECT 0, ?, "
                               "name, 99 FROM Playlist WHERE rowid=?"),
                {group, rowid}));
        }

        QVERIFY(search.refreshAfterOwnChange({rowid}, true));

        QVERIFY(search.isCurrent());
        store::ChannelSearch fresh(db());
        for (const char* text : {"a", "e", "o", "t", "s", "f", "0", "č", "ar"})
            QCOMPARE(names(search.find(QString::fromUtf8(text))),
                     names(fresh.find(QString::fromUtf8(text))));
        // Not current before the change: nothing is read now, the next search reads it all.
        QVERIFY(testing_support::mustExecute(
            db(), QStringLiteral("UPDATE Playlist SET name='Arena new' WHERE rowid=?"), {rowid}));
        QVERIFY(!search.refreshAfterOwnChange({rowid}, false));
        QVERIFY(!search.isCurrent());
        QCOMPARE(names(search.find(QStringLiteral("arena new"))), QStringList({"Arena new"}));
    }

    // The index updated in place after a change of some rows and a few added ones holds
    // exactly what a read of the changed table gives, entry for entry and in the same order:
    // on an edited playlist (rowid order is not number order), across groups, into and out
    // of groups no other channel has, and with names that fold or sort at the edges.
    void inPlaceUpdateEqualsAFreshRead_data() {
        QTest::addColumn<QStringList>("changes"); // statements; "?" is the channel moved
        QTest::addColumn<QStringList>("moved");   // names of the channels the changes name
        QTest::newRow("channels of three groups into one")
            << QStringList{"UPDATE Playlist SET grupa='Movies' WHERE name IN "
                           "('arena hd', 'CNN hD', 'my film')"}
            << QStringList{"arena hd", "CNN hD", "my film"};
        QTest::newRow("a group emptied, its last channels into a new group first")
            << QStringList{"UPDATE Playlist SET grupa='Aaa' WHERE grupa='Sport'"}
            << QStringList{"Sport HD", "arena hd", "Eurosport"};
        QTest::newRow("copies sorting first and last of their group")
            << QStringList{"INSERT INTO Playlist (izberi, grupa, name, broj) VALUES "
                           "(0, 'news', ' 0 first', 40), (0, 'news', '\uFF41 last', 41)"}
            << QStringList{};
        QTest::newRow("copies into a group sorting first and into one sorting last")
            << QStringList{"INSERT INTO Playlist (izberi, grupa, name, broj) SELECT 0, ' ', "
                           "name, 42 FROM Playlist WHERE name='čt2'",
                           "INSERT INTO Playlist (izberi, grupa, name, broj) SELECT 0, "
                           "'\uFF41', name, 43 FROM Playlist WHERE name='50% Off'"}
            << QStringList{};
        QTest::newRow("Turkish İ, ß, Cyrillic and a byte-order mark, moved and copied")
            << QStringList{"UPDATE Playlist SET grupa='İstanbul', name='İZMİR' WHERE "
                           "name='Sport HD'",
                           "UPDATE Playlist SET grupa='\uFEFFStraße', name='STRASSE ß' WHERE "
                           "name='Film a'",
                           "INSERT INTO Playlist (izberi, grupa, name, broj) VALUES "
                           "(0, 'Детские', '\uFEFFМультики', 44), (0, 'istanbul', 'izmir', 45)"}
            << QStringList{"İZMİR", "STRASSE ß"};
        QTest::newRow("copies of every channel at once, several landing on one place")
            << QStringList{"INSERT INTO Playlist (izberi, grupa, name, broj) SELECT 0, grupa, "
                           "name, broj + 50 FROM Playlist",
                           "INSERT INTO Playlist (izberi, grupa, name, broj) SELECT 0, grupa, "
                           "name || ' 2', broj + 80 FROM Playlist WHERE grupa='news'"}
            << QStringList{};
        QTest::newRow("channels of every group moved out, into groups sorting first and last")
            << QStringList{"UPDATE Playlist SET grupa=' ' WHERE name IN ('Sport HD', 'CNN hD')",
                           "UPDATE Playlist SET grupa='\uFF41' WHERE name IN ('Film [a] HD', "
                           "'a*b?c#', 'Eurosport')"}
            << QStringList{"Sport HD", "CNN hD", "Film [a] HD", "a*b?c#", "Eurosport"};
        QTest::newRow("two channels moved, one back within the order, one forward")
            << QStringList{"UPDATE Playlist SET grupa='Movies' WHERE name='arena hd'",
                           "UPDATE Playlist SET grupa='Sport' WHERE name='my film'"}
            << QStringList{"arena hd", "my film"};
        QTest::newRow("one channel moved to a group sorting before its own")
            << QStringList{"UPDATE Playlist SET grupa='Movies' WHERE name='arena hd'"}
            << QStringList{"arena hd"};
        QTest::newRow("one channel moved to a group sorting after its own")
            << QStringList{"UPDATE Playlist SET grupa='news' WHERE name='my film'"}
            << QStringList{"my film"};
        QTest::newRow("one channel renamed to the first place of its group")
            << QStringList{"UPDATE Playlist SET name=' first' WHERE name='Eurosport'"}
            << QStringList{" first"};
        QTest::newRow("one channel moved to a group no channel had, sorting last")
            << QStringList{"UPDATE Playlist SET grupa='\uFF41 Zzz' WHERE name='CNN hD'"}
            << QStringList{"CNN hD"};
        // Group rows of one name for live channels and films hold channels spelled in either
        // case; İ folds to no i, ß to no ss, Cyrillic capitals to small letters.
        QTest::newRow("copies into both spellings of one group and into İ, ß, Cyrillic groups")
            << QStringList{"INSERT INTO Playlist (izberi, grupa, name, broj) VALUES "
                           "(0, 'MOVIES', 'Film b', 47), (0, 'movies', 'Film 0', 48), "
                           "(0, 'İstanbul', 'İzmir', 49), (0, 'istanbul', 'izmir', 50), "
                           "(0, 'Straße', 'ß', 51), (0, 'STRASSE', 'ss', 52), "
                           "(0, 'ДЕТСКИЕ', 'Мультики', 53), (0, 'детские', 'мультики', 54)"}
            << QStringList{};
        QTest::newRow("a channel deleted and one added in its group")
            << QStringList{"DELETE FROM Playlist WHERE name='Eurosport'",
                           "INSERT INTO Playlist (izberi, grupa, name, broj) VALUES "
                           "(0, 'Sport', 'Eurosport 2', 46)"}
            << QStringList{};
    }
    void inPlaceUpdateEqualsAFreshRead() {
        QFETCH(QStringList, changes);
        QFETCH(QStringList, moved);
        // Edited first: numbers given again in another order than the rows were added.
        QVERIFY(testing_support::mustExecute(
            db(), QStringLiteral("UPDATE Playlist SET broj = 100 - broj")));
        sqlite3* handle = store::rawHandle(db());
        store::ChannelNameIndex index;
        QVERIFY(index.read(handle, QStringLiteral("Playlist")));
        // The rowid of a deleted channel is named too, as a caller that moved it would.
        std::vector<qint64> named;
        QSqlQuery gone = testing_support::mustRun(
            db(), QStringLiteral("SELECT rowid FROM Playlist WHERE name='Eurosport'"));
        const qint64 eurosport = gone.next() ? gone.value(0).toLongLong() : -1;
        for (const QString& change : changes)
            QVERIFY(testing_support::mustExecute(db(), change));
        for (const QString& name : moved)
            named.push_back(playlist_fixture::channelRowid(db(), name));
        if (changes.first().startsWith(QStringLiteral("DELETE")))
            named.push_back(eurosport);

        QVERIFY(index.update(handle, QStringLiteral("Playlist"), named));

        store::ChannelNameIndex fresh;
        QVERIFY(fresh.read(handle, QStringLiteral("Playlist")));
        const auto entries = [](const store::ChannelNameIndex& of) {
            QStringList out;
            for (const store::ChannelNameIndex::Entry& entry : of.entries())
                out << QString::number(entry.rowid) + QLatin1Char(':') +
                           QString::fromUtf8(entry.name, qsizetype(entry.length));
            return out;
        };
        QCOMPARE(entries(index), entries(fresh));
    }

    // A large playlist is read in parts side by side; what it finds, and in which order,
    // must be what the store's own LIKE and ORDER BY give.
    void largePlaylistFindsWhatTheStoreFinds_data() {
        QTest::addColumn<QString>("groupOf");
        // Spellings of one group differing in case stand far apart, so different readers
        // meet them.
        QTest::newRow("many groups") << QStringLiteral(
            "CASE WHEN i % 997 = 0 THEN 'SPORT' WHEN i / 400 % 5 = 0 THEN 'Sport' "
            "ELSE 'Group ' || (i / 400) END");
        QTest::newRow("one group") << QStringLiteral("'All'");
    }
    void largePlaylistFindsWhatTheStoreFinds() {
        QFETCH(QString, groupOf);
        QVERIFY(testing_support::mustExecute(db(), QStringLiteral("DELETE FROM Playlist")));
        QVERIFY(testing_support::mustExecute(
            db(),
            QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE "
                           "i < 160000) INSERT INTO Playlist (grupa, name, broj) SELECT %1, "
                           "CASE i % 4 WHEN 0 THEN 'Kanal ' || (i * 7919 % 160001) || ' HD' "
                           "WHEN 1 THEN 'ČT ' || (i % 300) WHEN 2 THEN 'čt ' || (i % 300) "
                           "ELSE 'Новости ' || (i % 1000) END, i FROM k")
                .arg(groupOf)));
        // Gaps in the rowids, so the parts are not equal.
        QVERIFY(testing_support::mustExecute(
            db(), QStringLiteral("DELETE FROM Playlist WHERE rowid % 7 = 0 OR rowid BETWEEN "
                                 "20000 AND 60000")));
        store::ChannelSearch search(db());
        for (const QString& text : {QStringLiteral("hd"), QStringLiteral("čt 1"),
                                    QStringLiteral("НОВОСТИ 99"), QStringLiteral("1")}) {
            std::vector<qint64> expected;
            QSqlQuery rows = testing_support::mustRun(
                db(),
                QStringLiteral("SELECT rowid FROM Playlist WHERE name LIKE ? ESCAPE '\\' "
                               "ORDER BY grupa, name, rowid"),
                {QStringLiteral("%") + store::escapeLike(text) + QStringLiteral("%")});
            while (rows.next())
                expected.push_back(rows.value(0).toLongLong());
            QVERIFY2(search.find(text) == expected, qPrintable(text));
        }

        // Inside an open transaction the parts cannot see what it wrote: the search reads
        // on the playlist's own connection.
        QVERIFY(db().transaction());
        QVERIFY(testing_support::mustExecute(
            db(), QStringLiteral("UPDATE Playlist SET name='Unsaved' WHERE rowid = 70001")));
        QCOMPARE(names(search.find(QStringLiteral("unsaved"))), QStringList({"Unsaved"}));
        QVERIFY(db().rollback());
        QCOMPARE(names(search.find(QStringLiteral("unsaved"))), QStringList());
    }

    // The names read beside the caller give way to every change made meanwhile: a write on
    // the playlist's connection never waits for them nor fails, although the read, slowed
    // down, would hold the store longer than a change waits; the read starts over afterwards
    // and sees the last write.
    void changesDuringTheReadBesideTheCallerNeverFail() {
        QVERIFY(testing_support::mustExecute(db(), QStringLiteral("DELETE FROM Playlist")));
        QVERIFY(testing_support::mustExecute(
            db(), QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k "
                                 "WHERE i < 300000) INSERT INTO Playlist (grupa, name, broj) "
                                 "SELECT 'G' || (i / 500), 'Channel ' || i, i FROM k")));
        const qint64 rowid = playlist_fixture::channelRowid(db(), QStringLiteral("Channel 7"));
        const int yieldedBefore = store::readsYielded();
        QObject context;
        int told = 0;
        store::ChannelSearch search(db());
        testing_support::slowing = true;
        testing_support::slowReads = 0;
        QVERIFY(search.startReading(&context, [&told] { ++told; }));
        // A write every 50 ms until the read has given way to one, then a few more.
        int written = 0;
        int after = 0;
        while (written < 400 && after < 10) {
            QTest::qWait(50);
            ++written;
            QSqlQuery write(db());
            QVERIFY2(write.exec(QStringLiteral("UPDATE Playlist SET name = 'Written %1' WHERE "
                                               "rowid = %2")
                                    .arg(written)
                                    .arg(rowid)),
                     qPrintable(write.lastError().text()));
            if (store::readsYielded() > yieldedBefore)
                ++after;
        }
        testing_support::slowing = false;
        QVERIFY(testing_support::slowReads > 0);
        QVERIFY(store::readsYielded() > yieldedBefore);
        QTRY_COMPARE_WITH_TIMEOUT(told, 1, 60000);
        QVERIFY(!search.isReading());
        QCOMPARE(names(search.find(QStringLiteral("written"))),
                 QStringList({QStringLiteral("Written %1").arg(written)}));
    }

    // The text pending while the names are read is searched by the reader as soon as it has
    // them. Its result answers that text only, and only in the names it searched: another
    // text, or the same after a change, is searched again.
    // Each text searched after another, typed on from it or not, finds what a search of its
    // own finds, also after the copy was updated in place in between (the places of the
    // earlier finds then mean other names) or when the earlier text folds to more letters.
    void aTextAfterAnotherFindsWhatItsOwnSearchFinds_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("renamed"); // "CNN hD" is renamed so before the last text
        QTest::newRow("typed on") << QStringList{"s", "sp", "spo", "sport", "sport h"} << "";
        QTest::newRow("taken back") << QStringList{"sport", "spor", "port", "or", "o"} << "";
        QTest::newRow("typed at the front") << QStringList{"rt", "ort", "sport"} << "";
        QTest::newRow("other letter case") << QStringList{"f", "FI", "fIlM", "Film ["} << "";
        QTest::newRow("folding") << QStringList{"Č", "čT", "ČT S", "t"} << "";
        QTest::newRow("Turkish İ and ß") << QStringList{"i", "İ", "İs", "ss", "ß", "straß"} << "";
        QTest::newRow("renamed between, found now")
            << QStringList{"a", "ar", "arena n"} << "Arena news";
        QTest::newRow("renamed between, no longer found")
            << QStringList{"c", "cn", "cnn"} << "Areal";
    }
    void aTextAfterAnotherFindsWhatItsOwnSearchFinds() {
        QFETCH(QStringList, texts);
        QFETCH(QString, renamed);
        add(QStringLiteral("Movies"), QStringLiteral("Straße"), 15);
        add(QStringLiteral("news"), QStringLiteral("İstanbul"), 16);
        add(QStringLiteral("news"), QStringLiteral("Sıcak ISS"), 17);
        store::ChannelSearch search(db());
        for (qsizetype at = 0; at < texts.size(); ++at) {
            if (!renamed.isEmpty() && at == texts.size() - 1) {
                const qint64 rowid = playlist_fixture::channelRowid(db(), QStringLiteral("CNN hD"));
                const bool wasCurrent = search.isCurrent();
                QVERIFY(testing_support::mustExecute(
                    db(), QStringLiteral("UPDATE Playlist SET name=? WHERE rowid=?"),
                    {renamed, rowid}));
                QVERIFY(search.refreshAfterOwnChange({rowid}, wasCurrent));
            }
            const QStringList found = names(search.find(texts.at(at)));
            QCOMPARE(found, names(store::ChannelSearch(db()).find(texts.at(at))));
            QStringList sorted = found;
            sorted.sort();
            QCOMPARE(sorted, likeNames(texts.at(at)));
        }
    }

    void readerSearchesThePendingText() {
        QObject context;
        int told = 0;
        store::ChannelSearch search(db());
        QVERIFY(search.startReading(&context, [&told] { ++told; }));
        search.searchWhenRead(QStringLiteral("h"));
        search.searchWhenRead(QStringLiteral("hd"));
        QTRY_COMPARE(told, 1);
        QCOMPARE(names(search.find(QStringLiteral("hd"))),
                 QStringList({"Film [a] HD", "CNN hD", "arena hd", "Sport HD"}));
        QCOMPARE(names(search.find(QStringLiteral("h"))),
                 QStringList({"Film [a] HD", "CNN hD", "arena hd", "Sport HD"}));
        QCOMPARE(names(search.find(QStringLiteral("cnn"))), QStringList({"CNN hD"}));

        QVERIFY(testing_support::mustExecute(
            db(), QStringLiteral("UPDATE Playlist SET name='Arena' WHERE name='arena hd'")));
        QVERIFY(search.startReading(&context, [&told] { ++told; }));
        search.searchWhenRead(QStringLiteral("hd"));
        QTRY_COMPARE(told, 2);
        QVERIFY(testing_support::mustExecute(
            db(), QStringLiteral("UPDATE Playlist SET name='CNN' WHERE name='CNN hD'")));
        QCOMPARE(names(search.find(QStringLiteral("hd"))),
                 QStringList({"Film [a] HD", "Sport HD"}));
    }

    void unreadableStoreFindsNothingAndSaysSo() {
        store::ChannelSearch search(QSqlDatabase(), store::tables::live());
        bool ok = true;
        QVERIFY(search.find(QStringLiteral("hd"), &ok).empty());
        QVERIFY(!ok);
    }

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

QTEST_MAIN(TestChannelSearch)
#include "test_channel_search.moc"
