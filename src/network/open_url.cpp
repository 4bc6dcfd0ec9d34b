#include "network/open_url.h"

#include "network/download_counter.h"
#include "store/language.h"
#include "store/m3u_load.h"
#include "store/playlist_emptying.h"

namespace network {

namespace {

QString mainText(int key) {
    return Language::Text(QStringLiteral("Main"), key);
}

} // namespace

QString downloadFailedQuestion(const QString& cause) {
    const QString question = mainText(kDownloadFailedQuestionKey);
    return cause.isEmpty() ? question : question + QStringLiteral("\n\n") + cause;
}

OpenUrl::OpenUrl(window_kit::Prompter& prompter, OpenUrlHost& host, QSqlDatabase db,
                 QObject* parent)
    : QObject(parent), prompter_(prompter), host_(host), db_(std::move(db)) {
    connect(&downloader_, &Downloader::progress, this,
            [this](qint64 received, qint64 total) { host_.downloadProgress(received, total); });
}

void OpenUrl::setTransferTimeout(std::chrono::milliseconds timeout) {
    downloader_.setTransferTimeout(timeout);
}

OpenUrlResult OpenUrl::Open_URL() {
    OpenUrlResult result;
    if (downloader_.isRunning())
        return result;
    host_.showAllChannels();

    const exports::SaveFirstResult saved =
        exports::saveFirst(prompter_, db_, mainText(kSaveFirstQuestionKey));
    if (saved.answer == exports::SaveFirst::SaveFailed) {
        result.outcome = OpenUrlOutcome::SaveFailed;
        result.error = saved.error;
        return result;
    }

    result.address = host_.askAddress(QString::fromLatin1(kAddressPrompt));
    if (result.address.trimmed().isEmpty()) {
        result.outcome = OpenUrlOutcome::NoAddress;
        return result;
    }
    // An address that will never be fetched (no scheme, a file path, ftp:) must not cost
    // the open playlist, nor lead to the question of opening it in the browser.
    if (webAddress(result.address).isEmpty()) {
        result.outcome = OpenUrlOutcome::AddressRefused;
        prompter_.showMessage(mainText(kAddressRefusedKey));
        return result;
    }

    // The open playlist stays until the new one has arrived: a typo, a 404 or a Cancel
    // leaves the store as it was.
    playlistUrl_ = result.address;
    result.number = download_counter::next();
    const QString target = m3u::downloadedPlaylistPath(result.number);
    host_.downloadStarted(result.address);
    result.download = downloader_.run(webAddress(result.address), target);
    host_.downloadEnded();
    if (!result.download.ok())
        return downloadFailed(result);
    download_counter::recordDownload(result.number);

    if (!store::Replace_Playlist(db_, store::Emptying::WithSlots, result.address, &result.error)) {
        result.outcome = OpenUrlOutcome::StoreFailed;
        prompter_.showError(
            QStringLiteral("The open playlist could not be emptied: %1").arg(result.error));
        return result;
    }
    host_.playlistEmptied(result.address);

    result.read = m3u::loadDownloadedPlaylist(result.number, host_.importObserver());
    host_.loadEnded(result.read);
    if (result.read.status == m3u::LoadStatus::Failed && result.read.fileMissing) {
        // The file went between the download and the reading: the same as a failed download.
        return downloadFailed(result);
    }
    switch (result.read.status) {
    case m3u::LoadStatus::Complete:
        result.outcome = OpenUrlOutcome::Loaded;
        break;
    case m3u::LoadStatus::Stopped:
        result.outcome = OpenUrlOutcome::LoadStopped;
        break;
    default:
        result.outcome = OpenUrlOutcome::LoadFailed;
        result.error = result.read.error;
        break;
    }
    return result;
}

OpenUrlResult OpenUrl::downloadFailed(OpenUrlResult result) {
    download_counter::setBack(result.number);
    if (result.download.status == DownloadResult::Status::Cancelled) {
        result.outcome = OpenUrlOutcome::DownloadCancelled;
        return result;
    }
    result.outcome = OpenUrlOutcome::DownloadFailed;
    if (result.error.isEmpty())
        result.error = result.download.error;
    if (prompter_.askYesNo(downloadFailedQuestion(result.error)))
        result.browserOpened = openInBrowser(webAddress(playlistUrl_), opener_);
    return result;
}

} // namespace network
