#include "playback/test_request.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace playback {

namespace {

const QString kTimedOut = QStringLiteral("timed out");

} // namespace

TestRequest::TestRequest(QObject* parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)) {
    limit_.setSingleShot(true);
    connect(&limit_, &QTimer::timeout, this, [this] {
        if (reply_)
            finish(reply_, true);
    });
}

TestRequest::~TestRequest() {
    drop();
}

QString TestRequest::shownAnswer(const QByteArray& body) {
    const QString text = QString::fromUtf8(body).left(kShownCharacters).trimmed();
    return text.contains(QLatin1String("0:")) ? QStringLiteral("error: ") + text : text;
}

QString TestRequest::shownReply(int status, const QString& reason, const QByteArray& body,
                                bool timedOut) {
    QStringList lines{(QStringLiteral("HTTP %1 ").arg(status) + reason).trimmed()};
    const QString shown = shownAnswer(body);
    if (!shown.isEmpty())
        lines << shown;
    if (timedOut)
        lines << kTimedOut;
    return lines.join(QLatin1Char('\n'));
}

void TestRequest::drop() {
    limit_.stop();
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
    reply_ = nullptr;
}

void TestRequest::post(const QString& address) {
    drop();
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        emit failed(QStringLiteral("not an http or https address"));
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    reply_ = network_->post(request, QByteArray());
    QNetworkReply* reply = reply_;
    // A stream answers without end: stop reading once the shown part is in.
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply->bytesAvailable() >= kShownCharacters * 4)
            finish(reply, false);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply, false); });
    // One limit for the whole request: a transfer time-out alone restarts with every byte.
    limit_.start(int(timeout_.count()));
}

void TestRequest::finish(QNetworkReply* reply, bool timedOut) {
    limit_.stop();
    reply->disconnect(this);
    // A status means the server answered (perhaps with an error status, an empty body or
    // a redirect that is not followed): its status line is shown with what was read.
    // Without one no answer came (refused, not found, TLS, time-out).
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QByteArray body = status.isValid() ? reply->read(kShownCharacters * 4) : QByteArray();
    const QString error = reply->errorString();
    reply->abort();
    reply->deleteLater();
    if (reply_ == reply)
        reply_ = nullptr;
    if (status.isValid())
        emit answered(shownReply(status.toInt(), reason, body, timedOut));
    else
        emit failed(timedOut ? kTimedOut : error);
}

} // namespace playback
