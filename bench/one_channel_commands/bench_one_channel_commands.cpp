// One channel copied or moved to another group as a user does it: the window's group list
// opened, a click on the target row, timed from the click to the refreshed and painted
// window. Beside each command its floor: the numbers the command shifts, written by one
// plain UPDATE in a transaction of its own, measured in the same run just before. Then the
// search window: its first frame, a first keystroke until its results show (the names are
// read beside the window meanwhile), a keystroke again after a move in the window, a key
// that comes before the window's first frame, a change written while the names are read, the
// longest wait of changes written at times spread over the read, the longest the event loop
// stayed away while the first results arrived, and the window's copy, ticked move and ticked
// copy of one channel beside their floors. The stretches last until the grid shows every row
// found.
//
// The playlist is a generated provider list read through the real reader (groups that mix
// live channels and films: a Live and a VOD group row of each name). The target group
// stands in the last tenth of the playlist; a moved channel comes from a group a few
// percent before it, a copied one from the middle. KALVENTO_BENCH_ENTRIES sets the size
// (1M by default); KALVENTO_BENCH_ROUNDS the rounds (3). Prints min / median ms per row.
#include "channel_editor/editor_channels.h"
#include "explorer/channel_explorer.h"
#include "main_window/glavna.h"
#include "main_window/shared_state.h"
#include "search/poisci_kanal.h"
#include "store/database.h"
#include "store/freed_memory_reuse.h"
#include "store/sql.h"
#include "support/mixed_playlist.h"
#include "support/temp_program_folder.h"
#include "window_kit/group_list_action.h"
#include "window_kit/group_menu.h"
#include "window_kit/playlist_pane.h"
#include "window_kit/prompts/window_prompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

bool exec(const QString& sql, const QVariantList& values = {}) {
    QString error;
    if (!store::execute(db(), sql, values, &error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(error));
        return false;
    }
    return true;
}

QVariant scalar(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query = store::select(db(), sql, values);
    return query.isActive() && query.next() ? query.value(0) : QVariant();
}

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// Events handled, then the window painted: what the user sees after the command.
void paintedNow(QWidget* window) {
    QCoreApplication::processEvents();
    const QImage frame = window->grab().toImage();
    (void)frame.constBits();
}

