/*
 * Runs the save and export commands from the user's side. Each one goes through runCommand, which
 * asks the Prompter for a path and confirms replacing an existing file. It then has writeFormat
 * write the live tables and reports the outcome. Save_Playlist writes extended M3U behind a busy
 * panel that BusyGuard holds, and the writer keeps that panel responsive through the progress
 * callback; exports run without a panel. saveCommand and exportCommand first skip the command
 * while the group grid is empty, and saveFirst turns Save_Playlist's outcome into the answer that
 * open, new and close use to decide whether to go on.
 */
#include "export/commands.h"

#include "export/writers.h"
#include "store/database.h"
#include "store/language.h"
#include "store/playlist_emptying.h"

namespace exports {

namespace {

QString mainText(int key) {
    return Language::Text(QStringLiteral("Main"), key);
}

// Keeps the busy panel up for exactly as long as the write runs.
class BusyGuard {
public:
    // Begins the panel only when busy is true; a guard built with false does nothing at either
    // end.
    BusyGuard(window_kit::Prompter& prompter, bool busy, const QString& text)
        : prompter_(prompter), busy_(busy) {
        if (busy_)
            prompter_.beginBusy(text);
    }
    ~BusyGuard() { end(); }
    // Clears busy_ after ending, so the failure path's explicit end() followed by the destructor
    // ends the panel only once.
    void end() {
        if (busy_)
            prompter_.endBusy();
        busy_ = false;
    }

private:
    window_kit::Prompter& prompter_;
    bool busy_;
};

// The skeleton that the save and every export share: dialog, overwrite question, write,
// completion message or the reason of the failure.
CommandResult runCommand(Format format, window_kit::Prompter& prompter, const QSqlDatabase& db,
                         const ExportSettings& settings, bool showBusy) {
    // The default outcome is Cancelled, so both early returns below report a cancel: an empty path
    // from the dialog, or a refused overwrite (then with path already set).
    CommandResult result;
    result.path = prompter.askSavePath(formatInfo(format));
    if (result.path.isEmpty())
        return result;
    if (Funkcije::File_Exists(result.path) && !prompter.askYesNo(mainText(kOverwriteQuestionKey)))
        return result;

    BusyGuard busy(prompter, showBusy, QStringLiteral("Please wait. Saving playlist !"));
    Progress progress;
    // The writer calls this on every 256th channel at most, and at least 50 ms apart, letting the
    // prompter's window process events during a long save.
    if (showBusy)
        progress = [&prompter](qint64) { prompter.keepResponsive(); };
    const WriteResult written =
        writeFormat(format, db, result.path, settings, store::tables::live(), progress);
    if (!written.saved) {
        // The panel goes down before the error is shown, unlike the success message below.
        busy.end();
        result.outcome = Outcome::Failed;
        result.error = written.error;
        prompter.showError(
            QStringLiteral("The file %1 was not written: %2").arg(result.path, written.error));
        return result;
    }
    // The message shows while the panel is still up, as after a load.
    prompter.showMessage(mainText(kDoneMessageKey));
    result.outcome = Outcome::Saved;
    return result;
}

} // namespace

CommandResult Save_Playlist(window_kit::Prompter& prompter, const QSqlDatabase& db) {
    return runCommand(Format::M3U, prompter, db, ExportSettings(), true);
}

SaveFirstResult saveFirst(window_kit::Prompter& prompter, const QSqlDatabase& db,
                          const QString& question) {
    SaveFirstResult result;
    // The whole playlist counts, not only the group a grid shows.
    if (!store::hasChannels(db))
        return result;
    if (!prompter.askYesNo(question)) {
        result.answer = SaveFirst::No;
        return result;
    }
    const CommandResult saved = Save_Playlist(prompter, db);
    // Cancelled and NotRun both become SaveCancelled, so stopsTheCommand halts the caller whenever
    // the user said yes but no file was written.
    switch (saved.outcome) {
    case Outcome::Saved:
        result.answer = SaveFirst::Yes;
        break;
    case Outcome::Failed:
        result.answer = SaveFirst::SaveFailed;
        break;
    case Outcome::Cancelled:
    case Outcome::NotRun:
        result.answer = SaveFirst::SaveCancelled;
        break;
    }
    result.error = saved.error;
    return result;
}

CommandResult saveCommand(window_kit::Prompter& prompter, const QSqlDatabase& db,
                          bool groupGridHasRows) {
    // NotRun with an empty path and error; no dialog appears at all.
    if (!groupGridHasRows)
        return {Outcome::NotRun, QString(), QString()};
    return Save_Playlist(prompter, db);
}

CommandResult runExport(Format format, window_kit::Prompter& prompter, const QSqlDatabase& db,
                        const ExportSettings& settings) {
    // Nothing lets events run while an export writes, so its window needs no busy panel.
    return runCommand(format, prompter, db, settings, false);
}

CommandResult exportCommand(Format format, window_kit::Prompter& prompter, const QSqlDatabase& db,
                            bool groupGridHasRows) {
    // M3U, Enigma2, Openbox, Azbox and Openbox X5 have needsGroupRows set; Samsung, Opticum HD and
    // LG export even with an empty grid.
    if (formatInfo(format).needsGroupRows && !groupGridHasRows)
        return {Outcome::NotRun, QString(), QString()};
    return runExport(format, prompter, db, readExportSettings());
}

// These entry points skip the group-grid check, and each reads the settings again on every call.
CommandResult Export_Enigma2(window_kit::Prompter& prompter, const QSqlDatabase& db) {
    return runExport(Format::Enigma2, prompter, db, readExportSettings());
}
CommandResult Export_Samsung(window_kit::Prompter& prompter, const QSqlDatabase& db) {
    return runExport(Format::Samsung, prompter, db, readExportSettings());
}
CommandResult Export_Openbox(window_kit::Prompter& prompter, const QSqlDatabase& db) {
    return runExport(Format::Openbox, prompter, db, readExportSettings());
}
CommandResult Export_Opticum_HD(window_kit::Prompter& prompter, const QSqlDatabase& db) {
    return runExport(Format::OpticumHD, prompter, db, readExportSettings());
}
CommandResult Export_LG(window_kit::Prompter& prompter, const QSqlDatabase& db) {
    return runExport(Format::LG, prompter, db, readExportSettings());
}
CommandResult Export_Azbox(window_kit::Prompter& prompter, const QSqlDatabase& db) {
    return runExport(Format::Azbox, prompter, db, readExportSettings());
}
CommandResult Export_Openbox_X5(window_kit::Prompter& prompter, const QSqlDatabase& db) {
    return runExport(Format::OpenboxX5, prompter, db, readExportSettings());
}

} // namespace exports
