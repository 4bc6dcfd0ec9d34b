#include "network/open_url.h"

#include "network/download_counter.h"
#include "store/language.h"
#include "store/m3u_load.h"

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
    if (exports::stopsTheCommand(saved.answer)) {
        result.outcome = saved.answer == exports::SaveFirst::SaveFailed
                             ? OpenUrlOutcome::SaveFailed
                             : OpenUrlOutcome::SaveCancelled;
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

    // The open playlist stays until the new one has arrived and been read: a typo, a 404,
    // a login page or a Cancel leave the store as it was.
    playlistUrl_ = result.address;
    const int counterBefore = download_counter::current();
    result.number = download_counter::nextFree(counterBefore);
    const QString target = m3u::downloadedPlaylistPath(result.number);
    host_.downloadStarted(result.address);
    result.download = downloader_.run(webAddress(result.address), target);
    host_.downloadEnded();
    if (!result.download.ok())
        return downloadFailed(result, counterBefore);
    result.counterWritten = download_counter::recordDownload(result.number);

    result.read = m3u::replaceByDownloadedPlaylist(result.number, result.address,
                                                   host_.importObserver(), longestLine_);
    if (result.read.status == m3u::LoadStatus::Failed && result.read.fileMissing) {
        // The file went between the download and the reading: the same as a failed download.
        host_.loadEnded(result.read);
        return downloadFailed(result, counterBefore);
    }
    m3u::ReadResult shown = result.read;
    switch (result.read.status) {
    case m3u::LoadStatus::Complete:
        result.outcome = OpenUrlOutcome::Loaded;
        host_.playlistReplaced(result.address);
        break;
    case m3u::LoadStatus::Stopped:
        result.outcome = OpenUrlOutcome::LoadStopped;
        break;
    default:
        result.outcome = result.read.unreadable == m3u::Unreadable::No ? OpenUrlOutcome::LoadFailed
                         : result.read.unreadable == m3u::Unreadable::CutInsideEntry
                             ? OpenUrlOutcome::CutShort
                             : OpenUrlOutcome::NotAPlaylist;
        result.error = m3u::notReplacedMessage(result.read, target, m3u::Origin::Download);
        shown.status = m3u::LoadStatus::Failed;
        shown.error = result.error;
        break;
    }
    host_.loadEnded(shown);
    // Told after the load's own message: the playlist itself is fine.
    if (!result.counterWritten)
        prompter_.showError(mainText(kCounterNotWrittenKey));
    return result;
}

OpenUrlResult OpenUrl::downloadFailed(OpenUrlResult result, int counterBefore) {
    download_counter::setBack(counterBefore);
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
