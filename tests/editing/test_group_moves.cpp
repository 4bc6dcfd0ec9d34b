// Moving and copying channels to another group through the editing session: where the
// channels land, what the touched groups count afterwards, what happens to an emptied
// group, and that a target without a group row is refused.
#include "editing/moves.h"
#include "editing/renumbering.h"
#include "editing/session.h"
#include "store/database.h"
#include "store/readable_text.h"
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>
#include <memory>
#include <tuple>

using namespace playlist_fixture;
using testing_support::TempProgramFolder;
using Emptied = editing::Session::EmptiedGroup;
using Landing = editing::Session::Landing;

namespace {

// "name:count ..." for every group row, in number order.
QString groupCounts(const QSqlDatabase& db) {
    QStringList out;
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT grupa, count FROM Grupa ORDER BY broj, rowid"));
    while (q.next())
        out << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
    return out.join(QLatin1Char(' '));
}

QString column(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    q.exec(sql);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out.join(QLatin1Char(' '));
}

qint64 firstValue(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& value : values)
        q.addBindValue(value);
    return q.exec() && q.next() ? q.value(0).toLongLong() : -1;
}

// Every group row: its name, kind, count and number, by rowid.
QHash<qint64, QString> groupRows(const QSqlDatabase& db) {
    QHash<qint64, QString> rows;
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT rowid, grupa, type, count, broj FROM Grupa"));
    while (q.next())
        rows[q.value(0).toLongLong()] = QStringList{q.value(1).toString(), q.value(2).toString(),
                                                    q.value(3).toString(), q.value(4).toString()}
                                            .join(QLatin1Char('|'));
    return rows;
}

// The group rows a command changed although its result does not name them among the
// groups it recounted (by the store's case rule), or that it added or removed without
// saying the group list changed; empty when the result names them all.
QString unnamedGroupChanges(const QHash<qint64, QString>& before,
                            const QHash<qint64, QString>& after, const editing::Result& result) {
    QStringList named;
    for (const QString& group : result.recountedGroups)
        named << group.toCaseFolded();
    QStringList unnamed;
    for (auto [rowid, row] : before.asKeyValueRange()) {
        if (!after.contains(rowid)) {
            if (!result.groupsChanged)
                unnamed << QStringLiteral("removed ") + row;
        } else if (after.value(rowid) != row &&
                   !named.contains(row.section(QLatin1Char('|'), 0, 0).toCaseFolded())) {
            unnamed << row + QStringLiteral(" -> ") + after.value(rowid);
        }
    }
    if (after.size() > before.size() && !result.groupsChanged)
        unnamed << QStringLiteral("a group row added");
    return unnamed.join(QStringLiteral(", "));
}

} // namespace

class TestGroupMoves : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void moveChannels_data();
    void moveChannels();
    void tickedMoveTakesTheGroupsOrThePlaylistsTicks();
    void copyChannels_data();
    void copyChannels();
    void copyKeepsEveryColumnButTheTick();
    void targetMustHaveAGroupRow();
    void awkwardGroupNames_data();
    void awkwardGroupNames();
    void movesAfterAGroupMovedFirst_data();
    void movesAfterAGroupMovedFirst();
    void movesIntoANameHeldByTwoRows_data();
    void movesIntoANameHeldByTwoRows();
    void tickedMoveOfNothingIntoAnEmptyGroup();
    void atEndAfterADeleteKeepsTheNextBlockWhole();
    void oneChannelCommandsLeaveWhatNumberingAgainGives();
    void copyIntoAnInterleavedPlaylistLeavesTheRestAsItWas();
    void tickedCommandsLeaveWhatNumberingAgainGives();
    void tickedCopyIntoAnInterleavedPlaylistKeepsTheOtherGroups();

private:
    QSqlDatabase db() const { return Funkcije::Main_Database(); }
    QList<qint64> rowids(const QString& names) const;
    std::unique_ptr<TempProgramFolder> folder_;
};

void TestGroupMoves::init() {
    folder_ = std::make_unique<TempProgramFolder>();
    QVERIFY(folder_->isValid());
    addGroups(db(), "A:1:VOD G:2:Live H:3:Radio");
    addChannels(db(), "a1:A:1 a2:A:2 P:G:3 Q:G:4:t R:G:5 h1:H:6 h2:H:7:t");
    QVERIFY(run(db(), "UPDATE Playlist SET type = 'VOD' WHERE grupa = 'A'"));
    QVERIFY(run(db(), "UPDATE Grupa SET count = CASE grupa WHEN 'G' THEN 3 ELSE 2 END"));
}

void TestGroupMoves::cleanup() {
    folder_.reset();
}

