// The channel editor's name tools on a real store: scope, Null values, ticks, sorting and
// failures half-way.
#include "editing/rename/channel_names.h"
#include "store/database.h"
#include "store/sql.h"
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using namespace playlist_fixture;
using namespace editing::rename;
using testing_support::TempProgramFolder;

namespace {

// Every helper and every tool in these tests goes through this one main connection, so what a tool
// writes is what the checks read back.
QSqlDatabase db() {
    return Funkcije::Main_Database();
}

// Each call builds a fresh ChannelNameTools on the main connection, so no setting made on one
// instance, such as a keep-responsive callback, carries over into the next run.
ChannelNameTools tools() {
    return ChannelNameTools(db());
}

// Group, name and tvg-name come in as QVariant so that a test can pass an empty QVariant and store
// a Null, which the tools treat differently from empty text.
void channel(const QVariant& group, const QVariant& name, const QVariant& tvgname, qint64 broj,
             bool ticked = false) {
    Channel row;
    row.grupa = group;
    row.name = name;
    row.tvgname = tvgname;
    row.broj = broj;
    row.ticked = ticked;
    addChannel(db(), row);
}

// "name|tvgname" of one channel, found by its number; Null shows as <null>.
QString names(qint64 broj) {
    // Only the first row with that number is read. A failed query or a number no channel has gives
    // "<missing>", so a lookup that goes wrong fails the comparison instead of looking like empty
    // names.
    QSqlQuery query(db());
    query.prepare("SELECT name, tvgname FROM Playlist WHERE broj = ?");
    query.addBindValue(broj);
    if (!query.exec() || !query.next())
        return "<missing>";
    // Keeps empty text and Null apart: an empty name shows as nothing before the bar, and a Null
    // shows as <null>.
    const auto shown = [](const QVariant& value) {
        return value.isNull() ? QStringLiteral("<null>") : value.toString();
    };
    return shown(query.value(0)) + "|" + shown(query.value(1));
}

using ChannelTool = std::function<editing::Result()>;

// "name|tvgname" of every channel by rowid; Null shows as <null>.
QStringList allNames() {
    // Rows come in rowid order, so the i-th entry lines up with the i-th channel the test added.
    // If the query fails the list is empty, and that fails any comparison with a filled list.
    QStringList rows;
    QSqlQuery query(db());
    if (!query.exec("SELECT name, tvgname FROM Playlist ORDER BY rowid"))
        return rows;
    const auto shown = [](const QVariant& value) {
        return value.isNull() ? QStringLiteral("<null>") : value.toString();
    };
    while (query.next())
        rows << shown(query.value(0)) + "|" + shown(query.value(1));
    return rows;
}

} // namespace

// Registering the std::function type lets the QTest data columns carry a tool, so each data row
// can name the call it checks.
Q_DECLARE_METATYPE(ChannelTool)
using NameTool = std::function<editing::Result(const editing::rename::ChannelNameTools&)>;
// This variant takes the tools object as its argument, so the test can hand in an instance on
// which it has already set a callback.
Q_DECLARE_METATYPE(NameTool)

class TestChannelNameTools : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void capitaliseSteersTheTvgNameByTheName();
    void scopeIsTheListEntryNotItsText_data();
    void scopeIsTheListEntryNotItsText();
    void upperCase();
    void addTextToTickedChannelsOfTheGroup();
    void removeLeadingTagsSetsBothNames();
    void findAndReplace_data();
    void findAndReplace();
    void sortOneGroupKeepsItsNumbers();
    void sortAllNumbersByGroupThenName();
    void failureHalfWayChangesNothing_data();
    void failureHalfWayChangesNothing();
    void everyNameAsItsRuleSaysOnlyChangedRowsWritten_data();
    void everyNameAsItsRuleSaysOnlyChangedRowsWritten();
    void longWalksCallBackToKeepTheWindowMoving_data();
    void longWalksCallBackToKeepTheWindowMoving();
    void typedTextsTheSavedLineCannotHoldAreRefused_data();
    void typedTextsTheSavedLineCannotHoldAreRefused();

private:
    // QtTest calls init and cleanup around every test function and every data row. Each run
    // therefore gets a folder of its own and starts from the same fixture.
    std::unique_ptr<TempProgramFolder> folder_;
};

