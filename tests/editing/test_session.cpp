// The editing session: the shared delete, count, tick, new-playlist and restore commands,
// on the open playlist and on the merge window's second table pair, and what each reports.
#include "editing/moves.h"
#include "editing/one_record.h"
#include "editing/session.h"
#include "store/database.h"
#include "store/load_snapshot.h"
#include "store/playlist_queries.h"
#include "store/transaction.h"
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>
#include <functional>
#include <memory>

using namespace playlist_fixture;
using testing_support::TempProgramFolder;

namespace {

// "second" selects the merge window's pair; any other name selects the live pair.
store::TablePair pairNamed(const QString& name) {
    return name == QLatin1String("second") ? store::tables::second() : store::tables::live();
}

// "name:count ..." for every group row, in number order.
QString groupCounts(const QSqlDatabase& db, const store::TablePair& tables) {
    QStringList out;
    QSqlQuery q(db);
    // The groups table name is formatted into the SQL from the pair, so the same helper serves
    // every pair.
    q.exec(QStringLiteral("SELECT grupa, count FROM %1 ORDER BY broj, rowid").arg(tables.groups));
    while (q.next())
        out << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
    return out.join(QLatin1Char(' '));
}

// Splitting skips empty parts, so "" gives no rowids and "R R" gives R's rowid twice.
QList<qint64> channelRowids(const QSqlDatabase& db, const QString& names,
                            const store::TablePair& tables) {
    QList<qint64> rowids;
    for (const QString& name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        rowids << channelRowid(db, name, tables);
    return rowids;
}

// Same as channelRowids, but for group rows.
QList<qint64> groupRowids(const QSqlDatabase& db, const QString& names,
                          const store::TablePair& tables) {
    QList<qint64> rowids;
    for (const QString& name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        rowids << groupRowid(db, name, tables);
    return rowids;
}

// A command of the session, and the statement the failure is injected into after the
// command has already changed something.
struct FailureCase {
    // The name becomes the QTest row name in failureMidCommandChangesNothing_data.
    const char* name;
    const char* trigger; // "BEFORE <event> ON <table>"
    // Runs the command on the given session and database and returns its Result.
    std::function<editing::Result(const editing::Session&, const QSqlDatabase&)> command;
};

// Built once and reused. The data function and the test both index into it, so the two see the
// same entries in the same order.
const QList<FailureCase>& failureCases() {
    static const QList<FailureCase> all = {
        {"delete a channel, then the recount", "BEFORE UPDATE OF count ON Grupa",
         [](const editing::Session& s, const QSqlDatabase& db) {
             // The same delete appears twice with different triggers, so one run fails in the
             // recount and the other in the renumbering.
             return s.deleteChannels({channelRowid(db, "a1")});
         }},
        {"delete a channel, then the renumbering", "BEFORE UPDATE OF broj ON Playlist",
         [](const editing::Session& s, const QSqlDatabase& db) {
             return s.deleteChannels({channelRowid(db, "a1")});
         }},
        {"delete a group, then the renumbering", "BEFORE UPDATE OF broj ON Grupa",
         [](const editing::Session& s, const QSqlDatabase& db) {
             return s.deleteGroups({groupRowid(db, "A")});
         }},
        {"delete a group, then the other row's count", "BEFORE UPDATE OF count ON Grupa",
         [](const editing::Session& s, const QSqlDatabase& db) {
             return s.deleteGroups({groupRowid(db, "A")});
         }},
        {"delete two channels of two groups, then the renumbering",
         "BEFORE UPDATE OF broj ON Playlist",
         [](const editing::Session& s, const QSqlDatabase& db) {
             return s.deleteChannels({channelRowid(db, "a2"), channelRowid(db, "h1")});
         }},
        {"delete the channels of a group, then its removal", "BEFORE DELETE ON Grupa",
         [](const editing::Session& s, const QSqlDatabase& db) {
             // Removing h1 and h2 empties H, and Remove makes its row go, which the trigger on
             // DELETE stops.
             return s.deleteChannels({channelRowid(db, "h1"), channelRowid(db, "h2")},
                                     editing::Session::EmptiedGroup::Remove);
         }},
        {"delete ticked channels, then the recount", "BEFORE UPDATE OF count ON Grupa",
         [](const editing::Session& s, const QSqlDatabase&) {
             // The fixture ticks Q in G, so there is a ticked channel to delete before the
             // recount.
             return s.deleteTickedChannels("G");
         }},
        {"delete ticked groups, then the renumbering", "BEFORE UPDATE OF broj ON Grupa",
         [](const editing::Session& s, const QSqlDatabase&) { return s.deleteTickedGroups(); }},
        {"move a channel, then the renumbering", "BEFORE UPDATE OF broj ON Playlist",
         [](const editing::Session& s, const QSqlDatabase& db) {
             return s.moveChannelsToGroup({channelRowid(db, "a1")}, "G");
         }},
        {"move a channel, then the recount", "BEFORE UPDATE OF count ON Grupa",
         [](const editing::Session& s, const QSqlDatabase& db) {
             return s.moveChannelsToGroup({channelRowid(db, "a1")}, "G");
         }},
        {"move ticked channels, then the recount", "BEFORE UPDATE OF count ON Grupa",
         [](const editing::Session& s, const QSqlDatabase&) {
             return s.moveTickedChannelsToGroup("A");
         }},
        {"copy a channel, then the renumbering", "BEFORE UPDATE OF broj ON Playlist",
         [](const editing::Session& s, const QSqlDatabase& db) {
             return s.copyChannelsToGroup({channelRowid(db, "P")}, "A");
         }},
        {"copy ticked channels, then the tick clearing", "BEFORE UPDATE OF izberi ON Playlist",
         [](const editing::Session& s, const QSqlDatabase&) {
             // Copying G's ticked channel Q into H ends in the statement that updates the ticks.
             return s.copyTickedChannelsToGroup("G", "H");
         }},
        {"parental code of a group", "BEFORE UPDATE OF parent_code ON Playlist",
         [](const editing::Session& s, const QSqlDatabase&) {
             return s.setGroupParentalCode("G", "1234");
         }},
        {"count one group", "BEFORE UPDATE OF count ON Grupa",
         [](const editing::Session& s, const QSqlDatabase&) { return s.countGroup("G"); }},
        {"clear ticks, then the group ticks", "BEFORE UPDATE OF izberi ON Grupa",
         [](const editing::Session& s, const QSqlDatabase&) { return s.clearTicks(); }},
        {"empty for a new playlist, then its group", "BEFORE INSERT ON Grupa",
         [](const editing::Session& s, const QSqlDatabase&) {
             // Emptying the live pair comes first, and the insert of the new group row then fails.
             return s.startNewPlaylist(true, "New group");
         }},
    };
    return all;
}

} // namespace

// Exercises editing::Session on the live pair and on the merge window's pair. Each test fills one
// pair, runs commands and checks numbers, counts, ticks and the Result fields.
class TestSession : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void deleteChannels_data();
    void deleteChannels();
    void deleteGroups_data();
    void deleteGroups();
    void deleteEmptyingAGroup_data();
    void deleteEmptyingAGroup();
    void deleteTickedChannels();
    void deleteTickedGroups();
    void randomCommandsKeepTheOrderSound();
    void randomRunOnAnEditedPlaylist();
    void parentalCodes();
    void countGroupKeepsTheCountOfAnEmptyGroup();
    void tickClearing();
    void startNewPlaylist();
    void restoreLoadSnapshot();
    void failureMidCommandChangesNothing_data();
    void failureMidCommandChangesNothing();
    void commandInsideACallersTransaction();

private:
    QSqlDatabase db() const { return Funkcije::Main_Database(); }
    // Fills the given pair with the same fixture: group rows A (VOD), G, H and a, and eight
    // channels.
    void fill(const store::TablePair& tables);
    std::unique_ptr<TempProgramFolder> folder_;
};

void TestSession::init() {
    folder_ = std::make_unique<TempProgramFolder>();
    QVERIFY(folder_->isValid());
}

void TestSession::cleanup() {
    folder_.reset();
}

// Counts as the load leaves them; "a" is held by a VOD and a Live row of one title.
void TestSession::fill(const store::TablePair& tables) {
    // H is ticked (":t"), and "a" is a Live row for the same name as A in another case.
    addGroups(db(), "A:1:VOD G:2:Live H:3:Live:t a:4:Live", tables);
    // Channels Q and h2 are ticked. Numbers run 1 to 8 in group order.
    addChannels(db(), "a1:A:1 a2:A:2 a3:A:3 P:G:4 Q:G:5:t R:G:6 h1:H:7 h2:H:8:t", tables);
    // A, G and a count 3 and H counts 2. a counts 3 because A's channels are its channels too, and
    // the ELSE branch covers it.
    QVERIFY(run(db(), QStringLiteral("UPDATE %1 SET count = CASE grupa WHEN 'A' THEN 3 WHEN 'G' "
                                     "THEN 3 WHEN 'H' THEN 2 ELSE 3 END")
                          .arg(tables.groups)));
}

void TestSession::deleteChannels_data() {
    QTest::addColumn<QString>("pair");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<QString>("counts");
    // Every row is added once for each pair, named "<case>, <pair>".
    for (const char* pair : {"live", "second"}) {
        auto row = [pair](const char* name, const char* deleted, const char* numbers,
                          const char* counts) {
            QTest::addRow("%s, %s", name, pair)
                << QString::fromLatin1(pair) << QString::fromLatin1(deleted)
                << QString::fromLatin1(numbers) << QString::fromLatin1(counts);
        };
        // Only the channel's own group closes up, from its own first number; the numbers
        // it freed stay a gap after its block, and every other group keeps its numbers.
        row("one in the middle", "Q", "a1:1 a2:2 a3:3 P:4 R:5 h1:7 h2:8", "A:3 G:2 H:2 a:3");
        // Deleting a1 moves a2 and a3 to 1 and 2. Both A and a count 2.
        row("first of the playlist", "a1", "a2:1 a3:2 P:4 Q:5 R:6 h1:7 h2:8", "A:2 G:3 H:2 a:2");
        row("two from two groups", "a2 h2", "a1:1 a3:2 P:4 Q:5 R:6 h1:7", "A:2 G:3 H:1 a:2");
        // A rowid listed twice deletes one channel, and G counts 2.
        row("a listed rowid twice", "R R", "a1:1 a2:2 a3:3 P:4 Q:5 h1:7 h2:8", "A:3 G:2 H:2 a:3");
        // A group left empty shows count 0, never the count it had.
        row("a whole group", "h1 h2", "a1:1 a2:2 a3:3 P:4 Q:5 R:6", "A:3 G:3 H:0 a:3");
        // An empty list deletes nothing and reports no changed rows.
        row("nothing", "", "a1:1 a2:2 a3:3 P:4 Q:5 R:6 h1:7 h2:8", "A:3 G:3 H:2 a:3");
    }
}

void TestSession::deleteChannels() {
    QFETCH(QString, pair);
    QFETCH(QString, deleted);
    QFETCH(QString, numbers);
    QFETCH(QString, counts);
    const store::TablePair tables = pairNamed(pair);
    fill(tables);
    // The other pair is dumped before the command so the test can check that it is untouched.
    const QString other =
        dump(db(), pair == QLatin1String("live") ? store::tables::second() : store::tables::live());

    const editing::Result result =
        editing::Session(db(), tables).deleteChannels(channelRowids(db(), deleted, tables));

    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(channelNumbers(db(), tables), numbers);
    QCOMPARE(groupCounts(db(), tables), counts);
    QCOMPARE(invariantFault(db(), tables), QString());
    // changedRows is positive exactly when a channel was named.
    QCOMPARE(result.changedRows > 0, !deleted.isEmpty());
    // With the default choice for an emptied group, H's row stays even when its channels are gone,
    // so groupsChanged stays false.
    QVERIFY(!result.groupsChanged);
    // The other table pair is never touched.
    QCOMPARE(
        dump(db(), pair == QLatin1String("live") ? store::tables::second() : store::tables::live()),
        other);
}

void TestSession::deleteGroups_data() {
    QTest::addColumn<QString>("pair");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("channels");
    QTest::addColumn<QString>("counts");
    QTest::addColumn<bool>("groupsChanged");
    for (const char* pair : {"live", "second"}) {
        auto row = [pair](const char* name, const char* deleted, const char* channels,
                          const char* counts, bool groupsChanged) {
            QTest::addRow("%s, %s", name, pair)
                << QString::fromLatin1(pair) << QString::fromLatin1(deleted)
                << QString::fromLatin1(channels) << QString::fromLatin1(counts) << groupsChanged;
        };
        // Deleting G removes P, Q and R. The other channels keep their numbers, gap included.
        row("the middle group", "G", "a1:1 a2:2 a3:3 h1:7 h2:8", "A:3 H:2 a:3", true);
        // The Live row of the VOD title loses its channels too and shows it.
        row("a title held by two rows", "A", "P:4 Q:5 R:6 h1:7 h2:8", "G:3 H:2 a:0", true);
        // Deleting G and H leaves only A's channels and the two rows for the name A.
        row("two groups", "G H", "a1:1 a2:2 a3:3", "A:3 a:3", true);
        // No name is given, so the test passes a rowid that matches no row. Nothing changes and
        // groupsChanged stays false.
        row("a row deleted already", "", "a1:1 a2:2 a3:3 P:4 Q:5 R:6 h1:7 h2:8", "A:3 G:3 H:2 a:3",
            false);
    }
}

void TestSession::deleteGroups() {
    QFETCH(QString, pair);
    QFETCH(QString, deleted);
    QFETCH(QString, channels);
    QFETCH(QString, counts);
    QFETCH(bool, groupsChanged);
    const store::TablePair tables = pairNamed(pair);
    fill(tables);
    QList<qint64> rowids = groupRowids(db(), deleted, tables);
    // 999999 stands for a group row that no longer exists.
    if (rowids.isEmpty())
        rowids << 999999;

    const editing::Result result = editing::Session(db(), tables).deleteGroups(rowids);

    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(channelNumbers(db(), tables), channels);
    QCOMPARE(groupCounts(db(), tables), counts);
    // There are as many group numbers as count entries, and the last number equals that total, so
    // the group rows run 1..n with no gap. Deleting G, for example, leaves A, H and a, ending in
    // ":3".
    QCOMPARE(groupNumbers(db(), tables).split(' ').size(), counts.split(' ').size());
    QVERIFY2(
        groupNumbers(db(), tables).endsWith(QStringLiteral(":%1").arg(counts.split(' ').size())),
        qPrintable(groupNumbers(db(), tables)));
    QCOMPARE(result.groupsChanged, groupsChanged);
    // Deleting a group always changes rows here, and deleting nothing changes none.
    QCOMPARE(result.changedRows > 0, groupsChanged);
}

void TestSession::deleteEmptyingAGroup_data() {
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QString>("groups");
    QTest::addColumn<bool>("groupsChanged");
    // With Keep, H stays at 3 with no channels, and no group row changes.
    QTest::newRow("kept") << "h1 h2" << false << "A:1 G:2 H:3 a:4" << false;
    // The other groups close the gap in their order.
    QTest::newRow("removed") << "h1 h2" << true << "A:1 G:2 a:3" << true;
    // Both rows of a title held twice go, since neither has a channel left.
    QTest::newRow("removed, a title held twice") << "a1 a2 a3" << true << "G:1 H:2" << true;
    // h2 is left in H, so H stays even with Remove.
    QTest::newRow("not emptied") << "h1" << true << "A:1 G:2 H:3 a:4" << false;
}

void TestSession::deleteEmptyingAGroup() {
    QFETCH(QString, deleted);
    QFETCH(bool, remove);
    QFETCH(QString, groups);
    QFETCH(bool, groupsChanged);
    fill(store::tables::live());
    // Session(db()) with no pair works on the live pair, the one that fill and groupNumbers use
    // here.
    const editing::Result result = editing::Session(db()).deleteChannels(
        channelRowids(db(), deleted, store::tables::live()),
        remove ? editing::Session::EmptiedGroup::Remove : editing::Session::EmptiedGroup::Keep);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(groupNumbers(db()), groups);
    QCOMPARE(result.groupsChanged, groupsChanged);
    QCOMPARE(invariantFault(db()), QString());
}

void TestSession::deleteTickedChannels() {
    fill(store::tables::live());
    // P is ticked along with the fixture's ticks on Q and h2.
    QVERIFY(run(db(), "UPDATE Playlist SET izberi = 1 WHERE name = 'P'"));
    const editing::Session session(db());

    // Only the group's ticked channels go; another group's ticks stay.
    editing::Result result = session.deleteTickedChannels("G");
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(channelNumbers(db()), QString("a1:1 a2:2 a3:3 R:4 h1:7 h2:8"));
    QCOMPARE(groupCounts(db(), store::tables::live()), QString("A:3 G:1 H:2 a:3"));
    QCOMPARE(tickedChannels(db()), 1); // h2

    // Nothing ticked: nothing goes, but the group still closes up from its first number.
    QVERIFY(run(db(), "UPDATE Playlist SET broj = 9 WHERE name = 'a3'"));
    result = session.deleteTickedChannels("A");
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(channelNumbers(db()), QString("a1:1 a2:2 a3:3 R:4 h1:7 h2:8"));

    // Every channel of the group ticked, and the emptied group removed.
    QVERIFY(run(db(), "UPDATE Playlist SET izberi = 1 WHERE grupa = 'H'"));
    // h1 and h2 are both ticked, so H is emptied, and Remove takes its row away: A:1 G:2 a:3.
    result = session.deleteTickedChannels("H", editing::Session::EmptiedGroup::Remove);
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(result.groupsChanged);
    QCOMPARE(groupNumbers(db()), QString("A:1 G:2 a:3"));
    QCOMPARE(tickedChannels(db()), 0);
    QCOMPARE(invariantFault(db()), QString());

    // A leading U+FEFF makes another group: G's ticked channel stays.
    addGroup(db(), QStringLiteral(u"\uFEFFG"), 4);
    addChannel(db(), "m1", QStringLiteral(u"\uFEFFG"), 9, true);
    QVERIFY(run(db(), "UPDATE Playlist SET izberi = 1 WHERE name = 'R'"));
    QVERIFY(session.deleteTickedChannels(QStringLiteral(u"\uFEFFg")).ok);
    QCOMPARE(channelNumbers(db()), QString("a1:1 a2:2 a3:3 R:4"));
    QCOMPARE(tickedChannels(db()), 1); // R
}

void TestSession::deleteTickedGroups() {
    fill(store::tables::live());
    // Only A's VOD row is ticked. The Live row "a" for the same name is not.
    QVERIFY(run(db(), "UPDATE Grupa SET izberi = 1 WHERE grupa = 'A' AND type = 'VOD'"));
    const editing::Session session(db());
    // A's channels and H's go. The row "a" stays with count 0, and G's channels keep 4 to 6.
    editing::Result result = session.deleteTickedGroups();
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(result.groupsChanged);
    // H was ticked by the fixture; A's Live row of the same title stays, with count 0.
    QCOMPARE(groupCounts(db(), store::tables::live()), QString("G:3 a:0"));
    QCOMPARE(channelNumbers(db()), QString("P:4 Q:5 R:6"));
    QCOMPARE(tickedGroups(db()), 0);

    // None ticked: nothing goes, and the groups are numbered 1..n again.
    QVERIFY(run(db(), "UPDATE Grupa SET broj = broj * 10"));
    result = session.deleteTickedGroups();
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(!result.groupsChanged);
    QCOMPARE(groupNumbers(db()), QString("G:1 a:2"));
}

// A random run of the shared commands over a small playlist: after each one no number is
// held twice, every channel's group has a group row and every group row counts its
// channels.
void TestSession::randomCommandsKeepTheOrderSound() {
    // A fixed seed, so a failing step can be repeated.
    QRandomGenerator random(17);
    const editing::Session session(db());
    // Four groups G1 to G4 of five channels each, numbered 1 to 20 in group order.
    auto refill = [&] {
        QVERIFY(run(db(), "DELETE FROM Playlist"));
        QVERIFY(run(db(), "DELETE FROM Grupa"));
        for (int g = 1; g <= 4; ++g) {
            addGroup(db(), {QStringLiteral("G%1").arg(g), QStringLiteral("Live"), g, 5});
            for (int c = 1; c <= 5; ++c)
                addChannel(db(), QStringLiteral("c%1_%2").arg(g).arg(c),
                           QStringLiteral("G%1").arg(g), (g - 1) * 5 + c);
        }
    };
    auto values = [&](const char* sql) {
        QList<QVariant> out;
        QSqlQuery q(db());
        q.exec(QString::fromLatin1(sql));
        while (q.next())
            out << q.value(0);
        return out;
    };
    // An empty list gives a null QVariant instead of indexing out of range.
    auto pick = [&](const QList<QVariant>& from) {
        return from.isEmpty() ? QVariant() : from.at(random.bounded(int(from.size())));
    };
    auto emptied = [&] {
        return random.bounded(2) ? editing::Session::EmptiedGroup::Remove
                                 : editing::Session::EmptiedGroup::Keep;
    };
    refill();
    for (int step = 0; step < 200; ++step) {
        const QList<QVariant> channels = values("SELECT rowid FROM Playlist");
        const QList<QVariant> groupNames = values("SELECT grupa FROM Grupa");
        // A playlist that has shrunk below 4 channels or 2 group rows is refilled, and that step
        // runs no command.
        if (channels.size() < 4 || groupNames.size() < 2) {
            refill();
            continue;
        }
        QList<qint64> some;
        // One to three picks, so the same rowid can be listed more than once.
        for (int i = 0, n = 1 + random.bounded(3); i < n; ++i)
            some << pick(channels).toLongLong();
        const QString group = pick(groupNames).toString();
        const QString other = pick(groupNames).toString();
        // Ten commands: cases 0 to 8 are named, and 9 falls to the default, the parental code.
        const int command = random.bounded(10);
        editing::Result result;
        switch (command) {
        case 0:
            result = session.deleteChannels(some, emptied());
            break;
        case 1:
            result = session.deleteGroups({groupRowid(db(), group)});
            break;
        case 2:
            result =
                session.moveChannelsToGroup(some, group,
                                            random.bounded(2) ? editing::Session::Landing::AtEnd
                                                              : editing::Session::Landing::ByNumber,
                                            emptied());
            break;
        case 3:
            result = session.moveTickedChannelsToGroup(group, random.bounded(2) ? other : QString(),
                                                       emptied());
            break;
        case 4:
            result = session.copyChannelsToGroup(some, group);
            break;
        case 5:
            result = session.copyTickedChannelsToGroup(other, group);
            break;
        case 6:
            result = session.deleteTickedChannels(group, emptied());
            break;
        case 7:
            result = session.deleteTickedGroups();
            break;
        case 8:
            // Flips the tick of every channel whose rowid mod 3 equals the drawn value.
            QVERIFY(run(db(), QStringLiteral("UPDATE Playlist SET izberi = 1 - izberi WHERE "
                                             "rowid % 3 = %1")
                                  .arg(random.bounded(3))));
            // Ticks the group rows whose rowid mod 4 equals a value from 0 to 5. Drawing 4 or 5
            // ticks none of them.
            QVERIFY(run(db(), QStringLiteral("UPDATE Grupa SET izberi = (rowid % 4 = %1)")
                                  .arg(random.bounded(6))));
            break;
        default:
            result = session.setGroupParentalCode(group, QStringLiteral("1234"));
            break;
        }
        const QString where = QStringLiteral("step %1, command %2").arg(step).arg(command);
        QVERIFY2(result.ok, qPrintable(where + QStringLiteral(": ") + result.error));
        // After each step, three rules must hold: no number is held twice, every channel's group
        // has a row, and every row's count equals its channels.
        QVERIFY2(values("SELECT broj FROM Playlist GROUP BY broj HAVING COUNT(*) > 1").isEmpty(),
                 qPrintable(where + QStringLiteral(": a number held twice")));
        QVERIFY2(values("SELECT name FROM Playlist p WHERE NOT EXISTS "
                        "(SELECT 1 FROM Grupa g WHERE g.grupa = p.grupa)")
                     .isEmpty(),
                 qPrintable(where + QStringLiteral(": a channel of no group row")));
        QVERIFY2(values("SELECT grupa FROM Grupa g WHERE count IS NOT "
                        "(SELECT COUNT(*) FROM Playlist p WHERE p.grupa = g.grupa)")
                     .isEmpty(),
                 qPrintable(where + QStringLiteral(": a stale count")));
    }
}

namespace {

// Group names of an edited playlist: quotes, wildcard characters of SQL, Central European,
// Turkish, German and Cyrillic letters, and a title held by a Live and a VOD row.
const QStringList& editedGroupNames() {
    static const QStringList names = {
        QStringLiteral("Sport \"HD\""), QStringLiteral("50% off"),  QStringLiteral("a_b's"),
        QStringLiteral("Čšž Őű"),       QStringLiteral("İstanbul"), QStringLiteral("Straße"),
        QStringLiteral("Кино"),         QStringLiteral("Film"),     QStringLiteral("film")};
    return names;
}

// A playlist as it looks after some editing: rows added in another order than they
// stand, group rows no longer in the order of the channel blocks (groups moved first), a
// Live and a VOD row of one title, counts true.
void fillEditedPlaylist(const QSqlDatabase& db, QRandomGenerator& random) {
    // Both tables are emptied so that a refill starts over.
    QVERIFY(run(db, "DELETE FROM Playlist"));
    QVERIFY(run(db, "DELETE FROM Grupa"));
    const QStringList& names = editedGroupNames();
    // Group rows added last to first; the VOD row of the title "film" right after "Film".
    for (qsizetype i = names.size() - 1; i >= 0; --i)
        addGroup(db, names.at(i), i + 1,
                 names.at(i) == QStringLiteral("film") ? QStringLiteral("VOD")
                                                       : QStringLiteral("Live"));
    // Blocks in group order; inside each block the channels are added in a shuffled order.
    qint64 broj = 0;
    // The last name, "film", gets no block of its own; its channels appear only through the
    // spelling switch below.
    for (qsizetype g = 0; g < names.size() - 1; ++g) {
        // Each block has 2 to 5 channels, numbered on from the previous block.
        const int n = 2 + random.bounded(4);
        QList<qint64> numbers;
        for (int c = 0; c < n; ++c)
            numbers << ++broj;
        for (int c = 0; c < n; ++c) {
            // Takes a random remaining number, so channels within a block are added out of number
            // order.
            const qint64 b = numbers.takeAt(random.bounded(int(numbers.size())));
            // The title's channels spell it both ways.
            const QString group =
                g == names.size() - 2 && b % 2 ? QStringLiteral("film") : names.at(g);
            // Channel names carry a quote and a percent sign.
            addChannel(db, QStringLiteral("c%1 '%2%'").arg(b).arg(g), group, b);
        }
    }
    // Each count is set to the number of channels whose group text equals the row's name.
    QVERIFY(run(db, "UPDATE Grupa SET count = (SELECT COUNT(*) FROM Playlist "
                    "WHERE Playlist.grupa = Grupa.grupa)"));
    // Moves that leave the group rows out of the blocks' order, and channels out of the
    // order they were added.
    for (const char* first : {"Straße", "Кино"})
        QVERIFY(editing::moveGroupToTop(db, groupRowid(db, QString::fromUtf8(first))).ok);
    QVERIFY(editing::moveGroupToBottom(db, groupRowid(db, QStringLiteral("50% off"))).ok);
}

// Binds the values in order and collects the first column as rowids.
QList<qint64> rowidsOf(const QSqlDatabase& db, const QString& sql,
                       const QVariantList& values = {}) {
    QList<qint64> out;
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& value : values)
        q.addBindValue(value);
    q.exec();
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

// What is wrong with the playlist, empty when nothing: a number held twice, a group that
// is not one block, a channel of no group row, a count that is not true.
QString editedPlaylistFault(const QSqlDatabase& db) {
    // Returns the first column of the first row, or an empty text when there is no row.
    const auto any = [&](const char* sql) {
        QSqlQuery q(db);
        q.exec(QString::fromUtf8(sql));
        return q.next() ? q.value(0).toString() : QString();
    };
    if (const QString number = any("SELECT broj FROM Playlist GROUP BY broj HAVING COUNT(*) > 1");
        !number.isEmpty())
        return QStringLiteral("the number %1 is held twice").arg(number);
    // A group is one block when max - min + 1 equals its count. 4, 5, 6 gives 3 = 3; 4, 6, 7 gives
    // 4, not 3.
    if (const QString group = any("SELECT grupa FROM Playlist GROUP BY grupa "
                                  "HAVING MAX(broj) - MIN(broj) + 1 <> COUNT(*)");
        !group.isEmpty())
        return QStringLiteral("the group %1 is not one block").arg(group);
    if (const QString orphan = any("SELECT name FROM Playlist p WHERE NOT EXISTS "
                                   "(SELECT 1 FROM Grupa g WHERE g.grupa = p.grupa)");
        !orphan.isEmpty())
        return QStringLiteral("the channel %1 has no group row").arg(orphan);
    if (const QString stale = any("SELECT grupa || ':' || type || ' counts ' || count FROM Grupa g "
                                  "WHERE count IS NOT (SELECT COUNT(*) FROM Playlist p "
                                  "WHERE p.grupa = g.grupa)");
        !stale.isEmpty())
        return QStringLiteral("a stale count: %1").arg(stale);
    // The fixture's own invariant check runs last.
    return invariantFault(db);
}

} // namespace

// Every shared editing command in a seeded random run on an edited playlist. After each
// command: numbers unique, each group one block, every count true, no channel lost or
// added beyond what the command removes or copies, and a ticked block move keeps the
// ticked rows in their former order. KALVENTO_RANDOM_SEED replays a printed seed.
void TestSession::randomRunOnAnEditedPlaylist() {
    // The seed comes from the environment variable when it is set, otherwise 39.
    const quint32 seed = qEnvironmentVariableIsSet("KALVENTO_RANDOM_SEED")
                             ? quint32(qEnvironmentVariableIntValue("KALVENTO_RANDOM_SEED"))
                             : 39u;
    QRandomGenerator random(seed);
    const QSqlDatabase& database = db();
    const editing::Session session(database);
    // An empty list gives rowid 0.
    const auto pick = [&](const QList<qint64>& from) {
        return from.isEmpty() ? qint64(0) : from.at(random.bounded(int(from.size())));
    };
    const auto emptied = [&] {
        return random.bounded(2) ? editing::Session::EmptiedGroup::Remove
                                 : editing::Session::EmptiedGroup::Keep;
    };
    const auto landing = [&] {
        return random.bounded(2) ? editing::Session::Landing::AtEnd
                                 : editing::Session::Landing::ByNumber;
    };
    // Reads the name of a group row by rowid, or an empty text when the row is gone.
    const auto nameOf = [&](const QString& table, qint64 rowid) {
        QSqlQuery q(database);
        q.prepare(QStringLiteral("SELECT grupa FROM %1 WHERE rowid = ?").arg(table));
        q.addBindValue(rowid);
        q.exec();
        return q.next() ? q.value(0).toString() : QString();
    };
    // Maps rowid to name, taken before and after each step to find lost, deleted and added
    // channels.
    const auto names = [&] {
        QHash<qint64, QString> out;
        QSqlQuery q(database);
        q.exec(QStringLiteral("SELECT rowid, name FROM Playlist"));
        while (q.next())
            out.insert(q.value(0).toLongLong(), q.value(1).toString());
        return out;
    };
    // The edited playlist must pass every check before any command runs.
    fillEditedPlaylist(database, random);
    QCOMPARE(editedPlaylistFault(database), QString());

    for (int step = 0; step < 400; ++step) {
        const QList<qint64> channels = rowidsOf(database, "SELECT rowid FROM Playlist");
        const QList<qint64> groupRows = rowidsOf(database, "SELECT rowid FROM Grupa");
        // Below 6 channels or 3 group rows, the playlist is refilled and the step is skipped.
        if (channels.size() < 6 || groupRows.size() < 3) {
            fillEditedPlaylist(database, random);
            continue;
        }
        QList<qint64> some;
        for (int i = 0, n = 1 + random.bounded(3); i < n; ++i)
            some << pick(channels);
        const qint64 groupRow = pick(groupRows);
        const QString group = nameOf(QStringLiteral("Grupa"), groupRow);
        const QString other = nameOf(QStringLiteral("Grupa"), pick(groupRows));
        const qint64 channel = pick(channels);
        const bool up = random.bounded(2) != 0;

        // Bookkeeping for this step: the rowids the command should delete, how many channels it
        // should add, and for a ticked block move, the order it must leave.
        const QHash<qint64, QString> before = names();
        QSet<qint64> removed;
        qint64 added = 0;
        QList<qint64> expectedOrder; // a ticked block move: the order it must leave
        QString orderSql;
        QVariantList orderValues;
        // Nineteen values: cases 0 to 16 are named, so both 17 and 18 fall to the default and
        // channel edits come up twice as often.
        const int command = random.bounded(19);
        editing::Result result;
        switch (command) {
        case 0:
            // A set, so a rowid picked twice counts as one deletion.
            removed = QSet<qint64>(some.begin(), some.end());
            result = session.deleteChannels(some, emptied());
            break;
        case 1:
            // Every channel whose group text equals the row's name is expected to go with the row.
            for (qint64 r :
                 rowidsOf(database, "SELECT rowid FROM Playlist WHERE grupa = ?", {group}))
                removed.insert(r);
            result = session.deleteGroups({groupRow});
            break;
        case 2:
            result = session.moveChannelsToGroup(some, group, landing(), emptied());
            break;
        case 3: {
            // Half the time no source group is given.
            const QString from = random.bounded(2) ? other : QString();
            result = session.moveTickedChannelsToGroup(group, from, emptied());
            break;
        }
        case 4:
            // Every listed rowid counts, so a rowid picked twice is expected to be copied twice.
            added = some.size();
            result = session.copyChannelsToGroup(some, group, landing());
            break;
        case 5:
            // The expected number of copies is the count of ticked channels in the source group.
            added = rowidsOf(database, "SELECT rowid FROM Playlist WHERE izberi <> 0 AND grupa = ?",
                             {other})
                        .size();
            result = session.copyTickedChannelsToGroup(other, group);
            break;
        case 6:
            for (qint64 r :
                 rowidsOf(database, "SELECT rowid FROM Playlist WHERE izberi <> 0 AND grupa = ?",
                          {group}))
                removed.insert(r);
            result = session.deleteTickedChannels(group, emptied());
            break;
        case 7:
            // Rarely: it tends to empty the playlist.
            if (random.bounded(4) == 0) {
                for (qint64 r :
                     rowidsOf(database, "SELECT p.rowid FROM Playlist p WHERE EXISTS (SELECT 1 "
                                        "FROM Grupa g WHERE g.izberi <> 0 AND g.grupa = p.grupa)"))
                    removed.insert(r);
                result = session.deleteTickedGroups();
            }
            break;
        case 8:
            QVERIFY(run(database, QStringLiteral("UPDATE Playlist SET izberi = 1 - izberi WHERE "
                                                 "rowid % 3 = %1")
                                      .arg(random.bounded(3))));
            QVERIFY(run(database, QStringLiteral("UPDATE Grupa SET izberi = (rowid % 4 = %1)")
                                      .arg(random.bounded(6))));
            break;
        case 9: {
            // Reads the group's rows in number order after the move.
            orderSql = QStringLiteral("SELECT rowid FROM Playlist WHERE grupa = ? ORDER BY broj");
            orderValues = {group};
            const QList<qint64> ticked =
                rowidsOf(database,
                         "SELECT rowid FROM Playlist WHERE grupa = ? AND izberi <> 0 ORDER BY broj",
                         {group});
            const QList<qint64> plain = rowidsOf(
                database, "SELECT rowid FROM Playlist WHERE grupa = ? AND izberi = 0 ORDER BY broj",
                {group});
            // The expected order keeps each part in its old number order: ticked rows first when
            // moving to the top, last when moving to the bottom. Nothing ticked means nothing is
            // checked.
            if (!ticked.isEmpty())
                expectedOrder = up ? ticked + plain : plain + ticked;
            result = up ? editing::Premakni_Sve_Na_Vrh(database, group)
                        : editing::Premakni_Sve_Na_Dno(database, group);
            break;
        }
        case 10: {
            orderSql = QStringLiteral("SELECT rowid FROM Grupa ORDER BY broj");
            const QList<qint64> ticked =
                rowidsOf(database, "SELECT rowid FROM Grupa WHERE izberi <> 0 ORDER BY broj");
            const QList<qint64> plain =
                rowidsOf(database, "SELECT rowid FROM Grupa WHERE izberi = 0 ORDER BY broj");
            // The same expectation for ticked group rows, read over all group rows.
            if (!ticked.isEmpty())
                expectedOrder = up ? ticked + plain : plain + ticked;
            result = up ? editing::Premakni_Sve_Na_Vrh_Grupa(database)
                        : editing::Premakni_Sve_Na_Dno_Grupa(database);
            break;
        }
        case 11:
            result = up ? editing::moveChannelToTop(database, channel)
                        : editing::moveChannelToBottom(database, channel);
            break;
        case 12:
            result = up ? editing::moveGroupToTop(database, groupRow)
                        : editing::moveGroupToBottom(database, groupRow);
            break;
        case 13:
            result = up ? editing::Pozicija_Nova_Gore(database, channel)
                        : editing::Pozicija_Nova_Dole(database, channel);
            break;
        case 14:
            result = up ? editing::Pozicija_Nova_Gore_Sve(database, group)
                        : editing::Pozicija_Nova_Dole_Sve(database, group);
            break;
        case 15:
            result = up ? editing::Pozicija_Nova_Gore_Grupa(database, groupRow)
                        : editing::Pozicija_Nova_Dole_Grupa(database, groupRow);
            break;
        case 16: {
            // Add channel, now and then into a group typed in another letter case.
            editing::ChannelFields fields;
            // One time in three the group name is upper-cased, so the command must find the row in
            // another case.
            fields.group = random.bounded(3) == 0 ? group.toUpper() : group;
            // The new name carries a quote, an underscore and a percent sign.
            fields.name = QStringLiteral("new %1 \"_%\"").arg(step);
            fields.type = QStringLiteral("Live");
            added = 1;
            result = editing::addChannel(database, fields);
            break;
        }
        default: {
            // Edit channel's change of group.
            std::optional<editing::ChannelFields> fields = editing::readChannel(database, channel);
            // The picked channel exists, because it was read from the table this step.
            QVERIFY(fields.has_value());
            fields->group = group;
            result = editing::saveChannel(database, channel, *fields);
            break;
        }
        }
        const QString where = QStringLiteral("seed %1 (replay with KALVENTO_RANDOM_SEED), step "
                                             "%2, command %3")
                                  .arg(seed)
                                  .arg(step)
                                  .arg(command);
        QVERIFY2(result.ok, qPrintable(where + QStringLiteral(": ") + result.error));
        const QString fault = editedPlaylistFault(database);
        QVERIFY2(fault.isEmpty(), qPrintable(where + QStringLiteral(": ") + fault));

        const QHash<qint64, QString> after = names();
        qint64 gone = 0;
        // Every channel that was there before must either be deleted, if it was expected to go, or
        // still be there under the same name.
        for (auto it = before.begin(); it != before.end(); ++it) {
            if (removed.contains(it.key())) {
                ++gone;
                QVERIFY2(
                    !after.contains(it.key()),
                    qPrintable(where + QStringLiteral(": %1 was not deleted").arg(it.value())));
            } else {
                QVERIFY2(after.value(it.key()) == it.value(),
                         qPrintable(where + QStringLiteral(": %1 was lost").arg(it.value())));
            }
        }
        // After minus (before minus gone) must equal the channels added. With 30 before, 2 gone
        // and 1 copied, 29 must remain.
        QVERIFY2(after.size() - (before.size() - gone) == added,
                 qPrintable(where + QStringLiteral(": %1 channels added, %2 expected")
                                        .arg(after.size() - (before.size() - gone))
                                        .arg(added)));
        // Only steps with a ticked block move check the order.
        if (!expectedOrder.isEmpty()) {
            QVERIFY2(rowidsOf(database, orderSql, orderValues) == expectedOrder,
                     qPrintable(where + QStringLiteral(": the ticked rows lost their order")));
        }
    }
}

void TestSession::parentalCodes() {
    fill(store::tables::live());
    // h1 starts with its own code, 7777, which the group command must replace.
    QVERIFY(run(db(), "UPDATE Playlist SET parent_code = '7777' WHERE name = 'h1'"));
    const editing::Session session(db());
    auto codes = [&] {
        QStringList out;
        QSqlQuery q(db());
        // A missing code prints as empty after "=".
        q.exec("SELECT name || '=' || COALESCE(parent_code, '') FROM Playlist ORDER BY broj");
        while (q.next())
            out << q.value(0).toString();
        return out.join(' ');
    };

    // Every channel of the group (found by the store's case rule) takes the code, also one
    // that had another; blanks around the digits go.
    editing::Result result = session.setGroupParentalCode("h", " 1234 ");
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.changedRows, qint64(2));
    QCOMPARE(codes(), QString("a1= a2= a3= P= Q= R= h1=1234 h2=1234"));

