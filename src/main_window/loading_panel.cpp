/*
 * Drives the main window through a playlist load as the reader's observer. readingStarted locks
 * the commands, centres Picture1 and shows the count and the names. progress and pumpEvents keep
 * those current and let the window answer between lines. linesEnded and snapshotStarted hide
 * Cancel for the steps that cannot stop. finish shows the outcome by status and restores the
 * window through leaveLoadingState. The event filter turns a close during a load into a stop, and
 * closeWanted_ carries that close until finish runs.
 */
#include "main_window/loading_panel.h"

#include "main_window/glavna.h"
#include "main_window/playlist_views.h"
#include "main_window/texts.h"
#include "main_window/working.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>

namespace main_window {

namespace {

// Only the Text role changes: the box's palette is copied, edited and set back, so its other roles
// stay.
void setTextColour(QLineEdit* box, const QColor& colour) {
    QPalette colours = box->palette();
    colours.setColor(QPalette::Text, colour);
    box->setPalette(colours);
}

// A widget with no style gets black instead of its palette's window text.
QColor windowTextColour(QWidget* widget) {
    return widget->style() ? widget->palette().color(QPalette::WindowText) : QColor(Qt::black);
}

} // namespace

// The window is the panel's parent, so the panel goes with it. The filter on the window routes its
// close events to eventFilter.
LoadingPanel::LoadingPanel(Glavna* window) : QObject(window), window_(window) {
    connect(window, &Glavna::stopLoadingRequested, this, &LoadingPanel::requestStop);
    window->installEventFilter(this);
}

void LoadingPanel::readingStarted() {
    loading_ = true;
    // Cleared at each start, so a Cancel left from an earlier load does not stop this one.
    stop_ = false;
    Glavna& w = *window_;
    w.Isklopi_Sve();
    QWidget* area = w.Picture1->parentWidget();
    // Centres the picture in its parent and clamps at zero. For example, a 300-wide picture in an
    // 800-wide area sits at x 250; in a 200-wide area it would be at -50, so it sits at 0.
    w.Picture1->move(qMax(0, (area->width() - w.Picture1->width()) / 2),
                     qMax(0, (area->height() - w.Picture1->height()) / 2));
    w.Picture1->show();
    // Kept above the grids and labels that share its parent.
    w.Picture1->raise();
    w.TDBGrid1->hide();
    w.TDBGrid2->hide();
    w.Label1->show();
    w.LabelStevec->show();
    w.LabelStevec->setText(QStringLiteral("0"));
    w.txtIme_Grupe->clear();
    w.txtIme_Kanala->clear();
    w.txtIme_Grupe->show();
    w.txtIme_Kanala->show();
    w.cmdStop_Find->show();
    // showSummary paints these boxes green and red, so each load starts them again in the window's
    // text colour.
    setTextColour(w.txtIme_Grupe, windowTextColour(&w));
    setTextColour(w.txtIme_Kanala, windowTextColour(&w));
    w.Label1->setText(languageText(QStringLiteral("Work"), 2));
    // Reading runs on this same thread, so the panel is drawn now or not until the first pump.
    QCoreApplication::processEvents();
}

void LoadingPanel::rewriteStarted() {
    loading_ = true;
    // Disables the whole window; only leaveLoadingState enables it again.
    window_->setEnabled(false);
    Working::Open();
    QCoreApplication::processEvents();
}

// Only the progress window closes; loading_ and the disabled window stay until finish.
void LoadingPanel::rewriteFinished() {
    Working::Close();
}

void LoadingPanel::progress(const m3u::LoadProgress& progress) {
    window_->LabelStevec->setText(QString::number(progress.counter));
    window_->txtIme_Grupe->setText(progress.groupText);
    window_->txtIme_Kanala->setText(progress.channelText);
}

// Lets Cancel clicks and close events arrive mid-load; the reader then sees them through
// stopRequested.
void LoadingPanel::pumpEvents() {
    QCoreApplication::processEvents();
}

// The rows read are being stored, which cannot be stopped: Cancel goes, the panel says
// what is happening, and the count stays with the last entry read.
void LoadingPanel::linesEnded() {
    window_->cmdStop_Find->hide();
    window_->Label1->setText(languageText(QStringLiteral("Work"), 3));
    window_->Label1->show();
    QCoreApplication::processEvents();
}

// The copy into the load snapshot: the panel says so and hides the names and Cancel,
// since the copy cannot be stopped.
void LoadingPanel::snapshotStarted() {
    QCoreApplication::processEvents();
    window_->Label1->setText(QStringLiteral("Please wait. Making backup !"));
    window_->Label1->show();
    window_->txtIme_Grupe->hide();
    window_->txtIme_Kanala->hide();
    window_->cmdStop_Find->hide();
    QCoreApplication::processEvents();
}

// Builds the summary from two language texts. For example, with 120 entries it reads Main 174, two
// blanks, "120", a blank, Main 117 and a full stop.
void LoadingPanel::showSummary(int counter) {
    Glavna& w = *window_;
    setTextColour(w.txtIme_Grupe, QColor(0, 128, 0));
    w.txtIme_Grupe->setText(languageText(QStringLiteral("Main"), 174) + QStringLiteral("  ") +
                            QString::number(counter) + QLatin1Char(' ') +
                            languageText(QStringLiteral("Main"), 117) + QLatin1Char('.'));
    setTextColour(w.txtIme_Kanala, QColor(255, 0, 0));
    w.txtIme_Kanala->setText(languageText(QStringLiteral("Main"), 175));
    w.Label1->hide();
    w.LabelStevec->hide();
    QCoreApplication::processEvents();
}

void LoadingPanel::finish(const m3u::ReadResult& result) {
    Glavna& w = *window_;
    // NoFile leaves the grids and menu as they were. Complete also brings the window forward and
    // rebinds the channel grid to every channel.
    switch (result.status) {
    case m3u::LoadStatus::NoFile:
        break;
    case m3u::LoadStatus::Complete:
        showSummary(result.counter);
        w.Kreiraj_Meni();
        w.activateWindow();
        showAllGroups(w);
        showAllChannels(w);
        break;
    case m3u::LoadStatus::Stopped:
        // The channel grid follows the group grid's first row.
        showSummary(result.counter);
        w.Kreiraj_Meni();
        showAllGroups(w);
        break;
    case m3u::LoadStatus::Failed:
        // The rows stored before the failure stay; the grids show them.
        w.Kreiraj_Meni();
        showAllGroups(w);
        break;
    }
    // leaveLoadingState runs only if a start hook set loading_.
    if (loading_)
        leaveLoadingState();
    // The error is shown after the window is enabled again, and only when the failure carries a
    // text.
    if (result.status == m3u::LoadStatus::Failed && !result.error.isEmpty())
        w.prompter()->showError(result.error);
    if (closeWanted_) {
        closeWanted_ = false;
        // Queued with a zero delay, so the close runs after finish returns. By then loading_ is
        // false, and the filter lets the close through.
        QTimer::singleShot(0, &w, &QWidget::close);
    }
}

void LoadingPanel::leaveLoadingState() {
    Glavna& w = *window_;
    loading_ = false;
    w.Uklopi_Sve();
    w.Picture1->hide();
    w.Label1->show();
    w.LabelStevec->show();
    w.txtIme_Grupe->show();
    w.txtIme_Kanala->show();
    w.cmdStop_Find->show();
    w.setEnabled(true);
    w.TDBGrid1->show();
    w.TDBGrid2->show();
}

bool LoadingPanel::eventFilter(QObject* watched, QEvent* event) {
    // The close is swallowed, not deferred by Qt: it is ignored and marked handled, and it returns
    // through closeWanted_.
    if (watched == window_ && loading_ && event->type() == QEvent::Close) {
        stop_ = true;
        closeWanted_ = true;
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace main_window
