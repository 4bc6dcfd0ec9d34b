#include "test_export_commands.h"

#include "export/commands.h"
#include "store/database.h"
#include "store/ini_handling.h"
#include "store/sql.h"
#include "support/file_size_limit.h"
#include "support/playlist_fixture.h"

#include <QTest>

using namespace playlist_fixture;
using exports::Format;
using exports::Outcome;
using testing_support::FileSizeLimit;

namespace {

// Answers the dialogs from a script and records what was asked and shown, in order.
class ScriptedPrompter : public window_kit::Prompter {
public:
    // Returned unchanged by askSavePath, so a test picks the target file or, by leaving it empty,
    // a cancel.
    QString path;       // the dialog's answer; empty = Cancel
    bool yes = true;    // the answer to the overwrite question
    QStringList events; // everything asked and shown, in order

    // Logs title, filter, default extension and file name joined by '|', the same layout that
    // dialogIsSetUpPerFormat_data builds for its expected rows.
    QString askSavePath(const window_kit::FileDialog& dialog) override {
        events << QStringLiteral("dialog %1|%2|%3|%4")
                      .arg(dialog.title, dialog.filter, dialog.defaultExtension, dialog.fileName);
        return path;
    }
    bool askYesNo(const QString& question) override {
        events << QStringLiteral("question ") + question;
        return yes;
    }
    void showMessage(const QString& text) override { events << QStringLiteral("message ") + text; }
    // Only the word "error" goes into the log, so event comparisons never depend on the message
    // wording; the wording itself is kept in lastError for the one test that checks it names the
    // path.
    void showError(const QString& text) override {
        events << QStringLiteral("error");
        lastError = text;
    }
    // The busy panel logs its text and its end as "idle", so a test can see whether a message or
    // an error came while the panel was up or after it closed.
    void beginBusy(const QString& text) override { events << QStringLiteral("busy ") + text; }
    void endBusy() override { events << QStringLiteral("idle"); }

    // Holds only the most recent error text and stays empty while no error is shown.
    QString lastError;
};

// kQuestion is the text that the language file written by init gives for the overwrite question,
// and it is what askYesNo receives.
const QString kQuestion = QStringLiteral("Replace the file?");
const QString kDone = QStringLiteral(u"Готово.");
// Already carries the "busy " prefix that beginBusy adds, so it is compared against log entries as
// it stands.
const QString kBusy = QStringLiteral("busy Please wait. Saving playlist !");

// Every test reads and fills this one main database, and the commands read it too.
QSqlDatabase db() {
    return Funkcije::Main_Database();
}

// Sends M3U through Save_Playlist and every other format through exportCommand with true as the
// last argument, so the data-driven tests can treat all formats alike.
exports::CommandResult runFormat(Format format, ScriptedPrompter& prompter) {
    return format == Format::M3U ? exports::Save_Playlist(prompter, db())
                                 : exports::exportCommand(format, prompter, db(), true);
}

} // namespace

// A new temporary program folder per test keeps files from one test out of the next; if the folder
// cannot be made, the QVERIFY stops the test before anything runs.
void TestExportCommands::init() {
    folder_ = new testing_support::TempProgramFolder;
    QVERIFY(folder_->isValid());
    // The program's texts are the translators' business; these tests bring their own.
    QVERIFY(writeFile(folder_->file(QStringLiteral("English.lng")),
                      "[Main]\r\n19=Replace the file?\r\n53=%D0%93\xD0\xBE\xD1\x82\xD0\xBE"
                      "\xD0\xB2\xD0\xBE.\r\n"));
}

// Resetting the pointer means a cleanup that follows a failed init does not delete the same folder
// twice.
void TestExportCommands::cleanup() {
    delete folder_;
    folder_ = nullptr;
}

// Each row is the single log entry expected for a format. For example, the .feed row expects
// "dialog Select File|Apps (*.feed);;All files (*.feed)|feed|internettv.feed" but with the
// filter's second part "All files (*.*)". The M3U row is the only one without a suggested file
// name.
void TestExportCommands::dialogIsSetUpPerFormat_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("dialog");
    const auto row = [](const char* name, Format format, const char* pattern, const char* ext,
                        const char* file) {
        QTest::newRow(name) << format
                            << QStringLiteral("dialog Select File|Apps (%1);;All files (*.*)|%2|%3")
                                   .arg(QLatin1String(pattern), QLatin1String(ext),
                                        QLatin1String(file));
    };
    // A name typed without an extension gets the one of the dialog's filter.
    row("M3U", Format::M3U, "*.m3u", "m3u", "");
    row("Enigma2", Format::Enigma2, "*.tv", "tv", "userbouquet.iptv.tv");
    row("Samsung", Format::Samsung, "*.xml", "xml", "nStream.xml");
    row("Openbox", Format::Openbox, "*.feed", "feed", "internettv.feed");
    row("Opticum HD", Format::OpticumHD, "*.cfg", "cfg", "lumotv-playlist.cfg");
    row("LG", Format::LG, "*.txt", "txt", "lumotv-playlist.txt");
    row("Azbox", Format::Azbox, "*.txt", "txt", "azbox.txt");
    row("Openbox X5", Format::OpenboxX5, "*.txt", "txt", "lumotv-playlist.txt");
}