// The fixture has groups Sport 1, News 2 and All 3, and six channels numbered 1 to 6. Channel 2
// names its group "sport" in lower case, channel 3 has a Null name, channel 4 has a Null tvg-name,
// channel 5 is in News with non-ASCII letters, and channel 6 is in the group named All.
void TestChannelNameTools::init() {
    folder_ = std::make_unique<TempProgramFolder>();
    QVERIFY(folder_->isValid());
    addGroups(db(), "Sport:1 News:2 All:3");
    channel("Sport", "sport hd", "sport.hd", 1);
    channel("sport", "tv 1000", "tv1000.tvg", 2); // the group by the store's case rule
    channel("Sport", QVariant(), "no name", 3);
    channel("Sport", "bbc one hdr", QVariant(), 4);
    channel("News", QStringLiteral("čt 24 hd"), QStringLiteral("čt24"), 5);
    channel("All", "all news", "all.news", 6);
}

// The typed text of a tool goes into names the saved playlist writes inside one line: the
// rule of the record dialogs refuses a line break, a tab or a line separator there too,
// before anything is written.
void TestChannelNameTools::typedTextsTheSavedLineCannotHoldAreRefused_data() {
    // Four texts are each tried by three tools: prefix on both names, suffix on the name alone,
    // and replacement over the whole playlist.
    QTest::addColumn<ChannelTool>("tool");
    for (const QString& bad : {QStringLiteral("a\nb"), QStringLiteral("\t"),
                               QStringLiteral("x\u2028"), QStringLiteral("\r")}) {
        // The text is percent-encoded for the row name, so the row name stays printable and one
        // line long. For example, "\t" becomes "%09".
        const QByteArray shown = bad.toUtf8().toPercentEncoding();
        QTest::newRow(("prefix " + shown).constData()) << ChannelTool([bad] {
            return tools().addText("Sport", bad, TextPlace::First, NameFields{true, true});
        });
        QTest::newRow(("suffix " + shown).constData()) << ChannelTool([bad] {
            return tools().addText("Sport", bad, TextPlace::Last, NameFields{true, false});
        });
        QTest::newRow(("replace by " + shown).constData()) << ChannelTool([bad] {
            return tools().findAndReplace(ChannelScope::all(), "o", bad, {true, true});
        });
    }
}

void TestChannelNameTools::typedTextsTheSavedLineCannotHoldAreRefused() {
    QFETCH(ChannelTool, tool);
    // Ticking the Sport channels gives addText rows it would otherwise change, so a refusal cannot
    // be mistaken for having nothing to do.
    QVERIFY(run(db(), "UPDATE Playlist SET izberi = 1 WHERE grupa = 'Sport'"));
    const QStringList before = allNames();
    const editing::Result result = tool();
    // A refusal has to carry a message, count no rows and leave every name exactly as it was.
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(result.changedRows, qint64(0));
    QCOMPARE(allNames(), before);
}

// Destroying the folder after each run means no store is shared between runs.
void TestChannelNameTools::cleanup() {
    folder_.reset();
}

void TestChannelNameTools::capitaliseSteersTheTvgNameByTheName() {
    // Capitalising runs over the whole playlist. Blanks and the 3-character rule decide which
    // letters become capitals, and the name's shape steers the tvg-name.
    const editing::Result result = tools().capitalise(ChannelScope::all());
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(names(1), QString("Sport HD|Sport.hd"));
    QCOMPARE(names(2), QString("TV 1000|TV1000.tvg")); // the name's 3rd blank heads both
    QCOMPARE(names(3), QString("<null>|NO NAME"));     // no name steers like an empty one
    QCOMPARE(names(4), QString("BBC One HDR|<null>"));
    QCOMPARE(names(5), QStringLiteral("ČT 24 HD|ČT24"));
    // All six channels count as changed: each has at least one name that capitalising alters.
    // Capitalising never reports groups as changed.
    QCOMPARE(result.changedRows, qint64(6));
    QVERIFY(!result.groupsChanged);

    // A second run over names that are already capitalised must count no rows and leave every
    // column untouched. This shows that the rule is idempotent and that unchanged rows are not
    // written.
    const QString before = dump(db());
    const editing::Result again = tools().capitalise(ChannelScope::all());
    QVERIFY(again.ok);
    QCOMPARE(again.changedRows, qint64(0));
    QCOMPARE(dump(db()), before);
}

