#pragma once

// Shared steps of the main window's playlist tests (header only: each test is one file).
#include "support/temp_program_folder.h"

#include "main_window/glavna.h"
#include "store/database.h"
#include "store/sql.h"
#include "window_kit/qt_prompter.h"

#include <QCoreApplication>
#include <QString>

namespace road {

// Lets the grids' queued row changes run.
inline void settle() {
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

inline int count(const QString& sql) {
    return store::scalar(Funkcije::Main_Database(), sql).toInt();
}

inline int rows(const char* table) {
    return count(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table));
}

// True when both tables hold the same rows (every column, duplicates counted).
inline bool sameRows(const QString& left, const QString& right) {
    auto difference = [](const QString& a, const QString& b) {
        return count(
            QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM %1 EXCEPT SELECT * FROM %2)")
                .arg(a, b));
    };
    return count(QStringLiteral("SELECT COUNT(*) FROM ") + left) ==
               count(QStringLiteral("SELECT COUNT(*) FROM ") + right) &&
           difference(left, right) == 0 && difference(right, left) == 0;
}

// The main window started on the test's program folder, asking through `prompter`.
struct Window {
    window_kit::ScriptedPrompter prompter;
    Glavna glavna;
    Window() {
        glavna.setPrompter(&prompter);
        glavna.Load();
        settle();
    }
};

// Opens `path` from the File menu; a save question gets the answers already scripted.
inline void openFromMenu(Window& window, const QString& path) {
    window.prompter.openPaths << path;
    window.glavna.menuItem(QStringLiteral("mnuOdpriPlaylisto"))->trigger();
    settle();
}

// Makes the group named `group` the group grid's current row.
inline bool selectGroup(Glavna& window, const QString& group) {
    for (int row = 0; row < window.Data2->RecordCount(); ++row) {
        if (window.Data2->value(row, QStringLiteral("grupa")).toString() == group) {
            window.Data2->setAbsolutePosition(row);
            settle();
            return true;
        }
    }
    return false;
}

inline QString fixture(const QString& name) {
    return testing_support::TempProgramFolder::testData(QStringLiteral("data/") + name);
}

} // namespace road