    // A code that is not four ASCII digits changes nothing and says why.
    const QString before = dump(db());
    // Each bad code is refused both for the group and for a chosen channel, with an error text.
    // The dump shows nothing was written.
    for (const char* typed : {"123", "12345", "12a4", "-123", "1 34"}) {
        result = session.setGroupParentalCode("G", typed);
        QVERIFY2(!result.ok, typed);
        QVERIFY(!result.error.isEmpty());
        result = session.setChannelsParentalCode({channelRowid(db(), "P")}, typed);
        QVERIFY2(!result.ok, typed);
    }
    QCOMPARE(dump(db()), before);

    // Chosen channels only.
    result =
        session.setChannelsParentalCode({channelRowid(db(), "P"), channelRowid(db(), "R")}, "0000");
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(codes(), QString("a1= a2= a3= P=0000 Q= R=0000 h1=1234 h2=1234"));

    // An empty code clears them: the group then has none.
    result = session.setGroupParentalCode("H", QString());
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(codes(), QString("a1= a2= a3= P=0000 Q= R=0000 h1=0 h2=0"));
    QVERIFY(!store::groupParentalCode(db(), "H").has_value());
}

void TestSession::countGroupKeepsTheCountOfAnEmptyGroup() {
    fill(store::tables::live());
    const editing::Session session(db());
    // H loses its channels and a1 moves to G, so G now holds 4 channels and H none.
    QVERIFY(run(db(), "DELETE FROM Playlist WHERE grupa = 'H'"));
    QVERIFY(run(db(), "UPDATE Playlist SET grupa = 'G' WHERE name = 'a1'"));

    // "g" finds G. Only its row changes, from 3 to 4.
    const editing::Result counted = session.countGroup("g"); // the store's case rule
    QVERIFY2(counted.ok, qPrintable(counted.error));
    QCOMPARE(counted.changedRows, qint64(1));
    // H has no channels but keeps its count of 2. A keeps 3 too, since only the named group is
    // counted.
    QVERIFY(session.countGroup("H").ok);
    // The count goes to every row of the name; the empty group keeps its count.
    QCOMPARE(groupCounts(db(), store::tables::live()), QString("A:3 G:4 H:2 a:3"));

    // Counting again changes nothing.
    QCOMPARE(session.countGroup("G").changedRows, qint64(0));
}

