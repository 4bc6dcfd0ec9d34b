// The one-record dialogs on their own, opened for a recording caller: what each shows
// when it opens, what Save checks and stores, what it asks of its caller, and that every
// way of closing it (Save, Cancel, Esc, the close box) tells the caller exactly once.
#include "window_kit/dialogs/channel_dialogs.h"
#include "window_kit/dialogs/group_dialogs.h"
#include "window_kit/prompts/window_prompter.h"
#include "window_kit/texts.h"

#include "store/database.h"
#include "store/sql.h"
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include <QAccessible>
#include <QComboBox>
#include <QPointer>
#include <QSqlQuery>
#include <QtTest>

#include <functional>
#include <memory>

using namespace playlist_fixture;
using window_kit::DialogCaller;

namespace {

// Every helper and dialog in these tests works on this database, which belongs to the current
// temporary folder.
QSqlDatabase db() {
    return Funkcije::Main_Database();
}

// Captions and messages are compared against the looked-up text rather than literals, so the
// checks follow whatever the language texts hold.
QString text(const char* section, int key) {
    return window_kit::languageText(QString::fromLatin1(section), key);
}

// The name a screen reader gives a field. A list is named by its label (on Linux its own
// name is the entry it shows): the label whose buddy it is, or the frame around it.
QString heardName(QWidget* field) {
    // A missing interface or label returns a marker string that can never equal an expected name,
    // so the comparison fails with a readable value.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(field);
    if (!reader)
        return QStringLiteral("<no interface>");
    // Any widget other than a combo box is judged by its own accessible name.
    if (!qobject_cast<QComboBox*>(field))
        return reader->text(QAccessible::Name);
    // For a combo box the first labelling relation decides the name.
    const auto labels = reader->relations(QAccessible::Label);
    if (labels.isEmpty())
        return QStringLiteral("<no label>");
    // The label's text is cleaned the way the expected names are written: "Group name:" becomes
    // "Group name".
    QString text = labels.first().first->text(QAccessible::Name).trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// Writes down what a dialog asks of the window that opened it.
class RecordingCaller : public DialogCaller {
public:
    // Each override appends one entry in call order; tests compare the whole list, so both the
    // order and the number of calls matter.
    QStringList calls;
    void refreshLists() override { calls << QStringLiteral("refresh"); }
    void rebuildGroupLists() override { calls << QStringLiteral("groups"); }
    // Both rows are kept in the entry, for example "reposition -2 1" after adding a channel to
    // News.
    void reposition(int channelRow, int groupRow) override {
        calls << QStringLiteral("reposition %1 %2").arg(channelRow).arg(groupRow);
    }
    void reloadAfterRestore() override { calls << QStringLiteral("restore"); }
    void dialogClosed() override { calls << QStringLiteral("closed"); }
};

QString column(const QString& channel, const char* name) {
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT %1 FROM Playlist WHERE name=?").arg(QLatin1String(name)));
    q.addBindValue(channel);
    q.exec();
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

// Lets a closed dialog be deleted.
void letDialogsGo() {
    // Closed dialogs are deleted through deferred deletion; delivering those events here is what
    // lets the QPointer guards become null before they are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class TestRecordDialogs : public QObject {
    Q_OBJECT

private slots:
    // Groups are numbered Lead 1, News 2, Empty 3 and Films 4, with Films given VOD. Channels are
    // numbered 1 and 5 to 9, leaving gaps so that any renumbering after a save is visible.
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
        addGroups(db(), "Lead:1 News:2 Empty:3 Films:4:VOD");
        addChannel(db(), {"Lead", "l1", {}, {}, {}, "http://x/l1", 1});
        addChannel(db(), {"News", "n1", {}, {}, {}, "http://x/n1", 5});
        addChannel(db(), {"News", "n2", {}, {}, {}, "http://x/n2", 6});
        addChannel(db(), {"News", "n3", {}, {}, {}, "http://x/n3", 7});
        // Radio one and lower set the kind and parental code that the edit tests read back:
        // "Radio" with "0", and lowercase "live" with "1234".
        addChannel(db(), {"Films", "Radio one", {}, {}, {}, "http://x/r", 8, "0", false, "Radio"});
        addChannel(db(), {"Films", "lower", {}, {}, {}, "http://x/lo", 9, "1234", false, "live"});
        // Resetting both recorders keeps calls and messages from one test out of the next.
        caller_ = RecordingCaller();
        prompter_ = window_kit::ScriptedPrompter();
    }
    void cleanup() {
        // Pending dialog deletions run before the folder goes, so no dialog outlives the database
        // it was opened on.
        letDialogsGo();
        folder_.reset();
    }

    // Sixteen rows: each of the four dialogs crossed with each of the four ways of closing.
    void everyWayOfClosingTellsTheCallerOnce_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("how");
        for (const char* dialog : {"add channel", "edit channel", "add group", "edit group"})
            for (const char* how : {"save", "cancel", "escape", "close box"})
                QTest::addRow("%s, %s", dialog, how)
                    << QString::fromLatin1(dialog) << QString::fromLatin1(how);
    }
    void everyWayOfClosingTellsTheCallerOnce() {
        QFETCH(QString, dialog);
        QFETCH(QString, how);
        // Dialogs are made with new and no parent because a closed dialog deletes itself, which
        // the guard then proves.
        window_kit::RecordDialog* opened = nullptr;
        if (dialog == QLatin1String("add channel")) {
            auto* add = new window_kit::Add_channel(nullptr, caller_, prompter_, db(),
                                                    QStringLiteral("News"), 1);
            // A name is filled in so that Save passes its checks and really stores; Add group gets
            // "Kids" for the same reason.
            add->Frame1->txtChannel->setText(QStringLiteral("new"));
            opened = add;
        } else if (dialog == QLatin1String("edit channel")) {
            opened = new window_kit::Edit_Channel(nullptr, caller_, prompter_, db(),
                                                  channelRowid(db(), QStringLiteral("n2")), 1, 1);
        } else if (dialog == QLatin1String("add group")) {
            auto* add = new window_kit::Add_Group(nullptr, caller_, prompter_, db());
            add->txtIme->setText(QStringLiteral("Kids"));
            opened = add;
        } else {
            opened = new window_kit::Edit_Group(nullptr, caller_, prompter_, db(),
                                                QStringLiteral("News"), 1);
        }
        QPointer<window_kit::RecordDialog> guard(opened);
        opened->showModal();
        // Either kind of modality counts as modal here.
        QVERIFY(opened->isModal() || opened->windowModality() == Qt::ApplicationModal);
        // A snapshot of the whole database, taken after opening, lets the non-saving paths prove
        // they wrote nothing.
        const QString before = dump(db());
        if (how == QLatin1String("save"))
            emit opened->cmdSave->Click();
        else if (how == QLatin1String("cancel"))
            emit opened->cmdCancel->Click();
        else if (how == QLatin1String("escape"))
            QTest::keyClick(opened, Qt::Key_Escape);
        else
            opened->close();
        letDialogsGo();
        QVERIFY(guard.isNull());
        // Exactly one "closed" entry, and it comes last, whatever was asked of the caller before
        // it.
        QCOMPARE(caller_.calls.count(QStringLiteral("closed")), 1);
        QCOMPARE(caller_.calls.last(), QStringLiteral("closed"));
        // Cancel, Esc and the close box ask for nothing but "closed" and leave the data unchanged;
        // Save must ask for a refresh and raise no error.
        if (how != QLatin1String("save")) {
            QCOMPARE(caller_.calls, QStringList{QStringLiteral("closed")});
            QCOMPARE(dump(db()), before);
        } else {
            QVERIFY(caller_.calls.contains(QStringLiteral("refresh")));
            QVERIFY(prompter_.errors.isEmpty());
        }
    }

    // Opened with "nEWS", yet the group field shows "News": the given group is matched to its
    // stored spelling regardless of letter case.
    void addChannelOpensWithItsDefaults() {
        window_kit::Add_channel dialog(nullptr, caller_, prompter_, db(), QStringLiteral("nEWS"),
                                       1);
        QCOMPARE(dialog.windowTitle(), text("Channel", 1));
        QCOMPARE(dialog.cmdSave->Caption(), text("Channel", 2));
        QCOMPARE(dialog.cmdCancel->Caption(), text("Channel", 3));
        window_kit::ChannelFieldsForm& f = *dialog.Frame1;
        QCOMPARE(f.txtType->text(), QStringLiteral("Live"));
        QCOMPARE(f.txtGroup->text(), QStringLiteral("News"));
        // Four entries, one per group, and Films at index 3 follows broj order; sorted by name,
        // Films would be second.
        QCOMPARE(f.ComboGroup->count(), 4);
        QCOMPARE(f.ComboGroup->itemText(3), QStringLiteral("Films"));
        QCOMPARE(f.txtLink->text(), QStringLiteral("http://"));
        QVERIFY(f.txtChannel->text().isEmpty() && f.txtParent_Code->text().isEmpty());

        // Choosing in the lists fills the fields beside them.
        f.ComboGroup->setCurrentIndex(3);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
        // handler that copies the choice into the text field.
        emit f.ComboGroup->activated(3);
        QCOMPARE(f.txtGroup->text(), QStringLiteral("Films"));
        f.Combo_Type->setCurrentIndex(2);
        emit f.Combo_Type->activated(2);
        QCOMPARE(f.txtType->text(), QStringLiteral("Radio"));

        // A click on the empty tvg-name copies the channel name, once.
        dialog.show();
        f.txtChannel->setText(QStringLiteral("Sky"));
        // Clicking an empty tvg-name copies the channel name into it and marks the field yellow.
        QTest::mouseClick(f.txttvgname, Qt::LeftButton);
        QCOMPARE(f.txttvgname->text(), QStringLiteral("Sky"));
        QCOMPARE(f.txttvgname->palette().color(QPalette::Base), QColor(255, 255, 0));
        // Once the field has text, a click leaves it alone.
        f.txttvgname->setText(QStringLiteral("Sky HD"));
        QTest::mouseClick(f.txttvgname, Qt::LeftButton);
        QCOMPARE(f.txttvgname->text(), QStringLiteral("Sky HD"));
        // Moving to the logo field removes the yellow mark.
        QTest::mouseClick(f.txtlogo, Qt::LeftButton);
        QVERIFY(f.txttvgname->palette().color(QPalette::Base) != QColor(255, 255, 0));
    }

    // Each row empties fields and names the message key expected from the first check that fails.
    // All four empty gives 1, so the group is checked first. Name and link empty gives 2, so the
    // name comes before the link. A name of only a line break counts as empty and gives 2, not the
    // control-character message.
    void addChannelChecksItsFieldsInOrder_data() {
        QTest::addColumn<QString>("empty"); // fields emptied, comma-separated
        QTest::addColumn<int>("key");
        QTest::newRow("everything empty: the group first") << "group,name,link,type" << 1;
        QTest::newRow("name and link") << "name,link" << 2;
        QTest::newRow("the link's http:// cleared") << "link" << 3;
        QTest::newRow("the kind") << "type" << 4;
        QTest::newRow("only a line break as the name") << "name=\r\n" << 2;
    }
    void addChannelChecksItsFieldsInOrder() {
        QFETCH(QString, empty);
        QFETCH(int, key);
        auto* dialog = new window_kit::Add_channel(nullptr, caller_, prompter_, db(),
                                                   QStringLiteral("News"), 1);
        QPointer<window_kit::Add_channel> guard(dialog);
        dialog->showModal();
        window_kit::ChannelFieldsForm& f = *dialog->Frame1;
        f.txtChannel->setText(QStringLiteral("new"));
        // Each entry is either a field name, which empties it, or "field=value"; the text after
        // '=' becomes the value.
        for (const QString& field : empty.split(QLatin1Char(','))) {
            const QString value = field.section(QLatin1Char('='), 1);
            if (field.startsWith(QLatin1String("group")))
                f.txtGroup->setText(value);
            else if (field.startsWith(QLatin1String("name")))
                f.txtChannel->setText(value);
            else if (field.startsWith(QLatin1String("link")))
                f.txtLink->setText(value);
            else
                f.txtType->setText(value);
        }
        // After Save, the dialog must still exist and be visible, with exactly one message, an
        // unchanged database and no caller calls.
        const QString before = dump(db());
        emit dialog->cmdSave->Click();
        letDialogsGo();
        QCOMPARE(prompter_.messages, QStringList{text("Add_channel", key)});
        QVERIFY(!guard.isNull() && dialog->isVisible());
        QCOMPARE(dump(db()), before);
        QVERIFY(caller_.calls.isEmpty());
        // The dialog stays open after a refused Save and has no parent, so the test deletes it
        // itself.
        delete dialog;
    }

    // The new channel goes after n3, the last of News, and every channel is renumbered from 1 with
    // no gaps. Numbers that were 1, 5, 6, 7, 8 and 9 become 1 to 7, with new at 5.
    void addChannelSavesAtTheEndOfItsGroup() {
        auto* dialog = new window_kit::Add_channel(nullptr, caller_, prompter_, db(),
                                                   QStringLiteral("News"), 1);
        dialog->showModal();
        window_kit::ChannelFieldsForm& f = *dialog->Frame1;
        f.txtChannel->setText(QStringLiteral("new"));
        f.txtTvgidname->setText(QStringLiteral("new.id"));
        f.txtLink->setText(QStringLiteral("http://x/new"));
        emit dialog->cmdSave->Click();
        letDialogsGo();
        QCOMPARE(channelNumbers(db()),
                 QStringLiteral("l1:1 n1:2 n2:3 n3:4 new:5 Radio one:6 lower:7"));
        // The EPG id field is stored in tvgid, and the untouched code and kind are stored as "0"
        // and "Live".
        QCOMPARE(column(QStringLiteral("new"), "tvgid"), QStringLiteral("new.id"));
        QCOMPARE(column(QStringLiteral("new"), "parent_code"), QStringLiteral("0"));
        QCOMPARE(column(QStringLiteral("new"), "type"), QStringLiteral("Live"));
        QCOMPARE(prompter_.messages, QStringList{text("Add_channel", 5)});
        // Adding asks for a list refresh, a group list rebuild and a reposition before closing.
        QCOMPARE(caller_.calls, (QStringList{"refresh", "groups", "reposition -2 1", "closed"}));
    }

    // "12ab5" is both too long and not digits but gets key 93, the key of plain "12ab", so the
    // digit check decides before the length checks.
    void badParentalCodeKeepsTheDialogOpen_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("key");
        QTest::newRow("too long") << "12345" << 89;
        QTest::newRow("too short") << "12" << 90;
        QTest::newRow("not digits") << "12ab" << 93;
        QTest::newRow("not digits, too long") << "12ab5" << 93;
    }
    void badParentalCodeKeepsTheDialogOpen() {
        QFETCH(QString, code);
        QFETCH(int, key);
        const QString before = dump(db());
        auto* add = new window_kit::Add_channel(nullptr, caller_, prompter_, db(),
                                                QStringLiteral("News"), 1);
        add->Frame1->txtChannel->setText(QStringLiteral("new"));
        add->Frame1->txtParent_Code->setText(code);
        // The edit dialog is opened on n1 so that the same bad code goes through both dialogs'
        // checks.
        auto* edit = new window_kit::Edit_Channel(nullptr, caller_, prompter_, db(),
                                                  channelRowid(db(), QStringLiteral("n1")), 0, 1);
        edit->Frame1->txtParent_Code->setText(code);
        for (window_kit::RecordDialog* dialog : {static_cast<window_kit::RecordDialog*>(add),
                                                 static_cast<window_kit::RecordDialog*>(edit)}) {
            dialog->showModal();
            emit dialog->cmdSave->Click();
            QVERIFY(dialog->isVisible());
        }
        // Each dialog gives one message with the same key, so there are two identical entries.
        QCOMPARE(prompter_.messages, QStringList(2, text("Main", key)));
        // The key must resolve to real text; otherwise two empty strings would pass the comparison
        // above.
        QVERIFY(!prompter_.messages.first().isEmpty());
        QCOMPARE(dump(db()), before);
        QVERIFY(caller_.calls.isEmpty());
        delete add;
        delete edit;
    }

