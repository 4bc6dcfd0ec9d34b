// Opening a playlist file, creating a new playlist, closing it, the load snapshot and the
// backup-slot buttons of the main window.
#include "main_window/glavna.h"

#include "main_window/shared_state.h"
#include "main_window/window_caption.h"
#include "window_kit/busy_command.h"
#include "window_kit/texts.h"
#include "window_kit/working.h"

#include "editing/session.h"
#include "store/database.h"
#include "store/load_snapshot.h"
#include "store/m3u_load.h"
#include "store/playlist_emptying.h"
#include "store/playlist_queries.h"
#include "store/settings.h"
#include "store/table_names.h"

#include <QTableView>

namespace {

QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

// The caption prefix for the playlist label: opening a file appends its path, while creating or
// closing a playlist shows it alone.
const QString kPlaylistLabel = QStringLiteral("  Playlist name") + QStringLiteral("  :  ");

} // namespace

// Every button and menu item that opens, creates, closes or restores a playlist is connected here.
// The save and grid wiring follow at the end.
void Glavna::wirePlaylistRoad() {
    loadingPanel();
    auto onClick = [this](CommandButton* button, auto handler) {
        connect(button, &controls::Gumb::Click, this, handler);
    };
    auto onItem = [this](const char* name, auto handler) {
        connect(menuItem(QString::fromLatin1(name)), &QAction::triggered, this, handler);
    };
    // Both the button and the menu item clear the new-playlist flag before opening.
    auto open = [this] {
        New_Playlist = false;
        Open_Playlist();
    };
    onClick(cmdOpen, open);
    onItem("mnuOdpriPlaylisto", open);
    onClick(cmdNew, [this] { Create_New_Playlist(); });
    onItem("mnuNew_playlist", [this] { Create_New_Playlist(); });
    onItem("mnuClose_playlist", [this] { Close_Playlist(); });
    // The button restores with the grids left visible; the menu item hides them until the restore
    // ends.
    onClick(cmdChannel_undo2, [this] { restoreCommand(false); });
    onItem("mnuRestore_Orginal", [this] { restoreCommand(true); });
    onClick(cmdLast_undo, [this] { slotRestoreCommand(); });
    onClick(cmdSave2, [this] { slotSaveCommand(); });

    wireSaveAndExport();
    wireGridEvents();
}

// Only the answer of the save question is kept, asked with text 60.
Glavna::SaveFirst Glavna::Save_First() {
    return exports::saveFirst(*prompter_, Funkcije::Main_Database(), mainText(60)).answer;
}

exports::CommandResult Glavna::Save_Playlist() {
    return exports::Save_Playlist(*prompter_, Funkcije::Main_Database());
}

// Shows every channel and the name boxes before asking to save. An empty path from the dialog
// means it was cancelled.
void Glavna::Open_Playlist() {
    playlist().showAllChannels();
    txtIme_Grupe->setVisible(true);
    txtIme_Kanala->setVisible(true);

    if (exports::stopsTheCommand(Save_First()))
        return;

    window_kit::WindowPrompter::OpenDialog dialog;
    dialog.title = QStringLiteral("Select File");
    dialog.filter = QStringLiteral("Apps (*.m3u);;All files (*.*)");
    dialog.defaultExtension = QStringLiteral("m3u");
    const QString path = prompter_->askOpenPath(dialog);
    if (path.isEmpty())
        return;

    // The file is read before anything goes: one that reads as no channel (a web page, an
    // empty or UTF-16 file) leaves the playlist, its snapshot and its slots as they were.
    // The five backup slots go with the playlist they were taken of.
    const m3u::ReadResult result = Prikazi_Kanale(path);
    // The label and flag change only when the load was not undone.
    if (!result.undone) {
        lblPlaylist->setText(kPlaylistLabel + path);
        New_Playlist = false;
    }
}

// The same path is passed as both arguments of the load. When a failed load was undone, the panel
// shows the not-replaced message instead of the raw error, but the caller still gets the unchanged
// result.
m3u::ReadResult Glavna::Prikazi_Kanale(const QString& path) {
    window_kit::BusyCommand::pump();
    window_kit::LoadingPanel& panel = loadingPanel();
    const m3u::ReadResult result = m3u::replacePlaylist(path, path, m3u::Origin::File, panel);
    m3u::ReadResult shown = result;
    if (result.undone && result.status == m3u::LoadStatus::Failed)
        shown.error = m3u::notReplacedMessage(result, path, m3u::Origin::File);
    panel.finish(shown);
    return result;
}

