#include "main_window/glavna.h"

#include <QTimer>

// The main window's side of the window kit's host interfaces.

window_kit::LoadingPanel& Glavna::loadingPanel() {
    if (!loadingPanel_) {
        loadingPanel_ = new window_kit::LoadingPanel(*this);
        connect(this, &Glavna::stopLoadingRequested, loadingPanel_,
                &window_kit::LoadingPanel::requestStop);
    }
    return *loadingPanel_;
}

window_kit::LoadingHost::PanelWidgets Glavna::loadingWidgets() const {
    PanelWidgets widgets;
    widgets.panel = Picture1;
    widgets.message = Label1;
    widgets.counter = LabelStevec;
    widgets.groupName = txtIme_Grupe;
    widgets.channelName = txtIme_Kanala;
    widgets.cancel = cmdStop_Find;
    return widgets;
}

void Glavna::showMainWindow() {
    show();
}

void Glavna::hideMainWindow() {
    hide();
}

void Glavna::refreshLists() {
    // A refresh alone would put the group grid back on its first row: the user stays on
    // the group they were on (a dialog that changed the groups repositions afterwards).
    const int groupRow = Data2->AbsolutePosition();
    playlist_->refreshChannels();
    playlist_->refreshGroups();
    if (groupRow > 0 && groupRow < Data2->RecordCount())
        Data2->setAbsolutePosition(groupRow);
}

void Glavna::reposition(int channelRow, int groupRow) {
    if (groupRow >= 0)
        Data2->setAbsolutePosition(groupRow);
    if (channelRow == -1)
        return;
    // The group grid's row change, queued before this, shows the group's channels again;
    // the channel row is taken in that list.
    QTimer::singleShot(0, this, [this, channelRow] {
        const int row = channelRow == kLastRow ? Data1->RecordCount() - 1 : channelRow;
        Data1->setAbsolutePosition(row);
    });
}

void Glavna::dialogClosed() {
    setEnabled(true);
    show();
}
