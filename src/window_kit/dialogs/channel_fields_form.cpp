/*
 * Builds the eight-row grid of labels, text boxes and two lists that both channel dialogs share,
 * and copies field texts between the boxes and editing::ChannelFields. The GroupEntry chosen at
 * construction decides where the group is read from. In TextBox mode it is read from txtGroup,
 * which is filled when a list entry is picked or Postavi_Poziciju_Group selects one; otherwise it
 * comes from the editable ComboGroup's text. Every text box is watched by eventFilter, so a mouse
 * press marks that box yellow and may fill tvg-name. Labels, text boxes and RecordField values
 * share one order, and caption() and nameFieldsByLabels() rely on it.
 */
#include "window_kit/dialogs/channel_fields_form.h"

#include "store/playlist_queries.h"
#include "window_kit/form_building.h"

#include <QEvent>
#include <QGridLayout>
#include <QPalette>

namespace window_kit {

namespace {

QLineEdit* textBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    takeAnyLength(box);
    return box;
}

QComboBox* list(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
}

// Base colour of the most recently clicked text box.
const QColor kClickedField(255, 255, 0);

} // namespace

ChannelFieldsForm::ChannelFieldsForm(GroupEntry entry, QWidget* parent)
    : QGroupBox(parent), entry_(entry) {
    setObjectName(QStringLiteral("Frame1"));
    // The index is both the grid row and the RecordField value; caption() turns "Logo : " into
    // "Logo".
    static const char* const captions[8] = {
        "Group name : ", "Channel name : ", "Channel id : ",        "EPG id  : ",
        "Logo : ",       "Link : ",         "Type ( Live/VOD ) : ", "Parents-Code : "};
    for (int i = 0; i < 8; ++i) {
        Label1[i] = new QLabel(QString::fromLatin1(captions[i]), this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    txtGroup = textBox(this, "txtGroup");
    ComboGroup = list(this, "ComboGroup");
    // The list is attached to the still-empty model here; Napuni_Kombo_Group supplies the names
    // later.
    listGroupNames(ComboGroup, groupNames_);
    txtChannel = textBox(this, "txtChannel");
    txttvgname = textBox(this, "txttvgname");
    txtTvgidname = textBox(this, "txtTvgidname");
    txtlogo = textBox(this, "txtlogo");
    txtLink = textBox(this, "txtLink");
    Combo_Type = list(this, "Combo_Type");
    txtType = textBox(this, "txtType");
    txtParent_Code = textBox(this, "txtParent_Code");

    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 8; ++i)
        grid->addWidget(Label1[i], i, 0);
    // In TextBox mode the box sits in column 1 with the list beside it in column 2.
    if (entry_ == GroupEntry::TextBox) {
        grid->addWidget(txtGroup, 0, 1);
        grid->addWidget(ComboGroup, 0, 2);
    } else {
        // The group is typed or chosen in the list itself; the text box is kept hidden.
        ComboGroup->setEditable(true);
        ComboGroup->setInsertPolicy(QComboBox::NoInsert);
        takeAnyLength(ComboGroup->lineEdit());
        txtGroup->hide();
        grid->addWidget(ComboGroup, 0, 1, 1, 2);
    }
    // Rows 1 to 5 hold channel, tvg-name, tvg-id, logo and link, each spanning columns 1 and 2.
    int row = 1;
    for (QLineEdit* box : {txtChannel, txttvgname, txtTvgidname, txtlogo, txtLink})
        grid->addWidget(box, row++, 1, 1, 2);
    grid->addWidget(Combo_Type, 6, 1);
    grid->addWidget(txtType, 6, 2);
    grid->addWidget(txtParent_Code, 7, 1);
    grid->setColumnMinimumWidth(1, 220);
    grid->setColumnMinimumWidth(2, 160);

    nameFieldsByLabels();

    // activated fires only on a user's choice, so a programmatic setCurrentIndex never copies the
    // text; callers copy it themselves.
    connect(Combo_Type, &QComboBox::activated, this,
            [this] { txtType->setText(Combo_Type->currentText()); });
    if (entry_ == GroupEntry::TextBox)
        connect(ComboGroup, &QComboBox::activated, this,
                [this] { txtGroup->setText(ComboGroup->currentText()); });
    // All eight boxes, including the hidden txtGroup of List mode.
    for (QLineEdit* box : textBoxes())
        box->installEventFilter(this);
}

QList<QLineEdit*> ChannelFieldsForm::textBoxes() const {
    // This order must match the RecordField values 0 to 7 and the label order, because
    // nameFieldsByLabels casts each index to a field.
    return {txtGroup, txtChannel, txttvgname, txtTvgidname,
            txtlogo,  txtLink,    txtType,    txtParent_Code};
}

void ChannelFieldsForm::Napuni_Kombo_Type() {
    Combo_Type->clear();
    Combo_Type->addItems({QStringLiteral("Live"), QStringLiteral("VOD"), QStringLiteral("Radio")});
    // Index -1 leaves nothing selected: the add dialog then picks entry 0, and the edit dialog
    // picks by txtType.
    Combo_Type->setCurrentIndex(-1);
}

void ChannelFieldsForm::Napuni_Kombo_Group(const QSqlDatabase& db) {
    groupNames_->setNames(store::namedGroupsByNumber(db));
    listGroupNames(ComboGroup, groupNames_);
    ComboGroup->setCurrentIndex(-1);
}

bool ChannelFieldsForm::Postavi_Poziciju_Group(const QString& group) {
    const int entry = groupNames_->entryIgnoringCase(group);
    if (entry < 0)
        return false;
    // The model's entry number is used directly as the list's row.
    ComboGroup->setCurrentIndex(entry);
    // In List mode the editable list's own text follows the selection, so only TextBox mode writes
    // txtGroup.
    if (entry_ == GroupEntry::TextBox)
        txtGroup->setText(ComboGroup->itemText(entry));
    return true;
}

void ChannelFieldsForm::Pobarvaj() {
    for (QLineEdit* box : textBoxes())
        box->setPalette(QPalette());
}

void ChannelFieldsForm::textBoxClicked(QLineEdit* box) {
    // Resetting every box first keeps at most one box yellow. For example, clicking an empty
    // tvg-name box while the channel box holds "News" fills tvg-name with "News".
    Pobarvaj();
    QPalette marked = box->palette();
    marked.setColor(QPalette::Base, kClickedField);
    box->setPalette(marked);
    if (box == txttvgname && copyNameToTvgName_ && txttvgname->text().isEmpty() &&
        !txtChannel->text().isEmpty())
        txttvgname->setText(txtChannel->text());
}

bool ChannelFieldsForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            textBoxClicked(box);
    // The base result is returned, so the press is not consumed and the box still takes focus and
    // places the cursor.
    return QGroupBox::eventFilter(watched, event);
}

