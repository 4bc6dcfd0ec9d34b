// The main window's openers of the one-record dialogs (buttons, menu items, double
// clicks): when each opens its dialog, what the dialog shows, and how the window stands
// after Save: grids re-run and put back, group menus rebuilt, the window enabled.
#include "road_support.h"
#include "support/playlist_fixture.h"

#include "main_window/shared_state.h"
#include "window_kit/dialogs/channel_dialogs.h"
#include "window_kit/dialogs/group_dialogs.h"
#include "window_kit/texts.h"

#include <QFile>
#include <QtTest>

using road::settle;
using namespace playlist_fixture;

namespace {

// Every helper and fixture goes through this connection, so rows added before a window is built
// show in that window's grids.
QSqlDatabase db() {
    return Funkcije::Main_Database();
}

// Expected prompts are looked up by section and key, so the checks hold in whichever language the
// program has loaded.
QString text(const char* section, int key) {
    return window_kit::languageText(QString::fromLatin1(section), key);
}

// Deletes closed dialogs, then lets the grids' queued row changes run.
void letDialogsGo() {
    // Dialogs waiting on deferred deletion are destroyed here. Without this, findChildren would
    // still count a dialog that was already closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
}

// The one dialog of type T the window has open (null when none is).
template <typename T> T* openDialog(Glavna& w) {
    // A dialog left over from an earlier step is deleted first, so it does not count as open.
    letDialogsGo();
    const QList<T*> open = w.findChildren<T*>();
    // Returns null when there are none, or two or more, or the single one is hidden. So a check on
    // the result also fails when an opener opened a second copy.
    return open.size() == 1 && open.first()->isVisible() ? open.first() : nullptr;
}

// Groups Lead (1 channel), News (channels n1..n3 numbered 2..4), Films (1 channel).
void fillPlaylist() {
    addGroups(db(), "Lead:1 News:2 Films:3:VOD");
    // Channel numbers run 1 to 5 across the groups in order. Later expectations such as "n2:3" and
    // "f1:5" rely on this.
    addChannel(db(), {"Lead", "l1", {}, {}, {}, "http://x/l1", 1});
    addChannel(db(), {"News", "n1", {}, {}, {}, "http://x/n1", 2});
    addChannel(db(), {"News", "n2", {}, {}, {}, "http://x/n2", 3});
    addChannel(db(), {"News", "n3", {}, {}, {}, "http://x/n3", 4});
    addChannel(db(), {"Films", "f1", {}, {}, {}, "http://x/f1", 5, "0", false, "VOD"});
    // Each group's count becomes its number of Playlist rows: Lead 1, News 3, Films 1.
    // editChannelToAnotherGroupFromTheMenu later sees News drop to 2.
    QVERIFY(run(db(), QStringLiteral("UPDATE Grupa SET count = (SELECT COUNT(*) FROM Playlist "
                                     "WHERE Playlist.grupa = Grupa.grupa)")));
}

QStringList groupMenu(Glavna& w) {
    QStringList names;
    // The first action is not a group name. This is why openersOnAnEmptyPlaylist compares
    // groupMenu(w).mid(1) with its single group.
    for (QAction* action : w.groupMenuItems(Glavna::GroupArray::mnuxxx))
        names << action->data().toString();
    return names;
}

} // namespace