// The scope follows the entry's index in the list, not its text. Only channels 1, 5 and 6 are
// compared, because they sit in the three different groups.
void TestChannelNameTools::scopeIsTheListEntryNotItsText_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // names of channels 1, 5 and 6
    // Entry 0 means the whole playlist even when its text is "All". The group of that name comes
    // in only as entry 3.
    QTest::newRow("entry 0 is the whole playlist")
        << 0 << "All" << QStringList{"SPORT HD", QStringLiteral("ČT 24 HD"), "ALL NEWS"};
    QTest::newRow("a group named All is one group")
        << 3 << "All" << QStringList{"sport hd", QStringLiteral("čt 24 hd"), "ALL NEWS"};
    // "SPORT" still reaches channel 1 in the "Sport" group, because group names match by the
    // store's case rule.
    QTest::newRow("group by the store's case rule")
        << 1 << "SPORT" << QStringList{"SPORT HD", QStringLiteral("čt 24 hd"), "all news"};
}

void TestChannelNameTools::scopeIsTheListEntryNotItsText() {
    QFETCH(int, entry);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QVERIFY(tools().upperCase(ChannelScope::fromListEntry(entry, text)).ok);
    // section('|', 0, 0) keeps only the part before the bar, so only the name is compared, not the
    // tvg-name.
    QCOMPARE((QStringList{names(1).section('|', 0, 0), names(5).section('|', 0, 0),
                          names(6).section('|', 0, 0)}),
             expected);
}

void TestChannelNameTools::upperCase() {
    // ß and the ligature ﬁ have capitals longer than one letter. The expected name keeps both as
    // they are and upper-cases only the other letters.
    QVERIFY(run(db(), QStringLiteral("UPDATE Playlist SET name = 'straße ﬁlm' WHERE broj = 4")));
    const editing::Result result = tools().upperCase(ChannelScope::group("Sport"));
    QVERIFY(result.ok);
    QCOMPARE(names(1), QString("SPORT HD|SPORT.HD"));
    QCOMPARE(names(3), QString("<null>|NO NAME"));
    QCOMPARE(names(4), QStringLiteral("STRAßE ﬁLM|<null>"));
    // Four rows change: channels 1 to 4, with channel 2 counted through the case rule. Channel 3
    // changes only in its tvg-name, and channel 4 only in its name.
    QCOMPARE(result.changedRows, qint64(4));
}

void TestChannelNameTools::addTextToTickedChannelsOfTheGroup() {
    QVERIFY(run(db(), "UPDATE Playlist SET izberi = 1 WHERE broj IN (1, 3, 5)"));
    // The group is given in lower case and still matches "Sport". Only the ticked channels of that
    // group get the text.
    const editing::Result result =
        tools().addText("sport", " UK", TextPlace::First, NameFields{true, true});
    QVERIFY2(result.ok, qPrintable(result.error));
    // The tool puts a blank between the added text and the name, so " UK" plus "sport hd" gives "
    // UK sport hd". For the Null name of channel 3 it gives " UK " with a trailing blank.
    QCOMPARE(names(1), QString(" UK sport hd| UK sport.hd"));
    QCOMPARE(names(2), QString("tv 1000|tv1000.tvg"));   // not ticked
    QCOMPARE(names(3), QString(" UK | UK no name"));     // Null counts as empty
    QCOMPARE(names(5), QStringLiteral("čt 24 hd|čt24")); // ticked in another group
    // Every tick is cleared after the run, even channel 5's, which lay outside the group and was
    // not changed.
    QCOMPARE(tickedChannels(db()), 0);

    QVERIFY(run(db(), "UPDATE Playlist SET izberi = 1 WHERE broj = 2"));
    // With NameFields{true, false} only the name gets " HD". The tvg-name of channel 2 stays
    // "tv1000.tvg".
    QVERIFY(tools().addText("Sport", "HD", TextPlace::Last, NameFields{true, false}).ok);
    QCOMPARE(names(2), QString("tv 1000 HD|tv1000.tvg"));
    QCOMPARE(tickedChannels(db()), 0);
}

