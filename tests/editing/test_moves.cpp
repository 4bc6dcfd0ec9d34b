/*
 * Tests the editing move commands on small playlists built from strings like "name:group:number",
 * where a trailing ":t" marks a ticked row. The commands covered are single-channel swaps, moves
 * to a group's top or bottom, block moves of ticked channels, ticked steps, and moves of whole
 * groups. runMove maps an op word from the data tables to one editing call, so channelMoves and
 * groupMoves share one driver. After each move the tests read the numbers back and compare tick
 * counts. invariantFault is asked to check the order rules, fully or only for the faults "twice"
 * and "below 1". The last tests repeat the moves in a copy table pair and with group names that
 * differ in case, quoting, wildcards and special code points.
 */
#include "editing/moves.h"
#include "editing/renumbering.h"
#include "store/database.h"
#include "store/exact_text.h"
#include "store/readable_text.h"
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include <QSqlQuery>
#include <QTest>
#include <memory>

using namespace playlist_fixture;
using testing_support::TempProgramFolder;

namespace {

// Ten channels of group A (1..10), P Q R S T of group G (11..15), two of group H (16, 17):
// a group in the middle of the playlist, with neighbours on both sides of G.
QString playlistAround(const QString& g) {
    // Builds a1..a10 as numbers 1..10, then the string g as given, then h1 and h2 as 16 and 17.
    // The g strings here use 11..15, so G sits between neighbours on both sides. A trailing space
    // in g is harmless because later splits skip empty parts.
    QStringList items;
    for (int i = 1; i <= 10; ++i)
        items << QStringLiteral("a%1:A:%1").arg(i);
    items << g << "h1:H:16 h2:H:17";
    return items.join(' ');
}

// channelMoves adds X:4 and Y:5 to these groups for rows that use groups X and Y.
const QString kGroups = "A:1 G:2 H:3";
const QString kPlainG = "P:G:11 Q:G:12 R:G:13 S:G:14 T:G:15";

// target is a channel name for the single-channel ops, a group name for block ops and group ops,
// and unused for group block ops. An unknown op stops the whole test run through qFatal, so a typo
// in a data row cannot pass quietly.
editing::OrderingResult runMove(const QSqlDatabase& db, const QString& op, const QString& target) {
    using namespace editing;
    if (op == "up")
        return Pozicija_Nova_Gore(db, channelRowid(db, target));
    if (op == "down")
        return Pozicija_Nova_Dole(db, channelRowid(db, target));
    if (op == "top")
        return moveChannelToTop(db, channelRowid(db, target));
    if (op == "bottom")
        return moveChannelToBottom(db, channelRowid(db, target));
    // Block moves take the group's name, not a rowid. They act on the ticked channels of that
    // group.
    if (op == "block top")
        return Premakni_Sve_Na_Vrh(db, target);
    if (op == "block bottom")
        return Premakni_Sve_Na_Dno(db, target);
    // Group ops look up the group row's rowid by name first.
    if (op == "group up")
        return Pozicija_Nova_Gore_Grupa(db, groupRowid(db, target));
    if (op == "group down")
        return Pozicija_Nova_Dole_Grupa(db, groupRowid(db, target));
    if (op == "group top")
        return moveGroupToTop(db, groupRowid(db, target));
    if (op == "group bottom")
        return moveGroupToBottom(db, groupRowid(db, target));
    // Group block moves take no target and act on every ticked group.
    if (op == "group block top")
        return Premakni_Sve_Na_Vrh_Grupa(db);
    if (op == "group block bottom")
        return Premakni_Sve_Na_Dno_Grupa(db);
    qFatal("unknown move %s", qPrintable(op));
}

// Looks up each name separately and gives "name:number". A name with no channel shows as "name:?",
// so a wrong name fails the comparison rather than being dropped.
QString numbersOf(const QSqlDatabase& db, const QString& names) {
    QStringList out;
    for (const QString& name : names.split(' ', Qt::SkipEmptyParts)) {
        QSqlQuery q(db);
        q.prepare("SELECT broj FROM Playlist WHERE name = ?");
        q.addBindValue(name);
        q.exec();
        out << name + ':' + (q.next() ? q.value(0).toString() : QStringLiteral("?"));
    }
    return out.join(' ');
}

// The numbers of every channel not named in `names`.
QString othersOf(const QSqlDatabase& db, const QString& names) {
    const QStringList moved = names.split(' ', Qt::SkipEmptyParts);
    QStringList out;
    for (const QString& item : channelNumbers(db).split(' ', Qt::SkipEmptyParts)) {
        bool listed = false;
        for (const QString& name : moved)
            listed = listed || item.startsWith(name.section(':', 0, 0) + ':');
        if (!listed)
            out << item;
    }
    return out.join(' ');
}

// Gives the count column of the lowest-numbered group whose name matches under store::kExactText,
// with the value bound through store::exactText. It gives -1 when no group matches, which tells a
// missing group apart from a count of 0.
int groupCount(const QSqlDatabase& db, const QString& group) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT count FROM Grupa WHERE grupa = %1 ORDER BY broj LIMIT 1")
                  .arg(QLatin1String(store::kExactText)));
    q.addBindValue(store::exactText(group));
    q.exec();
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

