// The group editor's name tools on a real store: every channel follows its group, all new
// names are applied at once, and a failure half-way changes nothing.
#include "editing/rename/group_names.h"
#include "store/database.h"
#include "store/sql.h"
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <functional>
#include <memory>

using namespace playlist_fixture;
using namespace editing::rename;
using testing_support::TempProgramFolder;

namespace {

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

GroupNameTools tools() {
    return GroupNameTools(db());
}

// Text of the first column of every row of `sql`, blank-separated ("|" between columns).
QString rows(const QString& sql) {
    QSqlQuery query(db());
    if (!query.exec(sql))
        return "<unreadable>";
    QStringList lines;
    while (query.next()) {
        QStringList columns;
        for (int i = 0; i < query.record().count(); ++i)
            columns.append(query.value(i).toString());
        lines.append(columns.join('|'));
    }
    return lines.join(", ");
}

QString groups() {
    return rows("SELECT grupa FROM Grupa ORDER BY broj, rowid");
}

// "channel|group" in number order.
QString channelGroups() {
    return rows("SELECT name, grupa FROM Playlist ORDER BY broj, rowid");
}

// Channels whose group name no group row carries (by the store's case rule).
int orphans() {
    return rows("SELECT COUNT(*) FROM Playlist WHERE grupa IS NOT NULL AND NOT EXISTS "
                "(SELECT 1 FROM Grupa WHERE Grupa.grupa = Playlist.grupa)")
        .toInt();
}

// Group rows whose count is not the number of their name's channels.
QString staleCounts() {
    return rows("SELECT grupa || ':' || count FROM Grupa WHERE count IS NOT (SELECT COUNT(*) "
                "FROM Playlist WHERE Playlist.grupa = Grupa.grupa) ORDER BY broj");
}

using GroupTool = std::function<editing::Result()>;

} // namespace

Q_DECLARE_METATYPE(GroupTool)

class TestGroupNameTools : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void capitaliseCarriesEveryChannel();
    void upperCase();
    void channelsFollowTheFirstRowOfTheirName_data();
    void channelsFollowTheFirstRowOfTheirName();
    void channelsTakeTheSpellingOfARowThatStays_data();
    void channelsTakeTheSpellingOfARowThatStays();
    void addTextToTickedGroupsAtOnce_data();
    void addTextToTickedGroupsAtOnce();
    void removeLeadingTags();
    void findAndReplaceAtOnce();
    void aChannelWithoutAGroupRowJoinsTheRowItNowNames();
    void countsStayTrueOnAMixedPlaylist_data();
    void countsStayTrueOnAMixedPlaylist();
    void findAndReplaceChangesNothing_data();
    void findAndReplaceChangesNothing();
    void typedTextsTheSavedLineCannotHoldAreRefused_data();
    void typedTextsTheSavedLineCannotHoldAreRefused();
    void changeType();
    void changeTypeOfAGroupThatIsGone();
    void sortByName();
    void failureHalfWayChangesNothing_data();
    void failureHalfWayChangesNothing();

private:
    std::unique_ptr<TempProgramFolder> folder_;
};

void TestGroupNameTools::init() {
    folder_ = std::make_unique<TempProgramFolder>();
    QVERIFY(folder_->isValid());
}

void TestGroupNameTools::cleanup() {
    folder_.reset();
}

void TestGroupNameTools::capitaliseCarriesEveryChannel() {
    qint64 broj = 0;
    for (const char* name : {"sport hd", "tv 1000", "uk", "xxx 4k", "sport uhd"})
        addGroup(db(), Group{name, "Live", ++broj});
    addChannel(db(), "c1", "sport hd", 1);
    addChannel(db(), "c2", "SPORT HD", 2); // its group by the store's case rule
    addChannel(db(), "c3", "tv 1000", 3);
    addChannel(db(), "c4", "rtv uhd", 4); // no group row: the rule on its own name
    addChannel(db(), "c5", QStringLiteral("čt sport"), 5);

    const editing::Result result = tools().capitalise();
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(result.groupsChanged);
    QCOMPARE(groups(), QString("Sport HD, TV 1000, UK, XXX 4K, Sport Uhd"));
    QCOMPARE(channelGroups(), QStringLiteral("c1|Sport HD, c2|Sport HD, c3|TV 1000, "
                                             "c4|RTV Uhd, c5|ČT Sport"));
    QCOMPARE(orphans(), 2); // only the two that had no group row before

    const editing::Result again = tools().capitalise();
    QVERIFY(again.ok);
    QCOMPARE(again.changedRows, qint64(0));
    QVERIFY(!again.groupsChanged);
}