QList<qint64> TestGroupMoves::rowids(const QString& names) const {
    QList<qint64> out;
    for (const QString& name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out << channelRowid(db(), name);
    return out;
}

void TestGroupMoves::moveChannels_data() {
    QTest::addColumn<QString>("moved");
    QTest::addColumn<QString>("target");
    QTest::addColumn<Landing>("landing");
    QTest::addColumn<Emptied>("emptied");
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<QString>("counts");
    QTest::addColumn<bool>("groupsChanged");
    QTest::newRow("from an earlier group: top of the target")
        << "a2"
        << "H" << Landing::ByNumber << Emptied::Keep << "a1:1 P:2 Q:3 R:4 a2:5 h1:6 h2:7"
        << "A:1 G:3 H:3" << false;
    QTest::newRow("from a later group: bottom of the target")
        << "h1"
        << "A" << Landing::ByNumber << Emptied::Keep << "a1:1 a2:2 h1:3 P:4 Q:5 R:6 h2:7"
        << "A:3 G:3 H:1" << false;
    QTest::newRow("two from a later group keep their order")
        << "h2 h1"
        << "G" << Landing::ByNumber << Emptied::Keep << "a1:1 a2:2 P:3 Q:4 R:5 h1:6 h2:7"
        << "A:2 G:5 H:0" << false;
    QTest::newRow("at the end, from an earlier group")
        << "a1"
        << "G" << Landing::AtEnd << Emptied::Keep << "a2:1 P:2 Q:3 R:4 a1:5 h1:6 h2:7"
        << "A:1 G:4 H:2" << false;
    QTest::newRow("at the end, in the order given")
        << "R P"
        << "H" << Landing::AtEnd << Emptied::Keep << "a1:1 a2:2 Q:3 h1:4 h2:5 R:6 P:7"
        << "A:2 G:1 H:4" << false;
    QTest::newRow("emptied group kept with count 0")
        << "a1 a2"
        << "G" << Landing::ByNumber << Emptied::Keep << "a1:1 a2:2 P:3 Q:4 R:5 h1:6 h2:7"
        << "A:0 G:5 H:2" << false;
    QTest::newRow("emptied group removed, the others close up")
        << "a1 a2"
        << "G" << Landing::ByNumber << Emptied::Remove << "a1:1 a2:2 P:3 Q:4 R:5 h1:6 h2:7"
        << "G:5 H:2" << true;
    QTest::newRow("into its own group nothing moves")
        << "Q"
        << "G" << Landing::ByNumber << Emptied::Remove << "a1:1 a2:2 P:3 Q:4 R:5 h1:6 h2:7"
        << "A:2 G:3 H:2" << false;
    QTest::newRow("nothing") << ""
                             << "G" << Landing::ByNumber << Emptied::Remove
                             << "a1:1 a2:2 P:3 Q:4 R:5 h1:6 h2:7"
                             << "A:2 G:3 H:2" << false;
}

void TestGroupMoves::moveChannels() {
    QFETCH(QString, moved);
    QFETCH(QString, target);
    QFETCH(Landing, landing);
    QFETCH(Emptied, emptied);
    QFETCH(QString, numbers);
    QFETCH(QString, counts);
    QFETCH(bool, groupsChanged);

    const editing::Result result =
        editing::Session(db()).moveChannelsToGroup(rowids(moved), target, landing, emptied);

    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(channelNumbers(db()), numbers);
    QCOMPARE(groupCounts(db()), counts);
    QCOMPARE(result.groupsChanged, groupsChanged);
    QCOMPARE(invariantFault(db()), QString());
    // A single move leaves the ticks alone.
    QCOMPARE(tickedChannels(db()), 2);
}

void TestGroupMoves::tickedMoveTakesTheGroupsOrThePlaylistsTicks() {
    const editing::Session session(db());
    // From one group: the tick of another group stays, and so does its channel.
    editing::Result result = session.moveTickedChannelsToGroup("A", "G");
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(channelOrder(db(), "A"), QString("a1 a2 Q"));
    QCOMPARE(column(db(), "SELECT name FROM Playlist WHERE izberi <> 0"), QString("h2"));
    QCOMPARE(groupCounts(db()), QString("A:3 G:2 H:2"));
    QCOMPARE(result.recountedGroups, QStringList({"A", "G"}));
    // The target takes the kind of its channels (Q is Live).
    QCOMPARE(column(db(), "SELECT type FROM Grupa WHERE grupa = 'A'"), QString("Live"));

    // From the whole playlist, into the earliest group.
    QVERIFY(run(db(), "UPDATE Playlist SET izberi = 1 WHERE name IN ('P', 'h1')"));
    result = session.moveTickedChannelsToGroup("A", QString(), Emptied::Remove);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(channelOrder(db(), "A"), QString("a1 a2 Q P h1 h2"));
    QCOMPARE(tickedChannels(db()), 0);
    QCOMPARE(groupCounts(db()), QString("A:6 G:1"));
    QVERIFY(result.groupsChanged);
    QCOMPARE(invariantFault(db()), QString());

    // Nothing ticked: nothing moves and nothing fails.
    const QString before = dump(db());
    result = session.moveTickedChannelsToGroup("G", QString());
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(dump(db()), before);
    QVERIFY(result.recountedGroups.isEmpty());
}

void TestGroupMoves::copyChannels_data() {
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("tickedFrom"); // empty: a single copy
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<QString>("counts");
    QTest::newRow("single copy: last of the target") << "h1"
                                                     << "A"
                                                     << ""
                                                     << "a1:1 a2:2 h1:3 P:4 Q:5 R:6 h1:7 h2:8"
                                                     << "A:3 G:3 H:2";
    QTest::newRow("single copy from an earlier group: still last")
        << "a1"
        << "H"
        << ""
        << "a1:1 a2:2 P:3 Q:4 R:5 h1:6 h2:7 a1:8"
        << "A:2 G:3 H:3";
    QTest::newRow("ticked copy into their own group: next to each source")
        << ""
        << "G"
        << "G"
        << "a1:1 a2:2 P:3 Q:4 Q:5 R:6 h1:7 h2:8"
        << "A:2 G:4 H:2";
    QTest::newRow("ticked copy from a later group: at the bottom")
        << ""
        << "A"
        << "H"
        << "a1:1 a2:2 h2:3 P:4 Q:5 R:6 h1:7 h2:8"
        << "A:3 G:3 H:2";
    QTest::newRow("ticked copy with nothing ticked in the group")
        << ""
        << "A"
        << "G2"
        << "a1:1 a2:2 P:3 Q:4 R:5 h1:6 h2:7"
        << "A:2 G:3 H:2";
}

void TestGroupMoves::copyChannels() {
    QFETCH(QString, copied);
    QFETCH(QString, target);
    QFETCH(QString, tickedFrom);
    QFETCH(QString, numbers);
    QFETCH(QString, counts);
    const editing::Session session(db());

    const editing::Result result = tickedFrom.isEmpty()
                                       ? session.copyChannelsToGroup(rowids(copied), target)
                                       : session.copyTickedChannelsToGroup(tickedFrom, target);

    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(channelNumbers(db()), numbers);
    QCOMPARE(groupCounts(db()), counts);
    QVERIFY(!result.groupsChanged);
    QCOMPARE(invariantFault(db()), QString());
    // A ticked copy ends with no tick anywhere; a single copy leaves them.
    QCOMPARE(tickedChannels(db()), tickedFrom.isEmpty() ? 2 : 0);
}

void TestGroupMoves::copyKeepsEveryColumnButTheTick() {
    QVERIFY(run(db(),
                "UPDATE Playlist SET tvgname = 'h2_tvg', tvgid = 'ext', link = 'http://x/h2', "
                "tvg_country = 'SI', tvg_language = 'sl', parent_code = '1234', "
                "logo = 'l.png', ime = 'x' WHERE name = 'h2'"));
    const QString columns = QStringLiteral(
        "name, tvgname, tvgid, link, logo, type, tvg_country, tvg_language, parent_code, ime");
    const editing::Result result =
        editing::Session(db()).copyChannelsToGroup(rowids("h2"), "A", Landing::AtEnd);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(column(db(), QStringLiteral("SELECT %1 || izberi FROM Playlist WHERE name = 'h2' "
                                         "ORDER BY rowid")
                              .arg(QString(columns).replace(", ", " || '|' || "))),
             QString("h2|h2_tvg|ext|http://x/h2|l.png|Live|SI|sl|1234|x1 "
                     "h2|h2_tvg|ext|http://x/h2|l.png|Live|SI|sl|1234|x0"));
    // The copy does not change the target's kind.
    QCOMPARE(column(db(), "SELECT type FROM Grupa WHERE grupa = 'A'"), QString("VOD"));
}

void TestGroupMoves::targetMustHaveAGroupRow() {
    const editing::Session session(db());
    QVERIFY(run(db(), "INSERT INTO Playlist (grupa, name, broj) VALUES ('Orphans', 'o', 8)"));
    const QString withOrphan = dump(db());
    for (const QString& target : {QStringLiteral("Orphans"), QStringLiteral("..."), QString()}) {
        for (const editing::Result& refused : {session.moveChannelsToGroup(rowids("P"), target),
                                               session.moveTickedChannelsToGroup(target),
                                               session.copyChannelsToGroup(rowids("P"), target),
                                               session.copyTickedChannelsToGroup("G", target)}) {
            QVERIFY(!refused.ok);
            QVERIFY(refused.error.contains("no group"));
            QVERIFY(refused.recountedGroups.isEmpty());
        }
        QCOMPARE(dump(db()), withOrphan);
    }
    // The store's case rule finds the group; the channel takes the row's spelling.
    const editing::Result result = session.moveChannelsToGroup(rowids("P"), "h");
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(column(db(), "SELECT grupa FROM Playlist WHERE name = 'P'"), QString("H"));
}

void TestGroupMoves::awkwardGroupNames_data() {
    QTest::addColumn<QString>("odd");
    QTest::newRow("quotes, wildcards and accents")
        << QString::fromUtf8("Film's \"best\" & 50%_off Čšž Ő");
    // A leading U+FEFF is part of the name: H, the name without it, is another group whose
    // channels, ticks and count no command on the odd group may touch.
    QTest::newRow("a leading U+FEFF beside the name without it") << QStringLiteral(u"\uFEFFH");
    // Stored and shown with U+FFFD in their place (Qt's driver reads them so): found by
    // either spelling, beside H.
    QTest::newRow("a leading U+FFFE beside the name without it") << QStringLiteral(u"\uFFFEH");
    QTest::newRow("U+FFFF after the name") << QStringLiteral(u"H\uFFFF");
    QTest::newRow("a lone surrogate") << QString(QChar(0xDBFF)) + "H";
}

void TestGroupMoves::awkwardGroupNames() {
    QFETCH(QString, odd);
    // The name as the store hands it back.
    const QString shown = store::readableText(odd);
    addGroup(db(), {odd, QStringLiteral("Live"), 4, 0});
    addChannel(db(), {odd, QStringLiteral("o1"), {}, {}, {}, {}, 8});
    addGroup(db(), {QStringLiteral("Film's x"), QStringLiteral("Live"), 5, 0});
    const editing::Session session(db());

    QVERIFY(session.moveChannelsToGroup(rowids("P"), odd).ok);
    QVERIFY(session.copyChannelsToGroup(rowids("a1"), odd).ok);
    QCOMPARE(channelOrder(db(), odd), QString("P o1 a1"));
    QVERIFY(session.setGroupParentalCode(odd, "4321").ok);
    QCOMPARE(column(db(), "SELECT DISTINCT parent_code FROM Playlist WHERE name IN ('P', 'o1')"),
             QString("4321"));
    QCOMPARE(column(db(), "SELECT COALESCE(parent_code, 'none') FROM Playlist WHERE name = 'Q'"),
             QString("none"));
    // Upper case of the Central European letters finds the group by the store's rule; Q
    // comes from an earlier group, so it lands at the top.
    QVERIFY(session.moveChannelsToGroup(rowids("Q"), odd.toUpper()).ok);
    QCOMPARE(channelOrder(db(), odd), QString("Q P o1 a1"));
    QVERIFY(session.deleteChannels(rowids("o1")).ok);
    QCOMPARE(column(db(), QStringLiteral("SELECT count FROM Grupa WHERE broj = 4")), QString("3"));
    // Two channels at once take the way that numbers the touched range again.
    QVERIFY(session.moveChannelsToGroup(rowids("R h1"), odd, Landing::AtEnd).ok);
    QCOMPARE(channelOrder(db(), odd), QString("Q P a1 R h1"));
    QCOMPARE(channelOrder(db(), "H"), QString("h2"));
    QCOMPARE(invariantFault(db()), QString());
    QVERIFY(run(db(), "UPDATE Grupa SET count = 9"));
    QVERIFY(session.countGroup(odd).ok);
    QCOMPARE(groupCounts(db()), "A:9 G:9 H:9 " + shown + ":5 Film's x:9");
    // Q keeps the tick it had; h2 of H keeps its own.
    QVERIFY(session.setChannelTicks(odd, false).ok);
    QCOMPARE(column(db(), "SELECT name FROM Playlist WHERE izberi <> 0"), QString("h2"));
    QVERIFY(session.setChannelTicks(odd, true).ok);
    QCOMPARE(tickedChannels(db()), 6);
    QVERIFY(session.copyTickedChannelsToGroup(odd, "Film's x").ok);
    QCOMPARE(channelOrder(db(), "Film's x"), QString("Q P a1 R h1"));
    QVERIFY(run(db(), "UPDATE Playlist SET izberi = 1 WHERE name IN ('a2', 'h2')"));
    QVERIFY(session.moveTickedChannelsToGroup(odd, "A").ok);
    QCOMPARE(column(db(), "SELECT grupa FROM Playlist WHERE name = 'a2'"), shown);
    QCOMPARE(column(db(), "SELECT name FROM Playlist WHERE izberi <> 0"), QString("h2"));
    QVERIFY(session.deleteGroups({groupRowid(db(), odd)}).ok);
    QCOMPARE(column(db(), "SELECT grupa FROM Grupa ORDER BY broj"), QString("A G H Film's x"));
    QCOMPARE(channelOrder(db(), "H"), QString("h2"));
    QCOMPARE(column(db(), "SELECT COUNT(*) FROM Playlist"), QString("7"));
    QCOMPARE(invariantFault(db()), QString());
}

// F holds f1..f10 (1..10), G P..T (11..15), H h1 h2 (16, 17), added in another order
// than they stand; then "Move group top" puts H first in the group list while the
// channel blocks keep their numbers.
static void fillMovedFirst(const QSqlDatabase& db) {
    QVERIFY(run(db, "DELETE FROM Playlist"));
    QVERIFY(run(db, "DELETE FROM Grupa"));
    addGroups(db, "F:1 G:2 H:3 E:4");
    addChannels(db, "h2:H:17 T:G:15 S:G:14 R:G:13 Q:G:12 P:G:11 h1:H:16");
    for (int i = 10; i >= 1; --i)
        addChannel(db, QStringLiteral("f%1").arg(i), QStringLiteral("F"), i);
    QVERIFY(run(db, "UPDATE Grupa SET count = CASE grupa WHEN 'F' THEN 10 WHEN 'G' THEN 5 "
                    "WHEN 'H' THEN 2 ELSE 0 END"));
    QVERIFY(editing::moveGroupToTop(db, groupRowid(db, "H")).ok);
    QCOMPARE(groupNumbers(db), QString("H:1 F:2 G:3 E:4"));
}

void TestGroupMoves::movesAfterAGroupMovedFirst_data() {
    QTest::addColumn<QString>("moved");
    QTest::addColumn<QString>("target");
    QTest::addColumn<Landing>("landing");
    QTest::addColumn<QString>("targetOrder");
    QTest::addColumn<QString>("numbersOfH");

    // Edit channel's change of group: to the end of the new group.
    QTest::newRow("f1 to the end of G") << "f1"
                                        << "G" << Landing::AtEnd << "P Q R S T f1"
                                        << "h1:16 h2:17";
    QTest::newRow("f1 and f2 to the end of G") << "f2 f1"
                                               << "G" << Landing::AtEnd << "P Q R S T f2 f1"
                                               << "h1:16 h2:17";
    QTest::newRow("P to the end of F")
        << "P"
        << "F" << Landing::AtEnd << "f1 f2 f3 f4 f5 f6 f7 f8 f9 f10 P"
        << "h1:16 h2:17";
    QTest::newRow("f1 by its number into G") << "f1"
                                             << "G" << Landing::ByNumber << "f1 P Q R S T"
                                             << "h1:16 h2:17";
    QTest::newRow("h1 to the end of G") << "h1"
                                        << "G" << Landing::AtEnd << "P Q R S T h1"
                                        << "h2:17";
}

// A channel never leaves its group's block, also when the group rows are no longer in the
// order of the blocks.
void TestGroupMoves::movesAfterAGroupMovedFirst() {
    QFETCH(QString, moved);
    QFETCH(QString, target);
    QFETCH(Landing, landing);
    QFETCH(QString, targetOrder);
    QFETCH(QString, numbersOfH);
    fillMovedFirst(db());

    const editing::Result result =
        editing::Session(db()).moveChannelsToGroup(rowids(moved), target, landing);

    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(invariantFault(db()), QString());
    QCOMPARE(channelOrder(db(), target), targetOrder);
    QCOMPARE(column(db(), "SELECT name || ':' || broj FROM Playlist WHERE grupa = 'H' "
                          "ORDER BY broj"),
             numbersOfH);
    QCOMPARE(groupNumbers(db()), QString("H:1 F:2 G:3 E:4"));
    QCOMPARE(column(db(), "SELECT COUNT(*) FROM Playlist"), QString("17"));
}

void TestGroupMoves::movesIntoANameHeldByTwoRows_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("one channel") << "single";
    QTest::newRow("one channel at the end") << "at end";
    QTest::newRow("ticked channels") << "ticked";
}