class TestMoves : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void channelMoves_data();
    void channelMoves();
    void groupMoves_data();
    void groupMoves();
    void tickedSteps_data();
    void tickedSteps();
    void ticksClearedByBlockMoves();
    void movesInACopyOfThePlaylist();
    void awkwardGroupNames_data();
    void awkwardGroupNames();

private:
    // The same connection the fixture helpers and the editing calls use.
    QSqlDatabase db() const { return Funkcije::Main_Database(); }
    std::unique_ptr<TempProgramFolder> folder_;
};

void TestMoves::init() {
    folder_ = std::make_unique<TempProgramFolder>();
    QVERIFY(folder_->isValid());
}

void TestMoves::cleanup() {
    folder_.reset();
}

// expected lists only the channels a move should touch, with their numbers afterwards; othersOf
// covers the rest. Rows with consistent set to false start from gaps or interleaved groups, so
// only the faults "twice" and "below 1" are ruled out for them. rowidOrder adds G's channels from
// T down to P, so rowid order is the reverse of number order.
void TestMoves::channelMoves_data() {
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected"); // numbers of the listed channels; all others stay
    QTest::addColumn<bool>("consistent");  // the order invariants hold afterwards

    const QString ticksRT = "P:G:11 Q:G:12 R:G:13:t S:G:14 T:G:15:t";
    const QString ticksPR = "P:G:11:t Q:G:12 R:G:13:t S:G:14 T:G:15";
    const QString allTicked = "P:G:11:t Q:G:12:t R:G:13:t S:G:14:t T:G:15:t";
    const QString rowidOrder = "T:G:15:t S:G:14:t R:G:13:t Q:G:12:t P:G:11:t";

    // Swaps.
    QTest::newRow("up exchanges with the number one lower") << playlistAround(kPlainG) << "up"
                                                            << "Q"
                                                            << "P:12 Q:11" << true;
    // Q (12) and R (13) trade numbers.
    QTest::newRow("down exchanges with the number one higher") << playlistAround(kPlainG) << "down"
                                                               << "Q"
                                                               << "Q:13 R:12" << true;
    // The group's first channel does not trade with the last channel of
    // the group above (a whole-playlist view lets the command through).
    QTest::newRow("up on a group's first channel moves no other group")
        << playlistAround(kPlainG) << "up"
        << "P"
        << "P:11 a10:10" << true;
    // T is G's last channel at 15, and h1 of group H at 16 is not taken in exchange.
    QTest::newRow("down on a group's last channel moves no other group")
        << playlistAround(kPlainG) << "down"
        << "T"
        << "T:15 h1:16" << true;
    // 11 is free, so Q takes it without trading with P at 10. R keeps 13.
    QTest::newRow("up across a free number takes it and keeps its place")
        << "P:G:10 Q:G:12 R:G:13"
        << "up"
        << "Q"
        << "P:10 Q:11 R:13" << false;
    // h2 is the highest number in the playlist, so there is nothing to trade with.
    QTest::newRow("down on the playlist's last channel changes nothing")
        << playlistAround(kPlainG) << "down"
        << "h2"
        << "h2:17" << true;
    // a1 holds 1, so going up cannot give it 0 or a negative number.
    QTest::newRow("up on the playlist's first channel never reaches 0")
        << playlistAround(kPlainG) << "up"
        << "a1"
        << "a1:1" << true;
    // A channel of an interleaved group trades with its group neighbour.
    QTest::newRow("up across another group's channel trades inside the group")
        << "x1:G:1 y1:A:2 x2:G:3"
        << "up"
        << "x2"
        << "x1:3 y1:2 x2:1" << false;

    // Block moves (ticked channels of G).
    QTest::newRow("block to the top: R and T") << playlistAround(ticksRT) << "block top"
                                               << "G"
                                               << "R:11 T:12 P:13 Q:14 S:15" << true;
    // The unticked Q, S and T close up to 11..13, and the ticked P and R follow at 14 and 15 in
    // their number order.
    QTest::newRow("block to the bottom: P and R") << playlistAround(ticksPR) << "block bottom"
                                                  << "G"
                                                  << "Q:11 S:12 T:13 P:14 R:15" << true;
    // Numbers stay inside X's range 1..3: x1 goes to 3 and x2, x3 close up to 1 and 2, while y1
    // keeps 4.
    QTest::newRow("block to the bottom in the first group") << "x1:X:1:t x2:X:2 x3:X:3 y1:Y:4"
                                                            << "block bottom"
                                                            << "X"
                                                            << "x2:1 x3:2 x1:3 y1:4" << true;
    // With every channel ticked the block is the whole group, so each channel keeps its number
    // even though rowid order runs T..P.
    QTest::newRow("block with every channel ticked, to the top: their former order")
        << playlistAround(rowidOrder) << "block top"
        << "G"
        << "T:15 S:14 R:13 Q:12 P:11" << true;
    // An edited group: T was moved to the top earlier, so the rows were added in another
    // order than they stand. The ticked block keeps the order the user sees.
    QTest::newRow("block to the bottom after T went to the top: R and T keep T before R")
        << playlistAround("P:G:12 Q:G:13 R:G:14:t S:G:15 T:G:11:t") << "block bottom"
        << "G"
        << "P:11 Q:12 S:13 T:14 R:15" << true;
    // The ticked block is ordered by number, not rowid: T at 11 goes before R at 14, and the
    // unticked P, Q, S follow at 13..15.
    QTest::newRow("block to the top after T went to the top: T and R keep T before R")
        << playlistAround("P:G:12 Q:G:13 R:G:14:t S:G:15 T:G:11:t") << "block top"
        << "G"
        << "T:11 R:12 P:13 Q:14 S:15" << true;
    // Moving the whole group to its own bottom leaves every number where it was.
    QTest::newRow("block with every channel ticked, to the bottom")
        << playlistAround(allTicked) << "block bottom"
        << "G"
        << "P:11 Q:12 R:13 S:14 T:15" << true;
    // The trailing space adds no channel, so no G channel is ticked and P and Q keep 11 and 12.
    QTest::newRow("block with nothing ticked in the group changes nothing")
        << playlistAround(kPlainG + " ") << "block top"
        << "G"
        << "P:11 Q:12" << true;
    // G holds 11, 13 and 16. The block move lays the group out again from its first number: ticked
    // Q takes 11, then P 12 and R 13. a at 1 is untouched.
    QTest::newRow("block closes a group's free gaps from its first number")
        << "P:G:11 Q:G:13:t R:G:16 a:A:1"
        << "block top"
        << "G"
        << "Q:11 P:12 R:13" << false;
    // An interleaved group shares out its own numbers instead of closing up
    // over the other group's channels.
    QTest::newRow("block on an interleaved group moves no other group")
        << "x1:G:1 y1:A:2 x2:G:3:t y2:A:4"
        << "block top"
        << "G"
        << "x2:1 x1:3 y1:2 y2:4" << false;

    // Single channel to the top or the bottom of its group.
    QTest::newRow("S to the top") << playlistAround(kPlainG) << "top"
                                  << "S"
                                  << "S:11 P:12 Q:13 R:14 T:15" << true;
    // The channels below Q move up one and Q takes the group's last number, 15.
    QTest::newRow("Q to the bottom") << playlistAround(kPlainG) << "bottom"
                                     << "Q"
                                     << "P:11 R:12 S:13 T:14 Q:15" << true;
    // P already holds G's first number.
    QTest::newRow("first channel to the top changes nothing") << playlistAround(kPlainG) << "top"
                                                              << "P"
                                                              << "P:11 Q:12" << true;
    // T already holds G's last number.
    QTest::newRow("last channel to the bottom changes nothing")
        << playlistAround(kPlainG) << "bottom"
        << "T"
        << "T:15 S:14" << true;
    // x1 takes 3 and x2, x3 shift to 1 and 2, all inside X's numbers 1..3, while y1 keeps 4.
    QTest::newRow("to the bottom in the first group keeps its numbers")
        << "x1:X:1 x2:X:2 x3:X:3 y1:Y:4"
        << "bottom"
        << "x1"
        << "x2:1 x3:2 x1:3 y1:4" << true;
}