void TestSession::tickClearing() {
    fill(store::tables::live());
    // a1 and P are ticked, on top of the fixture's Q, h2 and the H row.
    QVERIFY(run(db(), "UPDATE Playlist SET izberi = 1 WHERE name IN ('a1', 'P')"));
    const editing::Session session(db());

    // Only G's ticks go: P and Q, two rows. a1 and h2 keep theirs, and H's group tick stays.
    const editing::Result group = session.clearChannelTicks("G");
    QVERIFY(group.ok);
    QCOMPARE(group.changedRows, qint64(2)); // P and Q
    QCOMPARE(tickedChannels(db()), 2);      // a1 and h2 keep theirs
    QCOMPARE(tickedGroups(db()), 1);

    const editing::Result all = session.clearTicks();
    QVERIFY(all.ok);
    // a1, h2 and the H group row: three rows.
    QCOMPARE(all.changedRows, qint64(3));
    QCOMPARE(tickedChannels(db()), 0);
    QCOMPARE(tickedGroups(db()), 0);
    QCOMPARE(session.clearTicks().changedRows, qint64(0));
}

void TestSession::startNewPlaylist() {
    fill(store::tables::live());
    // Slot 1 is filled too, to show that a new playlist leaves the slots alone.
    fill(store::tables::slot(1));
    const QString slot = dump(db(), store::tables::slot(1));

    // Without emptying, the group joins what is there (an empty store, in the window).
    const editing::Result added = editing::Session(db()).startNewPlaylist(false, "First");
    QVERIFY(added.ok);
    QVERIFY(added.groupsChanged);
    QCOMPARE(groupCounts(db(), store::tables::live()), QString("A:3 First: G:3 H:2 a:3"));

    // Emptying leaves a single group, numbered 1, and no channels.
    const editing::Result created = editing::Session(db()).startNewPlaylist(true, "New group");
    QVERIFY2(created.ok, qPrintable(created.error));
    QVERIFY(created.groupsChanged);
    QCOMPARE(groupNumbers(db()), QString("New group:1"));
    QCOMPARE(channelNumbers(db()), QString());
    QCOMPARE(dump(db(), store::tables::slot(1)), slot); // the slots stay
    // A typed name is stored as it stands, a leading U+FEFF too.
    QVERIFY(editing::Session(db()).startNewPlaylist(true, QStringLiteral(u"\uFEFFNew")).ok);
    QCOMPARE(groupNumbers(db()), QStringLiteral(u"\uFEFFNew:1"));

    // Only the open playlist is ever replaced this way.
    fill(store::tables::second());
    const QString second = dump(db(), store::tables::second());
    // The merge window's pair is refused, and its dump stays the same.
    const editing::Result refused =
        editing::Session(db(), store::tables::second()).startNewPlaylist(true, "x");
    QVERIFY(!refused.ok);
    QVERIFY(!refused.error.isEmpty());
    QCOMPARE(dump(db(), store::tables::second()), second);
}

