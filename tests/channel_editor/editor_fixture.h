#pragma once

// The channel editor opened over a real main window whose group grid stands on a chosen
// group, as the program's window wiring opens it.
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include "channel_editor/editor_channels.h"
#include "main_window/glavna.h"
#include "store/database.h"
#include "store/language.h"
#include "window_kit/prompts/window_prompter.h"

#include <QPointer>
#include <QtTest>

#include <memory>

namespace channel_editor_testing {

inline QSqlDatabase db() {
    return Funkcije::Main_Database();
}

class EditorFixture {
public:
    EditorFixture() : folder_(std::make_unique<testing_support::TempProgramFolder>()) {
        Funkcije::Set_Language_File_Name(QString());
    }
    ~EditorFixture() {
        if (editor)
            editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
    }

    bool isValid() const { return folder_->isValid(); }

    // Starts the main window on `group` (if it has it) and opens the editor.
    void open(const QString& group) {
        main = std::make_unique<Glavna>();
        main->Load();
        main->setPrompter(&prompter);
        main->show();
        for (int row = 0; row < main->Data2->RecordCount(); ++row) {
            if (main->Data2->value(row, QStringLiteral("grupa")).toString() == group)
                main->Data2->setAbsolutePosition(row);
        }
        main->hide();
        editor = new Editor_Channels(*main);
        editor->setPrompter(&prompter);
        editor->Load();
        editor->show();
        QCoreApplication::processEvents();
    }

    // A user's choice of a list entry: the list's reaction runs as for a click.
    static void userChooses(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    std::unique_ptr<Glavna> main;
    QPointer<Editor_Channels> editor;
    window_kit::ScriptedPrompter prompter;

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

} // namespace channel_editor_testing
