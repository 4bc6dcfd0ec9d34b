#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

namespace playback {

// Follows the HTTP redirects of a web address before the media player gets it. libVLC
// follows a redirect to any address it can open, a local file or a device among them, so
// a channel of a web playlist could make it read one; here every hop must be an address
// the player may play (isPlayableAddress), and only the last one is handed over.
//
// Each hop is asked with a GET that is dropped as soon as its headers arrive. A hop that
// does not answer (no server, time-out) ends the walk with that hop's address: the player
// then fails on it as it would have.
class RedirectResolver : public QObject {
    Q_OBJECT
public:
    explicit RedirectResolver(QObject* parent = nullptr);
    ~RedirectResolver() override;

    static constexpr int kMaximumRedirects = 10;
    static constexpr int kHopTimeoutMs = 10000;

    // Starts the walk for `address` (http or https); `done` follows once, from the event
    // loop, with the address to play, or an empty text when a hop is refused. A walk that
    // runs is cancelled first.
    void resolve(const QString& address, std::function<void(const QString&)> done);
    // Drops a running walk; its `done` is not called.
    void cancel();
    bool isRunning() const { return reply_ != nullptr; }

private:
    void ask(const QUrl& url);
    void onHeaders();
    void finish(const QString& address);

    QNetworkAccessManager* manager_;
    QPointer<QNetworkReply> reply_;
    QString original_; // handed over as it stands when nothing redirects
    QUrl hop_;
    int redirects_ = 0;
    quint64 walk_ = 0; // a done() queued by an older walk is dropped
    std::function<void(const QString&)> done_;
};

} // namespace playback