// A Live and a VOD row of one title both count the title's channels: neither is left with
// the count from before the move.
void TestGroupMoves::movesIntoANameHeldByTwoRows() {
    QFETCH(QString, how);
    QVERIFY(run(db(), "UPDATE Playlist SET izberi = 0"));
    addGroup(db(), {QStringLiteral("M"), QStringLiteral("Live"), 4, 2});
    addGroup(db(), {QStringLiteral("m"), QStringLiteral("VOD"), 5, 2});
    addChannels(db(), "m1:M:8 m2:m:9");
    QVERIFY(run(db(), "UPDATE Playlist SET izberi = 1 WHERE name = 'P'"));
    const editing::Session session(db());

    const editing::Result result =
        how == "ticked"
            ? session.moveTickedChannelsToGroup("M", "G")
            : session.moveChannelsToGroup(rowids("P"), "M",
                                          how == "at end" ? Landing::AtEnd : Landing::ByNumber);

    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(groupCounts(db()), QString("A:2 G:2 H:2 M:3 m:3"));
    QCOMPARE(invariantFault(db()), QString());
}

// With nothing ticked the move has nothing to do: an empty target must not have the whole
// playlist numbered again (which, after a group move, would shift every block).
void TestGroupMoves::tickedMoveOfNothingIntoAnEmptyGroup() {
    fillMovedFirst(db());
    const QString before = dump(db());
    for (const QString& from : {QString(), QStringLiteral("F")}) {
        const editing::Result result = editing::Session(db()).moveTickedChannelsToGroup("E", from);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.changedRows, qint64(0));
        QCOMPARE(dump(db()), before);
    }
    const editing::Result gone =
        editing::Session(db()).moveChannelsToGroup({999999}, "E", Landing::AtEnd);
    QVERIFY2(gone.ok, qPrintable(gone.error));
    QCOMPARE(dump(db()), before);
}