void TestGroupNameTools::upperCase() {
    addGroups(db(), "A:1");
    addGroup(db(), Group{"Sport Hd", "Live", 2});
    addChannel(db(), "c1", "sport hd", 1);
    addChannel(db(), "c2", "A", 2);
    recountGroups(db());
    const editing::Result result = tools().upperCase();
    QVERIFY(result.ok);
    QCOMPARE(groups(), QString("A, SPORT HD"));
    QCOMPARE(channelGroups(), QString("c1|SPORT HD, c2|A"));
    QCOMPARE(result.changedRows, qint64(2));
}

// Channels find their group by the store's case rule in any script; of two rows of one name
// (a Live and a VOD row) the first in group order decides. Renaming most of the playlist
// builds the group index afresh, renaming a few groups updates it: either way the index is
// there afterwards and the results are the same.
void TestGroupNameTools::channelsFollowTheFirstRowOfTheirName_data() {
    QTest::addColumn<int>("otherGroups"); // groups whose name no tool changes
    QTest::newRow("most channels renamed") << 0;
    QTest::newRow("few channels renamed") << 40;
}

void TestGroupNameTools::channelsFollowTheFirstRowOfTheirName() {
    QFETCH(int, otherGroups);
    addGroup(db(), Group{"NEWS", "VOD", 2});
    addGroup(db(), Group{"news", "Live", 1}); // added later, numbered first
    addGroup(db(), Group{QStringLiteral("кино"), "Live", 3});
    addGroup(db(), Group{QStringLiteral("İzmir tv"), "Live", 4});
    addGroup(db(), Group{QStringLiteral("straße"), "Live", 5});
    addChannel(db(), "n1", "News", 1);
    addChannel(db(), "n2", "NEWS", 2, false, "VOD");
    addChannel(db(), "k1", QStringLiteral("КИНО"), 3);
    addChannel(db(), "i1", QStringLiteral("İZMIR TV"), 4);
    addChannel(db(), "s1", QStringLiteral("STRASSE"), 5); // ß is not "SS" here: no group row
    addChannel(db(), "s2", QStringLiteral("Straße"), 6);
    for (int i = 0; i < otherGroups; ++i) {
        const QString name = QStringLiteral("Z%1").arg(i);
        addGroup(db(), Group{name, "Live", 10 + i});
        addChannel(db(), name, name, 10 + i);
    }
    recountGroups(db());

    const editing::Result result = tools().upperCase();
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(rows("SELECT grupa FROM Grupa WHERE grupa NOT LIKE 'z%' ORDER BY broj, rowid"),
             QStringLiteral("NEWS, NEWS, КИНО, İZMIR TV, STRAßE"));
    QCOMPARE(rows("SELECT name, grupa FROM Playlist WHERE grupa NOT LIKE 'z%' ORDER BY broj"),
             QStringLiteral("n1|NEWS, n2|NEWS, k1|КИНО, i1|İZMIR TV, s1|STRASSE, s2|STRAßE"));
    QCOMPARE(staleCounts(), QString());
    QCOMPARE(rows("SELECT name FROM sqlite_master WHERE name = 'Playlist_grupa'"),
             QString("Playlist_grupa"));

    QVERIFY(tools().capitalise().ok);
    QCOMPARE(rows("SELECT name, grupa FROM Playlist WHERE grupa NOT LIKE 'z%' ORDER BY broj"),
             QStringLiteral("n1|News, n2|News, k1|Кино, i1|İzmir TV, s1|Strasse, s2|Straße"));
    QCOMPARE(staleCounts(), QString());
    QCOMPARE(orphans(), 1); // "STRASSE" had no group row before either
}

// A group row that needs no change may still have channels that spell its name in another
// letter case; they take the row's spelling, or Save would write that other spelling.
void TestGroupNameTools::channelsTakeTheSpellingOfARowThatStays_data() {
    QTest::addColumn<GroupTool>("tool");
    QTest::addColumn<QString>("group");
    QTest::newRow("upper case") << GroupTool([] { return tools().upperCase(); }) << "SPORT";
    QTest::newRow("capitalise") << GroupTool([] { return tools().capitalise(); }) << "Sport";
}