struct Samples {
    std::vector<double> ms;
    void add(double value) { ms.push_back(value); }
    double min() const { return ms.empty() ? -1 : *std::min_element(ms.begin(), ms.end()); }
    double median() const {
        if (ms.empty())
            return -1;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

struct Row {
    explicit Row(const QString& text) : what(text) {}
    QString what;
    Samples command;
    Samples floor;
    bool hasFloor = false;
};

std::vector<Row> rows;

// A channel and its group, picked by its place in the playlist's number order.
struct Pick {
    qint64 rowid = -1;
    qint64 broj = 0;
    QString group;
    QString name;
};

// The last channel of the group that holds the number nearest `fraction` of the playlist.
Pick lastChannelNear(double fraction) {
    const qint64 count = scalar(QStringLiteral("SELECT MAX(broj) FROM Playlist")).toLongLong();
    const qint64 at = std::max<qint64>(1, qint64(double(count) * fraction));
    Pick pick;
    pick.group =
        scalar(QStringLiteral("SELECT grupa FROM Playlist WHERE broj >= ? ORDER BY broj LIMIT 1"),
               {at})
            .toString();
    QSqlQuery last = store::select(db(),
                                   QStringLiteral("SELECT rowid, broj, name FROM Playlist WHERE "
                                                  "grupa = ? ORDER BY broj DESC LIMIT 1"),
                                   {pick.group});
    if (last.next()) {
        pick.rowid = last.value(0).toLongLong();
        pick.broj = last.value(1).toLongLong();
        pick.name = last.value(2).toString();
    }
    return pick;
}

qint64 firstNumber(const QString& group) {
    return scalar(QStringLiteral("SELECT MIN(broj) FROM Playlist WHERE grupa = ?"), {group})
        .toLongLong();
}
qint64 lastNumber(const QString& group) {
    return scalar(QStringLiteral("SELECT MAX(broj) FROM Playlist WHERE grupa = ?"), {group})
        .toLongLong();
}

// The floor of a command: the numbers from..to shifted by `by`, one UPDATE, committed;
// then put back untimed (all but the channel `kept`, which held a number of the shifted
// range's new place and was not shifted).
double shiftFloor(qint64 from, qint64 to, qint64 by, qint64 kept = -1) {
    QElapsedTimer timer;
    timer.start();
    exec(QStringLiteral("BEGIN"));
    exec(QStringLiteral("UPDATE Playlist SET broj = broj + ? WHERE broj BETWEEN ? AND ?"),
         {by, from, to});
    exec(QStringLiteral("COMMIT"));
    const double ms = msSince(timer);
    exec(QStringLiteral(
             "UPDATE Playlist SET broj = broj - ? WHERE broj BETWEEN ? AND ? AND rowid <> ?"),
         {by, from + by, to + by, kept});
    return ms;
}

// Opens the menu, finds `group` in its list and clicks it; milliseconds from the click to
// `window` painted with the command's result.
double clickGroup(QMenu* menu, const QString& group, QWidget* window) {
    if (!menu) {
        std::fprintf(stderr, "no menu\n");
        return -1;
    }
    menu->popup(QPoint(10, 10));
    settle();
    auto* groupMenu = menu->findChild<window_kit::GroupMenu*>();
    if (!groupMenu) {
        std::fprintf(stderr, "no group menu in %s\n", qPrintable(menu->objectName()));
        menu->hide();
        return -1;
    }
    QElapsedTimer timer;
    if (groupMenu->list()) {
        QListView* view = groupMenu->list()->list();
        const int row = int(groupMenu->listedGroups().indexOf(group));
        const QModelIndex target = view->model()->index(row, 0);
        view->scrollTo(target);
        settle();
        const QPoint point = view->visualRect(target).center();
        timer.start();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
    } else {
        QAction* chosen = nullptr;
        for (QAction* item : groupMenu->items())
            if (item->data().toString() == group)
                chosen = item;
        if (!chosen)
            return -1;
        timer.start();
        chosen->trigger();
    }
    paintedNow(window);
    return msSince(timer);
}

// The longest time the event loop stayed away while it runs: a timer due at once every
// turn of the loop, and the widest gap between two of its firings.
class LoopStretch {
public:
    LoopStretch() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (last_.isValid())
                longest_ = std::max(longest_, msSince(last_));
            last_.restart();
        });
        last_.start();
        timer_.start();
    }
    double longest() {
        QCoreApplication::processEvents();
        timer_.stop();
        return longest_;
    }

private:
    QTimer timer_;
    QElapsedTimer last_;
    double longest_ = 0;
};

// Types `text` into `box` key by key as a keyboard does, whatever its script (QTest's key
// clicks take ASCII only).
void typeText(QWidget* box, const QString& text) {
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
    }
}