// Emptying happens only when the save question was asked, meaning there was a playlist. The
// caption and label are reset only when the user chose Yes.
void Glavna::Create_New_Playlist() {
    const SaveFirst answer = Save_First();
    if (exports::stopsTheCommand(answer))
        return;

    const bool emptying = answer != SaveFirst::NoQuestion;
    const editing::Result created = editing::Session(Funkcije::Main_Database())
                                        .startNewPlaylist(emptying, QStringLiteral("New group"));
    if (!created) {
        prompter_->showError(created.error);
        return;
    }

    if (emptying) {
        playlist().refreshChannels();
        playlist().refreshGroups();
    }
    if (answer == SaveFirst::Yes) {
        setWindowTitle(main_window::newPlaylistCaption());
        lblPlaylist->setText(kPlaylistLabel);
    }
    New_Playlist = true;
    Kreiraj_Meni();
    playlist().refreshGroups();
    prompter_->showMessage(mainText(66));
}

// A failed emptying leaves the grids and label untouched.
void Glavna::Close_Playlist() {
    if (exports::stopsTheCommand(Save_First()))
        return;
    QString error;
    if (!store::Replace_Playlist(Funkcije::Main_Database(), store::Emptying::WithSlots, QString(),
                                 &error)) {
        prompter_->showError(error);
        return;
    }
    playlist().refreshChannels();
    playlist().refreshGroups();
    lblPlaylist->setText(kPlaylistLabel);
    New_Playlist = false;
}

// Marks the snapshot on the loading panel first, then returns whether the store backup succeeded.
bool Glavna::Backup() {
    loadingPanel().snapshotStarted();
    return store::Backup(Funkcije::Main_Database());
}

// The current group's name is taken before the restore so that the same group can be selected
// again afterwards. Both grids are shown and the busy state ends on every path.
void Glavna::Restore() {
    const QSqlDatabase db = Funkcije::Main_Database();
    window_kit::BusyCommand busy(this);
    window_kit::BusyCommand::pump();
    const QString group = Data2->field(QStringLiteral("grupa")).toString();
    auto showWindow = [this, &busy] {
        TDBGrid1->show();
        TDBGrid2->show();
        busy.end();
    };

    if (store::hasNoGroups(db, store::tables::loadSnapshot())) {
        // The grids come back even when the menu command hid them.
        showWindow();
        prompter_->showMessage(mainText(21));
        return;
    }

    window_kit::Working::Open();
    window_kit::BusyCommand::pump();
    const editing::Result result = editing::Session(db).restoreLoadSnapshot();

    playlist().showAllGroups();
    playlist().refreshChannels();
    // A linear search by name; if the group is gone, the position stays where the refresh left it.
    for (int row = 0; row < Data2->RecordCount(); ++row) {
        if (Data2->value(row, QStringLiteral("grupa")).toString() == group) {
            Data2->setAbsolutePosition(row);
            break;
        }
    }
    showWindow();
    window_kit::Working::Close();
    if (!result)
        prompter_->showError(mainText(281) + QStringLiteral("\n") + result.error);
    else if (result.changedRows == 0)
        prompter_->showMessage(mainText(21)); // there was no snapshot
    else
        prompter_->showMessage(mainText(64));
}

// Menus are rebuilt after the restore because the groups may have changed.
void Glavna::restoreCommand(bool fromMenu) {
    // The snapshot stays the way back after every group was deleted; only with neither
    // groups nor a snapshot (a closed playlist) is there nothing to do.
    if (Data2->RecordCount() == 0 &&
        store::hasNoGroups(Funkcije::Main_Database(), store::tables::loadSnapshot()))
        return;
    if (fromMenu) {
        TDBGrid1->hide();
        TDBGrid2->hide();
    }
    Restore();
    Kreiraj_Meni();
    // The remembered place is counted from the first group row on screen.
    if (const std::optional<int> place = Settings::Position(Settings::Section::PozicijaG)) {
        // rowAt gives -1 when no row is on screen, so qMax makes it 0. With row 10 at the top and
        // a remembered place of 3, row 13 becomes current.
        const int top = qMax(0, TDBGrid2->view()->rowAt(0));
        Data2->setAbsolutePosition(top + *place);
    }
}

// Reads both grids again and rebuilds the group menus.
void Glavna::Restore_Backup() {
    playlist().refreshChannels();
    playlist().refreshGroups();
    Kreiraj_Meni();
}

// Checks the store's slots, not the grids. The caller is set before the signal so the receiver
// sees it.
void Glavna::slotRestoreCommand() {
    if (!store::anySlotHoldsAPlaylist(Funkcije::Main_Database())) {
        prompter_->showMessage(mainText(21));
        return;
    }
    // A slot is a way back also when every group was deleted.
    window_kit::BusyCommand::pump();
    Caller_Form = CallerForm::Glavna;
    emit slotRestoreRequested();
}

// Needs at least one group row.
void Glavna::slotSaveCommand() {
    if (Data2->RecordCount() == 0)
        return;
    window_kit::BusyCommand::pump();
    Caller_Form = CallerForm::Glavna;
    emit slotSaveRequested();
}