void TestGroupNameTools::channelsTakeTheSpellingOfARowThatStays() {
    QFETCH(GroupTool, tool);
    QFETCH(QString, group);
    addGroup(db(), Group{group, "Live", 1, 2});
    addChannel(db(), "c1", group, 1);
    addChannel(db(), "c2", group.toLower(), 2);
    const editing::Result result = tool();
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(channelGroups(), QStringLiteral("c1|%1, c2|%1").arg(group));
    QCOMPARE(result.changedRows, qint64(1));
    QCOMPARE(staleCounts(), QString());
    QCOMPARE(tool().changedRows, qint64(0));
}

void TestGroupNameTools::addTextToTickedGroupsAtOnce_data() {
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("groups");
    QTest::addColumn<QString>("channels");
    QTest::newRow("first") << int(TextPlace::First) << "HD A, HD HD A, B, HD Sport, Sport"
                           << "a1|HD A, h1|HD HD A, b1|B, s1|HD Sport, s2|HD Sport";
    QTest::newRow("last") << int(TextPlace::Last) << "A HD, HD A HD, B, Sport HD, Sport"
                          << "a1|A HD, h1|HD A HD, b1|B, s1|Sport HD, s2|Sport HD";
}

void TestGroupNameTools::addTextToTickedGroupsAtOnce() {
    QFETCH(int, place);
    QFETCH(QString, groups);
    QFETCH(QString, channels);
    // A walk renaming "A" to "HD A" first would merge its channels into "HD A" and then
    // rename them all once more with that group.
    addGroups(db(), "A:1:Live:t B:3 Sport:4:Live:t Sport:5:VOD");
    addGroup(db(), Group{"HD A", "Live", 2, 0, true});
    addChannel(db(), "a1", "A", 1);
    addChannel(db(), "h1", "HD A", 2);
    addChannel(db(), "b1", "B", 3);
    addChannel(db(), "s1", "Sport", 4);
    addChannel(db(), "s2", "sport", 5, false, "VOD");
    recountGroups(db());

    const editing::Result result = tools().addText("HD", TextPlace(place));
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(result.groupsChanged);
    QCOMPARE(::groups(), groups);
    QCOMPARE(channelGroups(), channels);
    QCOMPARE(orphans(), 0);
    QCOMPARE(tickedGroups(db()), 0);
    // Only one of the two Sport rows was ticked: its channels went with it, and the other
    // row counts none now instead of keeping its old count.
    QCOMPARE(staleCounts(), QString());
    QCOMPARE(rows("SELECT count FROM Grupa WHERE grupa = 'Sport'"), QString("0"));
}

void TestGroupNameTools::removeLeadingTags() {
    addGroup(db(), Group{"UK: Sport", "Live", 1});
    addGroup(db(), Group{"DE: Sport", "Live", 2});
    addGroup(db(), Group{"X | News", "Live", 3});
    addGroup(db(), Group{"[DE] Film", "VOD", 4}); // kept: a name held a colon
    addChannel(db(), "uk", "UK: Sport", 1);
    addChannel(db(), "de", "DE: Sport", 2);
    addChannel(db(), "news", "x | news", 3);
    addChannel(db(), "film", "[DE] Film", 4);
    const editing::Result result = tools().removeLeadingTags();
    QVERIFY(result.ok);
    QCOMPARE(groups(), QString("Sport, Sport, News, [DE] Film"));
    QCOMPARE(channelGroups(), QString("uk|Sport, de|Sport, news|News, film|[DE] Film"));
    QCOMPARE(orphans(), 0);
}

void TestGroupNameTools::findAndReplaceAtOnce() {
    addGroups(db(), "A:1 AA:2");
    addGroup(db(), Group{QStringLiteral("Čt_50%;'&\""), "Live", 3});
    addChannel(db(), "a1", "A", 1);
    addChannel(db(), "a2", "a", 2); // follows its group though the letter case differs
    addChannel(db(), "aa1", "AA", 3);
    addChannel(db(), "o1", "A B", 4); // no group row: replaced in its own name
    addChannel(db(), "odd", QStringLiteral("čt_50%;'&\""), 5);

    editing::Result result = tools().findAndReplace("A", "AA");
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(groups(), QStringLiteral("AA, AAAA, Čt_50%;'&\""));
    QCOMPARE(channelGroups(), QStringLiteral("a1|AA, a2|AA, aa1|AAAA, o1|AA B, odd|čt_50%;'&\""));

    result = tools().findAndReplace(QStringLiteral("_50%;'&\""), QStringLiteral("é"));
    QVERIFY(result.ok);
    QCOMPARE(groups(), QStringLiteral("AA, AAAA, Čté"));
    QCOMPARE(channelGroups(), QStringLiteral("a1|AA, a2|AA, aa1|AAAA, o1|AA B, odd|Čté"));
    QCOMPARE(orphans(), 1);
}

