#include "window_kit/loading_panel.h"

#include "window_kit/busy_command.h"
#include "window_kit/playlist_pane.h"
#include "window_kit/texts.h"
#include "window_kit/working.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace window_kit {

namespace {

void setTextColour(QLineEdit* box, const QColor& colour) {
    QPalette colours = box->palette();
    colours.setColor(QPalette::Text, colour);
    box->setPalette(colours);
}

QColor windowTextColour(QWidget* widget) {
    return widget->style() ? widget->palette().color(QPalette::WindowText) : QColor(Qt::black);
}

} // namespace

LoadingPanel::LoadingPanel(LoadingHost& host)
    : QObject(host.hostWindow()), host_(host), window_(host.hostWindow()),
      w_(host.loadingWidgets()) {
    window_->installEventFilter(this);
}

LoadingPanel::~LoadingPanel() = default;

// Only Cancel takes input while a load runs; the close box stops the load and closes the
// window once the rows read so far are committed.
void LoadingPanel::beginCommand() {
    if (reading_)
        return;
    reading_ = std::make_unique<BusyCommand>(window_, QList<QWidget*>{w_.cancel});
    reading_->onCloseRefused([this] {
        stop_ = true;
        closeWanted_ = true;
    });
}

void LoadingPanel::centre() {
    const QWidget* area = w_.panel->parentWidget();
    w_.panel->move(qMax(0, (area->width() - w_.panel->width()) / 2),
                   qMax(0, (area->height() - w_.panel->height()) / 2));
}

void LoadingPanel::present() {
    centre();
    w_.panel->show();
    w_.panel->raise();
}

void LoadingPanel::readingStarted() {
    loading_ = true;
    stop_ = false;
    beginCommand();
    host_.disableAll();
    present();
    host_.playlist().channelGrid()->hide();
    host_.playlist().groupGrid()->hide();
    w_.message->show();
    w_.counter->show();
    w_.counter->setText(QStringLiteral("0"));
    w_.groupName->clear();
    w_.channelName->clear();
    w_.groupName->show();
    w_.channelName->show();
    w_.cancel->show();
    setTextColour(w_.groupName, windowTextColour(window_));
    setTextColour(w_.channelName, windowTextColour(window_));
    w_.message->setText(languageText(QStringLiteral("Work"), 2));
    window_kit::BusyCommand::pump();
}

void LoadingPanel::rewriteStarted() {
    loading_ = true;
    beginCommand();
    window_->setEnabled(false);
    Working::Open();
    window_kit::BusyCommand::pump();
}

void LoadingPanel::rewriteFinished() {
    Working::Close();
}

void LoadingPanel::progress(const m3u::LoadProgress& progress) {
    w_.counter->setText(QString::number(progress.counter));
    w_.groupName->setText(progress.groupText);
    w_.channelName->setText(progress.channelText);
}

void LoadingPanel::pumpEvents() {
    window_kit::BusyCommand::pump();
}

// The rows read are being stored, which cannot be stopped: Cancel goes, the panel says
// what is happening, and the count stays with the last entry read.
void LoadingPanel::linesEnded() {
    w_.cancel->hide();
    w_.message->setText(languageText(QStringLiteral("Work"), 3));
    w_.message->show();
    window_kit::BusyCommand::pump();
}

// The copy into the load snapshot: the panel says so and hides the names and Cancel,
// since the copy cannot be stopped.
void LoadingPanel::snapshotStarted() {
    window_kit::BusyCommand::pump();
    w_.message->setText(QStringLiteral("Please wait. Making backup !"));
    w_.message->show();
    w_.groupName->hide();
    w_.channelName->hide();
    w_.cancel->hide();
    window_kit::BusyCommand::pump();
}

void LoadingPanel::showSummary(int counter) {
    setTextColour(w_.groupName, QColor(0, 128, 0));
    w_.groupName->setText(languageText(QStringLiteral("Main"), 174) + QStringLiteral("  ") +
                          QString::number(counter) + QLatin1Char(' ') +
                          languageText(QStringLiteral("Main"), 117) + QLatin1Char('.'));
    setTextColour(w_.channelName, QColor(255, 0, 0));
    w_.channelName->setText(languageText(QStringLiteral("Main"), 175));
    w_.message->hide();
    w_.counter->hide();
    window_kit::BusyCommand::pump();
}

void LoadingPanel::finish(const m3u::ReadResult& result) {
    switch (result.status) {
    case m3u::LoadStatus::NoFile:
        break;
    case m3u::LoadStatus::Complete:
        showSummary(result.counter);
        host_.rebuildGroupMenus();
        window_->activateWindow();
        host_.playlist().showAllGroups();
        host_.playlist().showAllChannels();
        break;
    case m3u::LoadStatus::Stopped:
        // The channel grid follows the group grid's first row. An undone load has nothing
        // to sum up: the playlist open before is back.
        if (!result.undone)
            showSummary(result.counter);
        host_.rebuildGroupMenus();
        host_.playlist().showAllGroups();
        break;
    case m3u::LoadStatus::Failed:
        // The rows stored before the failure stay; the grids show them.
        host_.rebuildGroupMenus();
        host_.playlist().showAllGroups();
        break;
    }
    if (result.undone && result.status != m3u::LoadStatus::NoFile) {
        // The playlist open before is back: the grids and the boxes may hold rows of the
        // undone load.
        w_.groupName->clear();
        w_.channelName->clear();
        host_.playlist().showAllGroups();
        host_.playlist().showAllChannels();
    }
    if (loading_)
        leaveLoadingState();
    if (result.status == m3u::LoadStatus::Failed && !result.error.isEmpty())
        host_.prompter()->showError(result.error);
    if (closeWanted_) {
        closeWanted_ = false;
        QTimer::singleShot(0, window_, &QWidget::close);
    }
}

void LoadingPanel::leaveLoadingState() {
    // Input held during the load is dropped before the commands come back.
    reading_.reset();
    loading_ = false;
    host_.enableAll();
    w_.panel->hide();
    w_.message->show();
    w_.counter->show();
    w_.groupName->show();
    w_.channelName->show();
    w_.cancel->show();
    window_->setEnabled(true);
    host_.playlist().channelGrid()->show();
    host_.playlist().groupGrid()->show();
}

bool LoadingPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && loading_ && event->type() == QEvent::Close) {
        stop_ = true;
        closeWanted_ = true;
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace window_kit
