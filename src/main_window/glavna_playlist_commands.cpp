// Opening a playlist file, creating a new playlist, closing it, the load snapshot and the
// backup-slot buttons of the main window.
#include "main_window/glavna.h"

#include "main_window/loading_panel.h"
#include "main_window/playlist_views.h"
#include "main_window/shared_state.h"
#include "main_window/texts.h"
#include "main_window/window_caption.h"
#include "main_window/working.h"

#include "store/database.h"
#include "store/load_snapshot.h"
#include "store/m3u_load.h"
#include "store/playlist_emptying.h"
#include "store/settings.h"
#include "store/sql.h"
#include "store/table_names.h"
#include "store/transaction.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QTableView>

namespace {

QString mainText(int key) {
    return main_window::languageText(QStringLiteral("Main"), key);
}

const QString kPlaylistLabel = QStringLiteral("  Playlist name") + QStringLiteral("  :  ");

main_window::LoadingPanel& loadingPanel(Glavna& window) {
    auto* panel =
        window.findChild<main_window::LoadingPanel*>(QString(), Qt::FindDirectChildrenOnly);
    if (!panel)
        panel = new main_window::LoadingPanel(&window);
    return *panel;
}

// A slot holds a playlist when either of its tables has a row.
bool anySlotHoldsAPlaylist(const QSqlDatabase& db) {
    for (int k = 1; k <= store::tables::kSlotCount; ++k) {
        const store::TablePair slot = store::tables::slot(k);
        const QString sql = QStringLiteral("SELECT EXISTS(SELECT 1 FROM %1) OR "
                                           "EXISTS(SELECT 1 FROM %2)")
                                .arg(slot.channels, slot.groups);
        if (store::scalar(db, sql).toInt() != 0)
            return true;
    }
    return false;
}

} // namespace

void Glavna::wirePlaylistRoad() {
    loadingPanel(*this);
    auto onClick = [this](CommandButton* button, auto handler) {
        connect(button, &controls::Gumb::Click, this, handler);
    };
    auto onItem = [this](const char* name, auto handler) {
        connect(menuItem(QString::fromLatin1(name)), &QAction::triggered, this, handler);
    };
    auto open = [this] {
        New_Playlist = false;
        Open_Playlist();
    };
    onClick(cmdOpen, open);
    onItem("mnuOdpriPlaylisto", open);
    onClick(cmdNew, [this] { Create_New_Playlist(); });
    onItem("mnuNew_playlist", [this] { Create_New_Playlist(); });
    onItem("mnuClose_playlist", [this] { Close_Playlist(); });
    onClick(cmdChannel_undo2, [this] { restoreCommand(false); });
    onItem("mnuRestore_Orginal", [this] { restoreCommand(true); });
    onClick(cmdLast_undo, [this] { slotRestoreCommand(); });
    onClick(cmdSave2, [this] { slotSaveCommand(); });

    wireSaveAndExport();
    wireGridEvents();
}

Glavna::SaveFirst Glavna::Save_First() {
    return exports::saveFirst(*prompter_, Funkcije::Main_Database(), mainText(60)).answer;
}

exports::CommandResult Glavna::Save_Playlist() {
    return exports::Save_Playlist(*prompter_, Funkcije::Main_Database());
}

void Glavna::Open_Playlist() {
    main_window::showAllChannels(*this);
    txtIme_Grupe->setVisible(true);
    txtIme_Kanala->setVisible(true);

    if (Save_First() == SaveFirst::SaveFailed)
        return;

    main_window::WindowPrompter::OpenDialog dialog;
    dialog.title = QStringLiteral("Select File");
    dialog.filter = QStringLiteral("Apps (*.m3u);;All files (*.*)");
    dialog.defaultExtension = QStringLiteral("m3u");
    const QString path = prompter_->askOpenPath(dialog);
    if (path.isEmpty())
        return;

    // The five backup slots go with the playlist they were taken of.
    QString error;
    if (!store::Replace_Playlist(Funkcije::Main_Database(), store::Emptying::WithSlots, path,
                                 &error)) {
        prompter_->showError(error);
        return;
    }
    lblPlaylist->setText(kPlaylistLabel + path);
    New_Playlist = false;
    main_window::refreshChannels(*this);
    main_window::refreshGroups(*this);

    Prikazi_Kanale(path);
}

m3u::ReadResult Glavna::Prikazi_Kanale(const QString& path) {
    QCoreApplication::processEvents();
    main_window::LoadingPanel& panel = loadingPanel(*this);
    const m3u::ReadResult result = m3u::loadPlaylistFile(path, panel);
    panel.finish(result);
    return result;
}

