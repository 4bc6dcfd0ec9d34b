#include "playback/test_request.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace playback {

TestRequest::TestRequest(QObject* parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)) {}

TestRequest::~TestRequest() {
    if (reply_)
        reply_->abort();
}

QString TestRequest::shownAnswer(const QByteArray& body) {
    const QString text = QString::fromUtf8(body).left(kShownCharacters).trimmed();
    return text.contains(QLatin1String("0:")) ? QStringLiteral("error: ") + text : text;
}

void TestRequest::post(const QString& address) {
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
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
    request.setTransferTimeout(int(timeout_.count()));
    reply_ = network_->post(request, QByteArray());
    QNetworkReply* reply = reply_;
    // A stream answers without end: stop reading once the shown part is in.
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply->bytesAvailable() >= kShownCharacters * 4)
            finish(reply);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
}

void TestRequest::finish(QNetworkReply* reply) {
    reply->disconnect(this);
    // Errors below 200 are the transport's (refused, time-out, TLS, ...): no answer came.
    // Above, the server answered, perhaps with an error status, and its text is shown.
    const bool answered = reply->error() == QNetworkReply::NoError || reply->error() > 200;
    const QByteArray body = answered ? reply->read(kShownCharacters * 4) : QByteArray();
    const QString reason = reply->errorString();
    reply->abort();
    reply->deleteLater();
    if (reply_ == reply)
        reply_ = nullptr;
    if (answered)
        emit this->answered(shownAnswer(body));
    else
        emit failed(reason);
}

} // namespace playback
