#include "main_window/glavna.h"

#include "main_window/about.h"
#include "main_window/shared_state.h"
#include "main_window/window_caption.h"
#include "window_kit/busy_command.h"
#include "window_kit/fonts.h"
#include "window_kit/texts.h"
#include "window_kit/window_placement.h"
#include "window_kit/working.h"

#include "controls/proportional_resizer.h"
#include "controls/twips.h"
#include "editing/session.h"
#include "store/compaction.h"
#include "store/database.h"
#include "store/language.h"
#include "store/playlist_emptying.h"
#include "store/settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>

#include <cmath>

Glavna::Glavna(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Glavna"));
    window_kit::installFontSubstitutes();
    setWindowTitle(QStringLiteral(KALVENTO_TITLE));
    buildLayout();
    buildMenus();
    // Every control follows the window's size; the resizer itself is no control.
    Resize = new controls::AutoResize(this);
    Resize->setObjectName(QStringLiteral("Resize"));
    Resize->setProperty("Tag", QStringLiteral("NO"));
    Resize->setAspectRatioValue(0);
    const QSize inner = controls::twipsSize(15105, 8025);
    resize(inner.width(), inner.height() + menuBar()->sizeHint().height());
    window_kit::centreOnScreen(*this);
    connect(menuItem(QStringLiteral("mnuIzhod")), &QAction::triggered, this, &Glavna::exitCommand);
    wireRemainingCommands();
    wirePlaylistRoad();
    wirePlayback();
    disableUnbuiltCommands();
    // The progress window enables this window again when it closes.
    window_kit::Working::setMainWindow(this);
}

Glavna::~Glavna() = default;

void Glavna::setPrompter(window_kit::WindowPrompter* prompter) {
    prompter_ = prompter ? prompter : &ownPrompter_;
}

void Glavna::Prompter::beginBusy(const QString& text) {
    busy_ = std::make_unique<window_kit::BusyCommand>(window_, QList<QWidget*>());
    window_->Isklopi_Sve();
    window_->Label1->setText(text);
    // A save has no names to show and cannot be cancelled.
    window_->LabelStevec->setVisible(false);
    window_->txtIme_Grupe->setVisible(false);
    window_->txtIme_Kanala->setVisible(false);
    window_->cmdStop_Find->setVisible(false);
    window_->loadingPanel().present();
    window_kit::BusyCommand::pump();
}

void Glavna::Prompter::keepResponsive() {
    window_kit::BusyCommand::pump();
}

void Glavna::Prompter::endBusy() {
    window_->Picture1->hide();
    window_->LabelStevec->setVisible(true);
    window_->txtIme_Grupe->setVisible(true);
    window_->txtIme_Kanala->setVisible(true);
    window_->cmdStop_Find->setVisible(true);
    busy_.reset();
    window_->Uklopi_Sve();
}

void Glavna::Load() {
    window_kit::BusyCommand::pump();
    Funkcije::Open_Database();

    // Ticks left by the previous run; only rows that carry one are written.
    editing::Session(Funkcije::Main_Database()).clearTicks();

    window_kit::setLanguageFileName(Funkcije::Stored_Language_File_Name());

    setWindowTitle(main_window::startupCaption());

    Kreiraj_Meni();
    Prevedi();
    updateWebPageCommands();

    playlist_->showAllGroups();
    // That refresh queues the group grid's row change, which shows the current group's
    // channels before the window is first painted: the channel grid starts with them, rather
    // than reading every channel of the playlist for a view nobody would see.
    playlist_->showCurrentGroupChannels();

    Caller_Form = CallerForm::Glavna;
    showPlaylistName();
    loadingPanel().centre();
}

void Glavna::showPlaylistName() {
    lblPlaylist->setText(QStringLiteral("  Playlist : ") +
                         store::playlistName(Funkcije::Main_Database()));
}

void Glavna::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (loadingPanel_)
        loadingPanel_->centre();
}

void Glavna::Compact_Database() {
    Data1->close();
    Data2->close();
    window_kit::BusyCommand::pump();
    // A large store takes seconds; the windows keep painting meanwhile, without taking
    // any input.
    store::Compact_Database([] { window_kit::BusyCommand::pump(50); });
}

void Glavna::Unload() {
    if (shutDown_)
        return;
    shutDown_ = true;
    unloading_ = true;
    // Hiding the window at once would make a long compaction look like a crash, and a
    // user who started the editor again meanwhile would be refused with no editor in
    // sight.
    window_kit::BusyCommand busy(this, window_kit::BusyCommand::Progress::Show);
    Compact_Database();
    busy.end();
    if (window_kit::languageFileName().isEmpty())
        window_kit::setLanguageFileName(QStringLiteral("English.lng"));
    Settings::Write_Language_Name(window_kit::languageFileName());
    const QRect outer = frameGeometry();
    Settings::Write_Window_Size(int(std::lround(controls::pixelsToTwips(outer.width()))),
                                int(std::lround(controls::pixelsToTwips(outer.height()))));
    unloading_ = false;
    QCoreApplication::quit();
}

// The close box and Exit end the program alike: every other window is closed first, with
// its own close handling, so nothing they hold is lost or keeps the store open during
// compaction. A close asked for while the shut-down runs waits for it to end.
void Glavna::closeEvent(QCloseEvent* event) {
    if (unloading_) {
        event->ignore();
        return;
    }
    closeOtherWindows();
    Unload();
    event->accept();
}

void Glavna::closeOtherWindows() {
    if (shutDown_)
        return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window == this || qobject_cast<QMenu*>(window))
            continue;
        if (window->testAttribute(Qt::WA_WState_Created))
            window->close();
    }
}

void Glavna::exitCommand() {
    closeOtherWindows();
    Unload();
    close();
}
