// The main window's own small commands: the group kind repair, the language and column
// windows, the about window and the two web pages.
#include "main_window/glavna.h"

#include "main_window/about.h"
#include "main_window/column_window.h"
#include "main_window/language_window.h"
#include "window_kit/busy_command.h"
#include "window_kit/texts.h"
#include "window_kit/working.h"

#include "network/web_pages.h"
#include "store/database.h"
#include "store/group_kind_repair.h"

#include <QPointer>

namespace {
// [Main] text of a repair that could not be committed.
constexpr int kGroupKindRepairFailedKey = 180;
} // namespace

void Glavna::wireRemainingCommands() {
    wireToolsCommands();
    wireNavigation();
    wireOpenUrl();
    wireEpgLogoCommands();
    wireSelectionModes();
    wireMoveCommands();
    wireRecordDialogs();
    wireDeletesAndGroupMoves();
    wireEpgCodeOpener();
    wireMergeOpener();
    wireLogoEditorOpener();
    wireChannelExplorerOpener();
    wireChannelEditorOpener();
    wireSearchOpener();
    wireEpgEditorOpener();
    wireGroupEditorOpener();
}

void Glavna::wireToolsCommands() {
    auto onItem = [this](const char* name, void (Glavna::*command)()) {
        if (QAction* action = menuItem(QString::fromLatin1(name)))
            connect(action, &QAction::triggered, this, command);
    };
    onItem("mnuFix_group_type_error", &Glavna::Popravi_Group_Type);
    onItem("mnuSelectLanguage", &Glavna::mnuSelectLanguage_Click);
    onItem("mnuSelect_rows", &Glavna::mnuSelect_rows_Click);
    onItem("mnuAbout", &Glavna::mnuAbout_Click);
    onItem("mnuHomePage", &Glavna::openHomePage);
    onItem("mnuCheckUpdates", &Glavna::openUpdatePage);
    connect(cmdHome_Page, &CommandButton::Click, this, &Glavna::openHomePage);
    connect(cmdCheck_Updates, &CommandButton::Click, this, &Glavna::openUpdatePage);
    // A web site set in the settings while the program runs is seen here too.
    connect(mnuHelp, &QMenu::aboutToShow, this, &Glavna::updateWebPageCommands);
}

void Glavna::Popravi_Group_Type() {
    window_kit::BusyCommand::pump();
    window_kit::BusyCommand busy(this, window_kit::BusyCommand::Progress::Show);
    busy.working()->Label1->setText(QString::fromLatin1(store::kGroupKindRepairBusyText));
    window_kit::BusyCommand::pump();

    const store::GroupKindRepairResult result =
        store::Popravi_Group_Type(Funkcije::Main_Database());

    // The group grid shows the groups by kind, then by number, whatever the repair did.
    playlist_->showAllGroups();
    busy.end();
    Uklopi_Sve();
    if (result.ok) {
        prompter()->showMessage(QString::fromLatin1(store::kGroupKindRepairDoneMessage));
    } else {
        // A repair that failed changed nothing; it is never reported as done.
        prompter()->showError(
            window_kit::languageText(QStringLiteral("Main"), kGroupKindRepairFailedKey) +
            QStringLiteral("\n") + result.error);
    }
}

void Glavna::mnuSelectLanguage_Click() {
    if (languageWindow_) {
        languageWindow_->raise();
        languageWindow_->activateWindow();
        return;
    }
    // The chooser has no owner and may outlive this window in a test; it reaches the
    // window only while that still exists.
    const QPointer<Glavna> self(this);
    main_window::Language::MainWindowLink link;
    link.hide = [self] {
        if (self)
            self->hide();
    };
    link.show = [self] {
        if (self && !self->isShutDown())
            self->show();
    };
    link.retranslate = [self] {
        if (self && !self->isShutDown())
            self->Prevedi();
    };
    auto* window = new main_window::Language(std::move(link));
    window->setAttribute(Qt::WA_DeleteOnClose);
    languageWindow_ = window;
    window->show();
}

void Glavna::mnuSelect_rows_Click() {
    const QPointer<Glavna> self(this);
    auto* dialog = new Kolone_prikaz(
        [self] {
            if (self)
                self->Nastavitve_Grida();
        },
        this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void Glavna::mnuAbout_Click() {
    auto* about = new About(this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->open();
}

void Glavna::setUrlOpener(network::UrlOpener opener) {
    urlOpener_ = opener ? std::move(opener) : network::systemBrowser();
    applyUrlOpener();
}

// Without a web site in the settings the two pages are disabled and would open nothing.
void Glavna::openHomePage() {
    network::openHomePage(urlOpener_);
}

void Glavna::openUpdatePage() {
    network::openUpdatePage(window_kit::versionText(), urlOpener_);
}
