// After a one-step channel move the channel grid puts only the renumbered rows in place
// instead of reading every id again; what it then shows must be exactly what a fresh read
// of the same record source shows, in every view the main window has, and where it cannot
// tell safely it must read everything again.
#include "support/sql_fixture.h"
#include "support/temp_program_folder.h"

#include "editing/moves.h"
#include "store/database.h"
#include "window_kit/playlist_pane.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

using testing_support::mustExecute;

namespace {

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

// Group A is not one block: its channels stand between B's in the whole playlist, with a
// free number before a6, so a move can trade with a far neighbour or take the gap.
void fillPlaylist() {
    const struct {
        const char* group;
        const char* name;
        int broj;
    } channels[] = {{"A", "a1", 1},  {"B", "b1", 2},  {"A", "a2", 3},  {"A", "a3", 4},
                    {"B", "b2", 5},  {"A", "a4", 6},  {"B", "b3", 7},  {"A", "a5", 8},
                    {"A", "a6", 10}, {"B", "b4", 11}, {"A", "zz", 12}, {"B", "b5", 13}};
    for (const auto& c : channels)
        mustExecute(db(),
                    QStringLiteral("INSERT INTO Playlist (izberi, grupa, name, broj, type) VALUES "
                                   "(0, ?, ?, ?, 'Live')"),
                    {QString::fromLatin1(c.group), QString::fromLatin1(c.name), c.broj});
    for (const char* group : {"A", "B"})
        mustExecute(db(),
                    QStringLiteral("INSERT INTO Grupa (izberi, grupa, type, count, broj) VALUES "
                                   "(0, ?, 'Live', 0, ?)"),
                    {QString::fromLatin1(group), group[0] == 'A' ? 1 : 2});
}

qint64 rowidOf(const QString& name) {
    QSqlQuery query = testing_support::mustRun(
        db(), QStringLiteral("SELECT rowid FROM Playlist WHERE name=?"), {name});
    return query.next() ? query.value(0).toLongLong() : -1;
}

// Every row of the model as "name:broj", in its order.
QStringList shown(const controls::LazySqlModel& model) {
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << model.value(row, QStringLiteral("name")).toString() + QLatin1Char(':') +
                    model.value(row, QStringLiteral("broj")).toString();
    return rows;
}

// What a model over the same record source shows when it reads everything afresh.
QStringList freshRead(const controls::LazySqlModel& model) {
    controls::LazySqlModel fresh;
    fresh.setSource(model.source());
    fresh.setColumns(model.columns());
    fresh.refresh();
    return shown(fresh);
}

enum class View { GroupByNumber, GroupByName, WholePlaylist };

struct Pane {
    QObject owner;
    QWidget parent;
    window_kit::PlaylistPane pane{store::tables::live(), &owner, &parent};
    int layOuts = 0;

    explicit Pane(View view) {
        pane.setChannelLayout([this] { ++layOuts; });
        if (view == View::WholePlaylist)
            pane.showAllChannels();
        else
            pane.showGroupChannels(QStringLiteral("A"), view == View::GroupByName);
        // A grid reads the ids as it shows the rows; only then can rows be put in place.
        model().rowId(0);
    }
    controls::LazySqlModel& model() { return *pane.channelData()->model(); }
};

} // namespace

class TestMovesInPlace : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;

