#include "main_window/glavna.h"

#include "main_window/shared_state.h"

// The main window's openers of the player and of the link check. The windows themselves
// live in the playback library; the app makes them when these signals arrive.

void Glavna::wirePlayback() {
    connect(cmdPlay, &CommandButton::Click, this, [this] { playCurrentChannel(false); });
    for (const char* name : {"mnuPlayChannel", "mnuPlayChannel2"}) {
        if (QAction* action = menuItem(QString::fromLatin1(name)))
            connect(action, &QAction::triggered, this, [this] { playCurrentChannel(true); });
    }
    if (QAction* action = menuItem(QStringLiteral("mnuCheck_broken_channels")))
        connect(action, &QAction::triggered, this, &Glavna::linkCheckRequested);
}

void Glavna::playCurrentChannel(bool fromMenu) {
    if (Data1->RecordCount() == 0)
        return;
    // The menu items refuse a group of video on demand; the button does not ask.
    if (fromMenu &&
        Data2->field(QStringLiteral("type")).toString().toUpper() == QLatin1String("VOD")) {
        prompter_->showMessage(QStringLiteral("Player not support video streams !"));
        return;
    }
    const qint64 rowid = Data1->model()->rowId(Data1->AbsolutePosition());
    if (rowid < 0)
        return;
    Caller_Form = CallerForm::Glavna;
    emit playChannelRequested(rowid);
}