    // An edit of one field writes every other field back byte for byte, a leading U+FEFF
    // (an imported name that kept the mark of a file's start) and a trailing blank
    // included; a typed field keeps a leading U+FEFF too.
    void editKeepsEveryOtherFieldByteForByte() {
        // Stored values a text box could easily alter: a leading mark on name and tvgname,
        // trailing blanks on name and tvgid, and a logo that is only the mark.
        QVERIFY(
            store::execute(db(), QStringLiteral("UPDATE Playlist SET name = char(65279) || 'n1 ', "
                                                "tvgname = char(65279) || 'tvg', tvgid = 'id ', "
                                                "logo = char(65279) WHERE name = 'n1'")));
        // The row is found by its link because its name has just changed.
        const qint64 rowid = store::scalar(db(), QStringLiteral("SELECT rowid FROM Playlist "
                                                                "WHERE link = 'http://x/n1'"))
                                 .toLongLong();
        // Five columns in hex joined by '|', so blanks and marks are compared byte for byte,
        // column by column.
        const auto bytes = [rowid] {
            return store::scalar(
                       db(),
                       QStringLiteral("SELECT hex(name) || '|' || hex(tvgname) || '|' || "
                                      "hex(tvgid) || '|' || hex(logo) || '|' || hex(link) "
                                      "FROM Playlist WHERE rowid = ?"),
                       {rowid})
                .toString();
        };
        const QString before = bytes();
        auto* dialog = new window_kit::Edit_Channel(nullptr, caller_, prompter_, db(), rowid, 0, 1);
        dialog->showModal();
        // The field shows the name exactly as stored, mark and trailing blank included.
        QCOMPARE(dialog->Frame1->txtChannel->text(), QStringLiteral("\uFEFFn1 "));
        dialog->Frame1->txtLink->setText(QStringLiteral("\uFEFFhttp://x/new"));
        emit dialog->cmdSave->Click();
        letDialogsGo();
        QVERIFY(prompter_.messages.isEmpty());
        // The first four hex sections must be unchanged. The link becomes the UTF-8 of the typed
        // text, mark included, in the uppercase hex that SQLite's hex() produces.
        QCOMPARE(bytes(),
                 before.section(QLatin1Char('|'), 0, 3) + QLatin1Char('|') +
                     QString::fromLatin1(QByteArray("\xEF\xBB\xBFhttp://x/new").toHex()).toUpper());
    }

