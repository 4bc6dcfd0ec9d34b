/*
 * Walks a web address's redirects one hop at a time, since Qt is told to follow none, and reports
 * the last address through a callback queued on the event loop. resolve resets the state and calls
 * ask, whose reply drives onHeaders. A redirect calls ask again, while a 2xx answer switches to
 * onBody, which feeds the first bytes to a TextRun. Each end goes through drop and then finish,
 * and walk_ ties each queued callback to the walk that made it.
 */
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

void RedirectResolver::resolve(const QString& address, Done done) {
    cancel();
    done_ = std::move(done);
    redirects_ = 0;
    original_ = address;
    ask(QUrl(address));
}

void RedirectResolver::cancel() {
    // Bumping walk_ makes any done already queued by finish compare unequal when it fires, so it
    // stays silent.
    ++walk_;
    done_ = nullptr;
    drop();
}

void RedirectResolver::drop() {
    readingBody_ = false;
    if (!reply_)
        return;
    QNetworkReply* reply = reply_;
    // Cleared and disconnected before abort, so a finished signal that abort emits reaches neither
    // handler.
    reply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

QString RedirectResolver::here() const {
    // With no redirect the caller's own text is returned, not QUrl's re-encoding of it.
    return redirects_ == 0 ? original_ : hop_.toString(QUrl::FullyEncoded);
}

void RedirectResolver::ask(const QUrl& url) {
    hop_ = url;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(kHopTimeoutMs);
    reply_ = manager_->get(request);
    // The body waits in the socket until the headers have been looked at.
    reply_->setReadBufferSize(1);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &RedirectResolver::onHeaders);
    connect(reply_, &QNetworkReply::finished, this, &RedirectResolver::onHeaders);
}

void RedirectResolver::onHeaders() {
    if (!reply_ || readingBody_)
        return;
    QNetworkReply* reply = reply_;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A reply that finished without a status (no server, time-out) falls through with code 0,
    // which is no redirect, so the walk ends at here().
    if (!status.isValid() && !reply->isFinished())
        return; // no answer yet
    const int code = status.toInt();
    if (code >= 200 && code < 300 && !reply->isFinished()) {
        // A stream or a text: its first bytes tell.
        readingBody_ = true;
        body_ = TextRun();
        connect(reply, &QNetworkReply::readyRead, this, &RedirectResolver::onBody);
        connect(reply, &QNetworkReply::finished, this, &RedirectResolver::onBody);
        reply->setReadBufferSize(64 * 1024);
        onBody();
        return;
    }
    const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    drop();
    if (!isRedirectStatus(code) || location.isEmpty()) {
        finish(here());
        return;
    }
    const QUrl next = hop_.resolved(location);
    // The counter rises before the check: the 11th redirect gives 11 > 10 and is refused.
    if (!isPlayableAddress(next.toString(QUrl::FullyEncoded)) || ++redirects_ > kMaximumRedirects) {
        finish(QString());
        return;
    }
    ask(next);
}

void RedirectResolver::onBody() {
    if (!reply_ || !readingBody_)
        return;
    body_.add(reply_->readAll());
    if (!body_.isText() || reply_->isFinished()) {
        // A stream, a whole text, or an answer that broke off: libVLC opens it itself.
        drop();
        finish(here());
    } else if (body_.length() > kMaximumTextBytes) {
        drop();
        finish(QString(), QStringLiteral("the address answers with over %1 MiB of text, not a "
                                         "stream")
                              .arg(kMaximumTextBytes / (1024 * 1024)));
    }
}

void RedirectResolver::finish(const QString& address, const QString& refusal) {
    // From the event loop: the caller may start the next walk from `done`.
    auto done = std::move(done_);
    done_ = nullptr;
    if (done)
        QTimer::singleShot(0, this, [this, walk = walk_, done, address, refusal] {
            if (walk == walk_)
                done(address, refusal);
        });
}

} // namespace playback