// A delete leaves a free number between blocks; the number after the target's last then
// belongs to the next group, whose block must stay whole when the range closes up.
void TestGroupMoves::atEndAfterADeleteKeepsTheNextBlockWhole() {
    QVERIFY(run(db(), "DELETE FROM Playlist"));
    addChannels(db(), "a1:A:1 a2:A:2 P:G:4 Q:G:5 h1:H:6 h2:H:7");
    const editing::Result result =
        editing::Session(db()).moveChannelsToGroup(rowids("a1"), "G", Landing::AtEnd);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(channelNumbers(db()), QString("a2:1 P:2 Q:3 a1:4 h1:5 h2:6"));
    QCOMPARE(invariantFault(db()), QString());
}

// One channel moved or copied, over and over, on a playlist numbered 1..N group after
// group: it lands at the target's edge the landing names, and the playlist stays exactly
// what numbering it all again gives (no number changes then), with true counts.
void TestGroupMoves::oneChannelCommandsLeaveWhatNumberingAgainGives() {
    QVERIFY(run(db(), "DELETE FROM Playlist"));
    QVERIFY(run(db(), "DELETE FROM Grupa"));
    QRandomGenerator random(50);
    // "Ünter" and "ünter" name one group held by two rows (a Live and a VOD row).
    const QStringList groups = {"A", "Ünter", "C", "ünter", "E", "F", "G", "H", "I"};
    qint64 number = 0;
    for (int g = 0; g < groups.size(); ++g) {
        addGroup(db(), groups[g], g + 1);
        for (int c = 0, n = g == 3 ? 0 : 1 + random.bounded(5); c < n; ++c)
            addChannel(db(), QStringLiteral("%1%2").arg(groups[g]).arg(c), groups[g], ++number);
    }
    const editing::Session session(db());
    QVERIFY(run(db(), "UPDATE Grupa SET count = (SELECT COUNT(*) FROM Playlist p WHERE "
                      "p.grupa = Grupa.grupa)"));
    for (int step = 0; step < 120; ++step) {
        const QStringList channels = column(db(), "SELECT rowid FROM Playlist").split(' ');
        const qint64 channel = channels.at(random.bounded(int(channels.size()))).toLongLong();
        const QString target = groups.at(random.bounded(int(groups.size())));
        const bool copy = random.bounded(3) == 0;
        const Landing landing = random.bounded(2) ? Landing::AtEnd : Landing::ByNumber;
        const auto numberOf = [&](qint64 rowid) {
            return firstValue(db(), "SELECT broj FROM Playlist WHERE rowid = ?", {rowid});
        };
        const auto span = [&](const QString& edge) {
            return firstValue(
                db(), QStringLiteral("SELECT %1(broj) FROM Playlist WHERE grupa = ?").arg(edge),
                {target});
        };
        const qint64 before = numberOf(channel);
        const bool ownGroup =
            firstValue(db(), "SELECT COUNT(*) FROM Playlist WHERE rowid = ? AND grupa = ?",
                       {channel, target}) == 1;
        const bool hadChannels = span("COUNT") > 0;
        const bool fromEarlier = hadChannels && before < span("MIN");
        const QString where = QStringLiteral("step %1: %2 %3 to %4")
                                  .arg(step)
                                  .arg(copy ? "copy" : "move")
                                  .arg(channel)
                                  .arg(target);

        const QHash<qint64, QString> groupsBefore = groupRows(db());

        const editing::Result result =
            copy ? session.copyChannelsToGroup({channel}, target, Landing::AtEnd)
                 : session.moveChannelsToGroup({channel}, target, landing);

        QVERIFY2(result.ok, qPrintable(where + ": " + result.error));
        const QString unnamed = unnamedGroupChanges(groupsBefore, groupRows(db()), result);
        QVERIFY2(unnamed.isEmpty(), qPrintable(where + ": not named changed: " + unnamed));
        QVERIFY2(invariantFault(db()).isEmpty(), qPrintable(where + ": " + invariantFault(db())));
        const qint64 landed = copy ? firstValue(db(), "SELECT MAX(rowid) FROM Playlist") : channel;
        if (hadChannels && (copy || !ownGroup)) {
            const bool atTop = !copy && landing == Landing::ByNumber && fromEarlier;
            QVERIFY2(numberOf(landed) == span(atTop ? "MIN" : "MAX"),
                     qPrintable(where + ": not at the edge of the target"));
        }
        const editing::Result again = editing::Zapisi_Nove_Brojeve(db());
        QVERIFY2(again.ok && again.changedRows == 0,
                 qPrintable(where + ": numbering again changed numbers"));
        QVERIFY2(firstValue(db(),
                            "SELECT COUNT(*) FROM Grupa g WHERE count IS NOT (SELECT COUNT(*) "
                            "FROM Playlist p WHERE p.grupa = g.grupa)") == 0,
                 qPrintable(where + ": a stale count"));
    }
}

