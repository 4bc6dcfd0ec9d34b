// The main window's delete, move-to-group, copy-to-group and parental-code commands: the
// controls that reach them, the rows they act on, the grids and group menus afterwards,
// and a failure of the store reported with nothing changed.
#include "road_support.h"
#include "support/playlist_fixture.h"

#include "main_window/shared_state.h"
#include "window_kit/texts.h"

#include <QtTest>

using road::count;
using road::rows;
using road::settle;

namespace {

QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

// Returns the first column of the first row of `sql` as a string, so a query that finds no row or
// a NULL aggregate compares equal to an empty QString.
QString text(const QString& sql) {
    return store::scalar(Funkcije::Main_Database(), sql).toString();
}

// "name:broj,..." of a group's channels in number order.
QString groupChannels(const QString& group) {
    // The group name is bound as a parameter rather than spliced into the SQL, so names with
    // quotes or percent signs, like the one in awkwardGroupName, still match exactly.
    return store::scalar(Funkcije::Main_Database(),
                         QStringLiteral("SELECT group_concat(name || ':' || broj, ',') FROM "
                                        "(SELECT name, broj FROM Playlist WHERE grupa = ? "
                                        "ORDER BY broj)"),
                         {group})
        .toString();
}

// Groups come out in their number order with their stored counts, e.g.
// "News:4,Sport:2,Films:2,Music:1" right after init.
QString groupList() {
    return text(QStringLiteral("SELECT group_concat(grupa || ':' || count, ',') FROM "
                               "(SELECT grupa, count FROM Grupa ORDER BY broj)"));
}

// Collects each item's data rather than its caption; the leading "..." item carries empty data,
// which is why an empty string can head the list.
QStringList menuGroups(Glavna& w, Glavna::GroupArray array) {
    QStringList names;
    for (QAction* action : w.groupMenuItems(array))
        names << action->data().toString();
    return names;
}

// Chooses the group `group` (by its data) in one of the four group-name submenus.
bool choose(Glavna& w, Glavna::GroupArray array, const QString& group) {
    for (QAction* action : w.groupMenuItems(array)) {
        if (action->data().toString() == group) {
            // Returns after the first match, so only one item is triggered even if two carry the
            // same data; a miss returns false and lets QVERIFY fail.
            action->trigger();
            settle();
            return true;
        }
    }
    return false;
}

void selectChannel(Glavna& w, int row) {
    // Rows are counted from zero within the current group's grid: in News, row 2 is "News Three".
    w.Data1->setAbsolutePosition(row);
    settle();
}

// Turns a selection mode on through its menu item.
void enterMode(Glavna& w, const char* item) {
    w.menuItem(QString::fromLatin1(item))->trigger();
    settle();
}

// `names` is pasted into the IN list as it stands, so callers pass already quoted, comma-separated
// names. The tick is written straight to the store, bypassing the grid, and may land in groups
// that are not on screen.
bool tick(const QString& names) {
    return store::execute(
        Funkcije::Main_Database(),
        QStringLiteral("UPDATE Playlist SET izberi = 1 WHERE name IN (%1)").arg(names));
}

} // namespace