// A channel whose group name no row carries is renamed by the same rule; where its new name
// is a group's, that group counts it from then on, though the group itself kept its name.
void TestGroupNameTools::aChannelWithoutAGroupRowJoinsTheRowItNowNames() {
    addGroup(db(), Group{"Sport", "Live", 1});
    addGroup(db(), Group{"Old News", "Live", 2});
    addGroup(db(), Group{"Film", "VOD", 3, 7}); // a count no tool has reason to touch
    addChannel(db(), "s1", "Sport", 1);
    addChannel(db(), "o1", "old sport", 2); // no group row
    addChannel(db(), "n1", "Old News", 3);
    recountGroups(db());
    QVERIFY(run(db(), "UPDATE Grupa SET count = 7 WHERE grupa = 'Film'"));

    const editing::Result result = tools().findAndReplace("Old ", "");
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(groups(), QStringLiteral("Sport, News, Film"));
    QCOMPARE(channelGroups(), QStringLiteral("s1|Sport, o1|old sport, n1|News"));
    QCOMPARE(rows("SELECT grupa || ':' || count FROM Grupa ORDER BY broj"),
             QStringLiteral("Sport:1, News:1, Film:7"));

    QVERIFY(tools().findAndReplace("old ", "").ok);
    QCOMPARE(channelGroups(), QStringLiteral("s1|Sport, o1|sport, n1|News"));
    QCOMPARE(rows("SELECT grupa || ':' || count FROM Grupa ORDER BY broj"),
             QStringLiteral("Sport:2, News:1, Film:7"));
}

// The group counts a tool leaves are the store's own count of each name's channels, on a
// playlist that mixes the spellings of one name by the case rule in several scripts (final
// sigma, dotted İ, ß, titlecase ǅ, Deseret beyond the basic plane), Live and VOD rows of one
// name, ticked and unticked rows, channels of names no row carries, and numbers in another
// order than the rows.
void TestGroupNameTools::countsStayTrueOnAMixedPlaylist_data() {
    QTest::addColumn<GroupTool>("tool");
    QTest::newRow("capitalise") << GroupTool([] { return tools().capitalise(); });
    QTest::newRow("upper case") << GroupTool([] { return tools().upperCase(); });
    QTest::newRow("add text first")
        << GroupTool([] { return tools().addText(QStringLiteral("Ω"), TextPlace::First); });
    QTest::newRow("add text last")
        << GroupTool([] { return tools().addText(QStringLiteral("sport"), TextPlace::Last); });
    QTest::newRow("remove tags") << GroupTool([] { return tools().removeLeadingTags(); });
    QTest::newRow("replace into another name") << GroupTool(
        [] { return tools().findAndReplace(QStringLiteral("Kino"), QStringLiteral("sport")); });
    QTest::newRow("channels without a row join one")
        << GroupTool([] { return tools().findAndReplace(QStringLiteral("Zz 1 "), QString()); });
    QTest::newRow("replace a letter") << GroupTool(
        [] { return tools().findAndReplace(QStringLiteral("s"), QStringLiteral("S")); });
}

