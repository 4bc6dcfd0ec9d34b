/*
 * Builds the add-group and rename-group dialogs on RecordDialog. Each collects text, makes a
 * single editing call (addGroup or renameGroup), and on success has the caller refresh its lists
 * and rebuild its group lists before closeSaved(). Both report a failure through tellNotStored
 * with the add dialog's empty-name message, leaving the dialog open. The rename keeps the opening
 * name in a hidden box, so it always targets the group the dialog opened on, whatever is typed in
 * the visible box.
 */
#include "window_kit/dialogs/group_dialogs.h"

#include "window_kit/form_building.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace window_kit {

namespace {
// The add dialog's message for an empty name; the edit dialog says the same.
constexpr int kEmptyGroupNameKey = 5;

QString emptyNameText() {
    return dialogText("Add_group", kEmptyGroupNameKey);
}
} // namespace

Add_Group::Add_Group(QWidget* owner, DialogCaller& caller, Prompter& prompter, QSqlDatabase db)
    : RecordDialog(owner, caller, prompter, std::move(db)), Frame1_0(new QGroupBox(this)),
      txtIme(new QLineEdit(Frame1_0)), Frame1_1(new QGroupBox(this)),
      ComboType(new QComboBox(Frame1_1)) {
    setObjectName(QStringLiteral("Add_Group"));
    Frame1_0->setObjectName(QStringLiteral("Frame1_0"));
    Frame1_1->setObjectName(QStringLiteral("Frame1_1"));
    txtIme->setObjectName(QStringLiteral("txtIme"));
    ComboType->setObjectName(QStringLiteral("ComboType"));
    txtIme->setMinimumWidth(300);
    takeAnyLength(txtIme);
    (new QVBoxLayout(Frame1_0))->addWidget(txtIme);
    (new QVBoxLayout(Frame1_1))->addWidget(ComboType);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1_0);
    layout->addWidget(Frame1_1);
    layout->addWidget(Frame2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ComboType->addItems({QStringLiteral("Live"), QStringLiteral("VOD"), QStringLiteral("Radio")});
    // Preselecting "Live" means a kind is always sent.
    ComboType->setCurrentIndex(0);
    Prevedi();
}

void Add_Group::Prevedi() {
    setWindowTitle(dialogText("Add_group", 1));
    // The window title and the name frame share message key 1.
    Frame1_0->setTitle(dialogText("Add_group", 1));
    Frame1_1->setTitle(dialogText("Add_group", 2));
    // Each field is named by the frame around it, for a screen reader.
    txtIme->setAccessibleName(Frame1_0->title());
    ComboType->setAccessibleName(Frame1_1->title());
}

// With a single named field, every RecordField maps to the name frame's title.
QString Add_Group::fieldCaption(editing::RecordField) const {
    return Frame1_0->title();
}

void Add_Group::cmdSave_Click() {
    const editing::RecordResult result =
        editing::addGroup(database(), txtIme->text(), ComboType->currentText());
    if (!result.ok) {
        // Groups have no parent code, so an empty one is passed.
        tellNotStored(result, QString(), emptyNameText());
        return;
    }
    caller().refreshLists();
    caller().rebuildGroupLists();
    closeSaved();
}

Edit_Group::Edit_Group(QWidget* owner, DialogCaller& caller, Prompter& prompter, QSqlDatabase db,
                       const QString& oldName, int groupRow)
    : RecordDialog(owner, caller, prompter, std::move(db)), Label1_0(new QLabel(this)),
      txtGroup(new QLineEdit(this)), txtIzbrana_Grupa(new QLineEdit(this)), groupRow_(groupRow) {
    setObjectName(QStringLiteral("Edit_Group"));
    Label1_0->setObjectName(QStringLiteral("Label1_0"));
    txtGroup->setObjectName(QStringLiteral("txtGroup"));
    txtIzbrana_Grupa->setObjectName(QStringLiteral("txtIzbrana_Grupa"));
    Label1_0->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtGroup->setMinimumWidth(300);
    // The hidden box holds the name the rename looks for: cut, it would find no group.
    takeAnyLength(txtGroup);
    takeAnyLength(txtIzbrana_Grupa);
    txtIzbrana_Grupa->hide();
    auto* field = new QHBoxLayout;
    field->addWidget(Label1_0);
    field->addWidget(txtGroup);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addWidget(Frame2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Prevedi();
    // Both boxes start with oldName, so saving without a change passes the same old and new name.
    txtGroup->setText(oldName);
    txtIzbrana_Grupa->setText(oldName);
}

void Edit_Group::Prevedi() {
    setWindowTitle(dialogText("Main", 57));
    Label1_0->setText(dialogText("Main", 58));
    // The label names its field, for a screen reader.
    Label1_0->setBuddy(txtGroup);
    // The value-initialised RecordField is enough, because fieldCaption ignores its argument.
    txtGroup->setAccessibleName(fieldCaption(editing::RecordField{}));
}

QString Edit_Group::fieldCaption(editing::RecordField) const {
    // Strips the trailing colon the same way ChannelFieldsForm::caption does.
    QString text = Label1_0->text().trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

void Edit_Group::cmdSave_Click() {
    const editing::RecordResult result =
        editing::renameGroup(database(), txtIzbrana_Grupa->text(), txtGroup->text());
    if (!result.ok) {
        tellNotStored(result, QString(), emptyNameText());
        return;
    }
    caller().refreshLists();
    caller().rebuildGroupLists();
    // Only the group row is given; the channel row is passed as -1.
    caller().reposition(-1, groupRow_);
    closeSaved();
}

} // namespace window_kit