void TestChannelNameTools::removeLeadingTagsSetsBothNames() {
    QVERIFY(run(db(), "UPDATE Playlist SET name = 'UK | BBC: One' WHERE broj = 1"));
    QVERIFY(run(db(), "UPDATE Playlist SET name = 'Sport (HD)' WHERE broj = 2"));
    QVERIFY(run(db(), "UPDATE Playlist SET name = '[DE] ARD', tvgname = NULL WHERE broj = 4"));
    // A leading tag is cut up to a colon, or a bracketed tag is dropped, and the rest becomes both
    // name and tvg-name. "Sport (HD)" has neither, so it stays as it is, and so do channel 2's
    // tvg-name and channel 3's Null name. Only channels 1 and 4 count as changed.
    const editing::Result result = tools().removeLeadingTags(ChannelScope::all());
    QVERIFY(result.ok);
    QCOMPARE(names(1), QString("One|One"));
    QCOMPARE(names(2), QString("Sport (HD)|tv1000.tvg"));
    QCOMPARE(names(3), QString("<null>|no name"));
    QCOMPARE(names(4), QString("ARD|ARD"));
    QCOMPARE(result.changedRows, qint64(2));
}

void TestChannelNameTools::findAndReplace_data() {
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replaceBy");
    QTest::addColumn<bool>("name");
    QTest::addColumn<bool>("tvgname");
    QTest::addColumn<QString>("channel1");
    QTest::addColumn<QString>("channel4");
    // Replacing "hd" with nothing keeps the blank in front of it: "sport hd" becomes "sport ", and
    // "bbc one hdr" becomes "bbc one r".
    QTest::newRow("name only, nothing trimmed") << "hd"
                                                << "" << true << false << "sport |sport.hd"
                                                << "bbc one r|<null>";
    QTest::newRow("both") << "hd"
                          << "HD" << true << true << "sport HD|sport.HD"
                          << "bbc one HDr|<null>";
    // Matching is case-sensitive, so "HD" finds nothing in the lower-case names.
    QTest::newRow("exact case") << "HD"
                                << "x" << true << true << "sport hd|sport.hd"
                                << "bbc one hdr|<null>";
    QTest::newRow("empty find changes nothing") << ""
                                                << "x" << true << true << "sport hd|sport.hd"
                                                << "bbc one hdr|<null>";
    QTest::newRow("neither name chosen") << "hd"
                                         << "x" << false << false << "sport hd|sport.hd"
                                         << "bbc one hdr|<null>";
    // A name replaced whole becomes empty text. It does not become Null, which shows as an empty
    // part before the bar.
    QTest::newRow("whole name becomes empty, not Null") << "sport hd"
                                                        << "" << true << false << "|sport.hd"
                                                        << "bbc one hdr|<null>";
    // Quotes, SQL wildcards and statement separators go into the names literally, as the expected
    // results show.
    QTest::newRow("quotes, %, _, &, ; are plain text")
        << "sport"
        << "'%_&;\"" << true << true << "'%_&;\" hd|'%_&;\".hd"
        << "bbc one hdr|<null>";
}

void TestChannelNameTools::findAndReplace() {
    QFETCH(QString, find);
    QFETCH(QString, replaceBy);
    QFETCH(bool, name);
    QFETCH(bool, tvgname);
    QFETCH(QString, channel1);
    QFETCH(QString, channel4);
    const editing::Result result =
        tools().findAndReplace(ChannelScope::group("Sport"), find, replaceBy, {name, tvgname});
    QVERIFY(result.ok);
    QCOMPARE(names(1), channel1);
    QCOMPARE(names(4), channel4);
    // Channel 3's Null name stays Null in every row, and its tvg-name has no match, so it stays
    // too.
    QCOMPARE(names(3), QString("<null>|no name"));
    QCOMPARE(names(5), QStringLiteral("čt 24 hd|čt24")); // outside the scope
}

void TestChannelNameTools::sortOneGroupKeepsItsNumbers() {
    // List entry 1 is the Sport group, which includes channel 2 through the case rule. Its four
    // channels are reordered by name, and the other groups keep numbers 5 and 6.
    QVERIFY(tools().sortByName(ChannelScope::fromListEntry(1, "Sport")).ok);
    // Null sorts first; the group keeps the numbers 1..4, the others theirs.
    QCOMPARE(channelNumbers(db()),
             QStringLiteral(":1 bbc one hdr:2 sport hd:3 tv 1000:4 čt 24 hd:5 all news:6"));
}

