#pragma once

#include "export/commands.h"
#include "network/downloader.h"
#include "network/web_address.h"
#include "store/import_observer.h"
#include "store/m3u_load.h"
#include "store/m3u_reader.h"
#include "window_kit/prompts/prompter.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <chrono>

namespace network {

// What the main window does around the command: its grids, its loading panel, its input
// box. The command itself knows no widgets.
class OpenUrlHost {
public:
    virtual ~OpenUrlHost() = default;

    // Before anything is asked: the channel grid shows every channel of the playlist.
    virtual void showAllChannels() {}

    // The input box for the address (placed over the window); "" when cancelled.
    virtual QString askAddress(const QString& prompt) = 0;

    // The downloaded file was read whole and has replaced the open playlist, its slots and
    // its name (`address`): New_Playlist is false. loadEnded() follows.
    virtual void playlistReplaced(const QString& address) { (void)address; }

    // The download runs: show the loading panel with its Cancel button (which calls
    // OpenUrl::cancel()) and disable the other commands. downloadEnded() always follows.
    virtual void downloadStarted(const QString& address) { (void)address; }
    virtual void downloadProgress(qint64 received, qint64 total) {
        (void)received;
        (void)total;
    }
    virtual void downloadEnded() {}

    // The reader's observer for the load of the downloaded file (loading panel, Cancel).
    virtual m3u::ImportObserver& importObserver() = 0;

    // The load has ended however it ended: on Complete the window rebuilds its group menus
    // and grids; otherwise (the load undone, the open playlist back) it leaves the loading
    // state, shows what is in the store and the result's error when there is one.
    virtual void loadEnded(const m3u::ReadResult& result) { (void)result; }
};

enum class OpenUrlOutcome {
    Loaded,            // downloaded and read completely: the playlist is replaced
    LoadStopped,       // downloaded; the reading was stopped with Cancel: nothing changed
    LoadFailed,        // downloaded; the reading failed: said so, nothing changed
    NotAPlaylist,      // downloaded, but not a playlist with a channel: said so, nothing changed
    CutShort,          // downloaded, but it ends inside an entry: said so, nothing changed
    NoAddress,         // the input box was cancelled or left empty: nothing changed
    AddressRefused,    // not an address that is ever downloaded: said so, nothing changed
    SaveFailed,        // the save chosen first failed: nothing was emptied
    SaveCancelled,     // the save chosen first was cancelled: nothing was emptied
    StoreFailed,       // downloaded, but the store could not be emptied: it is as it was
    DownloadFailed,    // the failure question was asked; the counter and store are as they were
    DownloadCancelled, // Cancel during the download; the counter and store are as they were
};

struct OpenUrlResult {
    OpenUrlOutcome outcome = OpenUrlOutcome::NoAddress;
    QString address;         // as typed
    int number = 0;          // the download's number ("<number>.m3u"), 0 before one ran
    DownloadResult download; // how the download went, when one ran
    m3u::ReadResult read;    // how the reading went, when it ran
    bool browserOpened = false;
    bool counterWritten = true; // false: the download counter could not be stored (said so)
    QString error;
};

// Language texts the command shows.
inline constexpr int kSaveFirstQuestionKey = 60;       // [Main] 60
inline constexpr int kDownloadFailedQuestionKey = 179; // [Main] 179
inline constexpr int kAddressRefusedKey = 181;         // [Main] 181
// What arrived when it was no playlist to replace the open one with; each says that the
// open playlist was not changed.
inline constexpr int kEmptyAnswerKey = m3u::kDownloadTexts.empty;
inline constexpr int kHtmlAnswerKey = m3u::kDownloadTexts.html;
inline constexpr int kNoChannelAnswerKey = m3u::kDownloadTexts.noChannel;
inline constexpr int kUtf16AnswerKey = m3u::kDownloadTexts.utf16;
inline constexpr int kLineTooLongAnswerKey = m3u::kDownloadTexts.lineTooLong;
inline constexpr int kNotReadKey = m3u::kDownloadTexts.notRead; // the cause follows
// The download ended inside an entry: it was cut short.
inline constexpr int kCutAnswerKey = m3u::kCutDownloadText;
// The download counter could not be written to Settings.ini.
inline constexpr int kCounterNotWrittenKey = 476;

// The question after a failed download, with the cause below it (a time-out, a full disk,
// the server's answer), so the user sees why.
QString downloadFailedQuestion(const QString& cause);

// The input box's prompt (a fixed English text).
inline constexpr char kAddressPrompt[] = "Please paste you playlist !";

// Glavna.Open_URL: replaces the open playlist by one downloaded from an address.
//
// The order keeps the open playlist until the new one has arrived and been read: the
// save-first question (a failed or cancelled save stops everything), then the address (an
// empty answer, or one that is not an http or https address with a host, stops
// everything), then the download, then the reading, which replaces the playlist (slots,
// snapshot, guide address and name too) in one transaction only when the file reads whole
// with at least one channel. A failed or cancelled download, an answer that is no playlist
// (an HTML page, an empty body, UTF-16 text, a line over the reader's limit), one cut short
// inside an entry (whatever length the server declared) and a reading stopped with Cancel
// change nothing in the store; the message says what arrived.
// The download goes to "<n>.m3u" of the program folder, n being the first number after the
// download counter whose file does not exist, so an earlier download is never replaced; the
// counter keeps n after a download (a counter that cannot be written is reported) and goes
// back when the download fails or is cancelled. A failed download asks whether to open the
// address in the browser; only http and https addresses are ever opened.
class OpenUrl : public QObject {
    Q_OBJECT

public:
    OpenUrl(window_kit::Prompter& prompter, OpenUrlHost& host, QSqlDatabase db,
            QObject* parent = nullptr);

    void setTransferTimeout(std::chrono::milliseconds timeout);
    // The reader's longest line (m3u::kLongestLine unless a test makes it small).
    void setLongestLine(qsizetype bytes) { longestLine_ = bytes; }
    void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

    OpenUrlResult Open_URL();

    // The address of the last download (the module's Playlist_URL).
    QString Playlist_URL() const { return playlistUrl_; }

    bool isDownloading() const { return downloader_.isRunning(); }

public slots:
    // The loading panel's Cancel while the download runs; nothing otherwise.
    void cancel() { downloader_.cancel(); }

private:
    OpenUrlResult downloadFailed(OpenUrlResult result, int counterBefore);

    window_kit::Prompter& prompter_;
    OpenUrlHost& host_;
    QSqlDatabase db_;
    Downloader downloader_;
    UrlOpener opener_ = systemBrowser();
    QString playlistUrl_;
    qsizetype longestLine_ = m3u::kLongestLine;
};

} // namespace network