// Straight after importing a file that interleaves its groups, the numbers are not one
// block per group. A one-channel copy to the end of a group moves along only the numbers
// after the target's last channel, as a one-channel move moves only those between its two
// places: the playlist is not regrouped (numbering it all again would be, and would cost a
// read of every channel). The untouched channels keep their numbers before that point and
// their order after it; the copy is named in the result.
void TestGroupMoves::copyIntoAnInterleavedPlaylistLeavesTheRestAsItWas() {
    QVERIFY(run(db(), "DELETE FROM Playlist"));
    QVERIFY(run(db(), "DELETE FROM Grupa"));
    addGroups(db(), "A:1 B:2 C:3");
    addChannels(db(), "a1:A:1 b1:B:2 a2:A:3 c1:C:4 b2:B:5 a3:A:6 c2:C:7");
    QVERIFY(run(db(), "UPDATE Grupa SET count = (SELECT COUNT(*) FROM Playlist p WHERE "
                      "p.grupa = Grupa.grupa)"));
    const editing::Session session(db());

    const editing::Result result =
        session.copyChannelsToGroup(rowids("c1"), QStringLiteral("B"), Landing::AtEnd);

    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(channelNumbers(db()), QStringLiteral("a1:1 b1:2 a2:3 c1:4 b2:5 c1:6 a3:7 c2:8"));
    QCOMPARE(groupCounts(db()), QStringLiteral("A:3 B:3 C:2"));
    QCOMPARE(result.added, QList<qint64>{firstValue(db(), "SELECT MAX(rowid) FROM Playlist")});
    QVERIFY(!result.groupsChanged);
}

