// Finding channels by a part of their name: literal, case-insensitive by the store's own
// rule, ordered by group then name, and current after every change of the playlist.
#include "support/playlist_fixture.h"
#include "support/sql_fixture.h"
#include "support/temp_program_folder.h"

#include "store/channel_search.h"
#include "store/database.h"
#include "store/unicode_collation.h"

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
    void cleanup() { folder_.reset(); }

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