class TestDeleteAndGroupCommands : public QObject {
    Q_OBJECT
private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
        // Channel_Deleted is set back to 0 before the window is built, so a value left by an
        // earlier test cannot carry over.
        Channel_Deleted = 0;
        window_ = std::make_unique<road::Window>();
        road::openFromMenu(*window_, road::fixture(QStringLiteral("road.m3u")));
        // Group numbers: News 1, Sport 2, Films 3, Music 4.
        QCOMPARE(groupList(), QStringLiteral("News:4,Sport:2,Films:2,Music:1"));
    }
    void cleanup() {
        // The window is released first, while the folder it was opened from still exists.
        window_.reset();
        folder_.reset();
    }

    void deleteChannel_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("removesEmptiedGroup");
        QTest::newRow("button") << "cmdChannel_delete" << false;
        // The button and the two menu items differ only in what happens to a group that the delete
        // empties; the data column records which behaviour each control has.
        QTest::newRow("popup") << "mnuDelete_channel2" << true;
        QTest::newRow("Channels menu") << "mnuDeleteChannel" << true;
    }
    void deleteChannel() {
        QFETCH(QString, control);
        QFETCH(bool, removesEmptiedGroup);
        Glavna& w = window_->glavna;
        // Controls named in the data are tried as buttons first; when w.button finds none, the
        // same name is looked up as a menu item.
        auto press = [&] {
            if (CommandButton* button = w.button(control))
                emit button->Click();
            else
                w.menuItem(control)->trigger();
            settle();
        };
        QVERIFY(road::selectGroup(w, QStringLiteral("News")));
        // Row 2 of News is "News Three", the channel the press removes.
        selectChannel(w, 2);

        press();

        // Only News closes up, from its own first number; Sport keeps its numbers.
        QCOMPARE(groupChannels(QStringLiteral("News")),
                 QStringLiteral("News One:1,News Two:2,News Four:3"));
        QCOMPARE(groupChannels(QStringLiteral("Sport")), QStringLiteral("Sport One:5,Sport Two:6"));
        QCOMPARE(w.Data2->field(QStringLiteral("grupa")).toString(), QStringLiteral("News"));
        QCOMPARE(w.Data2->field(QStringLiteral("count")).toInt(), 3);
        QCOMPARE(w.Data1->AbsolutePosition(), 1); // the row before the deleted one
        QVERIFY(window_->prompter.questions.isEmpty());
        QVERIFY(window_->prompter.errors.isEmpty());

        // The only channel of a group: the button leaves the group with count 0, the menu
        // items remove it from the grid and the group menus.
        QVERIFY(road::selectGroup(w, QStringLiteral("Music")));
        // Music holds only "Radio X", so this press empties the group.
        press();
        // Nine channels minus the two deleted.
        QCOMPARE(rows("Playlist"), 7);
        if (removesEmptiedGroup) {
            QCOMPARE(groupList(), QStringLiteral("News:3,Sport:2,Films:2"));
            QVERIFY(
                !menuGroups(w, Glavna::GroupArray::mnuxxxCopy2).contains(QStringLiteral("Music")));
            QVERIFY(w.Data2->field(QStringLiteral("grupa")).toString() != QStringLiteral("Music"));
        } else {
            QCOMPARE(groupList(), QStringLiteral("News:3,Sport:2,Films:2,Music:0"));
            QCOMPARE(w.Data2->field(QStringLiteral("grupa")).toString(), QStringLiteral("Music"));
            QCOMPARE(w.Data2->field(QStringLiteral("count")).toInt(), 0);
        }
    }

    void deleteChannelInTheDeleteMode() {
        Glavna& w = window_->glavna;
        QVERIFY(road::selectGroup(w, QStringLiteral("News")));
        enterMode(w, "mnuMultiselect_delete_channels2");
        QVERIFY(w.selectionModes().channels().deleteModeOn);
        // "Sport One" is ticked in a group that is not shown. The group list below keeps Sport at
        // 2, so the delete takes only News's ticked rows, yet the tick on Sport One is still
        // cleared.
        QVERIFY(tick(QStringLiteral("'News One', 'News Three', 'Sport One'")));

        w.menuItem(QStringLiteral("mnuDelete_channel2"))->trigger();
        settle();

        QCOMPARE(groupChannels(QStringLiteral("News")), QStringLiteral("News Two:1,News Four:2"));
        // The mode ends with every tick it set, another group's out of sight too.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE izberi <> 0")), 0);
        // With the mode off, the item's caption goes back to language text 74.
        QCOMPARE(w.menuItem(QStringLiteral("mnuMultiselect_delete_channels2"))->text(),
                 mainText(74));
        QVERIFY(!w.selectionModes().channels().deleteModeOn);
        // Leaving the mode hides the grid's first column again and brings the up button back.
        QVERIFY(!w.TDBGrid1->columnVisible(0));
        QVERIFY(!w.cmdChannel_up->isHidden());
        QCOMPARE(groupList(), QStringLiteral("News:2,Sport:2,Films:2,Music:1"));
    }

    void deleteGroup() {
        Glavna& w = window_->glavna;
        QVERIFY(road::selectGroup(w, QStringLiteral("Sport")));
        // Recorded so the check below can show that the group grid keeps the same row index after
        // Sport's row is gone.
        const int position = w.Data2->AbsolutePosition();
        emit w.cmdDelete_group->Click();
        settle();
        QCOMPARE(groupList(), QStringLiteral("News:4,Films:2,Music:1"));
        QCOMPARE(rows("Playlist"), 7);
        // The other channels keep their numbers.
        QCOMPARE(groupChannels(QStringLiteral("Films")), QStringLiteral("Film One:7,Film Two:8"));
        QCOMPARE(w.Data2->AbsolutePosition(), position);
        QVERIFY(!menuGroups(w, Glavna::GroupArray::mnuxxx).contains(QStringLiteral("Sport")));

        // The group delete mode takes every ticked group and ends.
        QVERIFY(store::execute(Funkcije::Main_Database(),
                               QStringLiteral("UPDATE Grupa SET izberi = 1 WHERE grupa IN "
                                              "('News', 'Music')")));
        // The ticks on News and Music are written before the mode is entered, and Films is then
        // made current. Afterwards only Films is left, so the command removes the ticked groups
        // and leaves the untagged current one alone.
        enterMode(w, "mnuMultiselect_delete_groups2");
        QVERIFY(w.selectionModes().groups().deleteModeOn);
        QVERIFY(road::selectGroup(w, QStringLiteral("Films")));
        w.menuItem(QStringLiteral("mnuDeletegroup"))->trigger();
        settle();
        QCOMPARE(groupList(), QStringLiteral("Films:2"));
        // Only Films' two channels remain in the playlist.
        QCOMPARE(rows("Playlist"), 2);
        // The popup's counterpart item is checked here; its caption shows language text 77 once
        // the mode ends.
        QCOMPARE(w.menuItem(QStringLiteral("mnuMultiselect_delete_groups"))->text(), mainText(77));
        QVERIFY(!w.selectionModes().groups().deleteModeOn);
        QVERIFY(!w.cmdGroup_UP->isHidden());
        QCOMPARE(menuGroups(w, Glavna::GroupArray::mnuxxx2),
                 (QStringList{QString(), QStringLiteral("Films")}));
        QVERIFY(w.isEnabled());
    }

    void moveToGroup() {
        Glavna& w = window_->glavna;
        QVERIFY(road::selectGroup(w, QStringLiteral("News")));
        // Row 1 of News is "News Two".
        selectChannel(w, 1);
        // "..." names no group.
        w.groupMenuItems(Glavna::GroupArray::mnuxxx).first()->trigger();
        settle();
        QCOMPARE(groupList(), QStringLiteral("News:4,Sport:2,Films:2,Music:1"));

        // From an earlier group: the top of the target.
        QVERIFY(choose(w, Glavna::GroupArray::mnuxxx2, QStringLiteral("Films")));
        // "News Two" is numbered 6. News now holds 1 to 3 and Sport 4 and 5, so the moved channel
        // sits just above Film One and Film Two, which keep 7 and 8.
        QCOMPARE(groupChannels(QStringLiteral("Films")),
                 QStringLiteral("News Two:6,Film One:7,Film Two:8"));
        QCOMPARE(groupChannels(QStringLiteral("News")),
                 QStringLiteral("News One:1,News Three:2,News Four:3"));
        QCOMPARE(groupList(), QStringLiteral("News:3,Sport:2,Films:3,Music:1"));
        QCOMPARE(w.Data2->field(QStringLiteral("grupa")).toString(), QStringLiteral("News"));
        // The channel grid stays on row 1, which now holds "News Three".
        QCOMPARE(w.Data1->AbsolutePosition(), 1);

        // The only channel of a group, from the first row: the group goes, menus too.
        QVERIFY(road::selectGroup(w, QStringLiteral("Music")));
        // Moving from the later group Music into the earlier News puts "Radio X" at the bottom of
        // News, numbered 4.
        QVERIFY(choose(w, Glavna::GroupArray::mnuxxx, QStringLiteral("News")));
        QCOMPARE(groupList(), QStringLiteral("News:4,Sport:2,Films:3"));
        QVERIFY(!menuGroups(w, Glavna::GroupArray::mnuxxx).contains(QStringLiteral("Music")));
        QCOMPARE(groupChannels(QStringLiteral("News")),
                 QStringLiteral("News One:1,News Three:2,News Four:3,Radio X:4"));
        QVERIFY(window_->prompter.errors.isEmpty());
    }

    void moveTickedToGroup() {
        Glavna& w = window_->glavna;
        QVERIFY(road::selectGroup(w, QStringLiteral("News")));
        selectChannel(w, 2);
        // The item name is used exactly as the window spells it.
        enterMode(w, "mnuMulitiselect_move_to_group");
        QVERIFY(tick(QStringLiteral("'News One', 'News Four', 'Sport Two'")));
        // The popup takes the ticked channels of the current channel's group only.
        QVERIFY(choose(w, Glavna::GroupArray::mnuxxx, QStringLiteral("Music")));
        // The moved channels keep their relative order at the top of Music. News keeps 1 and 2,
        // Sport 3 and 4, Films 5 and 6, so Music runs from 7 to 9.
        QCOMPARE(groupChannels(QStringLiteral("Music")),
                 QStringLiteral("News One:7,News Four:8,Radio X:9"));
        // The move ended the mode, and with it every tick it set: Sport Two's, out of
        // sight, takes part in no later command.
        QCOMPARE(text(QStringLiteral("SELECT name FROM Playlist WHERE izberi <> 0")), QString());
        QVERIFY(!w.selectionModes().channelTicksShown());
        // The Channels menu takes every ticked channel of the playlist.
        QVERIFY(road::selectGroup(w, QStringLiteral("News")));
        // This time the menu-bar item enters the mode, and it takes ticks from any group.
        enterMode(w, "mnuMultiselect_move_to_group2");
        QVERIFY(tick(QStringLiteral("'Sport Two'")));
        QVERIFY(choose(w, Glavna::GroupArray::mnuxxx2, QStringLiteral("Music")));
        // Sport lies before Music: its channel lands at the top.
        QCOMPARE(groupChannels(QStringLiteral("Music")),
                 QStringLiteral("Sport Two:6,News One:7,News Four:8,Radio X:9"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE izberi <> 0")), 0);
        QCOMPARE(groupList(), QStringLiteral("News:2,Sport:1,Films:2,Music:4"));
    }

    void copyToGroup() {
        Glavna& w = window_->glavna;
        QVERIFY(road::selectGroup(w, QStringLiteral("Films")));
        selectChannel(w, 0);
        QVERIFY(choose(w, Glavna::GroupArray::mnuxxxCopy, QStringLiteral("News")));
        // A copy from the later group Films lands at the bottom of News, numbered 5. Every channel
        // after it shifts up by one, which is why Films now reads 8 and 9.
        QCOMPARE(groupChannels(QStringLiteral("News")),
                 QStringLiteral("News One:1,News Two:2,News Three:3,News Four:4,Film One:5"));
        QCOMPARE(groupChannels(QStringLiteral("Films")), QStringLiteral("Film One:8,Film Two:9"));
        // The copy keeps the kind and the address of its source.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT type || link) FROM Playlist WHERE "
                                      "name = 'Film One'")),
                 1);
        // A single confirmation, language text 75-free: exactly the message for text 105, is shown
        // after a single-channel copy.
        QCOMPARE(window_->prompter.messages, QStringList{mainText(105)});
        QCOMPARE(groupList(), QStringLiteral("News:5,Sport:2,Films:2,Music:1"));

        // Ticked copies into their own group stand next to their sources; no tick is left.
        QVERIFY(road::selectGroup(w, QStringLiteral("Sport")));
        enterMode(w, "mnuMultiselect_copy_to_group2");
        QVERIFY(w.selectionModes().channelTicksShown());
        // "News One" is in another group than Sport, and the check below shows it is not copied.
        // Sport now starts at 6, because News has five channels after the earlier copy.
        QVERIFY(tick(QStringLiteral("'Sport One', 'News One'")));
        QVERIFY(choose(w, Glavna::GroupArray::mnuxxxCopy2, QStringLiteral("Sport")));
        QCOMPARE(groupChannels(QStringLiteral("Sport")),
                 QStringLiteral("Sport One:6,Sport One:7,Sport Two:8"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE izberi <> 0")), 0);
        QVERIFY(!w.selectionModes().channelTicksShown());
        QVERIFY(!w.TDBGrid1->columnVisible(0));
        QVERIFY(!w.cmdChannel_delete->isHidden());
    }

    void awkwardGroupName() {
        Glavna& w = window_->glavna;
        // The name mixes an ampersand, double and single quotes, LIKE wildcards and non-ASCII
        // letters.
        const QString odd = QString::fromUtf8("Kids & \"Fun\" 50%_ Čžő's");
        playlist_fixture::addGroup(Funkcije::Main_Database(), {odd, QStringLiteral("Live"), 5, 0});
        // The group row is inserted straight into the store, so the menus are rebuilt and the
        // group grid is refreshed before the name can be found in either.
        w.Kreiraj_Meni();
        w.playlist().refreshGroups();
        bool shown = false;
        for (QAction* action : w.groupMenuItems(Glavna::GroupArray::mnuxxx2))
            if (action->data().toString() == odd)
                shown = action->text() ==
                        QString(odd).replace(QStringLiteral("&"), QStringLiteral("&&"));
        QVERIFY(shown);
        QVERIFY(road::selectGroup(w, QStringLiteral("Sport")));
        // Moving Sport's current channel "Sport One" into the new group, which lies after Music,
        // places it last at 9. The copy that follows then takes the channel current after the
        // move.
        QVERIFY(choose(w, Glavna::GroupArray::mnuxxx2, odd));
        QVERIFY(choose(w, Glavna::GroupArray::mnuxxxCopy2, odd));
        // The moved channel, then the copy of the channel that became current.
        QCOMPARE(groupChannels(odd), QStringLiteral("Sport One:9,Sport Two:10"));
        QVERIFY(road::selectGroup(w, odd));
        window_->prompter.texts << QStringLiteral("2468");
        // The typed code is queued on the prompter first; no settle() is needed before counting,
        // as the two rows of the odd group already carry it.
        w.menuItem(QStringLiteral("mnuAdd_parents_code2"))->trigger();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE parent_code = '2468'")),
                 2);
        w.menuItem(QStringLiteral("mnuDeleteChannel"))->trigger();
        settle();
        w.menuItem(QStringLiteral("mnuDeletegroup"))->trigger();
        settle();
        // LIKE with a plain prefix avoids writing the odd name into the SQL, and shows the delete
        // removed the group row itself.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Grupa WHERE grupa LIKE 'Kids%'")), 0);
        QVERIFY(window_->prompter.errors.isEmpty());
    }

    void addParentalCode_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("typed");
        // Positive values are language keys in the "Main" section.
        QTest::addColumn<int>("message"); // language key; 0: none, -1: the fixed number text
        QTest::addColumn<bool>("stored");
        const QString popup = QStringLiteral("mnuAdd_parents_code");
        const QString bar = QStringLiteral("mnuAdd_parents_code2");
        QTest::newRow("four digits") << bar << "4321" << 20 << true;
        QTest::newRow("four zeros") << popup << "0000" << 20 << true;
        QTest::newRow("cancelled") << bar << "" << 0 << false;
        // The same bad input is reported differently by the two items: the menu-bar one shows
        // language text 93, the popup one the fixed English sentence.
        QTest::newRow("letter, menu bar") << bar << "12a4" << 93 << false;
        QTest::newRow("letter, popup") << popup << "12a4" << -1 << false;
        QTest::newRow("sign") << popup << "-123" << -1 << false;
        QTest::newRow("five digits") << bar << "12345" << 89 << false;
        QTest::newRow("three digits") << popup << "123" << 90 << false;
    }
    void addParentalCode() {
        QFETCH(QString, item);
        QFETCH(QString, typed);
        QFETCH(int, message);
        QFETCH(bool, stored);
        Glavna& w = window_->glavna;
        QVERIFY(road::selectGroup(w, QStringLiteral("News")));
        // An empty typed text stands for a cancelled prompt; the "cancelled" row expects no
        // message and no stored code.
        window_->prompter.texts << typed;
        w.menuItem(item)->trigger();
        settle();
        const QString shown = message > 0 ? mainText(message)
                              : message == -1
                                  ? QStringLiteral(" There can only be numbers in the field !")
                                  : QString();
        QCOMPARE(window_->prompter.messages, shown.isEmpty() ? QStringList() : QStringList{shown});
        // All four News channels carry the code when it is stored. For rejected or cancelled
        // input, no News row holds the typed text.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE grupa = 'News' AND "
                                      "parent_code = '%1'")
                           .arg(typed)),
                 stored ? 4 : 0);
        // Other groups keep theirs.
        QCOMPARE(text(QStringLiteral("SELECT parent_code FROM Playlist WHERE name = 'Radio X'")),
                 QStringLiteral("1234"));
        // Four zeros are stored but count as no code.
        if (stored)
            QCOMPARE(w.TDBGrid1->columnFooter(4),
                     typed == QLatin1String("0000") ? QString() : typed);
    }

    void removeParentalCode() {
        Glavna& w = window_->glavna;
        QVERIFY(road::selectGroup(w, QStringLiteral("Sport")));
        w.menuItem(QStringLiteral("mnuRemove_Parents_Code"))->trigger();
        QCOMPARE(window_->prompter.messages,
                 QStringList{QStringLiteral("The Sport group has no parental code !")});
        QVERIFY(window_->prompter.questions.isEmpty());

        QVERIFY(road::selectGroup(w, QStringLiteral("Music")));
        // The answers are consumed in order: the first trigger is declined and leaves the code in
        // place, the second is confirmed.
        window_->prompter.answers << false << true;
        w.menuItem(QStringLiteral("mnuRemove_Parents_Code2"))->trigger();
        QCOMPARE(text(QStringLiteral("SELECT parent_code FROM Playlist WHERE name = 'Radio X'")),
                 QStringLiteral("1234"));
        w.menuItem(QStringLiteral("mnuRemove_Parents_Code2"))->trigger();
        QCOMPARE(window_->prompter.questions.size(), 2);
        QCOMPARE(window_->prompter.questions.last(),
                 QStringLiteral("Are you sure you want to remove parental code for the group "
                                "Music ?"));
        QCOMPARE(window_->prompter.messages.last(), mainText(20));
        // "Radio X" was the playlist's only coded channel, so once it is cleared no row anywhere
        // holds a nonzero code.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE parent_code <> 0")), 0);
        QCOMPARE(w.TDBGrid1->columnFooter(3), QStringLiteral("no parent code"));
        QCOMPARE(w.TDBGrid1->columnFooter(4), QString());
    }

    // A store failure in the middle of a command is reported and leaves the store as it was.
    void failureIsReportedAndChangesNothing_data() {
        // Each row's trigger clause is the SQLite timing and event of the write that is made to
        // fail.
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("control");
        // The "move" and "copy" controls are not names; the test turns them into picks in the
        // popup's move or copy submenu.
        QTest::newRow("delete channel, its group's renumbering")
            << "BEFORE UPDATE OF broj ON Playlist"
            << "cmdChannel_delete";
        QTest::newRow("delete group, the groups' renumbering") << "BEFORE UPDATE OF broj ON Grupa"
                                                               << "mnuDelete_group2";
        QTest::newRow("move to group, the recount") << "BEFORE UPDATE OF count ON Grupa"
                                                    << "move";
        QTest::newRow("copy to group, the renumbering") << "BEFORE UPDATE OF broj ON Playlist"
                                                        << "copy";
        QTest::newRow("parental code") << "BEFORE UPDATE OF parent_code ON Playlist"
                                       << "mnuAdd_parents_code";
    }
    void failureIsReportedAndChangesNothing() {
        QFETCH(QString, trigger);
        QFETCH(QString, control);
        Glavna& w = window_->glavna;
        QVERIFY(road::selectGroup(w, QStringLiteral("News")));
        selectChannel(w, 0);
        // Snapshots of both tables, taken before the failure is armed, are what the store must
        // still equal afterwards.
        QVERIFY(
            store::execute(Funkcije::Main_Database(),
                           QStringLiteral("CREATE TABLE temp.before AS SELECT * FROM Playlist")));
        QVERIFY(store::execute(
            Funkcije::Main_Database(),
            QStringLiteral("CREATE TABLE temp.groups_before AS SELECT * FROM Grupa")));
        // RAISE(ABORT) undoes only the statement that fired it, so matching the snapshots
        // afterwards also requires the command's earlier writes to be undone.
        QVERIFY(store::execute(Funkcije::Main_Database(),
                               QStringLiteral("CREATE TEMP TRIGGER fail_write %1 BEGIN "
                                              "SELECT RAISE(ABORT, 'injected failure'); END")
                                   .arg(trigger)));
        // The typed code is needed only by the parental-code row; the other controls leave it
        // unread.
        window_->prompter.texts << QStringLiteral("1111");
        if (control == QLatin1String("move"))
            QVERIFY(choose(w, Glavna::GroupArray::mnuxxx, QStringLiteral("Films")));
        else if (control == QLatin1String("copy"))
            QVERIFY(choose(w, Glavna::GroupArray::mnuxxxCopy, QStringLiteral("Films")));
        else if (CommandButton* button = w.button(control))
            emit button->Click();
        else
            w.menuItem(control)->trigger();
        settle();
        QCOMPARE(window_->prompter.errors.size(), 1);
        QVERIFY(window_->prompter.errors.first().contains(QStringLiteral("injected failure")));
        // Neither the copy confirmation (text 105) nor the parental-code confirmation (text 20)
        // may appear after a failed write.
        QVERIFY(!window_->prompter.messages.contains(mainText(105)));
        QVERIFY(!window_->prompter.messages.contains(mainText(20)));
        QVERIFY(road::sameRows(QStringLiteral("Playlist"), QStringLiteral("temp.before")));
        QVERIFY(road::sameRows(QStringLiteral("Grupa"), QStringLiteral("temp.groups_before")));
        // The window must be enabled again after the error, in case the command disabled it while
        // it worked.
        QVERIFY(w.isEnabled());
    }

    void deleteGroupOnAnEmptyGroupGrid() {
        Glavna& w = window_->glavna;
        // Only the groups are removed; the nine channels stay, and the grid is refreshed so it
        // shows no group row.
        QVERIFY(store::execute(Funkcije::Main_Database(), QStringLiteral("DELETE FROM Grupa")));
        w.playlist().refreshGroups();
        // With no current group the button must do nothing: no message, no channel removed, and
        // the window still enabled.
        emit w.cmdDelete_group->Click();
        settle();
        QVERIFY(window_->prompter.messages.isEmpty());
        QCOMPARE(rows("Playlist"), 9);
        QVERIFY(w.isEnabled());
    }

private:
    // Created anew in init and released in cleanup after window_.
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
    // Holds the Glavna under test together with the prompter that records and answers its dialogs.
    std::unique_ptr<road::Window> window_;
};

// Builds the application object and runs every private slot as a test, calling init before and
// cleanup after each one.
QTEST_MAIN(TestDeleteAndGroupCommands)
#include "test_delete_and_group_commands.moc"