// Lets the event loop run until the search's grid shows every row found (past a few tens of
// thousands they are added over several turns of the loop).
void allRowsShown(Poisci_Kanal* search) {
    QElapsedTimer limit;
    limit.start();
    while (!search->Data1->model()->allRowsShown() && limit.elapsed() < 30'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

window_kit::ScriptedPrompter prompter;
std::unique_ptr<testing_support::TempProgramFolder> folder;
std::unique_ptr<Glavna> mainWindow;
int rounds = 3;

// The main window standing on `channel` of its group.
void standOn(const Pick& channel) {
    const qint64 groupRow =
        scalar(QStringLiteral("SELECT rowid FROM Grupa WHERE grupa = ? ORDER BY broj LIMIT 1"),
               {channel.group})
            .toLongLong();
    // The untimed undo wrote behind the grids' back.
    mainWindow->Data2->Refresh();
    settle();
    mainWindow->Data2->setAbsolutePosition(mainWindow->Data2->rowOfId(groupRow));
    settle();
    mainWindow->Data1->setAbsolutePosition(mainWindow->Data1->rowOfId(channel.rowid));
    settle();
}

// Says so when the command did not do what was asked (the bench then measured something
// else).
void expectGroup(qint64 rowid, const QString& target, const QString& what) {
    const QString group =
        scalar(QStringLiteral("SELECT grupa FROM Playlist WHERE rowid = ?"), {rowid}).toString();
    if (group.compare(target, Qt::CaseInsensitive) != 0)
        std::fprintf(stderr, "%s: channel %lld is in \"%s\", not in \"%s\"\n", qPrintable(what),
                     (long long)rowid, qPrintable(group), qPrintable(target));
}

// Puts a copy's numbers back: the copy (the newest row) goes and the numbers after the
// target's last close up again.
void undoCopy(const QString& target) {
    const qint64 copy = scalar(QStringLiteral("SELECT MAX(rowid) FROM Playlist")).toLongLong();
    const qint64 broj =
        scalar(QStringLiteral("SELECT broj FROM Playlist WHERE rowid = ?"), {copy}).toLongLong();
    exec(QStringLiteral("DELETE FROM Playlist WHERE rowid = ?"), {copy});
    exec(QStringLiteral("UPDATE Playlist SET broj = broj - 1 WHERE broj > ?"), {broj});
    exec(QStringLiteral("UPDATE Grupa SET count = (SELECT COUNT(*) FROM Playlist WHERE grupa = "
                        "Grupa.grupa) WHERE grupa = ?"),
         {target});
}

// Puts a moved channel back as the last of its group (where it was).
void undoMove(const Pick& channel, const QString& target) {
    const qint64 broj =
        scalar(QStringLiteral("SELECT broj FROM Playlist WHERE rowid = ?"), {channel.rowid})
            .toLongLong();
    // It stands first in the later target: the numbers between go up one again.
    exec(QStringLiteral("UPDATE Playlist SET broj = broj + 1 WHERE broj >= ? AND broj < ?"),
         {channel.broj, broj});
    exec(QStringLiteral("UPDATE Playlist SET grupa = ?, broj = ? WHERE rowid = ?"),
         {channel.group, channel.broj, channel.rowid});
    for (const QString& group : {channel.group, target})
        exec(QStringLiteral("UPDATE Grupa SET count = (SELECT COUNT(*) FROM Playlist WHERE grupa "
                            "= Grupa.grupa) WHERE grupa = ?"),
             {group});
}

bool consistent() {
    // Unique numbers and one block per group name, as every command leaves them.
    const qint64 twice =
        scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT broj FROM Playlist GROUP BY broj "
                              "HAVING COUNT(*) > 1)"))
            .toLongLong();
    return twice == 0;
}

// A copy in a window: the floor (the numbers after the target's last, one up), then the
// click; the copy is taken back untimed after each round.
void measureCopy(const QString& what, const std::function<QMenu*()>& openWindow,
                 QWidget* const* window, const QString& target) {
    Row row(what);
    row.hasFloor = true;
    QMenu* menu = openWindow();
    const qint64 end = scalar(QStringLiteral("SELECT MAX(broj) FROM Playlist")).toLongLong();
    for (int round = 0; round < rounds; ++round) {
        row.floor.add(shiftFloor(lastNumber(target) + 1, end, 1));
        row.command.add(clickGroup(menu, target, *window));
        expectGroup(scalar(QStringLiteral("SELECT MAX(rowid) FROM Playlist")).toLongLong(), target,
                    what);
        undoCopy(target);
        menu = openWindow();
    }
    rows.push_back(row);
}

