#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

namespace playback {

// The link check's test request: an empty form posted to a channel's address, and the
// server's status line with the beginning of its answer. The transfer runs in the
// background within a total time limit (a server that sends a byte now and then is stopped
// all the same); only http and https addresses are requested.
class TestRequest : public QObject {
    Q_OBJECT
public:
    explicit TestRequest(QObject* parent = nullptr);
    ~TestRequest() override;

    // The most the whole request may take, from the start to the last byte shown.
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    // Starts the request; a request still running is dropped first. An address that cannot
    // be requested is reported as failed at once.
    void post(const QString& address);

    // How much of an answer is shown; no more is read.
    static constexpr int kShownCharacters = 128;
    // The text shown for an answer's body: its first characters without blanks at the
    // ends, with "error: " in front when they hold "0:" anywhere.
    static QString shownAnswer(const QByteArray& body);
    // What the user sees of an answer: "HTTP <status> <reason>", then on the next line the
    // shown body when there is one, and "timed out" on a last line when the time ran out
    // before the body was in.
    static QString shownReply(int status, const QString& reason, const QByteArray& body,
                              bool timedOut);

signals:
    // The server answered (whatever its status); `text` is shownReply().
    void answered(const QString& text);
    // No answer came: the address could not be requested, the connection failed or the
    // time ran out ("timed out"). `reason` says which, for the user.
    void failed(const QString& reason);

private:
    void finish(QNetworkReply* reply, bool timedOut);
    void drop();

    QNetworkAccessManager* network_;
    QPointer<QNetworkReply> reply_;
    QTimer limit_;
    std::chrono::milliseconds timeout_{10000};
};

} // namespace playback