void TestGroupNameTools::countsStayTrueOnAMixedPlaylist() {
    QFETCH(GroupTool, tool);
    const QStringList names{
        QStringLiteral("sport"),     QStringLiteral("SPORT"),      QStringLiteral("Sport"),
        QStringLiteral("UK: Sport"), QStringLiteral("uk: sport"),  QStringLiteral("σίγμας"),
        QStringLiteral("ΣΊΓΜΑΣ"),    QStringLiteral("σίγμασ"),     QStringLiteral("İstanbul"),
        QStringLiteral("istanbul"),  QStringLiteral("ISTANBUL"),   QStringLiteral("Straße"),
        QStringLiteral("STRASSE"),   QStringLiteral("ǅemal"),      QStringLiteral("ǆemal"),
        QStringLiteral("𐐀 deseret"), QStringLiteral("𐐨 DESERET"),  QStringLiteral("Кино"),
        QStringLiteral("КИНО"),      QStringLiteral("kino sport"), QStringLiteral("Sport Ω"),
        QStringLiteral("ΩSport"),    QStringLiteral("[DE] Film"),  QStringLiteral("de: film")};
    // A fixed sequence, so a failure can be replayed.
    quint32 state = 20261216;
    const auto next = [&state](quint32 below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    };
    for (int i = 0; i < 40; ++i) {
        const QString name = names.at(qsizetype(next(quint32(names.size()))));
        addGroup(db(),
                 Group{name, next(3) == 0 ? "VOD" : "Live", qint64(next(60)), 0, next(2) == 0});
    }
    for (int i = 0; i < 300; ++i) {
        // Now and then a name no row carries.
        const QString group = next(10) == 0 ? QStringLiteral("Zz %1 sport").arg(next(5))
                                            : names.at(qsizetype(next(quint32(names.size()))));
        addChannel(db(), QStringLiteral("c%1").arg(i), group, qint64(next(1000)));
    }
    recountGroups(db());
    QCOMPARE(staleCounts(), QString());
    const editing::Result result = tool();
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(staleCounts(), QString());
    // The same again, on what the first run left.
    QVERIFY(tool().ok);
    QCOMPARE(staleCounts(), QString());
}

void TestGroupNameTools::findAndReplaceChangesNothing_data() {
    QTest::addColumn<QString>("find");
    QTest::newRow("empty find") << "";
    QTest::newRow("hd is not HD") << "hd";
    QTest::newRow("not there") << "xyz";
}

void TestGroupNameTools::findAndReplaceChangesNothing() {
    QFETCH(QString, find);
    addGroup(db(), Group{"Sport HD", "Live", 1});
    addChannel(db(), "c1", "Sport HD", 1);
    addChannel(db(), "c2", "Other HD", 2);
    const QString before = dump(db());
    const editing::Result result = tools().findAndReplace(find, "x");
    QVERIFY(result.ok);
    QVERIFY(!result.groupsChanged);
    QCOMPARE(result.changedRows, qint64(0));
    QCOMPARE(dump(db()), before);
}

// Group names go into the saved playlist's lines as the channels' group-title: the record
// dialogs' rule refuses a line break, a tab or a line separator typed into a tool too.
void TestGroupNameTools::typedTextsTheSavedLineCannotHoldAreRefused_data() {
    QTest::addColumn<GroupTool>("tool");
    for (const QString& bad :
         {QStringLiteral("a\nb"), QStringLiteral("\t"), QStringLiteral("x\u2029")}) {
        const QByteArray shown = bad.toUtf8().toPercentEncoding();
        QTest::newRow(("prefix " + shown).constData())
            << GroupTool([bad] { return tools().addText(bad, TextPlace::First); });
        QTest::newRow(("suffix " + shown).constData())
            << GroupTool([bad] { return tools().addText(bad, TextPlace::Last); });
        QTest::newRow(("replace by " + shown).constData())
            << GroupTool([bad] { return tools().findAndReplace("HD", bad); });
    }
}

void TestGroupNameTools::typedTextsTheSavedLineCannotHoldAreRefused() {
    QFETCH(GroupTool, tool);
    addGroup(db(), Group{"Sport HD", "Live", 1});
    addChannel(db(), "c1", "Sport HD", 1);
    QVERIFY(store::execute(db(), QStringLiteral("UPDATE Grupa SET izberi = 1")));
    const QString before = dump(db());
    const editing::Result result = tool();
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(!result.groupsChanged);
    QCOMPARE(dump(db()), before);
}

void TestGroupNameTools::changeType() {
    addGroups(db(), "Film:1:Live Film:2:Live News:3:Live");
    addChannel(db(), "f1", "Film", 1);
    addChannel(db(), "f2", "film", 2);
    addChannel(db(), "n1", "News", 3);
    const ChangeTypeResult result = tools().changeType("FILM", "VOD");
    QVERIFY(result.ok);
    QVERIFY(result.groupFound);
    QCOMPARE(rows("SELECT grupa, type FROM Grupa ORDER BY rowid"),
             QString("Film|VOD, Film|Live, News|Live"));
    QCOMPARE(rows("SELECT name, type FROM Playlist ORDER BY rowid"),
             QString("f1|VOD, f2|VOD, n1|Live"));

    // A leading U+FEFF makes another name: News keeps its kind.
    addGroup(db(), QStringLiteral(u"\uFEFFNews"), 4);
    addChannel(db(), "m1", QStringLiteral(u"\uFEFFnews"), 4);
    QVERIFY(tools().changeType(QStringLiteral(u"\uFEFFNEWS"), "Radio").groupFound);
    QCOMPARE(rows("SELECT grupa, type FROM Grupa ORDER BY rowid"),
             QStringLiteral(u"Film|VOD, Film|Live, News|Live, \uFEFFNews|Radio"));
    QCOMPARE(rows("SELECT name, type FROM Playlist ORDER BY rowid"),
             QString("f1|VOD, f2|VOD, n1|Live, m1|Radio"));
}