// The groups are A, G, H, X and Y, numbered 1..5. The numbers of the unlisted channels and of all
// groups are taken before the move and must be the same after it.
void TestMoves::channelMoves() {
    QFETCH(QString, channels);
    QFETCH(QString, op);
    QFETCH(QString, target);
    QFETCH(QString, expected);
    QFETCH(bool, consistent);
    addGroups(db(), kGroups + " X:4 Y:5");
    addChannels(db(), channels);
    const QString othersBefore = othersOf(db(), expected);
    const QString groupsBefore = groupNumbers(db());

    const editing::OrderingResult result = runMove(db(), op, target);
    QVERIFY2(result.ok, qPrintable(result.error));
    // The regular expression ":.*" cuts each expected item down to its name, so "P:12 Q:11" is
    // looked up as "P Q" and compared with its own numbers.
    QCOMPARE(
        numbersOf(db(),
                  expected.split(' ').replaceInStrings(QRegularExpression(":.*"), "").join(' ')),
        expected);
    QCOMPARE(othersOf(db(), expected), othersBefore);
    QCOMPARE(groupNumbers(db()), groupsBefore);
    // Block moves clear every channel tick. Any other move must keep as many ticks as the input
    // had ":t" marks; ticksRT, for example, has 2.
    QCOMPARE(tickedChannels(db()), op.startsWith("block") ? 0 : int(channels.count(":t")));
    if (consistent)
        QCOMPARE(invariantFault(db()), QString());
    else
        QVERIFY(!invariantFault(db()).contains("twice"));
    // Even rows with consistent set to false must never leave a number below 1.
    QVERIFY(!invariantFault(db()).contains("below 1"));
}

