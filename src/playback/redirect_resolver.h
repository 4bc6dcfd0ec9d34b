#pragma once

#include "playback/text_run.h"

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
// Each hop is asked with a GET. A redirect or an error is dropped as soon as its headers
// arrive; of the answer that holds the body, the first bytes are looked at. A stream is
// handed over at its first bytes that are not text. A text answer (a playlist, a streaming
// manifest) is handed over when it ends within kMaximumTextBytes, and refused past them:
// libVLC reads a text whole into playlist entries, tens of times its size, before it plays
// or stops, so an endless one from a fast server would fill the memory. A hop that does not
// answer (no server, time-out) ends the walk with that hop's address: the player then fails
// on it as it would have.
class RedirectResolver : public QObject {
    Q_OBJECT
public:
    explicit RedirectResolver(QObject* parent = nullptr);
    ~RedirectResolver() override;

    static constexpr int kMaximumRedirects = 10;
    static constexpr int kHopTimeoutMs = 10000;
    // A long streaming manifest holds some hundred kilobytes; 1 MiB of the densest playlist
    // (a bare list of addresses) takes libVLC about 60 MiB.
    static constexpr qint64 kMaximumTextBytes = 1024 * 1024;

    // `address` is what to play, empty when the walk refused it; `refusal` says why when
    // the answer was no stream (a refused redirect gives no reason).
    using Done = std::function<void(const QString& address, const QString& refusal)>;
    // Starts the walk for `address` (http or https); `done` follows once, from the event
    // loop. A walk that runs is cancelled first.
    void resolve(const QString& address, Done done);
    // Drops a running walk; its `done` is not called.
    void cancel();
    bool isRunning() const { return reply_ != nullptr; }

private:
    void ask(const QUrl& url);
    void onHeaders();
    void onBody();
    void drop();
    QString here() const;
    void finish(const QString& address, const QString& refusal = {});

    QNetworkAccessManager* manager_;
    QPointer<QNetworkReply> reply_;
    QString original_; // handed over as it stands when nothing redirects
    QUrl hop_;
    int redirects_ = 0;
    quint64 walk_ = 0; // a done() queued by an older walk is dropped
    Done done_;
    bool readingBody_ = false;
    TextRun body_;
};

} // namespace playback
