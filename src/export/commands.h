#pragma once

#include "export/export_settings.h"
#include "export/formats.h"
#include "window_kit/prompts/prompter.h"

#include <QSqlDatabase>
#include <QString>

namespace exports {

// How a save or export command ended. Callers that go on to empty the store (open, new,
// close, open address) stop on Failed and on Cancelled.
enum class Outcome {
    Saved,     // the file is written and [Main] 53 was shown
    Cancelled, // the dialog was cancelled, the name was empty, or the overwrite refused
    Failed,    // nothing was replaced; the reason was shown and is in `error`
    NotRun,    // the command does not run while the group grid is empty
};

struct CommandResult {
    Outcome outcome = Outcome::Cancelled;
    QString path;  // the file chosen, when one was
    QString error; // why it failed
};

// Language texts the commands show.
inline constexpr int kOverwriteQuestionKey = 19; // [Main] 19
inline constexpr int kDoneMessageKey = 53;       // [Main] 53

// Glavna.Save_Playlist: asks for the file, asks before replacing an existing one, writes
// the playlist as extended M3U behind the busy panel and tells the user it is done.
CommandResult Save_Playlist(window_kit::Prompter& prompter, const QSqlDatabase& db);

// Before the open playlist is replaced (open, new, close, open address): when it holds any
// channel, asks `question` and saves it on yes. Callers stop when stopsTheCommand(): a user
// who answered Yes and then cancelled the save (or refused to overwrite) has not agreed to
// lose the playlist, no more than one whose save failed.
enum class SaveFirst { NoQuestion, No, Yes, SaveCancelled, SaveFailed };
inline bool stopsTheCommand(SaveFirst answer) {
    return answer == SaveFirst::SaveCancelled || answer == SaveFirst::SaveFailed;
}
struct SaveFirstResult {
    SaveFirst answer = SaveFirst::NoQuestion;
    QString error; // why the save failed
};
SaveFirstResult saveFirst(window_kit::Prompter& prompter, const QSqlDatabase& db,
                          const QString& question);

// The Save button and the File menu's save item: nothing at all while the group grid is
// empty, otherwise Save_Playlist. The caller refreshes its grids afterwards in every case.
CommandResult saveCommand(window_kit::Prompter& prompter, const QSqlDatabase& db,
                          bool groupGridHasRows);

// One receiver export from its dialog to its message (Glavna.Export_Enigma2 and the others).
CommandResult runExport(Format format, window_kit::Prompter& prompter, const QSqlDatabase& db,
                        const ExportSettings& settings);

// The Convert menu item of `format`: the Enigma2, Azbox, Openbox and Openbox X5 items do
// nothing while the group grid is empty; the others always export. Settings.ini supplies
// the Samsung icon and the Openbox description.
CommandResult exportCommand(Format format, window_kit::Prompter& prompter, const QSqlDatabase& db,
                            bool groupGridHasRows);

CommandResult Export_Enigma2(window_kit::Prompter& prompter, const QSqlDatabase& db);
CommandResult Export_Samsung(window_kit::Prompter& prompter, const QSqlDatabase& db);
CommandResult Export_Openbox(window_kit::Prompter& prompter, const QSqlDatabase& db);
CommandResult Export_Opticum_HD(window_kit::Prompter& prompter, const QSqlDatabase& db);
CommandResult Export_LG(window_kit::Prompter& prompter, const QSqlDatabase& db);
CommandResult Export_Azbox(window_kit::Prompter& prompter, const QSqlDatabase& db);
CommandResult Export_Openbox_X5(window_kit::Prompter& prompter, const QSqlDatabase& db);

} // namespace exports
