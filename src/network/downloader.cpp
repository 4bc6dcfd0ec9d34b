#include "network/downloader.h"

#include "network/web_address.h"
#include "store/file_writing.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <filesystem>
#include <system_error>

namespace network {

namespace {

// Replaces the target in one step: readers never see a half-written playlist, and an
// older file of the same name stays until the new one is complete.
bool replaceFile(const QString& from, const QString& to, QString* error) {
    std::error_code code;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), code);
    if (code && error)
        *error = QString::fromStdString(code.message());
    return !code;
}

bool isRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool hasScheme(const QUrl& url, QLatin1StringView scheme) {
    return url.scheme().compare(scheme, Qt::CaseInsensitive) == 0;
}

// What the network layer may hold of a body that has not been written yet. Without a
// bound a fast server fills the memory while the disk falls behind; with it the transfer
// waits for the disk.
constexpr qint64 kReadBufferBytes = qint64(1) << 20;

QString seconds(std::chrono::milliseconds duration) {
    return QString::number(double(duration.count()) / 1000.0, 'g', 4);
}

} // namespace

Downloader::Downloader(QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this)), idleTimer_(new QTimer(this)),
      deadlineTimer_(new QTimer(this)) {
    qRegisterMetaType<network::DownloadResult>();
    idleTimer_->setSingleShot(true);
    deadlineTimer_->setSingleShot(true);
    connect(idleTimer_, &QTimer::timeout, this, [this] {
        stop(QStringLiteral("the server sent nothing for %1 seconds").arg(seconds(timeout_)));
    });
    connect(deadlineTimer_, &QTimer::timeout, this, [this] {
        stop(QStringLiteral("the download did not finish within %1 seconds")
                 .arg(seconds(deadline_)));
    });
}

Downloader::~Downloader() {
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
    if (part_.isOpen()) {
        part_.close();
        part_.remove();
    }
}

QString Downloader::partPath(const QString& targetPath) {
    return targetPath + QStringLiteral(".part");
}

bool Downloader::start(const QUrl& url, const QString& targetPath) {
    if (running_)
        return false;
    running_ = true;
    cancelled_ = false;
    failure_.clear();
    written_ = 0;
    redirects_ = 0;
    sinceProgress_.invalidate();
    target_ = targetPath;

    if (!isWebAddress(url)) {
        DownloadResult refused;
        refused.status = DownloadResult::Status::Refused;
        refused.error = QStringLiteral("only http and https addresses are downloaded");
        QTimer::singleShot(0, this, [this, refused] { finish(refused); });
        return true;
    }

    // Unbuffered: a full disk shows in the write that meets it, not in a late flush.
    part_.setFileName(partPath(targetPath));
    if (!part_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        DownloadResult failed;
        failed.error = part_.errorString();
        QTimer::singleShot(0, this, [this, failed] { finish(failed); });
        return true;
    }

    deadlineTimer_->start(deadline_);
    request(url);
    return true;
}

void Downloader::request(const QUrl& url) {
    hop_ = url;
    QNetworkRequest request(url);
    // Redirects are followed here, so that every hop is checked against the one before.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    reply_ = manager_->get(request);
    reply_->setReadBufferSize(kReadBufferBytes);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &Downloader::onMetaDataChanged);
    connect(reply_, &QNetworkReply::readyRead, this, &Downloader::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &Downloader::onFinished);
    idleTimer_->start(timeout_);
}

DownloadResult Downloader::run(const QUrl& url, const QString& targetPath) {
    DownloadResult result;
    QEventLoop loop;
    const QMetaObject::Connection done =
        connect(this, &Downloader::finished, &loop, [&](const DownloadResult& r) {
            result = r;
            loop.quit();
        });
    if (!start(url, targetPath)) {
        disconnect(done);
        result.error = QStringLiteral("a download is already running");
        return result;
    }
    loop.exec();
    disconnect(done);
    return result;
}

void Downloader::cancel() {
    if (!running_ || cancelled_)
        return;
    cancelled_ = true;
    if (reply_)
        reply_->abort();
}

void Downloader::stop(const QString& reason) {
    if (failure_.isEmpty())
        failure_ = reason;
    if (reply_)
        reply_->abort();
}

