// The main window's openers of the one-record dialogs (add or edit a channel, add or
// edit a group): buttons, menu items and the grids' double clicks.
#include "main_window/glavna.h"

#include "main_window/shared_state.h"
#include "window_kit/dialogs/channel_dialogs.h"
#include "window_kit/dialogs/group_dialogs.h"

#include "store/database.h"

void Glavna::wireRecordDialogs() {
    auto onItem = [this](const char* name, auto command) {
        if (QAction* action = menuItem(QString::fromLatin1(name)))
            connect(action, &QAction::triggered, this, command);
    };
    connect(cmdChannel_new, &CommandButton::Click, this, [this] {
        if (Data2->RecordCount() > 0)
            openAddChannel(Data2->field(QStringLiteral("grupa")));
    });
    onItem("mnuAddChannelClick", [this] {
        if (Data1->RecordCount() > 0)
            openAddChannel(Data1->field(QStringLiteral("grupa")));
    });
    onItem("mnuAddNewChannel", [this] {
        if (Data2->RecordCount() > 0)
            openAddChannel();
    });
    connect(cmdChannel_edit, &CommandButton::Click, this, &Glavna::openEditChannel);
    onItem("mnuEditChannelClick", [this] { openEditChannel(); });
    onItem("mnuEditChannel", [this] { openEditChannel(); });
    connect(this, &Glavna::editChannelRequested, this, &Glavna::openEditChannel);

    connect(cmdNew_group, &CommandButton::Click, this, [this] { openAddGroup(false); });
    onItem("mnuAdd_group2", [this] { openAddGroup(true); });
    onItem("mnuAddGroup", [this] { openAddGroup(true); });
    connect(cmdEdit_group, &CommandButton::Click, this, &Glavna::openEditGroup);
    onItem("mnuEdit_group", [this] { openEditGroup(); });
    onItem("mnuEdit_group2", [this] { openEditGroup(); });
    connect(this, &Glavna::editGroupRequested, this, [this] { openEditGroup(); });
}

void Glavna::openAddChannel(const QVariant& group) {
    // The add dialog refreshes the main window whoever opened it.
    const QString current = Data2->AbsolutePosition() >= 0
                                ? Data2->field(QStringLiteral("grupa")).toString()
                                : QString();
    auto* dialog = new window_kit::Add_channel(this, *this, *prompter(), Funkcije::Main_Database(),
                                               current, Data2->AbsolutePosition());
    if (!group.isNull())
        dialog->Frame1->txtGroup->setText(group.toString());
    dialog->showModal();
}

void Glavna::openEditChannel() {
    if (Data1->RecordCount() == 0)
        return;
    Caller_Form = CallerForm::Glavna;
    // The dialog edits the row current now, by its rowid, whatever the globals say later.
    const int row = Data1->AbsolutePosition();
    const qint64 rowid = row >= 0 ? Data1->model()->rowId(row) : 0;
    auto* dialog = new window_kit::Edit_Channel(this, *this, *prompter(), Funkcije::Main_Database(),
                                                rowid, row, Data2->AbsolutePosition());
    dialog->showModal();
}

void Glavna::openAddGroup(bool fromMenu) {
    // The menu items need a group or a new playlist being built; the button opens always.
    if (fromMenu && !New_Playlist && Data2->RecordCount() == 0)
        return;
    Caller_Form = CallerForm::Glavna;
    auto* dialog = new window_kit::Add_Group(this, *this, *prompter(), Funkcije::Main_Database());
    dialog->showModal();
}

void Glavna::openEditGroup() {
    if (Data2->RecordCount() == 0 || Data2->AbsolutePosition() < 0)
        return;
    Caller_Form = CallerForm::Glavna;
    auto* dialog = new window_kit::Edit_Group(this, *this, *prompter(), Funkcije::Main_Database(),
                                              Data2->field(QStringLiteral("grupa")).toString(),
                                              Data2->AbsolutePosition());
    dialog->showModal();
}