void TestChannelNameTools::sortAllNumbersByGroupThenName() {
    // Over the whole playlist, groups come in name order (All, News, Sport), not in their numbers
    // (Sport 1, News 2, All 3). Within each group channels are ordered by name, and then numbered
    // 1 to 6.
    QVERIFY(tools().sortByName(ChannelScope::fromListEntry(0, "All")).ok);
    QCOMPARE(channelNumbers(db()), QStringLiteral("all news:1 čt 24 hd:2 :3 bbc one hdr:4 "
                                                  "sport hd:5 tv 1000:6"));
}

void TestChannelNameTools::failureHalfWayChangesNothing_data() {
    QTest::addColumn<QString>("prepare"); // gives the tool something to change
    QTest::addColumn<ChannelTool>("tool");
    // Rows with an empty prepare step need no setup, because the fixture's names already give the
    // tool something to change.
    QTest::newRow("capitalise") << "" << ChannelTool([] {
        return tools().capitalise(ChannelScope::all());
    });
    QTest::newRow("upper case") << "" << ChannelTool([] {
        return tools().upperCase(ChannelScope::all());
    });
    // addText only touches ticked channels, so the Sport channels are ticked first.
    QTest::newRow("add text") << "UPDATE Playlist SET izberi = 1 WHERE grupa = 'Sport'"
                              << ChannelTool([] {
                                     return tools().addText("Sport", "x", TextPlace::Last, {});
                                 });
    // Prefixing "a:" gives each name a tag for the tool to cut. Channel 3's Null name stays Null,
    // because concatenating with Null gives Null.
    QTest::newRow("remove tags") << "UPDATE Playlist SET name = 'a:' || name" << ChannelTool([] {
        return tools().removeLeadingTags(ChannelScope::all());
    });
    QTest::newRow("find and replace")
        << ""
        << ChannelTool([] { return tools().findAndReplace(ChannelScope::all(), " ", "_", {}); });
}