class TestRecordDialogOpeners : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Every test runs in a fresh temporary program folder, so files written by one test cannot
        // reach another.
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
        // New_Playlist is a shared flag. openersOnAnEmptyPlaylist sets it to true, and every other
        // test assumes false.
        New_Playlist = false;
    }
    void cleanup() {
        // Leftover dialogs are deleted before the folder they may use is removed.
        letDialogsGo();
        New_Playlist = false;
        folder_.reset();
    }

    void openersOnAnEmptyPlaylist() {
        road::Window window;
        Glavna& w = window.glavna;
        w.show();
        // No group: the channel and edit openers and the add-group menu items do nothing.
        emit w.cmdChannel_new->Click();
        w.menuItem(QStringLiteral("mnuAddNewChannel"))->trigger();
        emit w.cmdChannel_edit->Click();
        emit w.cmdEdit_group->Click();
        w.menuItem(QStringLiteral("mnuEdit_group2"))->trigger();
        w.menuItem(QStringLiteral("mnuAddGroup"))->trigger();
        w.menuItem(QStringLiteral("mnuAdd_group2"))->trigger();
        emit w.TDBGrid1->Double_Click();
        emit w.TDBGrid2->Double_Click();
        // No record dialog exists after all nine openers. This shows that each one did nothing
        // while there was no group.
        QVERIFY(w.findChildren<window_kit::RecordDialog*>().isEmpty());
        // The add-group button opens always.
        emit w.cmdNew_group->Click();
        window_kit::Add_Group* add = openDialog<window_kit::Add_Group>(w);
        QVERIFY(add);
        add->txtIme->setText(QStringLiteral("First"));
        emit add->cmdSave->Click();
        letDialogsGo();
        // The first group of an empty playlist gets number 1.
        QCOMPARE(groupNumbers(db()), QStringLiteral("First:1"));
        // The group grid was run again and now holds the new row.
        QCOMPARE(w.Data2->RecordCount(), 1);
        QCOMPARE(groupMenu(w).mid(1), QStringList{QStringLiteral("First")});
        QVERIFY(w.isEnabled());

        // While a new playlist is being built the menu items open the dialog on no group.
        QVERIFY(run(db(), QStringLiteral("DELETE FROM Grupa")));
        w.playlist().refreshGroups();
        // Now that Grupa is empty and a new playlist is being built, mnuAddGroup opens its dialog,
        // although it did nothing earlier in this test.
        New_Playlist = true;
        w.menuItem(QStringLiteral("mnuAddGroup"))->trigger();
        QVERIFY(openDialog<window_kit::Add_Group>(w));
    }

    void addChannelFromTheButton() {
        fillPlaylist();
        road::Window window;
        Glavna& w = window.glavna;
        w.show();
        QVERIFY(road::selectGroup(w, QStringLiteral("News")));
        // The group row is saved so that the check after Save can show it was put back.
        const int groupRow = w.Data2->AbsolutePosition();
        emit w.cmdChannel_new->Click();
        window_kit::Add_channel* dialog = openDialog<window_kit::Add_channel>(w);
        QVERIFY(dialog);
        QCOMPARE(dialog->Frame1->txtGroup->text(), QStringLiteral("News"));
        dialog->Frame1->txtChannel->setText(QStringLiteral("added"));
        dialog->Frame1->txtLink->setText(QStringLiteral("http://x/added"));
        emit dialog->cmdSave->Click();
        letDialogsGo();
        // The new channel takes number 5, right after n3:4 in News, and f1 moves from 5 to 6.
        // Numbers follow group order, not the order in which channels were added.
        QCOMPARE(channelNumbers(db()), QStringLiteral("l1:1 n1:2 n2:3 n3:4 added:5 f1:6"));
        // Exactly one message is shown: the confirmation of the add.
        QCOMPARE(window.prompter.messages, QStringList{text("Add_channel", 5)});
        // The group grid on the same row, the channel grid on its last row: the new one.
        QCOMPARE(w.Data2->AbsolutePosition(), groupRow);
        QCOMPARE(w.Data1->RecordCount(), 4);
        // News now has 4 channels, and zero-based row 3 is the last one, the channel just added.
        QCOMPARE(w.Data1->AbsolutePosition(), 3);
        QCOMPARE(w.Data1->field(QStringLiteral("name")).toString(), QStringLiteral("added"));
        QVERIFY(w.isEnabled());
    }

    void channelAddedToANewGroupIsSavedAndExported() {
        fillPlaylist();
        road::Window window;
        Glavna& w = window.glavna;
        w.show();
        QVERIFY(road::selectGroup(w, QStringLiteral("Lead")));
        // The channel popup's item presets the group of the current channel.
        w.menuItem(QStringLiteral("mnuAddChannelClick"))->trigger();
        window_kit::Add_channel* dialog = openDialog<window_kit::Add_channel>(w);
        QVERIFY(dialog);
        QCOMPARE(dialog->Frame1->txtGroup->text(), QStringLiteral("Lead"));
        // Typing a name that is not an existing group makes Save create that group. It is numbered
        // 4, after Films.
        dialog->Frame1->txtGroup->setText(QStringLiteral("Documentaries"));
        dialog->Frame1->txtChannel->setText(QStringLiteral("Planet"));
        dialog->Frame1->txtLink->setText(QStringLiteral("http://x/planet"));
        emit dialog->cmdSave->Click();
        letDialogsGo();
        QCOMPARE(groupNumbers(db()), QStringLiteral("Lead:1 News:2 Films:3 Documentaries:4"));
        // Planet gets 6, after f1:5, because its new group comes last.
        QCOMPARE(channelNumbers(db()), QStringLiteral("l1:1 n1:2 n2:3 n3:4 f1:5 Planet:6"));
        QVERIFY(groupMenu(w).contains(QStringLiteral("Documentaries")));
        QVERIFY(road::selectGroup(w, QStringLiteral("Documentaries")));

        const QString saved = folder_->file(QStringLiteral("saved.m3u"));
        // The prompter answers the next save-file question with this path, so cmdSave writes there
        // without user input.
        window.prompter.savePaths << saved;
        emit w.cmdSave->Click();
        settle();
        const QByteArray written = readFile(saved);
        QVERIFY2(written.contains("group-title=\"Documentaries\""), written.constData());
        // The exported entry carries its new group, and its lines end in CRLF.
        QVERIFY(written.contains(",Planet\r\nhttp://x/planet\r\n"));
    }

    void editChannelSavesTheRowItOpenedOn() {
        fillPlaylist();
        road::Window window;
        Glavna& w = window.glavna;
        w.show();
        QVERIFY(road::selectGroup(w, QStringLiteral("News")));
        // Row 1 of News is n2, so the shared channel number becomes 3.
        w.Data1->setAbsolutePosition(1);
        settle();
        QCOMPARE(Selected_Channel_Broj, 3);
        emit w.TDBGrid1->Double_Click();
        window_kit::Edit_Channel* dialog = openDialog<window_kit::Edit_Channel>(w);
        QVERIFY(dialog);
        QCOMPARE(dialog->Frame1->txtChannel->text(), QStringLiteral("n2"));
        // Another window moves the shared selection meanwhile (the channel editor's grid).
        Selected_Group = QStringLiteral("Films");
        // Save must still write row n2. The check at 187 proves this: n2 is renamed at number 3,
        // and f1 at number 5 is untouched.
        Selected_Channel_Broj = 5;
        dialog->Frame1->txtChannel->setText(QStringLiteral("n2 renamed"));
        emit dialog->cmdSave->Click();
        letDialogsGo();
        // Joining messages and errors must give an empty string, meaning Save showed nothing at
        // all.
        QCOMPARE((window.prompter.messages + window.prompter.errors).join("|"), QString());
        QCOMPARE(channelNumbers(db()), QStringLiteral("l1:1 n1:2 n2 renamed:3 n3:4 f1:5"));
        // The channel grid is put back on the row it was on before the dialog opened.
        QCOMPARE(w.Data1->AbsolutePosition(), 1);
        QCOMPARE(w.Data1->field(QStringLiteral("name")).toString(), QStringLiteral("n2 renamed"));
        QVERIFY(w.isEnabled());
    }

    // As a user does it: a playlist whose channel has a 40 KB data logo, opened; Edit
    // channel on it saved unchanged; the playlist saved: its lines are those of the same
    // playlist saved without the edit, the logo whole.
    void unchangedEditKeepsALongLogoInTheSavedPlaylist() {
        // A logo 40000 characters long plus its prefix and padding, far longer than an ordinary
        // field value.
        const QByteArray logo = "data:image/png;base64," + QByteArray(40000, 'Q') + "==";
        const QString source = folder_->file(QStringLiteral("logos.m3u"));
        {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The source uses CRLF line ends, the same as the program writes.
            file.write("#EXTM3U\r\n#EXTINF:-1 tvg-id=\"l.tv\" tvg-name=\"Logo TV\" tvg-logo=\"" +
                       logo + "\" group-title=\"News\",Logo TV\r\nhttp://x/logo\r\n");
        }
        road::Window window;
        Glavna& w = window.glavna;
        w.show();
        road::openFromMenu(window, source);
        QVERIFY(road::selectGroup(w, QStringLiteral("News")));
        const QString before = folder_->file(QStringLiteral("before.m3u"));
        window.prompter.savePaths << before;
        emit w.cmdSave->Click();
        settle();

        // Messages from the first save are cleared, so the check at 223 sees only what the edit
        // produced.
        window.prompter.messages.clear(); // what the save said
        w.Data1->setAbsolutePosition(0);
        settle();
        emit w.TDBGrid1->Double_Click();
        window_kit::Edit_Channel* dialog = openDialog<window_kit::Edit_Channel>(w);
        QVERIFY(dialog);
        // A real mouse click reaches Save through the widget, not through a Click signal emitted
        // directly.
        QTest::mouseClick(dialog->cmdSave, Qt::LeftButton);
        letDialogsGo();
        QCOMPARE((window.prompter.messages + window.prompter.errors).join("|"), QString());
        const QString after = folder_->file(QStringLiteral("after.m3u"));
        window.prompter.savePaths << after;
        emit w.cmdSave->Click();
        settle();
        const QByteArray written = readFile(after);
        QVERIFY(written.contains("tvg-logo=\"" + logo + "\""));
        // The second export must equal the first byte for byte. An unchanged edit may not alter,
        // cut or reorder anything.
        QCOMPARE(written, readFile(before));
    }

    void editChannelToAnotherGroupFromTheMenu() {
        fillPlaylist();
        road::Window window;
        Glavna& w = window.glavna;
        w.show();
        QVERIFY(road::selectGroup(w, QStringLiteral("News")));
        w.menuItem(QStringLiteral("mnuEditChannel"))->trigger();
        window_kit::Edit_Channel* dialog = openDialog<window_kit::Edit_Channel>(w);
        QVERIFY(dialog);
        QCOMPARE(dialog->Frame1->ComboGroup->currentText(), QStringLiteral("News"));
        dialog->Frame1->ComboGroup->setCurrentIndex(0); // Lead
        emit dialog->cmdSave->Click();
        letDialogsGo();
        // No number changes: n1 keeps 2, which still follows l1:1, even though its group changed.
        QCOMPARE(channelNumbers(db()), QStringLiteral("l1:1 n1:2 n2:3 n3:4 f1:5"));
        // Lead now lists l1 and then n1.
        QCOMPARE(channelOrder(db(), QStringLiteral("Lead")), QStringLiteral("l1 n1"));
        // The group grid shows the new counts.
        QVERIFY(road::selectGroup(w, QStringLiteral("News")));
        // The News count went from 3 to 2, which shows the count column was recomputed.
        QCOMPARE(w.Data2->field(QStringLiteral("count")).toInt(), 2);
        QCOMPARE(w.Data1->RecordCount(), 2);
    }

    void editGroupFromTheDoubleClick() {
        fillPlaylist();
        road::Window window;
        Glavna& w = window.glavna;
        w.show();
        QVERIFY(road::selectGroup(w, QStringLiteral("News")));
        const int groupRow = w.Data2->AbsolutePosition();
        emit w.TDBGrid2->Double_Click();
        window_kit::Edit_Group* dialog = openDialog<window_kit::Edit_Group>(w);
        QVERIFY(dialog);
        QCOMPARE(dialog->txtGroup->text(), QStringLiteral("News"));
        dialog->txtGroup->setText(QStringLiteral("World"));
        emit dialog->cmdSave->Click();
        letDialogsGo();
        // After the rename the group grid stays on the same row.
        QCOMPARE(w.Data2->AbsolutePosition(), groupRow);
        QCOMPARE(w.Data2->field(QStringLiteral("grupa")).toString(), QStringLiteral("World"));
        // News's three channels follow it to World, so the rename changed the channel rows as well
        // as the group.
        QCOMPARE(w.Data1->RecordCount(), 3);
        QVERIFY(groupMenu(w).contains(QStringLiteral("World")));
        // The group menu was rebuilt: the new name is in it and the old name is gone.
        QVERIFY(!groupMenu(w).contains(QStringLiteral("News")));
    }

    void escapeAndTheCloseBoxLeaveTheWindowEnabled_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("escape");
        // Four openers, each tried with Esc and with the close box, give eight rows.
        for (const char* opener :
             {"cmdChannel_new", "cmdChannel_edit", "cmdNew_group", "cmdEdit_group"}) {
            QTest::addRow("%s, Esc", opener) << QString::fromLatin1(opener) << true;
            QTest::addRow("%s, close box", opener) << QString::fromLatin1(opener) << false;
        }
    }
    void escapeAndTheCloseBoxLeaveTheWindowEnabled() {
        QFETCH(QString, opener);
        QFETCH(bool, escape);
        fillPlaylist();
        road::Window window;
        Glavna& w = window.glavna;
        w.show();
        QVERIFY(road::selectGroup(w, QStringLiteral("News")));
        const QString before = dump(db());
        // The opener button is looked up by the name given in the data row.
        emit w.button(opener)->Click();
        // Any one-record dialog counts, because each opener opens a different subclass.
        window_kit::RecordDialog* dialog = openDialog<window_kit::RecordDialog>(w);
        QVERIFY(dialog);
        if (escape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
        letDialogsGo();
        QVERIFY(w.findChildren<window_kit::RecordDialog*>().isEmpty());
        QVERIFY(w.isEnabled() && w.isVisible());
        // The database dump is unchanged, so closing a dialog without Save writes nothing.
        QCOMPARE(dump(db()), before);
    }

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

// Runs each private slot as a test, with init before it and cleanup after it.
QTEST_MAIN(TestRecordDialogOpeners)
#include "test_record_dialog_openers.moc"
