// The "&EPG" and "&Logo" menus of the main window: the EPG archive, the shipped EPG list
// (import into the playlist, text export), the guide address, and the logo archive. The
// work itself is done by the epg and logos operations; this file asks, shows progress and
// reports.
#include "main_window/glavna.h"

#include "epg/epg_address.h"
#include "epg/epg_archive.h"
#include "epg/epg_list_export.h"
#include "logos/logo_archive.h"
#include "store/database.h"
#include "store/logo_file.h"
#include "window_kit/busy_command.h"
#include "window_kit/texts.h"
#include "window_kit/working.h"

#include <QElapsedTimer>

namespace {

// [Main] texts of the commands.
constexpr int kOverwriteQuestion = 19;
constexpr int kEpgImportDone = 20;
constexpr int kEpgListExported = 47;
constexpr int kEpgArchiveSaved = 51;
constexpr int kEpgAddressPrompt = 59;
constexpr int kLogoImportBusy = 134;
constexpr int kLogosImported = 135;
constexpr int kLogosExported = 136;
constexpr int kLogoExportQuestion = 137;
// [Main] texts of the failures, which the commands report instead of their success text.
constexpr int kLogoFileUnreadable = 250;
constexpr int kEpgAddressRefused = 251;
constexpr int kEpgArchiveNotSaved = 252;
constexpr int kEpgImportFailed = 253;
constexpr int kEpgListNotExported = 254;
constexpr int kEpgAddressNotStored = 255;
constexpr int kLogoExportFailed = 256;
constexpr int kLogoImportFailed = 257;
// [Main] texts of the shipped EPG list when it is empty, as the editor ships it.
constexpr int kNoShippedEpgListImported = 258;
constexpr int kNoShippedEpgListExported = 259;

QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

QString failureText(int key, const QString& reason) {
    return mainText(key) + QStringLiteral("\n") + reason;
}

// Lets the progress window move during a long walk, at most every 50 ms; what the user
// types meanwhile waits, since the main window is disabled anyway.
std::function<void()> keepResponsive() {
    return [sinceLast = QElapsedTimer()]() mutable {
        if (sinceLast.isValid() && sinceLast.elapsed() < 50)
            return;
        window_kit::BusyCommand::pump();
        sinceLast.start();
    };
}

} // namespace

void Glavna::wireEpgLogoCommands() {
    auto onItem = [this](const char* name, void (Glavna::*command)()) {
        if (QAction* action = menuItem(QString::fromLatin1(name)))
            connect(action, &QAction::triggered, this, command);
    };
    onItem("mnuSSEpgUrl", &Glavna::mnuSSEpgUrl_Click);
    onItem("mnuSave_EPG_settings_to_archive", &Glavna::mnuSave_EPG_settings_to_archive_Click);
    onItem("mnuExport_logos_to_archive", &Glavna::mnuExport_logos_to_archive_Click);
    onItem("mnuImport_Logos_From_Archive", &Glavna::mnuImport_Logos_From_Archive_Click);
    if (QAction* action = menuItem(QStringLiteral("mnuImport_EPG_channels_settings"))) {
        connect(action, &QAction::triggered, this, [this] {
            if (Data1->RecordCount() > 0)
                Import_EPG();
        });
    }
    if (QAction* action = menuItem(QStringLiteral("mnuExport_EPG_Channels_adress"))) {
        connect(action, &QAction::triggered, this, [this] {
            if (Data1->RecordCount() > 0)
                Export_EPG();
        });
    }
}

void Glavna::beginArchiveWork(const QString& text) {
    archiveWork_ =
        std::make_unique<window_kit::BusyCommand>(this, window_kit::BusyCommand::Progress::Show);
    if (!text.isEmpty())
        archiveWork_->working()->Label1->setText(text);
    window_kit::BusyCommand::pump();
}

void Glavna::endArchiveWork() {
    archiveWork_.reset();
}

void Glavna::mnuSave_EPG_settings_to_archive_Click() {
    if (Data1->RecordCount() == 0)
        return;
    beginArchiveWork(QString());
    const store::CommandOutcome saved = epg::saveToArchive(Funkcije::Main_Database());
    endArchiveWork();
    if (saved.ok)
        prompter()->showMessage(mainText(kEpgArchiveSaved));
    else
        prompter()->showError(failureText(kEpgArchiveNotSaved, saved.error));
}