    // Radio one's kind is entry 2 of the kind list. Lowercase "live" matches no entry, giving
    // index -1, yet the kind field still shows it.
    void editChannelShowsTheRowAndItsKind_data() {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<int>("kindIndex");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::newRow("Radio is selected") << "Radio one" << 2 << "Radio"
                                           << "0";
        QTest::newRow("live is no entry") << "lower" << -1 << "live"
                                          << "1234";
    }
    void editChannelShowsTheRowAndItsKind() {
        QFETCH(QString, channel);
        QFETCH(int, kindIndex);
        QFETCH(QString, kind);
        QFETCH(QString, code);
        // The last two arguments come back to the caller unchanged, as "reposition 0 3".
        auto* dialog = new window_kit::Edit_Channel(nullptr, caller_, prompter_, db(),
                                                    channelRowid(db(), channel), 0, 3);
        dialog->showModal();
        QCOMPARE(dialog->windowTitle(), text("Channel", 4));
        window_kit::ChannelFieldsForm& f = *dialog->Frame1;
        QVERIFY(dialog->loadedRow());
        // In the edit dialog the group is chosen through the combo box; the plain group field is
        // hidden.
        QVERIFY(f.txtGroup->isHidden());
        QCOMPARE(f.ComboGroup->currentText(), QStringLiteral("Films"));
        QCOMPARE(f.txtChannel->text(), channel);
        QCOMPARE(f.Combo_Type->currentIndex(), kindIndex);
        QCOMPARE(f.txtType->text(), kind);
        QCOMPARE(f.txtParent_Code->text(), code);
        // Only the name changes; the kind and the code are stored back as they were.
        f.txtChannel->setText(channel + QStringLiteral(" 2"));
        emit dialog->cmdSave->Click();
        letDialogsGo();
        QCOMPARE(column(channel + QStringLiteral(" 2"), "type"), kind);
        QCOMPARE(column(channel + QStringLiteral(" 2"), "parent_code"), code);
        // Renaming within a group keeps every number. The renamed channel stays at its own number,
        // 8 or 9, which is why the expected order swaps when lower is the one renamed.
        QCOMPARE(channelNumbers(db()),
                 QStringLiteral("l1:1 n1:5 n2:6 n3:7 %1:8 %2:9")
                     .arg(channel == QLatin1String("lower") ? QStringLiteral("Radio one")
                                                            : channel + QStringLiteral(" 2"),
                          channel == QLatin1String("lower") ? QStringLiteral("lower 2")
                                                            : QStringLiteral("lower")));
        // The group did not change, so no group list rebuild is asked for.
        QCOMPARE(caller_.calls, (QStringList{"refresh", "reposition 0 3", "closed"}));
    }

