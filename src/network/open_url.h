#pragma once

#include "export/commands.h"
#include "network/downloader.h"
#include "network/web_address.h"
#include "store/import_observer.h"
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

    // The download has arrived and the store now holds the empty playlist named `address`:
    // New_Playlist is false and both grids are to show the empty playlist.
    virtual void playlistEmptied(const QString& address) { (void)address; }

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
    // and grids; otherwise it leaves the loading state and shows what is in the store.
    virtual void loadEnded(const m3u::ReadResult& result) { (void)result; }
};

enum class OpenUrlOutcome {
    Loaded,            // downloaded and read completely
    LoadStopped,       // downloaded; the reading was stopped with Cancel
    LoadFailed,        // downloaded; the reading failed (rows read so far stay)
    NoAddress,         // the input box was cancelled or left empty: nothing changed
    AddressRefused,    // not an address that is ever downloaded: said so, nothing changed
    SaveFailed,        // the save chosen first failed: nothing was emptied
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
    QString error;
};

// Language texts the command shows.
inline constexpr int kSaveFirstQuestionKey = 60;       // [Main] 60
inline constexpr int kDownloadFailedQuestionKey = 179; // [Main] 179
inline constexpr int kAddressRefusedKey = 181;         // [Main] 181
// The question after a failed download, with the cause below it (a time-out, a full disk,
// the server's answer), so the user sees why.
QString downloadFailedQuestion(const QString& cause);

// The input box's prompt (a fixed English text).
inline constexpr char kAddressPrompt[] = "Please paste you playlist !";

// Glavna.Open_URL: replaces the open playlist by one downloaded from an address.
//
// The order keeps the open playlist until the new one has arrived: the save-first
// question (a failed save stops everything), then the address (an empty answer, or one
// that is not an http or https address with a host, stops everything), then the download,
// and only when the file is there the store is emptied (slots and snapshot too), the
// address recorded as the playlist's name and the file read. A failed or cancelled
// download changes nothing in the store.
// The download goes to "<n>.m3u" of the program folder, n being the download counter plus
// one; the counter keeps n after a download and goes back when the download fails or is
// cancelled. A failed download asks whether to open the address in the browser; only http
// and https addresses are ever opened.
class OpenUrl : public QObject {
    Q_OBJECT

public:
    OpenUrl(window_kit::Prompter& prompter, OpenUrlHost& host, QSqlDatabase db,
            QObject* parent = nullptr);

    void setTransferTimeout(std::chrono::milliseconds timeout);
    void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

    OpenUrlResult Open_URL();

    // The address of the last download (the module's Playlist_URL).
    QString Playlist_URL() const { return playlistUrl_; }

    bool isDownloading() const { return downloader_.isRunning(); }

public slots:
    // The loading panel's Cancel while the download runs; nothing otherwise.
    void cancel() { downloader_.cancel(); }

private:
    OpenUrlResult downloadFailed(OpenUrlResult result);

    window_kit::Prompter& prompter_;
    OpenUrlHost& host_;
    QSqlDatabase db_;
    Downloader downloader_;
    UrlOpener opener_ = systemBrowser();
    QString playlistUrl_;
};

} // namespace network