// The groups are given as "name:number[:t]". Trace of "D to the top": D takes 1, A, B and C shift
// to 2..4, and E keeps 5.
void TestMoves::groupMoves_data() {
    QTest::addColumn<QString>("groups");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected");

    const QString five = "A:1 B:2 C:3 D:4 E:5";
    QTest::newRow("D to the top") << five << "group top"
                                  << "D"
                                  << "D:1 A:2 B:3 C:4 E:5";
    QTest::newRow("B to the bottom") << five << "group bottom"
                                     << "B"
                                     << "A:1 C:2 D:3 E:4 B:5";
    QTest::newRow("first group to the top") << five << "group top"
                                            << "A" << five;
    QTest::newRow("last group to the bottom") << five << "group bottom"
                                              << "E" << five;
    // Starting from 2, 5 and 9, all groups are renumbered 1..3 with C first.
    QTest::newRow("to the top closes gaps") << "A:2 B:5 C:9"
                                            << "group top"
                                            << "C"
                                            << "C:1 A:2 B:3";
    QTest::newRow("to the bottom closes gaps") << "A:2 B:5 C:9"
                                               << "group bottom"
                                               << "A"
                                               << "B:1 C:2 A:3";
    // Numbers that look like 1..n by their count, lowest and highest, but with one held
    // twice: the move numbers every group again instead of shifting a part of them.
    QTest::newRow("to the top with a number held twice") << "A:1 B:2 C:2 D:4"
                                                         << "group top"
                                                         << "D"
                                                         << "D:1 A:2 B:3 C:4";
    // The count (4), lowest (1) and highest (4) look like 1..4, but 3 is held twice. Every group
    // gets a new number: B 1, C 2, D 3, A 4.
    QTest::newRow("to the bottom with a number held twice") << "A:1 B:3 C:3 D:4"
                                                            << "group bottom"
                                                            << "A"
                                                            << "B:1 C:2 D:3 A:4";
    // C at 3 and B at 2 trade numbers.
    QTest::newRow("up exchanges with the group one lower") << five << "group up"
                                                           << "C"
                                                           << "A:1 C:2 B:3 D:4 E:5";
    QTest::newRow("down exchanges with the group one higher") << five << "group down"
                                                              << "C"
                                                              << "A:1 B:2 D:3 C:4 E:5";
    // A already holds 1, so nothing changes.
    QTest::newRow("group 1 does not move up") << five << "group up"
                                              << "A" << five;
    QTest::newRow("the last group does not move down") << five << "group down"
                                                       << "E" << five;
    // The ticked groups C and E go first in their number order, and A, B and D follow at 3..5.
    QTest::newRow("ticked groups to the top") << "A:1 B:2 C:3:t D:4 E:5:t"
                                              << "group block top"
                                              << ""
                                              << "C:1 E:2 A:3 B:4 D:5";
    // The unticked B, D and E close up to 1..3, and the ticked A and C follow at 4 and 5.
    QTest::newRow("ticked groups to the bottom") << "A:1:t B:2 C:3:t D:4 E:5"
                                                 << "group block bottom"
                                                 << ""
                                                 << "B:1 D:2 E:3 A:4 C:5";
    // H was moved to the top earlier (rowid order F G H, number order H F G).
    QTest::newRow("ticked groups to the bottom keep their former order") << "A:2:t B:3 C:1:t"
                                                                         << "group block bottom"
                                                                         << ""
                                                                         << "B:1 C:2 A:3";
    // The ticked groups are taken in number order, not rowid order: C (1) goes before A (2) even
    // though A was added first.
    QTest::newRow("ticked groups to the top keep their former order") << "A:2:t B:3 C:1:t"
                                                                      << "group block top"
                                                                      << ""
                                                                      << "C:1 A:2 B:3";
    // With no group ticked, the numbers stay as given.
    QTest::newRow("no ticked group changes nothing") << five << "group block top"
                                                     << "" << five;
}