// Ticked channels (one to three, of any groups) moved or copied to a group, over and over,
// on a playlist numbered 1..N group after group: the target holds its own channels and the
// new ones by their numbers before the command (a copy after its source), every other
// group keeps its order, and the playlist stays exactly what numbering it all again gives,
// with true counts and no tick left. The moved channels are named in the result, as the
// copies are.
void TestGroupMoves::tickedCommandsLeaveWhatNumberingAgainGives() {
    QVERIFY(run(db(), "DELETE FROM Playlist"));
    QVERIFY(run(db(), "DELETE FROM Grupa"));
    QRandomGenerator random(64);
    // "Ünter" and "ünter" name one group held by two rows (a Live and a VOD row).
    const QStringList groups = {"A", "Ünter", "C", "ünter", "E", "F", "G", "H", "I"};
    qint64 number = 0;
    for (int g = 0; g < groups.size(); ++g) {
        addGroup(db(), groups[g], g + 1);
        for (int c = 0, n = g == 3 ? 0 : 1 + random.bounded(5); c < n; ++c)
            addChannel(db(), QStringLiteral("%1%2").arg(groups[g]).arg(c), groups[g], ++number);
    }
    QVERIFY(run(db(), "UPDATE Grupa SET count = (SELECT COUNT(*) FROM Playlist p WHERE "
                      "p.grupa = Grupa.grupa)"));
    const editing::Session session(db());
    // Each group's channels in number order, by the group's name as the store's rule sees it.
    const auto orders = [&] {
        QHash<QString, QList<qint64>> byGroup;
        QSqlQuery q(db());
        q.exec(QStringLiteral("SELECT rowid, grupa FROM Playlist ORDER BY broj"));
        while (q.next())
            byGroup[q.value(1).toString().toCaseFolded()] << q.value(0).toLongLong();
        return byGroup;
    };
    const auto numbers = [&] {
        QHash<qint64, qint64> numberOf;
        QSqlQuery q(db());
        q.exec(QStringLiteral("SELECT rowid, broj FROM Playlist"));
        while (q.next())
            numberOf[q.value(0).toLongLong()] = q.value(1).toLongLong();
        return numberOf;
    };
    for (int step = 0; step < 150; ++step) {
        QVERIFY(run(db(), "UPDATE Playlist SET izberi = 0"));
        const QStringList channels = column(db(), "SELECT rowid FROM Playlist").split(' ');
        for (int i = 0, n = 1 + random.bounded(3); i < n; ++i)
            QVERIFY(run(db(), QStringLiteral("UPDATE Playlist SET izberi = 1 WHERE rowid = %1")
                                  .arg(channels.at(random.bounded(int(channels.size()))))));
        QList<qint64> ticked;
        for (const QString& rowid :
             column(db(), "SELECT rowid FROM Playlist WHERE izberi ORDER BY broj").split(' '))
            ticked << rowid.toLongLong();
        const QString target = groups.at(random.bounded(int(groups.size())));
        const bool copy = random.bounded(2) == 0;
        const QString where = QStringLiteral("step %1: %2 of %3 to %4")
                                  .arg(step)
                                  .arg(copy ? "copy" : "move")
                                  .arg(ticked.size())
                                  .arg(target);
        QHash<QString, QList<qint64>> expected = orders();
        const QHash<qint64, qint64> numberBefore = numbers();
        const QHash<qint64, QString> groupsBefore = groupRows(db());

        const editing::Result result =
            copy ? session.copyTickedChannelsToGroup(QString(), target)
                 : session.moveTickedChannelsToGroup(target, QString(), Emptied::Keep);

        QVERIFY2(result.ok, qPrintable(where + ": " + result.error));
        const QString unnamed = unnamedGroupChanges(groupsBefore, groupRows(db()), result);
        QVERIFY2(unnamed.isEmpty(), qPrintable(where + ": not named changed: " + unnamed));
        QVERIFY2(invariantFault(db()).isEmpty(), qPrintable(where + ": " + invariantFault(db())));
        const QList<qint64> arrived = copy ? result.added : result.moved;
        QCOMPARE(arrived.size(), ticked.size());
        if (!copy) {
            QCOMPARE(result.moved, ticked);
            for (QList<qint64>& order : expected)
                for (qint64 rowid : std::as_const(ticked))
                    order.removeOne(rowid);
        }
        // (number before, arrived, rowid): own channels first at an equal number.
        QList<std::tuple<qint64, int, qint64>> into;
        const QString key = target.toCaseFolded();
        for (qint64 rowid : expected.value(key))
            into.append({numberBefore.value(rowid), 0, rowid});
        for (int i = 0; i < ticked.size(); ++i)
            into.append({numberBefore.value(ticked[i]), 1, arrived[i]});
        std::sort(into.begin(), into.end());
        QList<qint64> targetOrder;
        for (const auto& entry : std::as_const(into))
            targetOrder << std::get<2>(entry);
        expected[key] = targetOrder;
        const QHash<QString, QList<qint64>> after = orders();
        for (auto [group, order] : expected.asKeyValueRange())
            QVERIFY2(after.value(group) == order,
                     qPrintable(where + ": the order of " + group + " is not as expected"));
        const editing::Result again = editing::Zapisi_Nove_Brojeve(db());
        QVERIFY2(again.ok && again.changedRows == 0,
                 qPrintable(where + ": numbering again changed numbers"));
        QVERIFY2(firstValue(db(),
                            "SELECT COUNT(*) FROM Grupa g WHERE count IS NOT (SELECT COUNT(*) "
                            "FROM Playlist p WHERE p.grupa = g.grupa)") == 0,
                 qPrintable(where + ": a stale count"));
        QVERIFY2(tickedChannels(db()) == 0, qPrintable(where + ": a tick left"));
    }
}

