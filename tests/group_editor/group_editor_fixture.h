#pragma once

// The group editor opened over a real main window, as the program's window wiring opens
// it, with every dialog answered by a script.
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include "group_editor/editor_groups.h"
#include "main_window/glavna.h"
#include "store/database.h"
#include "store/language.h"
#include "window_kit/prompts/window_prompter.h"
#include "window_kit/texts.h"

#include <QPointer>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace group_editor_testing {

inline QSqlDatabase db() {
    return Funkcije::Main_Database();
}

inline QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

class GroupEditorFixture {
public:
    GroupEditorFixture() : folder_(std::make_unique<testing_support::TempProgramFolder>()) {
        Funkcije::Set_Language_File_Name(QString());
    }
    ~GroupEditorFixture() {
        if (editor)
            editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
    }

    bool isValid() const { return folder_->isValid(); }
    QString file(const QString& name) const { return folder_->file(name); }

    // Starts the main window and opens the editor over it, the main window hidden.
    void open() {
        main = std::make_unique<Glavna>();
        main->Load();
        main->setPrompter(&prompter);
        main->show();
        main->hide();
        editor = new Editor_Groups(*main);
        editor->setPrompter(&prompter);
        editor->Load();
        editor->show();
        settle();
    }

    // Lets the grids report their row changes.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // A user's choice of a list entry: the list's reaction runs as for a click.
    static void userChooses(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    // Makes the grid row holding `group` current, as a click on it does.
    void goTo(const QString& group) {
        for (int row = 0; row < editor->Data1->RecordCount(); ++row) {
            if (editor->Data1->value(row, QStringLiteral("grupa")).toString() == group) {
                editor->Data1->setAbsolutePosition(row);
                settle();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no group row ") + group));
    }

    // The group names as the grid lists them.
    QString gridGroups() const {
        QStringList names;
        for (int row = 0; row < editor->Data1->RecordCount(); ++row)
            names << editor->Data1->value(row, QStringLiteral("grupa")).toString();
        return names.join(QLatin1Char(' '));
    }

    QString currentGroup() const {
        return editor->Data1->AbsolutePosition() < 0
                   ? QString()
                   : editor->Data1->field(QStringLiteral("grupa")).toString();
    }

    // The group names of the main window's group grid, in its order.
    QString mainGroups() const {
        QStringList names;
        for (int row = 0; row < main->Data2->RecordCount(); ++row)
            names << main->Data2->value(row, QStringLiteral("grupa")).toString();
        return names.join(QLatin1Char(' '));
    }

    std::unique_ptr<Glavna> main;
    QPointer<Editor_Groups> editor;
    window_kit::ScriptedPrompter prompter;

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

// "name:count" of every group name that channels carry, sorted: which channels follow
// which group name.
inline QString channelsPerGroup() {
    QSqlQuery query(db());
    query.exec(QStringLiteral("SELECT grupa, COUNT(*) FROM Playlist GROUP BY grupa COLLATE BINARY "
                              "ORDER BY grupa COLLATE BINARY"));
    QStringList parts;
    while (query.next())
        parts << query.value(0).toString() + QLatin1Char(':') + query.value(1).toString();
    return parts.join(QLatin1Char(' '));
}

// Makes every write to `table` fail, as a store that refuses the change.
inline bool refuseWrites(const QString& table) {
    return playlist_fixture::run(
        db(), QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE UPDATE ON %1 "
                             "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                  .arg(table));
}

} // namespace group_editor_testing