void Glavna::Import_EPG() {
    const store::LogoFile logoFile;
    if (!logoFile.isOpen()) {
        prompter()->showError(failureText(kLogoFileUnreadable, logoFile.error()));
        return;
    }
    // "Done." over an empty list would claim work that was not done. A list that cannot
    // be read is reported by the import itself.
    const std::optional<bool> shipped = epg::hasShippedList(logoFile.database());
    if (shipped && !*shipped) {
        prompter()->showMessage(mainText(kNoShippedEpgListImported));
        return;
    }
    beginArchiveWork(QString());
    const store::CommandOutcome imported = epg::importFromShippedList(
        Funkcije::Main_Database(), logoFile.database(), keepResponsive());
    playlist_->refreshChannels();
    endArchiveWork();
    if (imported.ok)
        prompter()->showMessage(mainText(kEpgImportDone));
    else
        prompter()->showError(failureText(kEpgImportFailed, imported.error));
}

void Glavna::Export_EPG() {
    // The list is read first: an empty one (as the editor ships it) writes no file at all.
    const store::LogoFile logoFile;
    if (!logoFile.isOpen()) {
        prompter()->showError(failureText(kLogoFileUnreadable, logoFile.error()));
        return;
    }
    QList<epg::ShippedEntry> entries;
    QString error;
    if (!epg::readShippedList(logoFile.database(), entries, error)) {
        prompter()->showError(failureText(kEpgListNotExported, error));
        return;
    }
    if (entries.isEmpty()) {
        prompter()->showMessage(mainText(kNoShippedEpgListExported));
        return;
    }

    window_kit::FileDialog dialog;
    dialog.title = QStringLiteral("Select File");
    dialog.filter = QStringLiteral("Apps (*.txt);;All files (*.*)");
    dialog.defaultExtension = QStringLiteral("txt");
    const QString chosen = prompter()->askSavePath(dialog);
    if (chosen.isEmpty())
        return;
    const QString path = epg::listTextPath(chosen);
    if (Funkcije::File_Exists(path) && !prompter()->askYesNo(mainText(kOverwriteQuestion)))
        return;
    if (!epg::writeEpgList(path, entries, error)) {
        prompter()->showError(failureText(kEpgListNotExported, error));
        return;
    }
    prompter()->showMessage(mainText(kEpgListExported));
}

void Glavna::mnuSSEpgUrl_Click() {
    if (Data2->RecordCount() == 0)
        return;
    const QString address = prompter()->askText(mainText(kEpgAddressPrompt), windowTitle(), {});
    // Cancel and an empty answer keep the stored address.
    if (address.isEmpty())
        return;
    if (!epg::isAcceptableAddress(address)) {
        prompter()->showError(mainText(kEpgAddressRefused));
        return;
    }
    const store::CommandOutcome stored = epg::setAddress(Funkcije::Main_Database(), address);
    if (!stored.ok)
        prompter()->showError(failureText(kEpgAddressNotStored, stored.error));
}

void Glavna::mnuExport_logos_to_archive_Click() {
    if (!prompter()->askYesNo(mainText(kLogoExportQuestion)))
        return;
    // What the channel grid shows decides: an empty group exports nothing.
    if (Data1->RecordCount() == 0)
        return;
    const store::LogoFile logoFile;
    if (!logoFile.isOpen()) {
        prompter()->showError(failureText(kLogoFileUnreadable, logoFile.error()));
        return;
    }
    beginArchiveWork(QString());
    const store::CommandOutcome exported =
        logos::exportToArchive(Funkcije::Main_Database(), logoFile.database(), keepResponsive());
    endArchiveWork();
    if (exported.ok)
        prompter()->showMessage(mainText(kLogosExported));
    else
        prompter()->showError(failureText(kLogoExportFailed, exported.error));
}

void Glavna::mnuImport_Logos_From_Archive_Click() {
    const store::LogoFile logoFile;
    if (!logoFile.isOpen()) {
        prompter()->showError(failureText(kLogoFileUnreadable, logoFile.error()));
        return;
    }
    beginArchiveWork(mainText(kLogoImportBusy));
    const store::CommandOutcome imported =
        logos::importFromArchive(Funkcije::Main_Database(), logoFile.database(), keepResponsive());
    playlist_->refreshChannels();
    endArchiveWork();
    Uklopi_Sve();
    if (imported.ok)
        prompter()->showMessage(QString::number(imported.rows) + QStringLiteral(" ") +
                                mainText(kLogosImported));
    else
        prompter()->showError(failureText(kLogoImportFailed, imported.error));
}
