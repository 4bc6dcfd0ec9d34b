#pragma once

#include <QHostAddress>
#include <QString>
#include <QThread>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

namespace playback {

// A small HTTP server on 127.0.0.1, on a thread of its own, through which libVLC fetches
// every web address of a channel: the channel's address is handed to libVLC as an address
// of the relay (relayAddress), and the relay makes each request itself, with an HTTP client
// of its own (ServerRequest: TLS checks on for https, "ICY" status lines of SHOUTcast
// servers taken as libVLC takes them, gzip and deflate content encodings undone, the
// answer head bounded in size and time), under the same rules:
// - a redirect goes on to libVLC as a redirect to the relay's address of its target, only
//   to http and https and at most kMaximumRedirects times in a row: libVLC then reads the
//   target under its own name, as it would alone (it picks its reader by the name);
// - an answer that libVLC would read as a playlist or a manifest (by its first bytes, its
//   type or its name: answerKind) is a text unless its bytes show a stream: read whole, refused
//   past kMaximumTextBytes, and rewritten so that every address it names is a relay address
//   (relayedText): the sub-playlists, keys and segments of an HLS channel come through here
//   as well, and an address of any other scheme becomes a refused one;
// - the bytes judge where they and the labels disagree (judgeAnswer): a stream of a known
//   media format plays whatever its type or name say, and a playlist type goes with it no
//   further; a compressed body or a wide Unicode text is refused, saying which; a text
//   behind ID3 tags is a text;
// - a stream, and a text too, is passed on as libVLC reads it, never read or written ahead
//   by more than a few hundred kilobytes; what the system took for libVLC is counted
//   (deliveredBytes) for the player's watchdog;
// - a request head that never ends, an answer head that never ends, a text that drips and
//   a stream that stalls end in a refusal (Patience);
// - the relay serves only the exact addresses it handed out in the play that goes on
//   (HandedAddresses: the play's own, those written into the texts it passed, the targets of
//   redirects, and what an XML text's reader makes of its relative references), under its
//   secret and to a request that names the relay as its host: neither the player process
//   nor any other caller on the machine (a web page by DNS rebinding among them) can use it
//   as a proxy;
// - an address a server named (in a text, by a redirect) may not lead to this machine or a
//   private network (isPrivateNetworkAddress: the address connected to is judged, after the
//   name was looked up), unless the play's own address does;
// - a player that holds more than kMaximumExchanges requests open or leaves more than
//   kMaximumHeldBytes of answers unread is refused, and the play is overrun (isOverrun).
// Each request of libVLC is one request to the server.
class StreamRelay {
public:
    static constexpr int kMaximumRedirects = 10;
    // Until the headers of an answer (and the first bytes of its body) have come.
    static constexpr int kAnswerTimeoutMs = 10000;
    // A long streaming manifest holds some hundred kilobytes; 1 MiB of the densest playlist
    // (a bare list of addresses) takes libVLC about 60 MiB.
    static constexpr qint64 kMaximumTextBytes = 1024 * 1024;
    // libVLC keeps a few requests open at a time (a playlist, a segment per rendition).
    static constexpr int kMaximumExchanges = 32;
    // What the relay may hold for a play's requests at once (read texts, rewritten texts
    // not yet written, stream bytes on their way): room for the largest rewritten text.
    static constexpr qint64 kMaximumHeldBytes = qint64(32) * 1024 * 1024;

    // How long the relay waits for each request, and how slowly a server may send. A drip
    // (a byte every few seconds) never lets a wait for the next byte run out; these end it.
    struct Patience {
        // For libVLC's request head, from its connection on.
        std::chrono::milliseconds requestHead{10000};
        // For a server's answer head, from the request on (its name looked up, connected).
        std::chrono::milliseconds serverHead{10000};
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

    // Tests take a rule of their own for which addresses are of a private network (loopback
    // servers standing for public ones); none: isPrivateNetworkAddress.
    void setPrivateNetworkRule(std::function<bool(const QHostAddress&)> rule);

    // Tests make kMaximumHeldBytes smaller.
    void setHeldBound(qint64 bytes);

    // Bytes of answers that the system took for libVLC since the play began.
    qint64 deliveredBytes() const;
    // Bytes the relay holds for libVLC now, and the requests it has open.
    qint64 heldBytes() const;
    int openRequests() const;
    // Whether the player held more requests open, or more answers unread, than the relay
    // gives it: the play should end.
    bool isOverrun() const;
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