void TestSession::restoreLoadSnapshot() {
    fill(store::tables::live());
    const editing::Session session(db());

    // Before any backup there is nothing to restore: the call succeeds and changes nothing.
    const editing::Result nothing = session.restoreLoadSnapshot();
    QVERIFY(nothing.ok);
    QCOMPARE(nothing.changedRows, qint64(0));
    QVERIFY(!nothing.groupsChanged);

    const QString loaded = dump(db());
    // The snapshot taken here is what restoreLoadSnapshot returns to.
    QVERIFY(store::Backup(db()));
    QVERIFY(session.deleteGroups({groupRowid(db(), "G")}).ok);
    QVERIFY(dump(db()) != loaded);

    const editing::Result restored = session.restoreLoadSnapshot();
    QVERIFY2(restored.ok, qPrintable(restored.error));
    // Four group rows and eight channels are written back: 12 rows.
    QCOMPARE(restored.changedRows, qint64(4 + 8));
    QVERIFY(restored.groupsChanged);
    QCOMPARE(dump(db()), loaded);

    // Restoring is refused on the merge window's pair.
    QVERIFY(!editing::Session(db(), store::tables::second()).restoreLoadSnapshot().ok);
}

void TestSession::failureMidCommandChangesNothing_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < failureCases().size(); ++i)
        QTest::newRow(failureCases().at(i).name) << i;
}