void TestExportCommands::dialogIsSetUpPerFormat() {
    QFETCH(Format, format);
    QFETCH(QString, dialog);
    ScriptedPrompter prompter;
    // The prompter's path is left empty, so the dialog is cancelled and nothing may follow it.
    runFormat(format, prompter);
    // An exact list match also proves that no question, busy panel or message comes after a
    // cancel.
    QCOMPARE(prompter.events, QStringList{dialog});
}

void TestExportCommands::cancelWritesNothing_data() {
    QTest::addColumn<Format>("format");
    QTest::newRow("save") << Format::M3U;
    QTest::newRow("Samsung") << Format::Samsung;
}

void TestExportCommands::cancelWritesNothing() {
    QFETCH(Format, format);
    // Channels are present, so a cancel is the only reason for nothing to be written.
    fillNewsMusicAndUnnumberedOld(db());
    ScriptedPrompter prompter; // path stays empty: Cancel
    const exports::CommandResult result = runFormat(format, prompter);
    QCOMPARE(result.outcome, Outcome::Cancelled);
    // One entry, the dialog, and nothing else.
    QCOMPARE(prompter.events.size(), 1);
    // Only .m3u and .xml files are looked for, because the folder also holds the language file
    // that init wrote.
    QCOMPARE(QDir(folder_->path())
                 .entryList({QStringLiteral("*.m3u"), QStringLiteral("*.xml")}, QDir::Files),
             QStringList());
}

void TestExportCommands::saveWritesFileAndReportsDone() {
    fillNewsMusicAndUnnumberedOld(db());
    ScriptedPrompter prompter;
    prompter.path = folder_->file(QStringLiteral("list.m3u"));
    // Uses saveCommand with true as the last argument, unlike runFormat, which sends M3U through
    // Save_Playlist.
    const exports::CommandResult result = exports::saveCommand(prompter, db(), true);
    QCOMPARE(result.outcome, Outcome::Saved);
    // The result echoes the path the user chose.
    QCOMPARE(result.path, prompter.path);
    // The file must open with the header line that carries the EPG address, end that line with CR
    // LF, and go straight on to the first channel entry.
    QVERIFY(readFile(prompter.path).startsWith("#EXTM3U x-tvg-url=\"guide.xml\"\r\n#EXTINF:-1 "));
    // The done message shows while the busy panel is still up.
    QCOMPARE(prompter.events.mid(1),
             (QStringList{kBusy, QStringLiteral("message ") + kDone, QStringLiteral("idle")}));
}

void TestExportCommands::exportWritesFileAndReportsDone_data() {
    QTest::addColumn<Format>("format");
    // One row per receiver format, each named by formatName.
    for (const Format format : exports::kReceiverFormats)
        QTest::newRow(qPrintable(exports::formatName(format))) << format;
}

void TestExportCommands::exportWritesFileAndReportsDone() {
    QFETCH(Format, format);
    fillNewsMusicAndUnnumberedOld(db());
    ScriptedPrompter prompter;
    // No file of this name exists yet, so no overwrite question is asked and the log after the
    // dialog holds only the done message.
    prompter.path = folder_->file(QStringLiteral("export.out"));
    QCOMPARE(runFormat(format, prompter).outcome, Outcome::Saved);
    // Channel Two from the filled store must reach the file in every format.
    QVERIFY(readFile(prompter.path).contains("Channel Two"));
    // No busy panel for the exports.
    QCOMPARE(prompter.events.mid(1), QStringList{QStringLiteral("message ") + kDone});
}

void TestExportCommands::overwriteAnsweredNoLeavesFileUntouched_data() {
    // Reuses the two rows of cancelWritesNothing, one for the save command and one for the XML
    // export.
    cancelWritesNothing_data();
}