    // A rowid with no row opens empty fields and no kind. Typed values and Save still write
    // nothing, and the dialog only reports that it closed.
    void editChannelWithoutARowSavesNothing() {
        const QString before = dump(db());
        auto* dialog = new window_kit::Edit_Channel(nullptr, caller_, prompter_, db(), 9999, 0, 1);
        dialog->showModal();
        window_kit::ChannelFieldsForm& f = *dialog->Frame1;
        QVERIFY(!dialog->loadedRow());
        QVERIFY(f.txtChannel->text().isEmpty() && f.ComboGroup->currentText().isEmpty());
        QCOMPARE(f.Combo_Type->currentIndex(), -1);
        f.ComboGroup->setEditText(QStringLiteral("News"));
        f.txtChannel->setText(QStringLiteral("typed"));
        emit dialog->cmdSave->Click();
        letDialogsGo();
        QCOMPARE(dump(db()), before);
        QCOMPARE(caller_.calls, QStringList{QStringLiteral("closed")});
    }

    // Typing a group that does not exist creates it as Kids:5. n1 leaves News and becomes channel
    // 6 at the end, and the rest close up as 1 to 5.
    void editChannelToAnotherGroup() {
        auto* dialog = new window_kit::Edit_Channel(nullptr, caller_, prompter_, db(),
                                                    channelRowid(db(), QStringLiteral("n1")), 0, 1);
        dialog->showModal();
        // A typed name of no group: the group is made, the channel goes to its end.
        dialog->Frame1->ComboGroup->setEditText(QStringLiteral("Kids"));
        dialog->Frame1->txtType->setText(QStringLiteral("VOD"));
        emit dialog->cmdSave->Click();
        letDialogsGo();
        // The messages are joined so that any unexpected text is shown in the failure output.
        QCOMPARE((prompter_.messages + prompter_.errors).join("|"), QString());
        QCOMPARE(channelNumbers(db()), QStringLiteral("l1:1 n2:2 n3:3 Radio one:4 lower:5 n1:6"));
        QCOMPARE(groupNumbers(db()), QStringLiteral("Lead:1 News:2 Empty:3 Films:4 Kids:5"));
        QCOMPARE(prompter_.messages + prompter_.errors, QStringList());
        QCOMPARE(caller_.calls, (QStringList{"refresh", "groups", "reposition 0 1", "closed"}));
    }