void TestSession::failureMidCommandChangesNothing() {
    QFETCH(int, index);
    const FailureCase& c = failureCases().at(index);
    fill(store::tables::live());
    // Counts that the recount will correct, so every command has something to write.
    QVERIFY(run(db(), "UPDATE Grupa SET count = 0"));
    const QString before = dump(db());
    const editing::Session session(db());

    // A TEMP trigger built from the case's event text aborts that statement with a known message.
    QVERIFY(run(db(), QStringLiteral("CREATE TEMP TRIGGER fail_write %1 "
                                     "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                          .arg(QString::fromLatin1(c.trigger))));
    const editing::Result failed = c.command(session, db());
    QVERIFY(!failed.ok);
    QVERIFY2(failed.error.contains("injected failure"), qPrintable(failed.error));
    // A failed command reports no changed rows and no group change, and the dump is unchanged.
    QCOMPARE(failed.changedRows, qint64(0));
    QVERIFY(!failed.groupsChanged);
    QCOMPARE(dump(db()), before);

    // Without the failure the command does change the tables, so the check above saw a
    // half-done command undone.
    QVERIFY(run(db(), "DROP TRIGGER temp.fail_write"));
    // The same command on the same setup then succeeds and changes the tables.
    const editing::Result done = c.command(session, db());
    QVERIFY2(done.ok, qPrintable(done.error));
    QVERIFY(dump(db()) != before);
}

void TestSession::commandInsideACallersTransaction() {
    fill(store::tables::live());
    const QString before = dump(db());
    {
        // The caller's own transaction wraps both commands.
        store::Transaction command(db());
        QVERIFY(command.active());
        const editing::Session session(db());
        QVERIFY(session.deleteChannels({channelRowid(db(), "P")}).ok);
        QVERIFY(session.deleteGroups({groupRowid(db(), "H")}).ok);
        QVERIFY(dump(db()) != before);
        // Rolling back the caller's transaction also undoes both commands' writes, as the dump
        // after the block shows.
        command.rollback();
    }
    QCOMPARE(dump(db()), before);
}

QTEST_GUILESS_MAIN(TestSession)
#include "test_session.moc"