void TestExportCommands::overwriteAnsweredNoLeavesFileUntouched() {
    QFETCH(Format, format);
    fillNewsMusicAndUnnumberedOld(db());
    // Mixing CR LF, a bare LF and non-ASCII bytes means that any rewrite of the file, even one
    // that only normalises it, would fail the byte-for-byte comparison below.
    const QByteArray old("#EXTM3U\r\nkeep me\xC3\xA9\n\r\n");
    ScriptedPrompter prompter;
    prompter.path = folder_->file(QStringLiteral("old.m3u"));
    prompter.yes = false;
    QVERIFY(writeFile(prompter.path, old));
    // Answering no to the overwrite question counts as Cancelled, not as Failed.
    QCOMPARE(runFormat(format, prompter).outcome, Outcome::Cancelled);
    QCOMPARE(readFile(prompter.path), old);
    // After the dialog only the question appears; no busy panel, message or error follows a no.
    QCOMPARE(prompter.events.mid(1), QStringList{QStringLiteral("question ") + kQuestion});
}

void TestExportCommands::overwriteAnsweredYesReplacesFile() {
    fillNewsMusicAndUnnumberedOld(db());
    ScriptedPrompter prompter;
    prompter.path = folder_->file(QStringLiteral("old.m3u"));
    // The old file holds 100000 bytes of 'x', far more than the new playlist, so any old bytes
    // left past the end of the new content would still be there to find.
    QVERIFY(writeFile(prompter.path, QByteArray(100000, 'x')));
    QCOMPARE(exports::Save_Playlist(prompter, db()).outcome, Outcome::Saved);
    const QByteArray bytes = readFile(prompter.path);
    QVERIFY(bytes.startsWith("#EXTM3U"));
    // 'x' + QByteArray(10, 'x') is a run of eleven x's. The new playlist has no such run, so
    // finding one would mean the file was not cut down to the new length.
    QVERIFY(!bytes.contains('x' + QByteArray(10, 'x')));
    // The question comes before the busy panel, so the overwrite is confirmed before saving
    // starts.
    QCOMPARE(prompter.events.mid(1, 2),
             (QStringList{QStringLiteral("question ") + kQuestion, kBusy}));
}

// The save command plus every receiver format, since each must keep the old file when its write
// fails.
void TestExportCommands::failedWriteKeepsOldFileAndIsReported_data() {
    QTest::addColumn<Format>("format");
    QTest::newRow("save") << Format::M3U;
    for (const Format format : exports::kReceiverFormats)
        QTest::newRow(qPrintable(exports::formatName(format))) << format;
}

void TestExportCommands::failedWriteKeepsOldFileAndIsReported() {
    QFETCH(Format, format);
    fillNewsMusicAndUnnumberedOld(db());
    // Adds 2000 filler channels to News, numbered 11 to 2010. That pushes each format's output far
    // past the 4096-byte limit set below, so the write fails partway through.
    QVERIFY(store::execute(
        db(), QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < 2000) INSERT INTO Playlist (grupa, name, tvgname, tvgid, "
                             "logo, link, broj) SELECT 'News', 'Filler ' || i, 'f', 'ext', '', "
                             "'http://f/' || i, 10 + i FROM n")));
    // The old file is small and written before the limit is in force, so setting it up always
    // succeeds.
    const QByteArray old("the user's old playlist\r\n");
    ScriptedPrompter prompter;
    prompter.path = folder_->file(QStringLiteral("old.m3u"));
    QVERIFY(writeFile(prompter.path, old));
    // Declared outside the block so that the result outlives the size limit.
    exports::CommandResult result;
    {
        // No file may grow beyond 4 KiB: the new one cannot be written.
        const FileSizeLimit limit(4096);
        // The limit ends with the block, before the checks below read the file back.
        result = runFormat(format, prompter);
    }
    QCOMPARE(result.outcome, Outcome::Failed);
    QVERIFY(!result.error.isEmpty());
    // The old file survives byte for byte, so the partial new content never replaced it.
    QCOMPARE(readFile(prompter.path), old);
    QVERIFY(!prompter.events.contains(QStringLiteral("message ") + kDone));
    QCOMPARE(prompter.events.last(), QStringLiteral("error"));
    // The error names the file that could not be written.
    QVERIFY(prompter.lastError.contains(prompter.path));
    // The log ends with busy, idle and error; mid(size - 3, 2) takes the two entries before the
    // error.
    if (format == Format::M3U) // the panel is gone before the failure is shown
        QCOMPARE(prompter.events.mid(prompter.events.size() - 3, 2),
                 (QStringList{kBusy, QStringLiteral("idle")}));
    // Nothing but the old file is left behind.
    QCOMPARE(QDir(folder_->path()).entryList({QStringLiteral("old.m3u*")}, QDir::Files),
             QStringList{QStringLiteral("old.m3u")});
}

