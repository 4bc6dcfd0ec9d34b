#pragma once

#include "window_kit/dialogs/record_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace window_kit {

// Adds one group after the highest-numbered one, with a name and a kind. On Save the
// caller runs its lists again and builds its group lists and menus again.
class Add_Group : public RecordDialog {
    Q_OBJECT
public:
    Add_Group(QWidget* owner, DialogCaller& caller, Prompter& prompter, QSqlDatabase db);

    QGroupBox* Frame1_0; // "Group name"
    QLineEdit* txtIme;
    QGroupBox* Frame1_1; // "Group type"
    QComboBox* ComboType;

    void Prevedi();

private:
    void cmdSave_Click() override;
    QString fieldCaption(editing::RecordField field) const override;
};

// Renames the group `oldName` (every row of that name, with its channels). On Save the
// caller runs its lists again, builds its group lists and menus again and is put back on
// `groupRow`.
class Edit_Group : public RecordDialog {
    Q_OBJECT
public:
    Edit_Group(QWidget* owner, DialogCaller& caller, Prompter& prompter, QSqlDatabase db,
               const QString& oldName, int groupRow);

    QLabel* Label1_0;
    QLineEdit* txtGroup;         // the new name, preset with the current one
    QLineEdit* txtIzbrana_Grupa; // the current name (hidden)

    void Prevedi();

private:
    void cmdSave_Click() override;
    QString fieldCaption(editing::RecordField field) const override;
    int groupRow_;
};

} // namespace window_kit