// Straight after importing a file that interleaves its groups, a ticked copy regroups
// nothing either: the target's channels and the copies share out the target's numbers and
// the ones freed after its last, in number order, and every other channel keeps its number
// before that point and its order after it.
void TestGroupMoves::tickedCopyIntoAnInterleavedPlaylistKeepsTheOtherGroups() {
    QVERIFY(run(db(), "DELETE FROM Playlist"));
    QVERIFY(run(db(), "DELETE FROM Grupa"));
    addGroups(db(), "A:1 B:2 C:3");
    addChannels(db(), "a1:A:1:t b1:B:2 a2:A:3 c1:C:4 b2:B:5 a3:A:6 c2:C:7:t");
    QVERIFY(run(db(), "UPDATE Grupa SET count = (SELECT COUNT(*) FROM Playlist p WHERE "
                      "p.grupa = Grupa.grupa)"));

    const editing::Result result =
        editing::Session(db()).copyTickedChannelsToGroup(QString(), QStringLiteral("B"));

    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(channelNumbers(db()), QStringLiteral("a1:1 a1:2 a2:3 c1:4 b1:5 b2:6 c2:7 a3:8 c2:9"));
    QCOMPARE(channelOrder(db(), "B"), QStringLiteral("a1 b1 b2 c2"));
    QCOMPARE(groupCounts(db()), QStringLiteral("A:3 B:4 C:2"));
    QCOMPARE(result.added.size(), 2);
    QCOMPARE(tickedChannels(db()), 0);
    QCOMPARE(column(db(), "SELECT COUNT(DISTINCT broj) FROM Playlist"), QString("9"));
}

QTEST_GUILESS_MAIN(TestGroupMoves)
#include "test_group_moves.moc"