// Each of groups A..E holds one channel, a..e, numbered 1..5. Those channel numbers must not
// change, so a group move rewrites only group numbers. Group block moves clear every group tick;
// other group moves keep them.
void TestMoves::groupMoves() {
    QFETCH(QString, groups);
    QFETCH(QString, op);
    QFETCH(QString, target);
    QFETCH(QString, expected);
    addGroups(db(), groups);
    addChannels(db(), "a:A:1 b:B:2 c:C:3 d:D:4 e:E:5");
    const editing::OrderingResult result = runMove(db(), op, target);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(groupNumbers(db()), expected);
    QCOMPARE(channelNumbers(db()), QString("a:1 b:2 c:3 d:4 e:5"));
    QCOMPARE(tickedGroups(db()), op.contains("block") ? 0 : int(groups.count(":t")));
    QCOMPARE(invariantFault(db()), QString());
}

// order is G's channels after one step, as names in number order. Trace of "up, rows 2 and 3": c2
// and c3 move up one and c1 drops below them, so the first moved position is 0 and firstNonZero is
// 1. In "two runs move apart", B lands at 0 and E at 3, which gives 0 and 3.
void TestMoves::tickedSteps_data() {
    QTest::addColumn<QString>("channels");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("first");        // first moved position, -1 when none
    QTest::addColumn<int>("firstNonZero"); // the explorer's kept position, -1 when none

    // Ticked rows among rows 1..5 of a group numbered from 1.
    QTest::newRow("up, rows 2 and 3") << "c1:G:1 c2:G:2:t c3:G:3:t" << true << "c2 c3 c1" << 0 << 1;
    QTest::newRow("up, the first three rows rotate")
        << "c1:G:1:t c2:G:2:t c3:G:3:t c4:G:4" << true << "c2 c3 c1 c4" << 0 << 1;
    QTest::newRow("down, the last three rows rotate")
        << "c1:G:1 c2:G:2 c3:G:3:t c4:G:4:t c5:G:5:t" << false << "c1 c2 c5 c3 c4" << 4 << 4;
    QTest::newRow("down, row 2") << "c1:G:1 c2:G:2:t c3:G:3 c4:G:4 c5:G:5" << false
                                 << "c1 c3 c2 c4 c5" << 2 << 2;
    // A ticked first row has nowhere to go, so both positions are empty and come out as -1 through
    // value_or.
    QTest::newRow("up, only the first row moves nothing")
        << "c1:G:1:t c2:G:2" << true << "c1 c2" << -1 << -1;
    // A ticked last row cannot step down, so no position is reported.
    QTest::newRow("down, only the last row moves nothing")
        << "c1:G:1 c2:G:2:t" << false << "c1 c2" << -1 << -1;
    // Ticked rows of a group that starts further down: A..E numbered 10..14.
    QTest::newRow("up, B and C") << "A:G:10 B:G:11:t C:G:12:t D:G:13 E:G:14" << true << "B C A D E"
                                 << 0 << 1;
    QTest::newRow("up, C and D") << "A:G:10 B:G:11 C:G:12:t D:G:13:t E:G:14" << true << "A C D B E"
                                 << 1 << 1;
    QTest::newRow("down, B and C")
        << "A:G:10 B:G:11:t C:G:12:t D:G:13 E:G:14" << false << "A D B C E" << 3 << 3;
    QTest::newRow("down, D and E")
        << "A:G:10 B:G:11 C:G:12 D:G:13:t E:G:14:t" << false << "A B C E D" << 4 << 4;
    // With every channel ticked, stepping up rotates the group: A moves from the top to the
    // bottom.
    QTest::newRow("up, every channel")
        << "A:G:10:t B:G:11:t C:G:12:t D:G:13:t E:G:14:t" << true << "B C D E A" << 0 << 1;
    // Stepping down rotates the other way: E moves from the bottom to the top.
    QTest::newRow("down, every channel")
        << "A:G:10:t B:G:11:t C:G:12:t D:G:13:t E:G:14:t" << false << "E A B C D" << 4 << 4;
    QTest::newRow("two runs move apart from each other")
        << "A:G:10 B:G:11:t C:G:12 D:G:13 E:G:14:t" << true << "B A C E D" << 0 << 3;
    // x of group X sits at 11, between A and B. tickedSteps checks that x keeps 11.
    QTest::newRow("a neighbour number outside the group is left alone")
        << "A:G:10 B:G:12:t x:X:11" << true << "A B" << 0 << 0;
}

