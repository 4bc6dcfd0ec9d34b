#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

namespace playback {

// The link check's test request: an empty form posted to a channel's address, and the
// beginning of the answer. The transfer runs in the background with a time-out; only
// http and https addresses are requested.
class TestRequest : public QObject {
    Q_OBJECT
public:
    explicit TestRequest(QObject* parent = nullptr);
    ~TestRequest() override;

    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    // Starts the request; a request still running is dropped first. An address that cannot
    // be requested is reported as failed at once.
    void post(const QString& address);

    // How much of an answer is shown; no more is read.
    static constexpr int kShownCharacters = 128;
    // The text shown for an answer: its first characters without blanks at the ends,
    // with "error: " in front when they hold "0:" anywhere.
    static QString shownAnswer(const QByteArray& body);

signals:
    // The server answered (whatever its status); `text` is shownAnswer() of the body.
    void answered(const QString& text);
    // No answer came: the address could not be requested, the connection failed or the
    // time ran out. `reason` says which, for the user.
    void failed(const QString& reason);

private:
    void finish(QNetworkReply* reply);

    QNetworkAccessManager* network_;
    QPointer<QNetworkReply> reply_;
    std::chrono::milliseconds timeout_{15000};
};

} // namespace playback
