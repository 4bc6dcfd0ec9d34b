#include "network/downloader.h"

#include "network/web_address.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <filesystem>
#include <system_error>

namespace network {

namespace {

constexpr int kMaximumRedirects = 10;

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

} // namespace

Downloader::Downloader(QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this)) {
    qRegisterMetaType<network::DownloadResult>();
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
    sinceProgress_.invalidate();
    target_ = targetPath;

    if (!isWebAddress(url)) {
        DownloadResult refused;
        refused.status = DownloadResult::Status::Refused;
        refused.error = QStringLiteral("only http and https addresses are downloaded");
        QTimer::singleShot(0, this, [this, refused] { finish(refused); });
        return true;
    }

    part_.setFileName(partPath(targetPath));
    if (!part_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        DownloadResult failed;
        failed.error = part_.errorString();
        QTimer::singleShot(0, this, [this, failed] { finish(failed); });
        return true;
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaximumRedirects);
    request.setTransferTimeout(static_cast<int>(timeout_.count()));
    reply_ = manager_->get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &Downloader::onReadyRead);
    connect(reply_, &QNetworkReply::redirected, this, &Downloader::onRedirected);
    connect(reply_, &QNetworkReply::finished, this, &Downloader::onFinished);
    return true;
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

bool Downloader::statusIsSuccess() const {
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return true; // no answer yet
    const int code = status.toInt();
    return code >= 200 && code < 300;
}

void Downloader::onReadyRead() {
    if (!reply_)
        return;
    const QByteArray data = reply_->readAll();
    // An error page is no playlist: its body is not kept.
    if (!statusIsSuccess() || !failure_.isEmpty())
        return;
    if (part_.write(data) != data.size()) {
        failure_ = part_.errorString();
        reply_->abort();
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

void Downloader::onRedirected(const QUrl& url) {
    const bool downgrade =
        reply_ &&
        reply_->url().scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
        url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
    if (!isWebAddress(url) || downgrade) {
        failure_ = QStringLiteral("redirect to %1 refused").arg(url.toDisplayString());
        if (reply_)
            reply_->abort();
        return;
    }
    if (reply_)
        emit reply_->redirectAllowed();
}

void Downloader::onFinished() {
    DownloadResult result;
    result.httpStatus = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (cancelled_) {
        result.status = DownloadResult::Status::Cancelled;
        result.error = QStringLiteral("cancelled");
    } else if (!failure_.isEmpty()) {
        result.error = failure_;
    } else if (reply_->error() != QNetworkReply::NoError) {
        result.error = reply_->errorString();
    } else if (result.httpStatus < 200 || result.httpStatus >= 300) {
        result.error = QStringLiteral("the server answered %1").arg(result.httpStatus);
    } else {
        // Whatever is still buffered belongs to the body too.
        onReadyRead();
        if (!failure_.isEmpty()) {
            result.error = failure_;
        } else if (!part_.flush()) {
            result.error = part_.errorString();
        } else {
            reportProgress(true);
            part_.close();
            if (replaceFile(part_.fileName(), target_, &result.error)) {
                result.status = DownloadResult::Status::Done;
                result.bytes = written_;
                result.error.clear();
            }
        }
    }
    finish(result);
}

void Downloader::finish(DownloadResult result) {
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