void TestMoves::tickedSteps() {
    QFETCH(QString, channels);
    QFETCH(bool, up);
    QFETCH(QString, order);
    QFETCH(int, first);
    QFETCH(int, firstNonZero);
    addGroups(db(), "G:1 X:2");
    // y is a ticked channel of group Y at 99. It is appended to every row and must keep both its
    // number and its tick while G's channels step.
    addChannels(db(), channels + " y:Y:99:t");
    const int ticksBefore = tickedChannels(db());
    const editing::TickedStepResult result = up ? editing::Pozicija_Nova_Gore_Sve(db(), "G")
                                                : editing::Pozicija_Nova_Dole_Sve(db(), "G");
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(channelOrder(db(), "G"), order);
    QCOMPARE(result.firstPosition().value_or(-1), first);
    QCOMPARE(result.firstNonZeroPosition().value_or(-1), firstNonZero);
    // Unlike the block moves, ticked steps leave every tick in place.
    QCOMPARE(tickedChannels(db()), ticksBefore);
    QCOMPARE(numbersOf(db(), "y"), QString("y:99"));
    if (channels.contains("x:X:11"))
        QCOMPARE(numbersOf(db(), "x"), QString("x:11"));
    // Only a number held twice is ruled out here.
    QVERIFY(!invariantFault(db()).contains("twice"));
}