void TestGroupNameTools::changeTypeOfAGroupThatIsGone() {
    addGroups(db(), "News:1:Live");
    addChannel(db(), "n1", "News", 1);
    addChannel(db(), "o1", "Gone", 2); // channels of the old name stay as they are
    const QString before = dump(db());
    const ChangeTypeResult result = tools().changeType("Gone", "VOD");
    QVERIFY(result.ok);
    QVERIFY(!result.groupFound);
    QCOMPARE(result.changedRows, qint64(0));
    QCOMPARE(dump(db()), before);
}

void TestGroupNameTools::sortByName() {
    addGroups(db(), "b:1 C:0 a:-1");
    addGroup(db(), Group{QStringLiteral("Á"), "Live", 4});
    QVERIFY(tools().sortByName().ok);
    QCOMPARE(groupNumbers(db()), QStringLiteral("a:1 b:2 C:3 Á:4"));
}

void TestGroupNameTools::failureHalfWayChangesNothing_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<GroupTool>("tool");
    const QList<std::pair<const char*, GroupTool>> tools_ = {
        {"capitalise", [] { return tools().capitalise(); }},
        {"upper case", [] { return tools().upperCase(); }},
        {"add text", [] { return tools().addText("x", TextPlace::First); }},
        {"remove tags", [] { return tools().removeLeadingTags(); }},
        {"find and replace", [] { return tools().findAndReplace(":", "-"); }},
    };
    for (const char* table : {"Grupa", "Playlist"}) {
        for (const auto& [name, tool] : tools_)
            QTest::addRow("%s, %s", name, table) << table << tool;
    }
}

void TestGroupNameTools::failureHalfWayChangesNothing() {
    QFETCH(QString, table);
    QFETCH(GroupTool, tool);
    addGroup(db(), Group{"x:a", "Live", 1, 0, true});
    addGroup(db(), Group{"y:b", "Live", 2, 0, true});
    addGroup(db(), Group{"c:sport", "Live", 3, 0, true});
    addChannel(db(), "p", "x:a", 1);
    addChannel(db(), "q", "y:b", 2);
    addChannel(db(), "r", "y:b", 3);
    addChannel(db(), "s", "c:sport", 4);
    addChannel(db(), "t", "c:sport", 5);
    addChannel(db(), "u", "none", 6);
    const QString before = dump(db());
    // The second row written to `table` fails.
    QVERIFY(run(db(), "CREATE TEMP TABLE written(n)"));
    QVERIFY(run(db(), QStringLiteral("CREATE TEMP TRIGGER count_written AFTER UPDATE OF grupa "
                                     "ON %1 BEGIN INSERT INTO written VALUES (1); END")
                          .arg(table)));
    QVERIFY(run(db(), QStringLiteral("CREATE TEMP TRIGGER fail_write BEFORE UPDATE OF grupa ON %1 "
                                     "WHEN (SELECT COUNT(*) FROM written) >= 1 "
                                     "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                          .arg(table)));
    const editing::Result failed = tool();
    QVERIFY(!failed.ok);
    QVERIFY2(failed.error.contains("injected failure"), qPrintable(failed.error));
    QCOMPARE(failed.changedRows, qint64(0));
    QVERIFY(!failed.groupsChanged);
    QCOMPARE(dump(db()), before);

    QVERIFY(run(db(), "DROP TRIGGER temp.fail_write"));
    const editing::Result done = tool();
    QVERIFY2(done.ok, qPrintable(done.error));
    QVERIFY(done.groupsChanged);
    QVERIFY(dump(db()) != before);
    QCOMPARE(orphans(), 1); // "none" had no group before either
}

QTEST_GUILESS_MAIN(TestGroupNameTools)
#include "test_group_name_tools.moc"