void TestChannelNameTools::failureHalfWayChangesNothing() {
    QFETCH(QString, prepare);
    QFETCH(ChannelTool, tool);
    if (!prepare.isEmpty())
        QVERIFY(run(db(), prepare));
    const QString before = dump(db());
    // The second name written fails.
    QVERIFY(run(db(), "CREATE TEMP TABLE written(n)"));
    // count_written adds a row after each name update. fail_write aborts any name update once a
    // row exists, so the first name written succeeds and the second one fails. Both are TEMP
    // triggers, so they belong to this connection only.
    QVERIFY(run(db(), "CREATE TEMP TRIGGER count_written AFTER UPDATE OF name ON Playlist "
                      "BEGIN INSERT INTO written VALUES (1); END"));
    QVERIFY(run(db(), "CREATE TEMP TRIGGER fail_write BEFORE UPDATE OF name ON Playlist "
                      "WHEN (SELECT COUNT(*) FROM written) >= 1 "
                      "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
    const editing::Result failed = tool();
    QVERIFY(!failed.ok);
    QVERIFY2(failed.error.contains("injected failure"), qPrintable(failed.error));
    // The whole run is undone: no rows are counted and every column matches the dump taken before.
    QCOMPARE(failed.changedRows, qint64(0));
    QCOMPARE(dump(db()), before);

    // Without the failure the same tool does change names, so the check above saw a
    // half-done run undone.
    QVERIFY(run(db(), "DROP TRIGGER temp.fail_write"));
    const editing::Result done = tool();
    QVERIFY2(done.ok, qPrintable(done.error));
    // More than one row changing shows that the failed run must have written one name and then had
    // it undone.
    QVERIFY(done.changedRows > 1);
    QVERIFY(dump(db()) != before);
}

namespace {

// Names the rules treat differently: already right, blanks kept, quotes and LIKE
// wildcards, Central European, Cyrillic and Turkish letters, letters beyond 16 bits, tags,
// empty and Null. Each is a channel of "Sport" with itself as tvg-name, then a channel of
// "News" with the tvg-name "o.tvg".
const QList<QVariant>& namesOfEveryKind() {
    // The list is built once and shared by every data row. Its eleven names make 22 channels.
    static const QList<QVariant> names = {
        QVariant("Sport HD"),
        QVariant("  two  blanks  "),
        QVariant("it's \"50%\" o_ff"),
        QVariant(QStringLiteral("žena tv ČŠĆĐ")),
        QVariant(QStringLiteral("первый канал hd")),
        QVariant(QStringLiteral("𝒜bc 𝒟ef fhd")),
        QVariant("[UK] bbc: one (hd)"),
        QVariant("SPORT"),
        QVariant(""),
        QVariant(),
        QVariant(QStringLiteral("trt İzmİr ılıca")),
    };
    return names;
}

// The channels as namesOfEveryKind() puts them in, as allNames() shows them.
QStringList unchangedNames() {
    // Each name gives two rows: the Sport channel, whose tvg-name is the name itself, and the News
    // channel, whose tvg-name is "o.tvg".
    QStringList rows;
    for (const QVariant& name : namesOfEveryKind()) {
        const QString shown = name.isNull() ? QStringLiteral("<null>") : name.toString();
        rows << shown + "|" + shown << shown + "|o.tvg";
    }
    return rows;
}

} // namespace

void TestChannelNameTools::everyNameAsItsRuleSaysOnlyChangedRowsWritten_data() {
    QTest::addColumn<bool>("wholePlaylist"); // otherwise group "Sport" alone
    QTest::addColumn<bool>("countWrites");   // a trigger also makes the store gather rows first
    QTest::addColumn<ChannelTool>("tool");
    // "name|tvgname" of each channel in turn (Sport, then News, per name) after a run over
    // the whole playlist, written out by hand so that a fault in a rule shows.
    QTest::addColumn<QStringList>("expected");

    // "𝒜bc 𝒟ef fhd" shows that characters are counted as code points. 𝒜 is two UTF-16 units, yet
    // the blank still counts as the 4th character, so "𝒜bc" becomes "𝒜BC".
    const QStringList capitalised = {
        "Sport HD|Sport HD",
        "Sport HD|O.tvg",
        "  Two  Blanks  |  Two  Blanks  ",
        "  Two  Blanks  |O.tvg",
        "It's \"50%\" O_ff|It's \"50%\" O_ff",
        "It's \"50%\" O_ff|O.tvg",
        QStringLiteral("Žena TV Čšćđ|Žena TV Čšćđ"),
        QStringLiteral("Žena TV Čšćđ|O.tvg"),
        QStringLiteral("Первый Канал HD|Первый Канал HD"),
        QStringLiteral("Первый Канал HD|O.tvg"),
        // A blank as the 4th character puts the first three in capitals, in the tvg-name too.
        QStringLiteral("𝒜BC 𝒟ef FHD|𝒜BC 𝒟ef FHD"),
        QStringLiteral("𝒜BC 𝒟ef FHD|O.Tvg"),
        "[uk] Bbc: One (hd)|[uk] Bbc: One (hd)",
        "[uk] Bbc: One (hd)|O.tvg",
        "Sport|Sport",
        "Sport|O.tvg",
        // A name of at most 3 characters puts its whole tvg-name in capitals.
        "|",
        "|O.TVG",
        "<null>|<null>",
        "<null>|O.TVG",
        QStringLiteral("TRT İzmir Ilıca|TRT İzmir Ilıca"),
        QStringLiteral("TRT İzmir Ilıca|O.Tvg"),
    };
    const QStringList upperCased = {
        "SPORT HD|SPORT HD",
        "SPORT HD|O.TVG",
        "  TWO  BLANKS  |  TWO  BLANKS  ",
        "  TWO  BLANKS  |O.TVG",
        "IT'S \"50%\" O_FF|IT'S \"50%\" O_FF",
        "IT'S \"50%\" O_FF|O.TVG",
        QStringLiteral("ŽENA TV ČŠĆĐ|ŽENA TV ČŠĆĐ"),
        QStringLiteral("ŽENA TV ČŠĆĐ|O.TVG"),
        QStringLiteral("ПЕРВЫЙ КАНАЛ HD|ПЕРВЫЙ КАНАЛ HD"),
        QStringLiteral("ПЕРВЫЙ КАНАЛ HD|O.TVG"),
        QStringLiteral("𝒜BC 𝒟EF FHD|𝒜BC 𝒟EF FHD"),
        QStringLiteral("𝒜BC 𝒟EF FHD|O.TVG"),
        "[UK] BBC: ONE (HD)|[UK] BBC: ONE (HD)",
        "[UK] BBC: ONE (HD)|O.TVG",
        "SPORT|SPORT",
        "SPORT|O.TVG",
        "|",
        "|O.TVG",
        "<null>|<null>",
        "<null>|O.TVG",
        QStringLiteral("TRT İZMİR ILICA|TRT İZMİR ILICA"),
        QStringLiteral("TRT İZMİR ILICA|O.TVG"),
    };
    // Only the Latin lower-case "o" is replaced. "SPORT", the Cyrillic name and the Turkish name
    // have none, so they stay, and so does every row with "o.tvg" except for its first letter.
    const QStringList replaced = {
        "Sp%_'\"rt HD|Sp%_'\"rt HD",
        "Sp%_'\"rt HD|%_'\".tvg",
        "  tw%_'\"  blanks  |  tw%_'\"  blanks  ",
        "  tw%_'\"  blanks  |%_'\".tvg",
        "it's \"50%\" %_'\"_ff|it's \"50%\" %_'\"_ff",
        "it's \"50%\" %_'\"_ff|%_'\".tvg",
        QStringLiteral("žena tv ČŠĆĐ|žena tv ČŠĆĐ"),
        QStringLiteral("žena tv ČŠĆĐ|%_'\".tvg"),
        QStringLiteral("первый канал hd|первый канал hd"),
        QStringLiteral("первый канал hd|%_'\".tvg"),
        QStringLiteral("𝒜bc 𝒟ef fhd|𝒜bc 𝒟ef fhd"),
        QStringLiteral("𝒜bc 𝒟ef fhd|%_'\".tvg"),
        "[UK] bbc: %_'\"ne (hd)|[UK] bbc: %_'\"ne (hd)",
        "[UK] bbc: %_'\"ne (hd)|%_'\".tvg",
        "SPORT|SPORT",
        "SPORT|%_'\".tvg",
        "|",
        "|%_'\".tvg",
        "<null>|<null>",
        "<null>|%_'\".tvg",
        QStringLiteral("trt İzmİr ılıca|trt İzmİr ılıca"),
        QStringLiteral("trt İzmİr ılıca|%_'\".tvg"),
    };
    // The tagged name is the 7th name, so it gives rows 12 and 13. Its News row gets the cut name
    // as tvg-name too, in place of "o.tvg".
    QStringList untagged = unchangedNames();
    // Only the tags before the colon go; the cut name becomes the tvg-name as well.
    untagged[12] = untagged[13] = "one (hd)|one (hd)";

    // Two scopes times two ways of counting times four tools make 16 rows. The group is given as
    // "sport" in lower case, which must still reach "Sport".
    for (const bool whole : {true, false}) {
        for (const bool count : {false, true}) {
            const ChannelScope scope = whole ? ChannelScope::all() : ChannelScope::group("sport");
            const QByteArray how = QByteArray(whole ? "all" : "one group") +
                                   (count ? ", gathered first" : ", written as met");
            QTest::addRow("capitalise, %s", how.constData())
                << whole << count << ChannelTool([scope] { return tools().capitalise(scope); })
                << capitalised;
            QTest::addRow("upper case, %s", how.constData())
                << whole << count << ChannelTool([scope] { return tools().upperCase(scope); })
                << upperCased;
            QTest::addRow("find and replace, %s", how.constData())
                << whole << count << ChannelTool([scope] {
                       return tools().findAndReplace(scope, "o", "%_'\"", {true, true});
                   })
                << replaced;
            QTest::addRow("remove tags, %s", how.constData())
                << whole << count
                << ChannelTool([scope] { return tools().removeLeadingTags(scope); }) << untagged;
        }
    }
}

void TestChannelNameTools::everyNameAsItsRuleSaysOnlyChangedRowsWritten() {
    QFETCH(bool, wholePlaylist);
    QFETCH(bool, countWrites);
    QFETCH(ChannelTool, tool);
    QFETCH(QStringList, expected);
    // Only the channels below; every other one of "Sport" gives its group in other letter
    // case, which the store's case rule puts in the same group.
    QVERIFY(run(db(), "DELETE FROM Playlist"));
    // Numbers start at 10 and go up by two for each name. A number divisible by 4 gives "sport" in
    // lower case, so 10 is "Sport" and 12 is "sport".
    qint64 broj = 10;
    for (const QVariant& name : namesOfEveryKind()) {
        channel(broj % 4 == 0 ? "sport" : "Sport", name, name, broj);
        channel("News", name, QVariant("o.tvg"), broj + 1);
        broj += 2;
    }
    const QStringList before = allNames();
    // Checking the starting state first makes sure a difference later comes from the tool and not
    // from the fixture.
    QCOMPARE(before, unchangedNames());
    if (countWrites) {
        QVERIFY(run(db(), "CREATE TEMP TABLE written(n)"));
        // This trigger fires on an update of any column. Its count must equal the number of rows
        // whose names differ, so a row the tool writes back unchanged would show up here.
        QVERIFY(run(db(), "CREATE TEMP TRIGGER count_written AFTER UPDATE ON Playlist "
                          "BEGIN INSERT INTO written VALUES (1); END"));
    }
    const editing::Result result = tool();
    QVERIFY2(result.ok, qPrintable(result.error));

    // One group alone leaves every News channel (the odd rows) as it was.
    if (!wholePlaylist) {
        // Odd indices are the News rows, which a run over one group must leave as they were.
        for (qsizetype i = 1; i < expected.size(); i += 2)
            expected[i] = before[i];
    }
    const QStringList after = allNames();
    QCOMPARE(after, expected);
    qint64 changed = 0;
    for (qsizetype i = 0; i < before.size(); ++i)
        changed += after[i] != before[i] ? 1 : 0;
    // At least one change is required, so that the row cannot pass by doing nothing. changedRows
    // must then equal the rows whose shown names differ.
    QVERIFY(changed > 0);
    QCOMPARE(result.changedRows, changed);
    if (countWrites)
        QCOMPARE(store::scalar(db(), "SELECT count(*) FROM written").toLongLong(), changed);
}

// A walk over a large playlist calls back now and then (at most every 50 ms), so that the
// window's progress window moves; the work done is the same.
void TestChannelNameTools::longWalksCallBackToKeepTheWindowMoving_data() {
    using Tool = NameTool;
    QTest::addColumn<Tool>("tool");
    QTest::newRow("capitalise") << Tool(
        [](const ChannelNameTools& t) { return t.capitalise(ChannelScope::all()); });
    QTest::newRow("upper case") << Tool(
        [](const ChannelNameTools& t) { return t.upperCase(ChannelScope::group("Big")); });
    QTest::newRow("leading tag") << Tool(
        [](const ChannelNameTools& t) { return t.removeLeadingTags(ChannelScope::all()); });
    QTest::newRow("find and replace") << Tool([](const ChannelNameTools& t) {
        return t.findAndReplace(ChannelScope::all(), "channel", "Kanal", NameFields{true, true});
    });
    QTest::newRow("add text") << Tool([](const ChannelNameTools& t) {
        return t.addText("Big", "HD", TextPlace::Last, NameFields{true, false});
    });
}

void TestChannelNameTools::longWalksCallBackToKeepTheWindowMoving() {
    using Tool = NameTool;
    QFETCH(Tool, tool);
    // 50,000 channels, all in "Big" and all ticked. Each name has a "[DE]" tag and the word
    // "channel", so every tool finds every row to change.
    constexpr int kChannels = 50'000;
    QVERIFY(store::execute(db(), "DELETE FROM Playlist"));
    QVERIFY(store::execute(
        db(), QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k "
                             "WHERE i < %1) INSERT INTO Playlist (grupa, name, tvgname, broj, "
                             "izberi) SELECT 'Big', '[DE] channel ' || i, 'channel.' || i, i, 1 "
                             "FROM k")
                  .arg(kChannels)));
    ChannelNameTools tools(db());
    int calls = 0;
    // The callback only counts its calls. The test needs at least one call during the walk.
    tools.setKeepResponsive([&calls] { ++calls; });
    const editing::Result result = tool(tools);
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(result.changedRows >= kChannels); // every channel (and, adding text, its tick)
    QVERIFY2(calls > 0, "the walk never called back");
}

// The tests need no GUI application object.
QTEST_GUILESS_MAIN(TestChannelNameTools)
#include "test_channel_name_tools.moc"