// Group G and its channel p are ticked, and so is channel h of group H.
void TestMoves::ticksClearedByBlockMoves() {
    addGroups(db(), "G:1:t H:2");
    addChannels(db(), "p:G:1:t q:G:2 h:H:3:t");
    // p goes to the bottom of G, so q takes 1, p takes 2, and h keeps 3.
    QVERIFY(editing::Premakni_Sve_Na_Dno(db(), "G").ok);
    QCOMPARE(channelNumbers(db()), QString("q:1 p:2 h:3"));
    QCOMPARE(tickedChannels(db()), 0); // also the other group's tick
    QCOMPARE(tickedGroups(db()), 1);   // group ticks are not the channel move's business

    // izberi is set directly to tick h again, so the group block move below starts with one ticked
    // channel.
    QVERIFY(run(db(), "UPDATE Playlist SET izberi = 1 WHERE name = 'h'"));
    QVERIFY(editing::Premakni_Sve_Na_Dno_Grupa(db()).ok);
    // G is ticked and goes to the bottom, so H takes 1 and G 2. h's channel tick survives the
    // group move.
    QCOMPARE(groupNumbers(db()), QString("H:1 G:2"));
    QCOMPARE(tickedGroups(db()), 0);
    QCOMPARE(tickedChannels(db()), 1);
}

// store::tables::slot(2) is a separate table pair. The main playlist holds one ticked channel that
// none of these moves may change.
void TestMoves::movesInACopyOfThePlaylist() {
    const store::TablePair copy = store::tables::slot(2);
    addGroups(db(), "G:1 H:2", copy);
    addChannels(db(), "p:G:1 q:G:2:t r:G:3 h:H:4", copy);
    addGroups(db(), "G:1");
    addChannels(db(), "live:G:1:t");
    // q is the ticked one, so it goes to the top of G: q 1, p 2, r 3.
    QVERIFY(editing::Premakni_Sve_Na_Vrh(db(), "G", copy).ok);
    // q then goes to the bottom, which gives p 1, r 2, q 3.
    QVERIFY(editing::moveChannelToBottom(db(), channelRowid(db(), "q", copy), copy).ok);
    QVERIFY(editing::moveGroupToTop(db(), groupRowid(db(), "H", copy), copy).ok);
    QCOMPARE(channelNumbers(db(), copy), QString("p:1 r:2 q:3 h:4"));
    QCOMPARE(groupNumbers(db(), copy), QString("H:1 G:2"));
    QCOMPARE(channelNumbers(db()), QString("live:1"));
    // The block move in the copy cleared ticks only in the copy, so the main playlist's live
    // channel is still ticked.
    QCOMPARE(tickedChannels(db()), 1);
}

// Each row spells one group name three ways: in the group row, on the channels, and as a window
// passes it. All three must reach the same group, while the other group stays separate. One row
// puts % and _ in the name so they must match as plain characters.
void TestMoves::awkwardGroupNames_data() {
    QTest::addColumn<QString>("stored");  // the name in the group row
    QTest::addColumn<QString>("channel"); // the same name as the channels carry it
    QTest::addColumn<QString>("asked");   // the same name as a window passes it
    QTest::addColumn<QString>("other");   // the playlist's other group

    const QString other = QStringLiteral("Other");
    QTest::newRow("quotes") << "Kino \"Plus\" 'HD'"
                            << "Kino \"Plus\" 'HD'"
                            << "Kino \"Plus\" 'HD'" << other;
    QTest::newRow("ampersand and semicolon") << "Sport & News; --"
                                             << "SPORT & NEWS; --"
                                             << "sport & news; --" << other;
    QTest::newRow("mixed case") << "MoViEs"
                                << "movies"
                                << "MOVIES" << other;
    QTest::newRow("Central European letters") << "Šport in zabava ČŘŽ"
                                              << "ŠPORT IN ZABAVA čřž"
                                              << "šport in zabava čřž" << other;
    QTest::newRow("Hungarian and Polish") << "Őrség Łódź"
                                          << "ŐRSÉG ŁÓDŹ"
                                          << "őrség łódź" << other;
    QTest::newRow("LIKE wildcards") << "100% _all_"
                                    << "100% _ALL_"
                                    << "100% _all_" << other;
    // A leading U+FEFF is part of the name: the other group, named without it, is another
    // group and keeps its channels where they are.
    QTest::newRow("a leading U+FEFF beside the name without it")
        << QStringLiteral(u"\uFEFFNews") << QStringLiteral(u"\uFEFFnews")
        << QStringLiteral(u"\uFEFFNEWS") << QStringLiteral("News");
    // Stored as the U+FFFD Qt's driver reads for them, and found by either spelling.
    QTest::newRow("U+FFFE beside the name without it")
        << QStringLiteral(u"\uFFFENews") << QStringLiteral(u"\uFFFEnews")
        << QStringLiteral(u"\uFFFDNEWS") << QStringLiteral("News");
    QTest::newRow("U+FFFF beside the name with U+FEFF")
        << QStringLiteral(u"\uFFFFNews") << QStringLiteral(u"\uFFFDnews")
        << QStringLiteral(u"\uFFFENEWS") << QStringLiteral(u"\uFEFFNews");
}