bool Downloader::statusIsSuccess() const {
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return true; // no answer yet
    const int code = status.toInt();
    return code >= 200 && code < 300;
}

void Downloader::onMetaDataChanged() {
    if (!reply_)
        return;
    idleTimer_->start(timeout_);
    // A body announced larger than the limit is refused before any of it is written.
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (statusIsSuccess() && length.isValid() && length.toLongLong() > maximumSize_)
        stop(QStringLiteral("the answer is larger than %1 bytes").arg(maximumSize_));
}

void Downloader::onReadyRead() {
    if (!reply_)
        return;
    idleTimer_->start(timeout_);
    const QByteArray data = reply_->readAll();
    // An error page or a redirect is no playlist: its body is not kept.
    if (!statusIsSuccess() || !failure_.isEmpty())
        return;
    if (data.size() > maximumSize_ - written_) {
        stop(QStringLiteral("the answer is larger than %1 bytes").arg(maximumSize_));
        return;
    }
    QString error;
    if (!store::writeAll(part_, data, &error)) {
        stop(QStringLiteral("%1 cannot be written: %2").arg(part_.fileName(), error));
        return;
    }
    written_ += data.size();
    reportProgress(false);
}

void Downloader::reportProgress(bool force) {
    // The network layer's own progress signal is held back while data trickles in, so the
    // count is reported from here.
    constexpr qint64 kProgressIntervalMs = 50;
    if (!force && sinceProgress_.isValid() && sinceProgress_.elapsed() < kProgressIntervalMs)
        return;
    sinceProgress_.start();
    qint64 total = -1;
    if (reply_) {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            total = length.toLongLong();
    }
    emit progress(written_, total);
}

bool Downloader::followRedirect(QString* error) {
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl location = reply_->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (!isRedirectStatus(status) || location.isEmpty())
        return false;
    const QUrl next = hop_.resolved(location);
    // Compared with the address this answer came from; a hop may never lose TLS.
    const bool downgrade =
        hasScheme(hop_, QLatin1StringView("https")) && hasScheme(next, QLatin1StringView("http"));
    if (!isWebAddress(next) || downgrade) {
        *error = QStringLiteral("redirect to %1 refused").arg(next.toDisplayString());
        return false;
    }
    if (++redirects_ > kMaximumRedirects) {
        *error = QStringLiteral("more than %1 redirects").arg(kMaximumRedirects);
        return false;
    }
    reply_->disconnect(this);
    reply_->deleteLater();
    request(next);
    return true;
}

void Downloader::onFinished() {
    idleTimer_->stop();
    DownloadResult result;
    result.httpStatus = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (cancelled_) {
        result.status = DownloadResult::Status::Cancelled;
        result.error = QStringLiteral("cancelled");
    } else if (!failure_.isEmpty()) {
        result.error = failure_;
    } else if (reply_->error() != QNetworkReply::NoError) {
        result.error = reply_->errorString();
    } else if (followRedirect(&result.error)) {
        return; // the next hop is on its way
    } else if (result.error.isEmpty()) {
        if (result.httpStatus < 200 || result.httpStatus >= 300)
            result.error = QStringLiteral("the server answered %1").arg(result.httpStatus);
        else
            complete(result);
    }
    finish(result);
}

void Downloader::complete(DownloadResult& result) {
    // Whatever is still buffered belongs to the body too.
    onReadyRead();
    if (!failure_.isEmpty()) {
        result.error = failure_;
        return;
    }
    reportProgress(true);
    part_.close();
    if (replaceFile(part_.fileName(), target_, &result.error)) {
        result.status = DownloadResult::Status::Done;
        result.bytes = written_;
    }
}

void Downloader::finish(DownloadResult result) {
    idleTimer_->stop();
    deadlineTimer_->stop();
    if (reply_) {
        reply_->disconnect(this);
        reply_->deleteLater();
        reply_ = nullptr;
    }
    if (part_.isOpen())
        part_.close();
    if (!result.ok() && !part_.fileName().isEmpty())
        QFile::remove(part_.fileName());
    part_.setFileName(QString());
    running_ = false;
    emit finished(result);
}

} // namespace network