void Glavna::Create_New_Playlist() {
    const SaveFirst answer = Save_First();
    if (answer == SaveFirst::SaveFailed)
        return;

    // Emptying and the new group are one change: either both happen or neither.
    const QSqlDatabase db = Funkcije::Main_Database();
    const bool emptying = answer != SaveFirst::NoQuestion;
    QString error;
    {
        store::Transaction transaction(db);
        bool ok = transaction.active();
        if (ok && emptying)
            ok = store::emptyPlaylistTables(db, store::Emptying::KeepSlots, &error);
        if (ok)
            ok = store::execute(db, QStringLiteral("INSERT INTO Grupa (grupa, broj) VALUES (?, ?)"),
                                {QStringLiteral("New group"), 1}, &error);
        if (ok)
            ok = transaction.commit();
        if (!ok) {
            if (error.isEmpty())
                error = db.lastError().text();
            prompter_->showError(error);
            return;
        }
    }

    if (emptying) {
        main_window::refreshChannels(*this);
        main_window::refreshGroups(*this);
    }
    if (answer == SaveFirst::Yes) {
        setWindowTitle(main_window::newPlaylistCaption());
        lblPlaylist->setText(kPlaylistLabel);
    }
    New_Playlist = true;
    Kreiraj_Meni();
    main_window::refreshGroups(*this);
    prompter_->showMessage(mainText(66));
}

void Glavna::Close_Playlist() {
    if (Save_First() == SaveFirst::SaveFailed)
        return;
    QString error;
    if (!store::Replace_Playlist(Funkcije::Main_Database(), store::Emptying::WithSlots, QString(),
                                 &error)) {
        prompter_->showError(error);
        return;
    }
    main_window::refreshChannels(*this);
    main_window::refreshGroups(*this);
    lblPlaylist->setText(kPlaylistLabel);
    New_Playlist = false;
}

bool Glavna::Backup() {
    loadingPanel(*this).snapshotStarted();
    return store::Backup(Funkcije::Main_Database());
}

void Glavna::Restore() {
    const QSqlDatabase db = Funkcije::Main_Database();
    setEnabled(false);
    QCoreApplication::processEvents();
    const QString group = Data2->field(QStringLiteral("grupa")).toString();
    auto showWindow = [this] {
        TDBGrid1->show();
        TDBGrid2->show();
        setEnabled(true);
    };

    if (store::hasNoGroups(db, store::tables::loadSnapshot())) {
        // The grids come back even when the menu command hid them.
        showWindow();
        prompter_->showMessage(mainText(21));
        return;
    }

    Working::Open();
    QCoreApplication::processEvents();
    const store::RestoreResult result = store::Restore(db);

    main_window::showAllGroups(*this);
    main_window::refreshChannels(*this);
    for (int row = 0; row < Data2->RecordCount(); ++row) {
        if (Data2->value(row, QStringLiteral("grupa")).toString() == group) {
            Data2->setAbsolutePosition(row);
            break;
        }
    }
    showWindow();
    Working::Close();
    switch (result) {
    case store::RestoreResult::Restored:
        prompter_->showMessage(mainText(64));
        break;
    case store::RestoreResult::SnapshotEmpty:
        prompter_->showMessage(mainText(21));
        break;
    case store::RestoreResult::Failed:
        prompter_->showError(
            QStringLiteral("The original playlist could not be restored; nothing was changed."));
        break;
    }
}

void Glavna::restoreCommand(bool fromMenu) {
    if (Data2->RecordCount() == 0)
        return;
    if (fromMenu) {
        TDBGrid1->hide();
        TDBGrid2->hide();
    }
    Restore();
    Kreiraj_Meni();
    // The remembered place is counted from the first group row on screen.
    if (const std::optional<int> place = Settings::Position(Settings::Section::PozicijaG)) {
        const int top = qMax(0, TDBGrid2->view()->rowAt(0));
        Data2->setAbsolutePosition(top + *place);
    }
}

void Glavna::Restore_Backup() {
    main_window::refreshChannels(*this);
    main_window::refreshGroups(*this);
    Kreiraj_Meni();
}

void Glavna::slotRestoreCommand() {
    if (!anySlotHoldsAPlaylist(Funkcije::Main_Database())) {
        prompter_->showMessage(mainText(21));
        return;
    }
    if (Data2->RecordCount() == 0)
        return;
    QCoreApplication::processEvents();
    Caller_Form = CallerForm::Glavna;
    emit slotRestoreRequested();
}

void Glavna::slotSaveCommand() {
    if (Data2->RecordCount() == 0)
        return;
    QCoreApplication::processEvents();
    Caller_Form = CallerForm::Glavna;
    emit slotSaveRequested();
}
