#include "playback/redirect_resolver.h"

#include "playback/stream_address.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace playback {

namespace {

bool isRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

RedirectResolver::RedirectResolver(QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this)) {}

RedirectResolver::~RedirectResolver() {
    cancel();
}

void RedirectResolver::resolve(const QString& address, std::function<void(const QString&)> done) {
    cancel();
    done_ = std::move(done);
    redirects_ = 0;
    original_ = address;
    ask(QUrl(address));
}

void RedirectResolver::cancel() {
    ++walk_;
    done_ = nullptr;
    if (reply_) {
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void RedirectResolver::ask(const QUrl& url) {
    hop_ = url;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(kHopTimeoutMs);
    reply_ = manager_->get(request);
    // Only the headers matter; a stream's body is never read.
    reply_->setReadBufferSize(1);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &RedirectResolver::onHeaders);
    connect(reply_, &QNetworkReply::finished, this, &RedirectResolver::onHeaders);
}

void RedirectResolver::onHeaders() {
    if (!reply_)
        return;
    QNetworkReply* reply = reply_;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() && !reply->isFinished())
        return; // no answer yet
    reply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (!isRedirectStatus(status.toInt()) || location.isEmpty()) {
        finish(redirects_ == 0 ? original_ : hop_.toString(QUrl::FullyEncoded));
        return;
    }
    const QUrl next = hop_.resolved(location);
    if (!isPlayableAddress(next.toString(QUrl::FullyEncoded)) || ++redirects_ > kMaximumRedirects) {
        finish(QString());
        return;
    }
    ask(next);
}

void RedirectResolver::finish(const QString& address) {
    // From the event loop: the caller may start the next walk from `done`.
    auto done = std::move(done_);
    done_ = nullptr;
    if (done)
        QTimer::singleShot(0, this, [this, walk = walk_, done, address] {
            if (walk == walk_)
                done(address);
        });
}

} // namespace playback
