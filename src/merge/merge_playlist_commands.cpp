// The merge window's commands: reading the second playlist, the merge, the restore of the
// load snapshot and the backup slots.
#include "merge/merge_playlist.h"

#include "editing/beside_the_event_loop.h"
#include "editing/session.h"
#include "store/database.h"
#include "store/group_counts.h"
#include "store/m3u_merge_options.h"
#include "store/playlist_queries.h"
#include "window_kit/busy_command.h"
#include "window_kit/playlist_pane.h"
#include "window_kit/snapshot_restore.h"
#include "window_kit/texts.h"
#include "window_kit/working.h"

#include <QTimer>

namespace {

constexpr int kNoSnapshotKey = 21;
constexpr int kMergedKey = 172;
// Failures of this window, each followed by the engine's text.
constexpr int kNotReadKey = 310;
constexpr int kNotMergedKey = 311;

QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

} // namespace

void Merge_Playlist::Open_Playlist() {
    if (loading_ || busy_)
        return;
    window_kit::WindowPrompter::OpenDialog dialog;
    dialog.title = QStringLiteral("Select File");
    dialog.filter = QStringLiteral("Apps (*.m3u);;All files (*)");
    dialog.defaultExtension = QStringLiteral("m3u");
    const QString path = prompter_->askOpenPath(dialog);
    if (path.isEmpty())
        return;
    setWindowTitle(QStringLiteral("         Playlist name") + QStringLiteral("  :  ") + path);
    emit secondPlaylistChosen();

    // While the reader runs only its Cancel takes input; the close box stops the reading
    // and closes the window once it has ended.
    window_kit::BusyCommand reading(this, QList<QWidget*>{cmdStop_Find});
    reading.onCloseRefused([this] {
        stopLoading_ = true;
        closeWanted_ = true;
    });
    // The reader empties the side tables first and fills them in one transaction.
    const m3u::ReadResult result =
        m3u::readPlaylist(Funkcije::Main_Database(), path, m3u::mergeWindowOptions(), *this);
    QString countError;
    if (result.status == m3u::LoadStatus::Failed) {
        // What was read before the failure stays: its groups get their counts, so the
        // right grid shows it as it is.
        store::Zapisi_Stevilo_Grupa(Funkcije::Main_Database(), store::tables::second(),
                                    &countError);
    }
    reading.end();
    loading_ = false;
    window_kit::Working::Close();
    setEnabled(true);
    setCommandsEnabled(true);
    hidePanel();
    refreshRight();
    if (result.status == m3u::LoadStatus::Failed) {
        QString cause = result.error;
        if (!countError.isEmpty())
            cause += QStringLiteral("\n") + countError;
        prompter_->showError(mainText(kNotReadKey) + QStringLiteral("\n") + cause);
    }
    if (closeWanted_) {
        closeWanted_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void Merge_Playlist::cmdMerge_Click() {
    if (Data2->RecordCount() > 0)
        Merge();
}

void Merge_Playlist::Merge() {
    if (loading_ || busy_)
        return;
    busy_ = true;
    setCommandsEnabled(false);
    // Nothing the user gives this window reaches it until the merge has ended.
    window_kit::BusyCommand merging(this, QList<QWidget*>());
    // A million rows merge in a few long statements: they run beside the event loop, so
    // this window keeps painting and the progress window moves. The grids let go of their
    // rows meanwhile and read them again afterwards.
    Data1->close();
    Data2->close();
    window_kit::Working::Open();
    const editing::Result result =
        editing::runBesideTheEventLoop(Funkcije::Database_Path(), [](const QSqlDatabase& db) {
            return editing::Session(db).mergeFrom(store::tables::second());
        });
    merging.end();
    window_kit::Working::Close();
    busy_ = false;
    setCommandsEnabled(true);
    if (!result) {
        // Nothing was merged: the window stays, so the user may try again or close.
        prompter_->showError(mainText(kNotMergedKey) + QStringLiteral("\n") + result.error);
        refreshLeft();
        refreshRight();
        return;
    }
    host_.rebuildGroupMenus();
    host_.playlist().refreshChannels();
    host_.playlist().refreshGroups();
    prompter_->showMessage(mainText(kMergedKey));
    close();
}

void Merge_Playlist::Restore() {
    if (loading_ || busy_)
        return;
    // The side tables stay: a second playlist already read can still be merged.
    window_kit::restoreLoadSnapshot(*prompter_, host_, [this] { refreshLeft(); });
}

void Merge_Playlist::cmdSave_Click() {
    if (loading_ || busy_)
        return;
    window_kit::BusyCommand::pump();
    emit slotSaveRequested();
}

void Merge_Playlist::cmdLast_undo_Click() {
    if (loading_ || busy_)
        return;
    // The dialog opens when any slot holds a playlist, not only the first.
    if (!store::anySlotHoldsAPlaylist(Funkcije::Main_Database())) {
        prompter_->showMessage(mainText(kNoSnapshotKey));
        return;
    }
    window_kit::BusyCommand::pump();
    emit slotRestoreRequested();
    // A restore in the dialog reloaded the main window; this window's left grid follows.
    refreshLeft();
}

void Merge_Playlist::readingStarted() {
    loading_ = true;
    stopLoading_ = false;
    setCommandsEnabled(false);
    showPanel();
    window_kit::BusyCommand::pump();
}

void Merge_Playlist::rewriteStarted() {
    loading_ = true;
    setEnabled(false);
    window_kit::Working::Open();
    window_kit::BusyCommand::pump();
}

void Merge_Playlist::rewriteFinished() {
    window_kit::Working::Close();
    setEnabled(true);
}

void Merge_Playlist::progress(const m3u::LoadProgress& progress) {
    LabelStevec->setText(QString::number(progress.counter));
    txtIme_Grupe->setText(progress.groupText);
    txtIme_Kanala->setText(progress.channelText);
}

void Merge_Playlist::pumpEvents() {
    window_kit::BusyCommand::pump();
}
