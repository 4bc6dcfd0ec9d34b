#include "main_window/startup.h"

#include "main_window/glavna.h"
#include "window_kit/texts.h"

#include "store/database.h"
#include "store/ini_handling.h"
#include "store/integrity_check.h"
#include "store/language.h"
#include "store/program_folder.h"
#include "store/program_folder_lock.h"
#include "store/settings.h"

namespace main_window {
namespace {

constexpr int kAlreadyRunningKey = 182;
constexpr int kReadOnlyStoreKey = 183;
constexpr int kDamagedStoreKey = 402;
constexpr int kTakeOverLockKey = 403;
constexpr int kNewerStoreKey = 420;
constexpr int kColumnLayoutKey = 498;

QString withPath(int key, const QString& path) {
    return window_kit::languageText(QStringLiteral("Main"), key) + QStringLiteral("\n\n") + path;
}

// The lock file and its holder, as the lock messages name them.
QString lockDetails(const store::ProgramFolderLock& lock) {
    return QStringLiteral("\n\n") + store::ProgramFolderLock::path() + QStringLiteral("\n") +
           lock.holderText();
}

// A settings or language file that cannot be read. Its own texts may be what is broken, so
// the message is the program's own English.
void tellUnreadableFiles(Glavna& window) {
    const struct {
        QString path;
        const char* standIn;
    } files[] = {{Funkcije::Settings_File(), "its default settings"},
                 {Funkcije::Language_File_Path(Funkcije::Language_File_Name()),
                  "its built-in English texts"}};
    for (const auto& file : files) {
        const char* why = nullptr;
        switch (INIhandling::Check_File(file.path)) {
        case INIhandling::FileState::TooLarge:
            why = "it is larger than 1 MiB";
            break;
        case INIhandling::FileState::NotText:
            why = "it is not a text file";
            break;
        case INIhandling::FileState::Readable:
        case INIhandling::FileState::Missing:
            continue;
        }
        window.prompter()->showError(
            QStringLiteral("This file cannot be read: %1. The editor goes on with %2; "
                           "replace the file by a good copy.\n\n%3")
                .arg(QLatin1String(why), QLatin1String(file.standIn), file.path));
    }
}

} // namespace

bool startEditor(Glavna& window, store::ProgramFolderLock& lock) {
    store::ProgramFolderLock::Result locked = lock.tryLock();
    if (locked == store::ProgramFolderLock::Result::HeldByAnother) {
        // The main window has not read the language yet; the messages speak the chosen one.
        window_kit::setLanguageFileName(Funkcije::Stored_Language_File_Name());
        window_kit::fixLanguageFile();
        // Whether an editor on another machine still runs cannot be seen from here: a
        // folder carried over after a crash there would stay locked for ever.
        if (lock.heldOnAnotherMachine() &&
            window.prompter()->askYesNo(
                window_kit::languageText(QStringLiteral("Main"), kTakeOverLockKey) +
                lockDetails(lock)))
            locked = lock.takeOver();
    }
    if (locked == store::ProgramFolderLock::Result::HeldByAnother) {
        window.prompter()->showError(withPath(kAlreadyRunningKey, store::ProgramFolder::path()) +
                                     lockDetails(lock));
        return false;
    }
    try {
        window.Load();
    } catch (const store::NewerStoreError& error) {
        // Load() failed before it read the language; the message speaks the chosen one.
        window_kit::setLanguageFileName(Funkcije::Stored_Language_File_Name());
        window_kit::fixLanguageFile();
        window.prompter()->showError(withPath(kNewerStoreKey, error.file));
        return false;
    } catch (const store::ColumnLayoutError& error) {
        window_kit::setLanguageFileName(Funkcije::Stored_Language_File_Name());
        window_kit::fixLanguageFile();
        window.prompter()->showError(
            window_kit::languageText(QStringLiteral("Main"), kColumnLayoutKey) +
            QStringLiteral("\n\n%1, %2\n%3").arg(error.table, error.column, error.file));
        return false;
    } catch (const store::DatabaseError& error) {
        window.prompter()->showError(
            QStringLiteral("The playlist database cannot be opened.\n\n"
                           "File: %1\nFolder: %2\n\n%3")
                .arg(QStringLiteral("data.mdb"), store::ProgramFolder::path(), error.reason));
        return false;
    }
    window.show();
    tellUnreadableFiles(window);
    if (store::isReadOnly(Funkcije::Main_Database()))
        window.prompter()->showError(withPath(kReadOnlyStoreKey, Funkcije::Database_Path()));
    // Opening reads only the schema: damaged data pages would go unnoticed until a command
    // (or the compaction at exit) fails on them. The check runs beside the window.
    auto* check = new store::BackgroundQuickCheck(&window);
    QObject::connect(check, &store::BackgroundQuickCheck::done, &window,
                     [&window](const QString& path, const QString& fault) {
                         if (!fault.isEmpty())
                             window.prompter()->showError(withPath(kDamagedStoreKey, path) +
                                                          QStringLiteral("\n\n") + fault);
                     });
    check->start(Funkcije::Database_Path());
    return true;
}

} // namespace main_window