void measureMove(const QString& what, const std::function<QMenu*()>& openWindow,
                 QWidget* const* window, const Pick& channel, const QString& target) {
    Row row(what);
    row.hasFloor = true;
    QMenu* menu = openWindow();
    for (int round = 0; round < rounds; ++round) {
        // The channel leaves the end of its group for the top of the later target: the
        // numbers between go down one and it takes the last of them.
        row.floor.add(shiftFloor(channel.broj + 1, firstNumber(target) - 1, -1, channel.rowid));
        row.command.add(clickGroup(menu, target, *window));
        expectGroup(channel.rowid, target, what);
        undoMove(channel, target);
        menu = openWindow();
    }
    rows.push_back(row);
}

// A search window over the names as they are, `channel`'s name typed and the window
// standing on it; nullptr when the search does not find it.
Poisci_Kanal* searchStandingOn(const Pick& channel) {
    auto* search = new Poisci_Kanal(*mainWindow);
    search->setPrompter(&prompter);
    search->Load();
    search->show();
    settle();
    typeText(search->txtNajdi, channel.name);
    QElapsedTimer limit;
    limit.start();
    while (search->namesBeingRead() && limit.elapsed() < 30'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    settle();
    const int found = search->Data1->rowOfId(channel.rowid);
    if (found < 0) {
        std::fprintf(stderr, "the search did not find channel %lld\n", (long long)channel.rowid);
        search->close();
        settle();
        return nullptr;
    }
    search->Data1->setAbsolutePosition(found);
    settle();
    return search;
}

// The search window's copy and its ticked move and copy of one channel, each beside its
// floor. Every round opens a window of its own after the floor and the undo were written,
// so the names it searches are current when the command runs.
void measureSearchCommands(const Pick& copied, const Pick& moved, const QString& target) {
    Row copy(QStringLiteral("search window: copy one found channel (Copy to group)"));
    Row tickedMove(QStringLiteral("search window: ticked move of one channel (Move to group)"));
    Row tickedCopy(QStringLiteral("search window: ticked copy of one channel (Copy to group)"));
    for (Row* row : {&copy, &tickedMove, &tickedCopy})
        row->hasFloor = true;
    const qint64 end = scalar(QStringLiteral("SELECT MAX(broj) FROM Playlist")).toLongLong();
    for (int round = 0; round < rounds; ++round) {
        copy.floor.add(shiftFloor(lastNumber(target) + 1, end, 1));
        if (Poisci_Kanal* search = searchStandingOn(copied)) {
            copy.command.add(clickGroup(search->mnuCopy_to_group, target, search));
            expectGroup(scalar(QStringLiteral("SELECT MAX(rowid) FROM Playlist")).toLongLong(),
                        target, copy.what);
            search->close();
            settle();
            undoCopy(target);
        }

        tickedMove.floor.add(shiftFloor(moved.broj + 1, firstNumber(target) - 1, -1, moved.rowid));
        if (Poisci_Kanal* search = searchStandingOn(moved)) {
            search->mnuMulitiselect_move_to_group->trigger();
            emit search->TDBGrid1->Column_Toggle(0);
            settle();
            tickedMove.command.add(clickGroup(search->mnuMoveToGroup, target, search));
            expectGroup(moved.rowid, target, tickedMove.what);
            search->close();
            settle();
            undoMove(moved, target);
        }

        // The unticked copy's floor: the ticked one lands at the target's top instead, which
        // shifts the target's own channels too.
        tickedCopy.floor.add(shiftFloor(lastNumber(target) + 1, end, 1));
        if (Poisci_Kanal* search = searchStandingOn(copied)) {
            search->mnuMulitiselect_move_to_group->trigger();
            emit search->TDBGrid1->Column_Toggle(0);
            settle();
            tickedCopy.command.add(clickGroup(search->mnuCopy_to_group, target, search));
            expectGroup(scalar(QStringLiteral("SELECT MAX(rowid) FROM Playlist")).toLongLong(),
                        target, tickedCopy.what);
            search->close();
            settle();
            undoCopy(target);
        }
    }
    rows.push_back(copy);
    rows.push_back(tickedMove);
    rows.push_back(tickedCopy);
}

bool prepare() {
    folder = std::make_unique<testing_support::TempProgramFolder>();
    if (!folder->isValid())
        return false;
    if (qEnvironmentVariableIntValue("KALVENTO_BENCH_ROUNDS") > 0)
        rounds = qEnvironmentVariableIntValue("KALVENTO_BENCH_ROUNDS");
    m3u::ReadResult result;
    if (!bench_support::loadMixedPlaylist(*folder, result))
        return false;
    std::printf("%lld entries, %lld group rows, %d rounds\n", (long long)result.channels,
                (long long)result.groups, rounds);
    mainWindow = std::make_unique<Glavna>();
    mainWindow->setPrompter(&prompter);
    mainWindow->Load();
    mainWindow->show();
    settle();
    return true;
}

void run() {
    const Pick copied = lastChannelNear(0.5);
    const Pick moved = lastChannelNear(0.92);
    const QString target = lastChannelNear(0.96).group;
    std::printf("target \"%s\" from %lld; copied channel %lld of \"%s\"; moved channel %lld of "
                "\"%s\"\n",
                qPrintable(target), (long long)firstNumber(target), (long long)copied.broj,
                qPrintable(copied.group), (long long)moved.broj, qPrintable(moved.group));
    QWidget* main = mainWindow.get();

    measureCopy(
        QStringLiteral("main window: copy one channel (channel popup, Copy to group)"),
        [&] {
            standOn(copied);
            return mainWindow->mnuCopy_to_group2Menu;
        },
        &main, target);
    measureMove(
        QStringLiteral("main window: move one channel (Move to group)"),
        [&] {
            standOn(moved);
            return mainWindow->mnuMoveToGroupMenu;
        },
        &main, moved, target);

    {
        standOn(moved);
        auto* editor = new Editor_Channels(*mainWindow);
        editor->setPrompter(&prompter);
        editor->Load();
        editor->show();
        settle();
        QWidget* window = editor;
        measureMove(
            QStringLiteral("channel editor: move one channel (Move to group)"),
            [&] {
                editor->Data1->Refresh();
                settle();
                editor->Data1->setAbsolutePosition(editor->Data1->rowOfId(moved.rowid));
                settle();
                return editor->mnuxxx;
            },
            &window, moved, target);
        editor->close();
        settle();
    }
    {
        auto* explorer = new Channel_Explorer(*mainWindow);
        explorer->setPrompter(&prompter);
        explorer->Load();
        explorer->show();
        settle();
        ExplorerPane& pane = explorer->pane(Channel_Explorer::kLeft);
        const int entry = pane.combo->findText(copied.group);
        pane.combo->setCurrentIndex(entry);
        emit pane.combo->activated(entry);
        settle();
        QWidget* window = explorer;
        measureCopy(
            QStringLiteral("explorer: copy one channel (Copy to group)"),
            [&] {
                pane.data()->Refresh();
                settle();
                pane.data()->setAbsolutePosition(pane.data()->rowOfId(copied.rowid));
                settle();
                return pane.copyMenu;
            },
            &window, target);
        explorer->close();
        settle();
    }
    {
        Row firstFrame(QStringLiteral("search window: first frame"));
        Row nameRead(QStringLiteral("search window: first keystroke to its results (name read)"));
        Row again(QStringLiteral("search window: keystroke after a move in the window"));
        Row stretch(QStringLiteral(
            "search window: longest event-loop stretch while the first results arrive"));
        Row move(QStringLiteral("search window: move one found channel (Move to group)"));
        move.hasFloor = true;
        for (int round = 0; round < rounds; ++round) {
            // Before the window reads the names: a write after it would have the move read
            // them all again.
            move.floor.add(shiftFloor(moved.broj + 1, firstNumber(target) - 1, -1, moved.rowid));
            QElapsedTimer timer;
            timer.start();
            auto* search = new Poisci_Kanal(*mainWindow);
            search->setPrompter(&prompter);
            search->Load();
            search->show();
            QCoreApplication::processEvents();
            const QImage frame = search->grab().toImage();
            (void)frame.constBits();
            firstFrame.command.add(msSince(timer));
            // The window starts reading the names once its first frame is out, before a key
            // can reach it; the first letter's results show when the names have arrived. The
            // rest of the name is typed untimed.
            QCoreApplication::processEvents();
            timer.restart();
            std::optional<LoopStretch> loop(std::in_place);
            typeText(search->txtNajdi, moved.name.left(1));
            QElapsedTimer limit;
            limit.start();
            while (search->Data1->RecordCount() == 0 && limit.elapsed() < 30'000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            paintedNow(search);
            nameRead.command.add(msSince(timer));
            allRowsShown(search);
            stretch.command.add(loop->longest());
            loop.reset();
            typeText(search->txtNajdi, moved.name.mid(1));
            settle();
            const int found = search->Data1->rowOfId(moved.rowid);
            if (found < 0) {
                std::fprintf(stderr, "the search did not find the channel\n");
                search->close();
                break;
            }
            search->Data1->setAbsolutePosition(found);
            settle();
            move.command.add(clickGroup(search->mnuMoveToGroup, target, search));
            expectGroup(moved.rowid, target, move.what);
            timer.restart();
            QTest::keyClick(search->txtNajdi, Qt::Key_Backspace);
            paintedNow(search);
            again.command.add(msSince(timer));
            undoMove(moved, target);
            search->close();
            settle();
        }
        rows.push_back(move);
        rows.push_back(firstFrame);
        rows.push_back(nameRead);
        rows.push_back(stretch);
        rows.push_back(again);
    }
    {
        // A one-letter text that half the names hold (a digit of their numbers), typed as soon
        // as the window shows: its results arrive with the names.
        Row stretch(QStringLiteral(
            "search window: longest event-loop stretch, first results for \"1\" arriving"));
        Row results(QStringLiteral("search window: keystroke \"1\" to its first results shown"));
        for (int round = 0; round < rounds; ++round) {
            auto* search = new Poisci_Kanal(*mainWindow);
            search->setPrompter(&prompter);
            search->Load();
            search->show();
            QCoreApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            std::optional<LoopStretch> loop(std::in_place);
            typeText(search->txtNajdi, QStringLiteral("1"));
            QElapsedTimer limit;
            limit.start();
            while (search->Data1->RecordCount() == 0 && limit.elapsed() < 30'000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            paintedNow(search);
            results.command.add(msSince(timer));
            allRowsShown(search);
            stretch.command.add(loop->longest());
            loop.reset();
            search->close();
            settle();
        }
        rows.push_back(stretch);
        rows.push_back(results);
    }
    measureSearchCommands(copied, moved, target);
    {
        // A key that reaches the box before the window's first frame: the time until the
        // window takes input again (the names are read beside it, or on its own thread).
        Row keyAtOnce(QStringLiteral("search window: key typed before the first frame (held)"));
        // A change made while the names are read beside the window: one tick written on the
        // playlist's connection, 150 ms into the read.
        Row change(QStringLiteral("search window: a tick written during the name read"));
        int failed = 0;
        for (int round = 0; round < rounds; ++round) {
            auto* search = new Poisci_Kanal(*mainWindow);
            search->setPrompter(&prompter);
            search->Load();
            search->show();
            QElapsedTimer timer;
            timer.start();
            typeText(search->txtNajdi, moved.name.left(1));
            keyAtOnce.command.add(msSince(timer));
            search->close();
            settle();

            search = new Poisci_Kanal(*mainWindow);
            search->setPrompter(&prompter);
            search->Load();
            search->show();
            QCoreApplication::processEvents();
            QElapsedTimer into;
            into.start();
            while (into.elapsed() < 150)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (!search->namesBeingRead())
                std::fprintf(stderr, "the names were read within 150 ms\n");
            timer.restart();
            if (!exec(QStringLiteral("UPDATE Playlist SET izberi = 1 - izberi WHERE rowid = ?"),
                      {moved.rowid}))
                ++failed;
            change.command.add(msSince(timer));
            exec(QStringLiteral("UPDATE Playlist SET izberi = 0 WHERE rowid = ?"), {moved.rowid});
            search->close();
            settle();
        }
        if (failed > 0)
            change.what += QStringLiteral(" - %1 failed").arg(failed);
        rows.push_back(keyAtOnce);
        rows.push_back(change);
    }
    {
        // Ticks written at times spread over the name read (a window of its own for each,
        // the tick 0, 25, 50, 100, ... ms after its read began, until a read is over before
        // its tick): the longest any of them waited, per round. A write waits for the read to
        // give way, so this is the longest stretch the read kept the store to itself.
        Row longest(QStringLiteral("search window: longest wait of a tick during the name read"));
        int failed = 0;
        int ticks = 0;
        for (int round = 0; round < rounds; ++round) {
            double worst = 0;
            for (int offset = 0; offset <= 30'000; offset = offset == 0 ? 25 : offset * 2) {
                auto* search = new Poisci_Kanal(*mainWindow);
                search->setPrompter(&prompter);
                search->Load();
                search->show();
                // The read begins once the first frame is painted.
                QElapsedTimer into;
                into.start();
                while (!search->namesBeingRead() && into.elapsed() < 2'000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                into.restart();
                while (into.elapsed() < offset)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                const bool reading = search->namesBeingRead();
                if (reading) {
                    QElapsedTimer timer;
                    timer.start();
                    if (!exec(QStringLiteral("UPDATE Playlist SET izberi = 1 - izberi WHERE "
                                             "rowid = ?"),
                              {moved.rowid}))
                        ++failed;
                    worst = std::max(worst, msSince(timer));
                    ++ticks;
                    exec(QStringLiteral("UPDATE Playlist SET izberi = 0 WHERE rowid = ?"),
                         {moved.rowid});
                }
                search->close();
                settle();
                if (!reading)
                    break;
            }
            longest.command.add(worst);
        }
        longest.what += QStringLiteral(" (%1 ticks)").arg(ticks);
        if (failed > 0)
            longest.what += QStringLiteral(" - %1 failed").arg(failed);
        rows.push_back(longest);
    }
    mainWindow->show();
    settle();
}

void report() {
    std::printf("%-66s %20s %20s\n", "row (ms)", "min / median", "floor min / median");
    for (const Row& row : rows) {
        char command[64];
        char floor[64] = "";
        std::snprintf(command, sizeof command, "%.0f / %.0f", row.command.min(),
                      row.command.median());
        if (row.hasFloor)
            std::snprintf(floor, sizeof floor, "%.0f / %.0f", row.floor.min(), row.floor.median());
        std::printf("%-66s %20s %20s\n", qPrintable(row.what), command, floor);
    }
    std::printf("numbers unique afterwards: %s\n", consistent() ? "yes" : "NO");
}

} // namespace

int main(int argc, char** argv) {
    // As the editor starts: freed blocks stay with the process for the next grid or search.
    store::keepFreedMemoryForReuse();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!prepare()) {
        std::fprintf(stderr, "cannot prepare the playlist\n");
        return 1;
    }
    run();
    report();
    mainWindow.reset();
    store::closeConnection(QString::fromLatin1(Funkcije::kMainConnection));
    folder.reset();
    return 0;
}
