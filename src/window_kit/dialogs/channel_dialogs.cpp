/*
 * Builds the add and edit channel dialogs, each a ChannelFieldsForm stacked above RecordDialog's
 * button frame Frame2 and working on the database that database() returns. Add_channel fills the
 * kind and group lists, preselects the caller's group, checks four required boxes and stores
 * through editing::addChannel. Edit_Channel reads row rowid_ into the form and stores through
 * editing::saveChannel. On success each has the caller refresh and reposition its lists, then
 * calls closeSaved(). On failure tellNotStored reports it and the dialog stays open with what was
 * typed.
 */
#include "window_kit/dialogs/channel_dialogs.h"

#include "store/storable_text.h"

#include <QVBoxLayout>

#include <algorithm>

namespace window_kit {

namespace {

// SetFixedSize pins the dialog to the layout's size hint, so it cannot be resized.
void placeFrames(QDialog* dialog, QWidget* fields, QWidget* buttons) {
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(fields);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// A box that shows nothing: empty, or holding control characters only.
bool blank(const QLineEdit* box) {
    const QString text = box->text();
    // Each character is tested on its own, so a character with any problem other than None counts
    // as not showing; std::all_of is true for empty text, so "" is blank.
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return store::storableTextProblem(QString(c)) != store::TextProblem::None;
    });
}

} // namespace

Add_channel::Add_channel(QWidget* owner, DialogCaller& caller, Prompter& prompter, QSqlDatabase db,
                         const QString& currentGroup, int groupRow)
    : RecordDialog(owner, caller, prompter, std::move(db)),
      Frame1(new ChannelFieldsForm(ChannelFieldsForm::GroupEntry::TextBox, this)),
      groupRow_(groupRow) {
    setObjectName(QStringLiteral("Add_channel"));
    placeFrames(this, Frame1, Frame2);
    // Only the add dialog turns on copying the channel name into an empty tvg-name box when it is
    // clicked.
    Frame1->setCopyNameToTvgName(true);
    Frame1->Napuni_Kombo_Type();
    // Setting the index does not emit activated, the only signal that copies the kind into
    // txtType, so the first kind ("Live") is copied here by hand.
    Frame1->Combo_Type->setCurrentIndex(0);
    Frame1->txtType->setText(Frame1->Combo_Type->currentText());
    Frame1->Napuni_Kombo_Group(database());
    // When currentGroup matches no entry, the list keeps the -1 that Napuni_Kombo_Group left, and
    // txtGroup stays empty.
    Frame1->Postavi_Poziciju_Group(currentGroup);
    Prevedi();
    Frame1->txtLink->setText(QStringLiteral("http://"));
}

void Add_channel::Prevedi() {
    setWindowTitle(dialogText("Channel", 1));
}

QString Add_channel::fieldCaption(editing::RecordField field) const {
    return Frame1->caption(field);
}

void Add_channel::cmdSave_Click() {
    // The required fields, in this order; the dialog stays open with what was typed.
    const std::pair<QLineEdit*, int> required[] = {
        {Frame1->txtGroup, 1}, {Frame1->txtChannel, 2}, {Frame1->txtLink, 3}, {Frame1->txtType, 4}};
    // Only the first blank box is reported; with both group and channel empty, only message 1
    // shows.
    for (const auto& [box, key] : required) {
        if (blank(box)) {
            prompter().showMessage(dialogText("Add_channel", key));
            return;
        }
    }
    const editing::ChannelFields fields = Frame1->fields();
    const editing::RecordResult result = editing::addChannel(database(), fields);
    if (!result.ok) {
        tellNotStored(result, fields.parentCode, dialogText("Add_channel", 1));
        return;
    }
    // Runs after the store, so the "0" only changes what the box shows; the stored fields were
    // read before it.
    if (Frame1->txtParent_Code->text().trimmed().isEmpty())
        Frame1->txtParent_Code->setText(QStringLiteral("0"));
    caller().refreshLists();
    caller().rebuildGroupLists();
    caller().reposition(DialogCaller::kLastRow, groupRow_);
    prompter().showMessage(dialogText("Add_channel", 5));
    closeSaved();
}

Edit_Channel::Edit_Channel(QWidget* owner, DialogCaller& caller, Prompter& prompter,
                           QSqlDatabase db, qint64 rowid, int channelRow, int groupRow)
    : RecordDialog(owner, caller, prompter, std::move(db)),
      Frame1(new ChannelFieldsForm(ChannelFieldsForm::GroupEntry::List, this)), rowid_(rowid),
      channelRow_(channelRow), groupRow_(groupRow) {
    setObjectName(QStringLiteral("Edit_Channel"));
    placeFrames(this, Frame1, Frame2);
    // Groups are listed before the row is loaded so that Postavi_Poziciju_Group can find the
    // loaded group. The kind list is filled afterwards and resets to no selection, which
    // selectKind then corrects from txtType.
    Frame1->Napuni_Kombo_Group(database());
    Napuni_Podatke();
    Prevedi();
    Frame1->Napuni_Kombo_Type();
    selectKind();
}

void Edit_Channel::Napuni_Podatke() {
    // Cleared first, so when no row is found the group shows empty and loaded_ stays false.
    Frame1->ComboGroup->setEditText(QString());
    const std::optional<editing::ChannelFields> row = editing::readChannel(database(), rowid_);
    if (!row)
        return;
    loaded_ = true;
    Frame1->setFields(*row);
    // A group without a group row still shows, so that saving gives it one.
    if (!Frame1->Postavi_Poziciju_Group(row->group))
        Frame1->ComboGroup->setEditText(row->group);
}

void Edit_Channel::selectKind() {
    if (!loaded_)
        return;
    // Letter case counts: a kind that is none of the three stays as loaded.
    const int index = Frame1->Combo_Type->findText(Frame1->txtType->text(),
                                                   Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        Frame1->Combo_Type->setCurrentIndex(index);
}

void Edit_Channel::Prevedi() {
    setWindowTitle(dialogText("Channel", 4));
}

QString Edit_Channel::fieldCaption(editing::RecordField field) const {
    return Frame1->caption(field);
}

void Edit_Channel::cmdSave_Click() {
    // With no loaded row, Save stores nothing and only closes.
    if (loaded_) {
        const editing::ChannelFields fields = Frame1->fields();
        const editing::RecordResult result = editing::saveChannel(database(), rowid_, fields);
        if (!result.ok) {
            // Uses the add dialog's message 1 as the empty-field text, as Add_channel does.
            tellNotStored(result, fields.parentCode, dialogText("Add_channel", 1));
            return;
        }
        caller().refreshLists();
        // Group lists are rebuilt only when the store reports that groups changed.
        if (result.groupsChanged)
            caller().rebuildGroupLists();
        caller().reposition(channelRow_, groupRow_);
    }
    closeSaved();
}

} // namespace window_kit