private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
        fillPlaylist();
    }
    void cleanup() { folder_.reset(); }

    // A sequence of moves ("a3-" up, "a3+" down), each followed by the in-place update;
    // after every move the grid equals a fresh read and was laid out as after a refresh.
    void sequenceMatchesAFreshRead_data() {
        QTest::addColumn<int>("view");
        QTest::addColumn<QStringList>("moves");
        const QStringList mixed{"a3-", "a3-", "a1+", "a6-", "a6-", "a4+", "a5+", "zz-"};
        const QStringList toTheTopAndBack{"zz-", "zz-", "zz-", "zz-", "zz-",
                                          "zz-", "zz-", "zz+", "zz+", "a2+"};
        QTest::newRow("group by number") << int(View::GroupByNumber) << mixed;
        QTest::newRow("group by number, one channel through the group")
            << int(View::GroupByNumber) << toTheTopAndBack;
        QTest::newRow("group by name") << int(View::GroupByName) << mixed;
        QTest::newRow("whole playlist") << int(View::WholePlaylist) << mixed;
        QTest::newRow("whole playlist, one channel through the group")
            << int(View::WholePlaylist) << toTheTopAndBack;
    }
    void sequenceMatchesAFreshRead() {
        QFETCH(int, view);
        QFETCH(QStringList, moves);
        Pane pane{View(view)};
        for (const QString& move : moves) {
            const qint64 rowid = rowidOf(move.chopped(1));
            const editing::ChannelStepResult result =
                move.endsWith(QLatin1Char('-')) ? editing::Pozicija_Nova_Gore(db(), rowid)
                                                : editing::Pozicija_Nova_Dole(db(), rowid);
            QVERIFY2(result.ok, qPrintable(result.error));
            const int layOutsBefore = pane.layOuts;
            pane.pane.refreshMovedChannels(result.renumbered);
            QCOMPARE(shown(pane.model()), freshRead(pane.model()));
            QCOMPARE(pane.layOuts, layOutsBefore + 1);
        }
    }

    // The moved rows are put in place without a reset, so the rest of the grid (its
    // cached pages, the current row) stays; the views are told which rows changed.
    void inPlaceKeepsTheModel() {
        Pane pane{View::GroupByNumber};
        QSignalSpy resets(&pane.model(), &QAbstractItemModel::modelReset);
        QSignalSpy changes(&pane.model(), &QAbstractItemModel::dataChanged);
        pane.pane.channelData()->setAbsolutePosition(4);
        const editing::ChannelStepResult result =
            editing::Pozicija_Nova_Gore(db(), rowidOf(QStringLiteral("a4")));
        QCOMPARE(result.renumbered.size(), 2);
        QVERIFY(pane.pane.channelData()->placeChangedRows(result.renumbered));
        QCOMPARE(resets.size(), 0);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.at(0).at(0).value<QModelIndex>().row(), 2);
        QCOMPARE(changes.at(0).at(1).value<QModelIndex>().row(), 3);
        QCOMPARE(pane.pane.channelData()->AbsolutePosition(), 4);
        QCOMPARE(shown(pane.model()), freshRead(pane.model()));
    }

    // Where the rows cannot be put in place safely the model refuses and changes nothing;
    // the data source then reads everything, so the grid still equals a fresh read.
    void refusesWhatItCannotTell_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("readIds");
        // a3 leaves group A: the group view has one row less.
        QTest::newRow("a row leaves the selection")
            << "UPDATE Playlist SET grupa='B', broj=14 WHERE name='a3'" << true;
        // b2 joins group A.
        QTest::newRow("a row enters the selection")
            << "UPDATE Playlist SET grupa='A' WHERE name='b2'" << true;
        // As many rows as before, but not the same ones.
        QTest::newRow("one row leaves as another enters")
            << "UPDATE Playlist SET grupa = CASE name WHEN 'a3' THEN 'B' ELSE 'A' END "
               "WHERE name IN ('a3', 'b2')"
            << true;
        // A number the comparison cannot order.
        QTest::newRow("a number becomes empty")
            << "UPDATE Playlist SET broj=NULL WHERE name='a3'" << true;
        // The grid never read the ids: nothing to put in place.
        QTest::newRow("ids not read yet") << "UPDATE Playlist SET broj=9 WHERE name='a3'" << false;
    }
    void refusesWhatItCannotTell() {
        QFETCH(QString, change);
        QFETCH(bool, readIds);
        Pane pane{View::GroupByNumber};
        if (!readIds)
            pane.pane.refreshChannels();
        // Reading the rows reads their ids, so only a grid that showed them has a before.
        const QStringList before = readIds ? shown(pane.model()) : QStringList();
        mustExecute(db(), change);
        const QList<qint64> changed{rowidOf(QStringLiteral("a3")), rowidOf(QStringLiteral("b2"))};

        controls::LazySqlModel& model = pane.model();
        QVERIFY(!model.placeChangedRows(changed));
        if (readIds)
            QCOMPARE(shown(model), before);
        pane.pane.refreshMovedChannels(changed);
        QCOMPARE(shown(model), freshRead(model));
    }
    // A group list longer than the first read of ids, read only that far (the grid was not
    // scrolled down): a one-channel command's new count is shown in place whether its row
    // was read or not; a row that would move (a new kind or number) is refused.
    void groupRowsInPlaceWhenOnlyTheFirstIdsAreRead_data() {
        QTest::addColumn<int>("number"); // the group row changed, by its number
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("a count among the rows read") << 20 << "count = 99" << true;
        QTest::newRow("a count past them") << 4150 << "count = 99" << true;
        QTest::newRow("a kind that moves a read row to the end") << 20 << "type = 'VOD'" << false;
        QTest::newRow("the last read row, which may move past them")
            << 4096 << "count = 99" << false;
        QTest::newRow("a number that moves a later row to the top") << 4150 << "broj = 0" << false;
    }
    void groupRowsInPlaceWhenOnlyTheFirstIdsAreRead() {
        QFETCH(int, number);
        QFETCH(QString, change);
        QFETCH(bool, inPlace);
        const int rows = controls::LazySqlModel::kFirstIds + 200;
        mustExecute(db(), QStringLiteral("DELETE FROM Grupa"));
        mustExecute(db(),
                    QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                   "WHERE i < ?) INSERT INTO Grupa (izberi, grupa, type, count, "
                                   "broj) SELECT 0, printf('G%05d', i), 'Live', 1, i FROM n"),
                    {rows});
        QObject owner;
        QWidget parent;
        window_kit::PlaylistPane pane{store::tables::live(), &owner, &parent};
        pane.showAllGroups();
        controls::LazySqlModel& model = *pane.groupData()->model();
        const auto top = [](const controls::LazySqlModel& m) {
            QStringList out;
            for (int row = 0; row < 40; ++row)
                out << m.value(row, QStringLiteral("grupa")).toString() + QLatin1Char(':') +
                           m.value(row, QStringLiteral("count")).toString();
            return out;
        };
        const QStringList before = top(model);
        QSqlQuery found = testing_support::mustRun(
            db(), QStringLiteral("SELECT rowid FROM Grupa WHERE broj = ?"), {number});
        QVERIFY(found.next());
        const qint64 changed = found.value(0).toLongLong();
        found.finish();
        mustExecute(db(), QStringLiteral("UPDATE Grupa SET %1 WHERE rowid = ?").arg(change),
                    {changed});

        QCOMPARE(model.placeChangedRows({changed}), inPlace);

        if (!inPlace) {
            QCOMPARE(top(model), before);
            return;
        }
        controls::LazySqlModel fresh;
        fresh.setSource(model.source());
        fresh.setColumns(model.columns());
        fresh.refresh();
        QCOMPARE(top(model), top(fresh));
        QCOMPARE(model.rowId(number - 1), changed);
        QCOMPARE(model.value(number - 1, QStringLiteral("count")).toInt(), 99);
    }
};

QTEST_MAIN(TestMovesInPlace)
#include "test_moves_in_place.moc"
