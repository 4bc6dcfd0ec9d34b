#pragma once

#include "editing/one_record.h"
#include "window_kit/group_names_model.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QSqlDatabase>

namespace window_kit {

// The fields of one channel as both channel dialogs show them: the eight labelled text
// boxes, the group list beside the group field and the kind list beside the kind field.
// The add dialog shows the group field; the edit dialog shows the group list in its place.
class ChannelFieldsForm : public QGroupBox {
    Q_OBJECT
public:
    enum class GroupEntry { TextBox, List };
    ChannelFieldsForm(GroupEntry entry, QWidget* parent);

    QLabel* Label1[8] = {};
    QLineEdit* txtGroup;
    QComboBox* ComboGroup;
    QLineEdit* txtChannel;
    QLineEdit* txttvgname;
    QLineEdit* txtTvgidname;
    QLineEdit* txtlogo;
    QLineEdit* txtLink;
    QComboBox* Combo_Type;
    QLineEdit* txtType;
    QLineEdit* txtParent_Code;

    // The kind list: "Live", "VOD", "Radio", nothing selected.
    void Napuni_Kombo_Type();
    // The group list: every group name in group-number order, nothing selected.
    void Napuni_Kombo_Group(const QSqlDatabase& db);
    // Selects the first entry equal to `group` ignoring letter case (as a click would);
    // false, and the selection as it was, when none is.
    bool Postavi_Poziciju_Group(const QString& group);
    // Every text box back to the window colour; the one clicked then turns yellow.
    void Pobarvaj();

    // The field texts; the group from the group field or the group list's text.
    editing::ChannelFields fields() const;
    void setFields(const editing::ChannelFields& fields);
    // The label of a field as a message names it ("Logo"), without the closing colon.
    QString caption(editing::RecordField field) const;

    // A click on the tvg-name field, when it is empty, copies the channel name into it.
    void setCopyNameToTvgName(bool copy) { copyNameToTvgName_ = copy; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QLineEdit*> textBoxes() const;
    void nameFieldsByLabels();
    void textBoxClicked(QLineEdit* box);

    GroupEntry entry_;
    // The group list's entries.
    GroupNamesModel* groupNames_ = new GroupNamesModel(this);
    bool copyNameToTvgName_ = false;
};

} // namespace window_kit
