#include "main_window/glavna.h"

#include "main_window/about.h"
#include "main_window/fonts.h"
#include "main_window/shared_state.h"
#include "main_window/texts.h"
#include "main_window/window_caption.h"
#include "main_window/working.h"

#include "controls/proportional_resizer.h"
#include "controls/twips.h"
#include "store/compaction.h"
#include "store/database.h"
#include "store/language.h"
#include "store/settings.h"
#include "store/sql.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QSqlQuery>

#include <cmath>

namespace {
Glavna* theMainWindow = nullptr;
} // namespace

Glavna::Glavna(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Glavna"));
    main_window::installFontSubstitutes();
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
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect place = rect();
        place.moveCenter(screen->availableGeometry().center());
        move(place.topLeft());
    }
    connect(menuItem(QStringLiteral("mnuIzhod")), &QAction::triggered, this, &Glavna::exitCommand);
    wireRemainingCommands();
    wirePlaylistRoad();
    disableUnbuiltCommands();
    theMainWindow = this;
}

Glavna::~Glavna() {
    if (theMainWindow == this)
        theMainWindow = nullptr;
}

void Glavna::setPrompter(main_window::WindowPrompter* prompter) {
    prompter_ = prompter ? prompter : &ownPrompter_;
}

void Glavna::Prompter::beginBusy(const QString& text) {
    window_->Isklopi_Sve();
    window_->Label1->setText(text);
    // A save has no names to show and cannot be cancelled.
    window_->LabelStevec->setVisible(false);
    window_->txtIme_Grupe->setVisible(false);
    window_->txtIme_Kanala->setVisible(false);
    window_->cmdStop_Find->setVisible(false);
    window_->placeLoadingPanel();
    window_->Picture1->show();
    window_->Picture1->raise();
    QCoreApplication::processEvents();
}

void Glavna::Prompter::keepResponsive() {
    QCoreApplication::processEvents();
}

void Glavna::Prompter::endBusy() {
    window_->Picture1->hide();
    window_->LabelStevec->setVisible(true);
    window_->txtIme_Grupe->setVisible(true);
    window_->txtIme_Kanala->setVisible(true);
    window_->cmdStop_Find->setVisible(true);
    window_->Uklopi_Sve();
}

Glavna* Glavna::instance() {
    return theMainWindow;
}

void Glavna::Load() {
    QCoreApplication::processEvents();
    Funkcije::Open_Database();

    // Ticks left by the previous run; only rows that carry one are written.
    const QSqlDatabase db = Funkcije::Main_Database();
    store::execute(db, QStringLiteral("UPDATE Playlist SET izberi=0 WHERE izberi<>0"));
    store::execute(db, QStringLiteral("UPDATE Grupa SET izberi=0 WHERE izberi<>0"));

    main_window::setLanguageFileName(Funkcije::Stored_Language_File_Name());

    setWindowTitle(main_window::startupCaption());

    Kreiraj_Meni();
    Prevedi();
    updateWebPageCommands();

    bindGroupsAtStart();
    bindChannelsAtStart();

    Caller_Form = CallerForm::Glavna;
    showPlaylistName();
    placeLoadingPanel();
}

void Glavna::bindGroupsAtStart() {
    controls::RecordSource groups;
    groups.connection = QString::fromLatin1(Funkcije::kMainConnection);
    groups.table = QStringLiteral("Grupa");
    groups.orderBy = QStringLiteral("type, broj");
    Data2->setRecordSource(groups);
    Data2->Refresh();
    Nastavitve_Grida_Grupa();
}

void Glavna::bindChannelsAtStart() {
    controls::RecordSource channels;
    channels.connection = QString::fromLatin1(Funkcije::kMainConnection);
    channels.table = QStringLiteral("Playlist");
    channels.fields =
        QStringList{QStringLiteral("izberi"),  QStringLiteral("grupa"), QStringLiteral("name"),
                    QStringLiteral("tvgname"), QStringLiteral("tvgid"), QStringLiteral("link"),
                    QStringLiteral("logo"),    QStringLiteral("broj"),  QStringLiteral("type")};
    channels.orderBy = QStringLiteral("broj");
    Data1->setRecordSource(channels);
    Data1->Refresh();
    Nastavitve_Grida();
}

void Glavna::showPlaylistName() {
    QString name;
    QSqlQuery query = store::select(Funkcije::Main_Database(),
                                    QStringLiteral("SELECT Ime FROM Izbrana_Playlista"));
    if (query.isActive() && query.next())
        name = query.value(0).toString();
    lblPlaylist->setText(QStringLiteral("  Playlist : ") + name);
}

// The loading panel stays in the middle of the window's client area, whatever its size.
void Glavna::placeLoadingPanel() {
    if (!Picture1 || !form_)
        return;
    const QSize area = form_->size();
    const QSize panel = Picture1->size();
    Picture1->move(qMax(0, (area.width() - panel.width()) / 2),
                   qMax(0, (area.height() - panel.height()) / 2));
}

void Glavna::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placeLoadingPanel();
}

void Glavna::Compact_Database() {
    Data1->close();
    Data2->close();
    QCoreApplication::processEvents();
    // A large store takes seconds; the windows keep painting meanwhile, without taking
    // any input.
    store::Compact_Database(
        [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50); });
}

void Glavna::Unload() {
    if (shutDown_)
        return;
    shutDown_ = true;
    unloading_ = true;
    // Hiding the window at once would make a long compaction look like a crash, and a
    // user who started the editor again meanwhile would be refused with no editor in
    // sight.
    setEnabled(false);
    Working::Open();
    Compact_Database();
    Working::Close();
    if (main_window::languageFileName().isEmpty())
        main_window::setLanguageFileName(QStringLiteral("English.lng"));
    Settings::Write_Language_Name(main_window::languageFileName());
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
