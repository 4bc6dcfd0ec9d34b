// The main window's own Move to group and Copy to group of one channel, chosen by a click on
// the target row of the channel popup's group list, on an edited playlist: afterwards both
// grids show exactly what a freshly opened pair of grids shows (every row, every value,
// the footers, the group the user stood on), while the group list is not read again whole.
#include "support/playlist_fixture.h"
#include "support/shown_rows.h"
#include "support/temp_program_folder.h"

#include "main_window/glavna.h"
#include "main_window/shared_state.h"
#include "store/database.h"
#include "store/language.h"
#include "store/sql.h"
#include "window_kit/group_menu.h"
#include "window_kit/playlist_pane.h"
#include "window_kit/prompts/window_prompter.h"

#include <QtTest>

#include <memory>

namespace {

using testing_support::shownRows;

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

void settle() {
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

using playlist_fixture::kFilms;
using playlist_fixture::kIstanbul;
using playlist_fixture::kRussia;

// The recount runs after the edited rows are added, so it works on the whole edited playlist
// before the window loads it.
void fillEditedPlaylist() {
    playlist_fixture::addEditedPlaylist(db());
    playlist_fixture::recountGroups(db());
}

// Channel names in the data table are taken as unique in Playlist. The rowid found here is what
// Data1->rowOfId turns into a grid row.
qint64 channelRowid(const QString& name) {
    return store::scalar(db(), QStringLiteral("SELECT rowid FROM Playlist WHERE name = ?"), {name})
        .toLongLong();
}

// One group name can stand in Grupa under more than one kind, as "Kino" does as VOD and as Live,
// so the lookup needs both name and type to reach a single row.
qint64 groupRowid(const QString& name, const QString& kind) {
    return store::scalar(db(),
                         QStringLiteral("SELECT rowid FROM Grupa WHERE grupa = ? AND type = ?"),
                         {name, kind})
        .toLongLong();
}

// Five footer texts in a fixed order: columns 1 and 3 of TDBGrid2, then columns 2, 3 and 4 of
// TDBGrid1. The fixed order lets two such lists be compared entry by entry.
QStringList footers(Glavna& w) {
    return {w.TDBGrid2->columnFooter(1), w.TDBGrid2->columnFooter(3), w.TDBGrid1->columnFooter(2),
            w.TDBGrid1->columnFooter(3), w.TDBGrid1->columnFooter(4)};
}

// Opens `menu` as the popup does and clicks the first row that names `group`.
bool clickGroupRow(QMenu* menu, const QString& group) {
    // The menu is really shown, so actionGeometry gives the places where the mouse click below
    // lands.
    menu->popup(QPoint(10, 10));
    settle();
    auto* groupMenu = menu->findChild<window_kit::GroupMenu*>();
    // Gives up when the popup has no GroupMenu child, or when its list() is set, since the click
    // below is aimed at one of items() as an action of `menu`.
    if (!groupMenu || groupMenu->list())
        return false;
    for (QAction* item : groupMenu->items()) {
        // Each row's data holds its group name. The first match is clicked, so a name held by two
        // rows is chosen once.
        if (item->data().toString() == group) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            settle();
            // The click counts only if it closed the menu, which shows it was taken as a choice of
            // that row.
            return !menu->isVisible();
        }
    }
    // No row names the group.
    return false;
}

} // namespace