void TestMoves::awkwardGroupNames() {
    QFETCH(QString, stored);
    QFETCH(QString, channel);
    QFETCH(QString, asked);
    QFETCH(QString, other);
    // Other is group 1 and the awkward name is group 2. Channels c1 and c3 use the channel
    // spelling and c2 uses the stored one, and c2 and c3 are ticked. o2 at 5 sits after them, out
    // of group order.
    addGroup(db(), other, 1);
    addGroup(db(), stored, 2);
    addChannel(db(), "o1", other, 1);
    addChannel(db(), "c1", channel, 2);
    addChannel(db(), "c2", stored, 3, true);
    addChannel(db(), "c3", channel, 4, true);
    addChannel(db(), "o2", other, 5);

    QVERIFY(editing::Zapisi_Nove_Brojeve(db()).ok);
    // Renumbering follows group order, so o2 joins o1 at 2 and the c channels follow from 3. This
    // holds only if both spellings count as the stored group.
    QCOMPARE(channelNumbers(db()), QString("o1:1 o2:2 c1:3 c2:4 c3:5"));
    QVERIFY(editing::Pozicija_Nova_Gore_Sve(db(), asked).ok);
    // The ticked c2 and c3 each step up one, and c1 drops below them.
    QCOMPARE(channelOrder(db(), asked), QString("c2 c3 c1"));
    QVERIFY(editing::Premakni_Sve_Na_Dno(db(), asked).ok);
    // The block move takes the ticked c2 and c3 to the bottom, which puts c1 first again.
    QCOMPARE(channelOrder(db(), asked), QString("c1 c2 c3"));
    QVERIFY(editing::moveChannelToTop(db(), channelRowid(db(), "c3")).ok);
    QCOMPARE(channelOrder(db(), asked), QString("c3 c1 c2"));
    QVERIFY(editing::moveChannelToBottom(db(), channelRowid(db(), "c3")).ok);
    // After moving c3 to the bottom, the group row found through the asked spelling counts all
    // three channels, whichever spelling each carries.
    QCOMPARE(groupCount(db(), asked), 3);
    QVERIFY(editing::Pozicija_Nova_Gore(db(), channelRowid(db(), "c3")).ok);
    // c3 was last, so stepping it up trades it with c2.
    QCOMPARE(channelOrder(db(), asked), QString("c1 c3 c2"));
    QVERIFY(editing::Zapisi_Nove_Brojeve_Channels(db(), asked, 3).ok);
    QVERIFY(editing::Osvezi_Grupu(db(), asked).ok);
    // Sorting the group's channels by name gives c1 c2 c3 again.
    QVERIFY(editing::Zapisi_Nove_Brojeve_Channels_Sort_By_Name(db(), asked).ok);
    QCOMPARE(channelOrder(db(), asked), QString("c1 c2 c3"));
    QVERIFY(editing::moveGroupToTop(db(), groupRowid(db(), stored)).ok);
    QVERIFY(editing::Zapisi_Nove_Brojeve(db()).ok);
    // The awkward group was moved to the top, so after renumbering its channels take 1..3 and o1,
    // o2 follow.
    QCOMPARE(channelNumbers(db()), QString("c1:1 c2:2 c3:3 o1:4 o2:5"));
    // The group row keeps its stored spelling as store::readableText gives it.
    QCOMPARE(groupNumbers(db()), store::readableText(stored) + ":1 " + other + ":2");
    // Only the moved group was counted.
    QCOMPARE(groupCount(db(), other), 0);
    QCOMPARE(invariantFault(db()), QString());
}

QTEST_GUILESS_MAIN(TestMoves)
#include "test_moves.moc"
