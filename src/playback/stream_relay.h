#pragma once

#include <QString>
#include <QThread>
#include <QUrl>

#include <chrono>
#include <memory>

namespace playback {

// A small HTTP server on 127.0.0.1, on a thread of its own, through which libVLC fetches
// every web address of a channel: the channel's address is handed to libVLC as an address
// of the relay (relayAddress), and the relay makes each request itself, with Qt's network
// stack (TLS checks on for https), under the same rules:
// - redirects are followed here, only to http and https and at most kMaximumRedirects
//   times, so libVLC never sees one (it would follow one to a local file or a device);
// - an answer that libVLC would read as a playlist or a manifest (by its first bytes, its
//   type or its name: answerKind) is a text unless its bytes show a stream: read whole, refused
//   past kMaximumTextBytes, and rewritten so that every address it names is a relay address
//   (relayedText): the sub-playlists, keys and segments of an HLS channel come through here
//   as well, and an address of any other scheme becomes a refused one; an XML manifest
//   that came by a redirect reaches libVLC from the relay's address of where it came from,
//   so that its relative parts resolve as its server meant them;
// - the bytes judge where they and the labels disagree (judgeAnswer): a stream of a known
//   media format plays whatever its type or name say, and a playlist type goes with it no
//   further; a compressed answer or a wide Unicode text is refused, saying which; a text
//   behind ID3 tags is a text;
// - a stream is passed on as libVLC reads it, never read ahead by more than a few hundred
//   kilobytes, and counted (deliveredBytes) for the player's watchdog;
// - a request head that never ends, a text that drips and a stream that stalls end in a
//   refusal (Patience);
// - the relay serves only the addresses it handed out in the play that goes on, under its
//   secret and to a request that names the relay as its host: no other caller on the
//   machine (a web page by DNS rebinding among them) can use it as a proxy.
// Each request of libVLC is one request to the server: a play costs one request, however
// many redirects it takes.
class StreamRelay {
public:
    static constexpr int kMaximumRedirects = 10;
    // Until the headers of an answer (and the first bytes of its body) have come.
    static constexpr int kAnswerTimeoutMs = 10000;
    // A long streaming manifest holds some hundred kilobytes; 1 MiB of the densest playlist
    // (a bare list of addresses) takes libVLC about 60 MiB.
    static constexpr qint64 kMaximumTextBytes = 1024 * 1024;

    // How long the relay waits for each request, and how slowly a server may send. A drip
    // (a byte every few seconds) never lets a wait for the next byte run out; these end it.
    struct Patience {
        // For libVLC's request head, from its connection on.
        std::chrono::milliseconds requestHead{10000};
        // For a whole text answer (a playlist, a manifest), from the request to the server
        // on, redirects included.
        std::chrono::milliseconds text{30000};
        // Once a stream began: at least `progressBytes` from the server in every interval
        // in which the relay held nothing back for libVLC (a paused libVLC stops the
        // reading, not the server). A live stream of the lowest bitrates sends some
        // kilobytes a second.
        std::chrono::milliseconds progressInterval{15000};
        qint64 progressBytes = 2048;
    };

    StreamRelay();
    ~StreamRelay();
    StreamRelay(const StreamRelay&) = delete;
    StreamRelay& operator=(const StreamRelay&) = delete;

    bool isListening() const;
    // The port it listens on, on 127.0.0.1 (0: none).
    quint16 port() const;
    // The relay's address for a web address (http or https), as libVLC gets it.
    QString relayAddress(const QUrl& address) const;

    // A new play begins: what the relay says of the last one is forgotten, its requests are
    // dropped, the addresses it handed out are served no more.
    void beginPlay();
    // Drops every request (a stop, or the watchdog) and forgets the addresses handed out.
    void dropAll();

    // Takes other waits for the requests that come from now on.
    void setPatience(const Patience& patience);

    // Body bytes handed to libVLC since the play began.
    qint64 deliveredBytes() const;
    // Requests made to servers since the play began (redirects not counted).
    int requestCount() const;
    // Whether the play's first answer is still awaited: the address is being checked.
    bool isChecking() const;
    // Why the play's first refused or failed request was refused ("" when none was).
    QString refusal() const;

    // What the relay's thread and the player share (inside stream_relay.cpp).
    struct Shared;

private:
    class Worker;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<QThread> thread_;
    Worker* worker_ = nullptr; // lives on thread_
};

} // namespace playback