editing::ChannelFields ChannelFieldsForm::fields() const {
    // Braced in ChannelFields' member order: group, name, tvgname, tvgid, logo, link, type,
    // parentCode.
    return {entry_ == GroupEntry::TextBox ? txtGroup->text() : ComboGroup->currentText(),
            txtChannel->text(),
            txttvgname->text(),
            txtTvgidname->text(),
            txtlogo->text(),
            txtLink->text(),
            txtType->text(),
            txtParent_Code->text()};
}

void ChannelFieldsForm::setFields(const editing::ChannelFields& fields) {
    // txtGroup is written even in List mode, where it is hidden; the edit dialog sets ComboGroup
    // itself.
    txtGroup->setText(fields.group);
    txtChannel->setText(fields.name);
    txttvgname->setText(fields.tvgname);
    txtTvgidname->setText(fields.tvgid);
    txtlogo->setText(fields.logo);
    txtLink->setText(fields.link);
    txtType->setText(fields.type);
    txtParent_Code->setText(fields.parentCode);
}

void ChannelFieldsForm::nameFieldsByLabels() {
    // A screen reader names a list by the label whose buddy it is, and a text box by its
    // accessible name: each row's label is the buddy of the row's list where it has one,
    // and every text box of a row carries the label's words.
    QWidget* const buddies[8] = {ComboGroup, txtChannel, txttvgname, txtTvgidname,
                                 txtlogo,    txtLink,    Combo_Type, txtParent_Code};
    // On the kind row the label's buddy is Combo_Type, so txtType is named only through its
    // accessible name.
    for (int i = 0; i < 8; ++i)
        Label1[i]->setBuddy(buddies[i]);
    // The text boxes follow the order of the fields.
    const QList<QLineEdit*> boxes = textBoxes();
    for (qsizetype i = 0; i < boxes.size(); ++i)
        boxes.at(i)->setAccessibleName(caption(editing::RecordField(i)));
}

QString ChannelFieldsForm::caption(editing::RecordField field) const {
    // The labels follow the order of the fields.
    QString text = Label1[int(field)]->text().trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

} // namespace window_kit