    // With twelve groups the highest broj is 12. Comparing numbers as text would make 9 the
    // highest, and the expected 13 and 14 rule that out.
    void addGroupAfterTheHighest() {
        QVERIFY(run(db(), QStringLiteral("DELETE FROM Grupa")));
        addGroups(db(), "A:1 B:2 C:3 D:4 E:5 F:6 G:7 H:8 I:9 J:10 K:11 L:12");
        // A fresh dialog is made for each kind, and each one opens with Live preselected.
        for (const char* kind : {"Live", "VOD"}) {
            auto* dialog = new window_kit::Add_Group(nullptr, caller_, prompter_, db());
            dialog->showModal();
            QCOMPARE(dialog->windowTitle(), text("Add_group", 1));
            QCOMPARE(dialog->Frame1_1->title(), text("Add_group", 2));
            QCOMPARE(dialog->ComboType->currentText(), QStringLiteral("Live"));
            dialog->txtIme->setText(QStringLiteral("New ") + QLatin1String(kind));
            dialog->ComboType->setCurrentText(QString::fromLatin1(kind));
            emit dialog->cmdSave->Click();
            letDialogsGo();
        }
        QVERIFY(groupNumbers(db()).endsWith(QStringLiteral("L:12 New Live:13 New VOD:14")));
        QSqlQuery q(db());
        q.exec(QStringLiteral("SELECT type FROM Grupa WHERE grupa='New VOD'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("VOD"));
        // Adding a group asks for a refresh and a group rebuild but no reposition.
        QCOMPARE(caller_.calls,
                 (QStringList{"refresh", "groups", "closed", "refresh", "groups", "closed"}));
    }

    // An empty name gives Add_group key 5. A name held by another group gives Main key 215, and so
    // does the same name in another letter case, so taken names are compared without case.
    void groupNamesRefused_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("key");
        for (const char* dialog : {"add", "edit"}) {
            QTest::addRow("%s, empty", dialog) << dialog << ""
                                               << "Add_group" << 5;
            QTest::addRow("%s, taken", dialog) << dialog << "Films"
                                               << "Main" << 215;
            QTest::addRow("%s, taken in other case", dialog) << dialog << "fILMS"
                                                             << "Main" << 215;
        }
    }
    void groupNamesRefused() {
        QFETCH(QString, dialog);
        QFETCH(QString, name);
        QFETCH(QString, section);
        QFETCH(int, key);
        const QString before = dump(db());
        window_kit::RecordDialog* opened;
        if (dialog == QLatin1String("add")) {
            auto* add = new window_kit::Add_Group(nullptr, caller_, prompter_, db());
            add->txtIme->setText(name);
            opened = add;
        } else {
            auto* edit = new window_kit::Edit_Group(nullptr, caller_, prompter_, db(),
                                                    QStringLiteral("News"), 1);
            edit->txtGroup->setText(name);
            opened = edit;
        }
        opened->showModal();
        emit opened->cmdSave->Click();
        // A refused name leaves the dialog open and unsaved, so it is deleted by hand below.
        QVERIFY(opened->isVisible());
        QCOMPARE(prompter_.messages, QStringList{text(section.toLatin1().constData(), key)});
        QVERIFY(!prompter_.messages.first().isEmpty());
        QCOMPARE(dump(db()), before);
        QVERIFY(caller_.calls.isEmpty());
        delete opened;
    }

    // A screen reader tells every field of the four dialogs apart by its label's words.
    void fieldsAreNamedByTheirLabels_data() {
        QTest::addColumn<QString>("dialog");
        for (const char* dialog : {"add channel", "edit channel", "add group", "edit group"})
            QTest::newRow(dialog) << QString::fromLatin1(dialog);
    }
    void fieldsAreNamedByTheirLabels() {
        QFETCH(QString, dialog);
        window_kit::RecordDialog* opened = nullptr;
        // Each field with the words its label or frame shows.
        QList<std::pair<QWidget*, QString>> expected;
        if (dialog.endsWith(QLatin1String("channel"))) {
            window_kit::ChannelFieldsForm* form = nullptr;
            if (dialog.startsWith(QLatin1String("add"))) {
                auto* add = new window_kit::Add_channel(nullptr, caller_, prompter_, db(),
                                                        QStringLiteral("News"), 1);
                form = add->Frame1;
                opened = add;
                // Add channel offers the group both as a text field and as a list, and both carry
                // the same label. Edit channel exposes only the list, since its text field is
                // hidden.
                expected << std::pair<QWidget*, QString>{form->txtGroup, "Group name"}
                         << std::pair<QWidget*, QString>{form->ComboGroup, "Group name"};
            } else {
                auto* edit =
                    new window_kit::Edit_Channel(nullptr, caller_, prompter_, db(),
                                                 channelRowid(db(), QStringLiteral("n2")), 1, 1);
                form = edit->Frame1;
                opened = edit;
                expected << std::pair<QWidget*, QString>{form->ComboGroup, "Group name"};
            }
            expected << std::pair<QWidget*, QString>{form->txtChannel, "Channel name"}
                     << std::pair<QWidget*, QString>{form->txttvgname, "Channel id"}
                     << std::pair<QWidget*, QString>{form->txtTvgidname, "EPG id"}
                     << std::pair<QWidget*, QString>{form->txtlogo, "Logo"}
                     << std::pair<QWidget*, QString>{form->txtLink, "Link"}
                     << std::pair<QWidget*, QString>{form->Combo_Type, "Type ( Live/VOD )"}
                     << std::pair<QWidget*, QString>{form->txtType, "Type ( Live/VOD )"}
                     << std::pair<QWidget*, QString>{form->txtParent_Code, "Parents-Code"};
        } else if (dialog == QLatin1String("add group")) {
            auto* add = new window_kit::Add_Group(nullptr, caller_, prompter_, db());
            opened = add;
            // The group dialogs are checked against looked-up texts. Add_group 1 also serves as
            // the add dialog's title and as the field name in the control-character message.
            expected << std::pair<QWidget*, QString>{add->txtIme, text("Add_group", 1)}
                     << std::pair<QWidget*, QString>{add->ComboType, text("Add_group", 2)};
        } else {
            auto* edit = new window_kit::Edit_Group(nullptr, caller_, prompter_, db(),
                                                    QStringLiteral("News"), 1);
            opened = edit;
            // The edit group label is cleaned the same way heardName cleans combo labels: trimmed,
            // with a trailing colon dropped.
            QString label = text("Main", 58).trimmed();
            if (label.endsWith(QLatin1Char(':')))
                label.chop(1);
            expected << std::pair<QWidget*, QString>{edit->txtGroup, label.trimmed()};
        }
        // A plain show is enough for the accessibility tree; the dialog is closed and then deleted
        // before the test ends.
        opened->show();
        for (const auto& [field, name] : expected) {
            QVERIFY(!name.isEmpty());
            QCOMPARE(heardName(field), name);
        }
        opened->close();
        letDialogsGo();
    }

    // The renamed group keeps broj 2, its channels follow it in the same order, and no channel
    // number changes.
    void editGroupRenamesTheGroupAndItsChannels() {
        auto* dialog = new window_kit::Edit_Group(nullptr, caller_, prompter_, db(),
                                                  QStringLiteral("News"), 1);
        dialog->showModal();
        QCOMPARE(dialog->windowTitle(), text("Main", 57));
        QCOMPARE(dialog->txtGroup->text(), QStringLiteral("News"));
        QVERIFY(dialog->txtIzbrana_Grupa->isHidden());
        dialog->txtGroup->setText(QStringLiteral("World"));
        emit dialog->cmdSave->Click();
        letDialogsGo();
        QCOMPARE(groupNumbers(db()), QStringLiteral("Lead:1 World:2 Empty:3 Films:4"));
        QCOMPARE(channelOrder(db(), QStringLiteral("World")), QStringLiteral("n1 n2 n3"));
        QCOMPARE(channelNumbers(db()), QStringLiteral("l1:1 n1:5 n2:6 n3:7 Radio one:8 lower:9"));
        QCOMPARE(caller_.calls, (QStringList{"refresh", "groups", "reposition -1 1", "closed"}));

        // Only the letter case: the same group, so allowed.
        caller_.calls.clear();
        dialog = new window_kit::Edit_Group(nullptr, caller_, prompter_, db(),
                                            QStringLiteral("World"), 1);
        dialog->showModal();
        dialog->txtGroup->setText(QStringLiteral("WORLD"));
        emit dialog->cmdSave->Click();
        letDialogsGo();
        QCOMPARE(channelOrder(db(), QStringLiteral("WORLD")), QStringLiteral("n1 n2 n3"));
        QCOMPARE(column(QStringLiteral("n1"), "grupa"), QStringLiteral("WORLD"));
        QVERIFY(prompter_.messages.isEmpty());
    }

    // A 40 KB data logo and a 40,000-character group survive an unchanged Edit byte for
    // byte: Qt's text boxes would cut both at 32,767 characters, and the cut group name
    // would become a new group.
    void editChannelKeepsLongTextsWhole() {
        // Forty thousand repeats of one character make the group name far longer than a text box
        // holds.
        const QString group = QStringLiteral("Groß ") + QString(40'000, QChar(0x0416));
        const QString logo = QStringLiteral("data:image/png;base64,") +
                             QString(40'000, QLatin1Char('Q')) + QStringLiteral("==");
        addGroup(db(), {group, QStringLiteral("Live"), 5, 1});
        addChannel(db(), {group,
                          QStringLiteral("long"),
                          QStringLiteral("long"),
                          {},
                          logo,
                          QStringLiteral("http://x/long"),
                          10});
        // Saving without changes must leave a database identical to this snapshot.
        const QString before = dump(db());
        auto* dialog = new window_kit::Edit_Channel(
            nullptr, caller_, prompter_, db(), channelRowid(db(), QStringLiteral("long")), 0, 4);
        dialog->showModal();
        QCOMPARE(dialog->Frame1->txtlogo->text(), logo);
        QCOMPARE(dialog->Frame1->ComboGroup->currentText(), group);
        // Clicking the real button runs the same Save path a user takes.
        QTest::mouseClick(dialog->cmdSave, Qt::LeftButton);
        letDialogsGo();
        QCOMPARE(prompter_.messages + prompter_.errors, QStringList());
        QCOMPARE(dump(db()), before);
    }

    // One 100,000-character string is inserted as typed input into the logo field, a new group's
    // name, and then that group's name with "!" added. Each must be stored whole.
    void pastedLongTextsAreStoredWhole() {
        const QString pasted = QString(100'000, QLatin1Char('p'));
        auto* add = new window_kit::Add_channel(nullptr, caller_, prompter_, db(),
                                                QStringLiteral("News"), 1);
        add->showModal();
        add->Frame1->txtChannel->setText(QStringLiteral("pasted"));
        add->Frame1->txtlogo->setFocus();
        add->Frame1->txtlogo->insert(pasted);
        QTest::mouseClick(add->cmdSave, Qt::LeftButton);
        letDialogsGo();
        QCOMPARE(column(QStringLiteral("pasted"), "logo"), pasted);

        auto* group = new window_kit::Add_Group(nullptr, caller_, prompter_, db());
        group->showModal();
        group->txtIme->insert(pasted);
        QTest::mouseClick(group->cmdSave, Qt::LeftButton);
        letDialogsGo();
        QCOMPARE(groupNumbers(db()),
                 QStringLiteral("Lead:1 News:2 Empty:3 Films:4 %1:5").arg(pasted));

        // The group made just above is edited under its full pasted name, with broj 5.
        auto* edit = new window_kit::Edit_Group(nullptr, caller_, prompter_, db(), pasted, 5);
        edit->showModal();
        // end(false) puts the cursor after the last character without selecting, so the insert
        // appends rather than replaces.
        edit->txtGroup->end(false);
        edit->txtGroup->insert(QStringLiteral("!"));
        QTest::mouseClick(edit->cmdSave, Qt::LeftButton);
        letDialogsGo();
        QCOMPARE(groupNumbers(db()),
                 QStringLiteral("Lead:1 News:2 Empty:3 Films:4 %1!:5").arg(pasted));
        QCOMPARE(prompter_.errors, QStringList());
    }

    // A control character typed or pasted into a field is refused with a message that
    // names the field; nothing is stored and the dialog stays open.
    void controlCharacterIsRefusedNamingTheField() {
        const QString before = dump(db());
        auto* edit = new window_kit::Edit_Channel(nullptr, caller_, prompter_, db(),
                                                  channelRowid(db(), QStringLiteral("n1")), 0, 1);
        edit->showModal();
        edit->Frame1->txtChannel->setText(QStringLiteral("two\tparts"));
        QTest::mouseClick(edit->cmdSave, Qt::LeftButton);
        QVERIFY(edit->isVisible());
        auto* group = new window_kit::Add_Group(nullptr, caller_, prompter_, db());
        group->showModal();
        group->txtIme->setText(QStringLiteral("Line\nbreak"));
        QTest::mouseClick(group->cmdSave, Qt::LeftButton);
        QVERIFY(group->isVisible());
        QCOMPARE(prompter_.messages,
                 (QStringList{text("Main", 400) + QStringLiteral("\n\nChannel name"),
                              text("Main", 400) + QStringLiteral("\n\n") + text("Add_group", 1)}));
        QCOMPARE(dump(db()), before);
        delete edit;
        delete group;
    }

private:
    // A fresh folder in each init gives every test its own database.
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
    RecordingCaller caller_;
    // Collects messages and errors in place of real boxes; the tests read those lists to see what
    // a dialog said.
    window_kit::ScriptedPrompter prompter_;
};

QTEST_MAIN(TestRecordDialogs)
#include "test_record_dialogs.moc"