class TestOneChannelGridRefresh : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Each test row gets its own program folder, made here and dropped in cleanup, so no row
        // sees another row's store.
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
        Funkcije::Set_Language_File_Name(QString());
    }
    void cleanup() { folder_.reset(); }

    // Each row gives the copy flag, the group row to stand on (name and kind), the channel to
    // choose, the target group name, and the channel grid row expected afterwards. For example, in
    // the first row R2 leaves Russia for Sport and row 0 is current. In the second row, S2 moves
    // out of Sport and row 1 stays current.
    void gridsAfterTheCommandAreFreshGrids_data() {
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QString>("group"); // the current group row: name and kind
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("channelRow"); // the current channel row afterwards
        QTest::newRow("move the last channel to a later group") << false << kRussia << "Live"
                                                                << "R2"
                                                                << "Sport" << 0;
        QTest::newRow("move a middle channel to an earlier group") << false << "Sport"
                                                                   << "Live"
                                                                   << "S2" << kRussia << 1;
        QTest::newRow("move into a name held by a VOD and a Live row")
            << false << kIstanbul << "Live"
            << "I1"
            << "Kino" << 0;
        QTest::newRow("move from the VOD row of a shared name") << false << "Kino"
                                                                << "VOD"
                                                                << "K1" << kFilms << 0;
        QTest::newRow("copy to a later group, whose kind it changes") << true << kRussia << "Live"
                                                                      << "R1" << kFilms << 0;
        QTest::newRow("copy to an earlier group: the shown numbers shift") << true << "Sport"
                                                                           << "Live"
                                                                           << "S3" << kRussia << 0;
        QTest::newRow("copy into the shown group") << true << "Sport"
                                                   << "Live"
                                                   << "S2"
                                                   << "Sport" << 0;
        // The target's new kind lists it before the current group row, which moves down.
        QTest::newRow("copy that lists the target before the current group") << true << "Kino"
                                                                             << "VOD"
                                                                             << "K2" << kFilms << 0;
    }
    void gridsAfterTheCommandAreFreshGrids() {
        QFETCH(bool, copy);
        QFETCH(QString, group);
        QFETCH(QString, kind);
        QFETCH(QString, channel);
        QFETCH(QString, target);
        QFETCH(int, channelRow);
        fillEditedPlaylist();
        window_kit::ScriptedPrompter prompter;
        Glavna w;
        w.setPrompter(&prompter);
        w.Load();
        w.show();
        settle();
        // The group's rowid is taken before the command, so it can still be found after its row
        // number shifts, as in the last data row.
        const qint64 groupRow = groupRowid(group, kind);
        // The group is chosen first, and events are let run, so the channel grid shows that
        // group's channels before a channel is chosen in it.
        QVERIFY(w.Data2->setAbsolutePosition(w.Data2->rowOfId(groupRow)));
        settle();
        QVERIFY(w.Data1->setAbsolutePosition(w.Data1->rowOfId(channelRowid(channel))));
        settle();
        // What the grids hold before: the values the command must not leave stale.
        QVERIFY(!shownRows(w.Data1).isEmpty());
        QVERIFY(!shownRows(w.Data2).isEmpty());
        // A whole re-read of the group list resets its model. The count must therefore stay 0
        // through the command.
        int groupListReads = 0;
        connect(w.Data2->model(), &QAbstractItemModel::modelReset, this,
                [&groupListReads] { ++groupListReads; });

        // Counts the chosen channel's rows in the target group. Both a move and a copy must add
        // exactly one to this count.
        const auto inTarget = [&] {
            return store::scalar(
                       db(),
                       QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE grupa = ? AND name = ?"),
                       {target, channel})
                .toInt();
        };
        const int before = inTarget();

        // The copy rows click through the copy popup, and the move rows click through the move
        // popup.
        QVERIFY(clickGroupRow(copy ? w.mnuCopy_to_group2Menu : w.mnuMoveToGroupMenu, target));

        QVERIFY(prompter.errors.isEmpty());
        // A copy reports one message, and a move reports none.
        QCOMPARE(prompter.messages.size(), copy ? 1 : 0);
        QCOMPARE(inTarget(), before + 1);
        QCOMPARE(groupListReads, 0);
        // The group the user stood on, wherever its row now stands.
        QCOMPARE(w.Data2->model()->rowId(w.Data2->AbsolutePosition()), groupRow);
        QCOMPARE(w.Data1->AbsolutePosition(), channelRow);
        const QStringList shownGroups = shownRows(w.Data2);
        const QStringList shownChannels = shownRows(w.Data1);
        const QStringList shownFooters = footers(w);

        // The comparison pane is built over the live tables from nothing. It shows all groups,
        // stands on the same group by rowid and shows that group's channels, as a fresh window
        // would.
        QObject owner;
        QWidget parent;
        window_kit::PlaylistPane fresh(store::tables::live(), &owner, &parent);
        fresh.showAllGroups();
        QVERIFY(fresh.groupData()->setAbsolutePosition(fresh.groupData()->rowOfId(groupRow)));
        fresh.showGroupChannels(fresh.groupData()->field(QStringLiteral("grupa")));
        QCOMPARE(shownGroups, shownRows(fresh.groupData()));
        QCOMPARE(shownChannels, shownRows(fresh.channelData()));
        // The footers after the command must equal what these two grid setup calls produce when
        // run again on the same window.
        w.Nastavitve_Grida_Grupa();
        w.Nastavitve_Grida();
        QCOMPARE(shownFooters, footers(w));
    }

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

QTEST_MAIN(TestOneChannelGridRefresh)
#include "test_one_channel_grid_refresh.moc"
