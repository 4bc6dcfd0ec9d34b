#pragma once

#include "window_kit/dialogs/channel_fields_form.h"
#include "window_kit/dialogs/record_dialog.h"

namespace window_kit {

// Adds one channel: to the end of the group typed or chosen, then the whole playlist is
// numbered again. On Save the caller runs its lists again, puts its group list back on
// `groupRow` and its channel list on the last row, and [Add_channel] 5 confirms.
class Add_channel : public RecordDialog {
    Q_OBJECT
public:
    // `currentGroup` is preselected in the group list (and so in the group field).
    Add_channel(QWidget* owner, DialogCaller& caller, Prompter& prompter, QSqlDatabase db,
                const QString& currentGroup, int groupRow);

    ChannelFieldsForm* Frame1;

    void Prevedi();

private:
    void cmdSave_Click() override;
    QString fieldCaption(editing::RecordField field) const override;
    int groupRow_;
};

// Edits the channel row `rowid`: it shows that row and saves into that row only, or,
// when there is no such row, shows empty fields and saves nothing. On Save the caller
// runs its lists again and is put back on `channelRow` and `groupRow`.
class Edit_Channel : public RecordDialog {
    Q_OBJECT
public:
    Edit_Channel(QWidget* owner, DialogCaller& caller, Prompter& prompter, QSqlDatabase db,
                 qint64 rowid, int channelRow, int groupRow);

    ChannelFieldsForm* Frame1;

    void Prevedi();
    // Whether a row was found to show (and so will be saved).
    bool loadedRow() const { return loaded_; }

private:
    void Napuni_Podatke();
    void selectKind();
    void cmdSave_Click() override;
    QString fieldCaption(editing::RecordField field) const override;

    qint64 rowid_;
    int channelRow_;
    int groupRow_;
    bool loaded_ = false;
};

} // namespace window_kit