void TestExportCommands::missingFolderIsReported() {
    fillNewsMusicAndUnnumberedOld(db());
    ScriptedPrompter prompter;
    // The folder in the path does not exist, and the command must report that rather than create
    // it.
    prompter.path = folder_->file(QStringLiteral("no such folder/list.m3u"));
    const exports::CommandResult result = exports::Save_Playlist(prompter, db());
    QCOMPARE(result.outcome, Outcome::Failed);
    QCOMPARE(prompter.events.last(), QStringLiteral("error"));
    // A failed save leaves no file behind at the chosen path.
    QVERIFY(!QFile::exists(prompter.path));
}

// With nothing in the store and false as the last argument, five commands do not run at all. The
// other three still write their fixed lines: a single space line for two formats and an empty XML
// item list for the third.
void TestExportCommands::emptyGroupGridRunsOnlyTheAlwaysCommands_data() {
    QTest::addColumn<Format>("format");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("save") << Format::M3U << false << QByteArray();
    QTest::newRow("Enigma2") << Format::Enigma2 << false << QByteArray();
    QTest::newRow("Azbox") << Format::Azbox << false << QByteArray();
    QTest::newRow("Openbox") << Format::Openbox << false << QByteArray();
    QTest::newRow("Openbox X5") << Format::OpenboxX5 << false << QByteArray();
    QTest::newRow("Opticum HD") << Format::OpticumHD << true << QByteArray(" \r\n");
    QTest::newRow("LG") << Format::LG << true << QByteArray(" \r\n");
    QTest::newRow("Samsung") << Format::Samsung << true
                             << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                           "<items>\r\n</items>\r\n");
}

void TestExportCommands::emptyGroupGridRunsOnlyTheAlwaysCommands() {
    QFETCH(Format, format);
    QFETCH(bool, runs);
    QFETCH(QByteArray, content);
    ScriptedPrompter prompter;
    prompter.path = folder_->file(QStringLiteral("empty.out"));
    // No fixture fill happens here, so the store is empty.
    const exports::CommandResult result =
        format == Format::M3U ? exports::saveCommand(prompter, db(), false)
                              : exports::exportCommand(format, prompter, db(), false);
    // A command that does not run shows no dialog, so the log stays empty and the chosen path is
    // never created.
    if (!runs) {
        QCOMPARE(result.outcome, Outcome::NotRun);
        QVERIFY(prompter.events.isEmpty());
        QVERIFY(!QFile::exists(prompter.path));
        return;
    }
    // The commands that do run still report done after writing.
    QCOMPARE(result.outcome, Outcome::Saved);
    QCOMPARE(readFile(prompter.path), content);
    QCOMPARE(prompter.events.last(), QStringLiteral("message ") + kDone);
}

void TestExportCommands::exportTextsComeFromSettings() {
    fillNewsMusicAndUnnumberedOld(db());
    const QString settings = folder_->file(QStringLiteral("Settings.ini"));
    ScriptedPrompter prompter;
    prompter.path = folder_->file(QStringLiteral("feed.out"));
    // Both exports write to feed.out, so the second write into it must be answered yes to the
    // overwrite question.
    prompter.yes = true;

    // Missing keys: the defaults.
    QVERIFY(exports::Export_Openbox(prompter, db()).outcome == Outcome::Saved);
    // Without a setting, the description defaults to IPTV.
    QVERIFY(readFile(prompter.path).contains("\r\n[Description]IPTV\r\n"));
    QVERIFY(exports::Export_Samsung(prompter, db()).outcome == Outcome::Saved);
    // Without a setting, the icon address defaults to icon.ico, while the title text after the img
    // tag stays fixed.
    QVERIFY(readFile(prompter.path).contains("<img src=\"icon.ico\">Lumo TV"));

    // Key 1 of the Export section holds the icon address and key 2 the description, both in
    // Settings.ini inside the program folder.
    QVERIFY(INIhandling::Write_Ini(QStringLiteral("Export"), QStringLiteral("1"),
                                   QStringLiteral("http://tv.example/icon.png"), settings));
    QVERIFY(INIhandling::Write_Ini(QStringLiteral("Export"), QStringLiteral("2"),
                                   QStringLiteral("My TV"), settings));
    // The same command now picks up the new values, so the settings are read each time a command
    // runs.
    QVERIFY(exports::Export_Openbox(prompter, db()).outcome == Outcome::Saved);
    QVERIFY(readFile(prompter.path).contains("\r\n[Description]My TV\r\n"));
    QVERIFY(exports::Export_Samsung(prompter, db()).outcome == Outcome::Saved);
    QVERIFY(readFile(prompter.path).contains("<img src=\"http://tv.example/icon.png\">Lumo TV"));
}

// A main without a GUI application is enough, since the scripted prompter stands in for every
// dialog.
QTEST_GUILESS_MAIN(TestExportCommands)
