#include "playback/stream_relay.h"

#include "playback/answer_kind.h"
#include "playback/handed_addresses.h"
#include "playback/relayed_text.h"
#include "playback/server_request.h"
#include "playback/stream_bytes.h"

#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace playback {

namespace {

// How much of a stream waits in the relay: what the server sent and libVLC has not read.
constexpr qint64 kReadAhead = 256 * 1024;
constexpr qint64 kWriteAhead = 512 * 1024;
constexpr qsizetype kMaximumRequestHead = 16 * 1024;
// Tags at the start of an answer that the relay reads whole to see what follows them.
constexpr qsizetype kMaximumTagBytes = 1024 * 1024;

bool isRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

// What the relay's thread and the player's share.
struct StreamRelay::Shared {
    mutable std::mutex lock;
    QByteArray secret; // the first part of every relay address
    quint16 port = 0;
    // The origins ("scheme://authority") of the addresses handed out in this play, by number.
    std::vector<QByteArray> origins;
    QHash<QByteArray, qsizetype> originNumbers;
    // The addresses handed out in this play: those alone are served.
    HandedAddresses handed;
    // The play's own addresses (the user's), as request targets.
    QSet<QByteArray> own;
    // Whether an own address of the play leads to this machine or a private network: then
    // its texts may name such addresses too.
    bool privateChannel = false;
    std::function<bool(const QHostAddress&)> privateRule = isPrivateNetworkAddress;
    QString refusal;
    bool checking = false;
    bool overrun = false;
    // Counts the plays and stops: what a request or a rewrite of an earlier one does is void.
    std::atomic<quint64> play{0};
    std::atomic<bool> closing{false};
    std::atomic<qint64> delivered{0};
    std::atomic<int> requests{0};
    std::atomic<int> exchanges{0};
    // Bytes the relay holds for libVLC over all its requests: texts read or not yet written,
    // stream bytes on their way.
    std::atomic<qint64> held{0};
    std::atomic<qint64> heldBound{StreamRelay::kMaximumHeldBytes};
    StreamRelay::Patience patience;

    QByteArray host() const { return "127.0.0.1:" + QByteArray::number(port); }
    QByteArray prefix() const { return "http://" + host() + '/' + secret + '/'; }
    QByteArray refusedPath() const { return '/' + secret + "/refused"; }

    // The relay's address for `url`, handed out in the play `ofPlay`: only a web address of
    // the play that goes on gets one that the relay serves. `hops`: the redirects that led
    // to it; `own`: the user's address, not one a server named.
    QByteArray address(const QUrl& url, quint64 ofPlay, int hops = 0, bool isOwn = false) {
        const QByteArray refused = "http://" + host() + refusedPath();
        if (!isWebStreamAddress(url))
            return refused;
        const QByteArray origin =
            url.scheme().toLower().toLatin1() + "://" + url.authority(QUrl::FullyEncoded).toUtf8();
        QByteArray path = url.path(QUrl::FullyEncoded).toUtf8();
        if (!path.startsWith('/'))
            path.prepend('/');
        if (url.hasQuery())
            path += '?' + url.query(QUrl::FullyEncoded).toUtf8();
        const std::lock_guard<std::mutex> guard(lock);
        if (ofPlay != play.load())
            return refused;
        qsizetype number = 0;
        const auto known = originNumbers.constFind(origin);
        if (known != originNumbers.cend()) {
            number = *known;
        } else {
            number = qsizetype(origins.size());
            origins.push_back(origin);
            originNumbers.insert(origin, number);
        }
        const QByteArray target = '/' + secret + '/' + QByteArray::number(number) + path;
        // Written from the address's encoded parts, as normalized() would write it again.
        handed.addNormalized(target, hops);
        if (isOwn && own.size() < 64)
            own.insert(HandedAddresses::normalized(target));
        return "http://" + host() + target;
    }

    struct Upstream {
        QUrl url;
        int hops = 0;
        bool own = false;
    };

    // The web address a request of libVLC stands for: only one the relay handed out, under
    // its secret, in this play.
    std::optional<Upstream> upstream(const QByteArray& target) {
        const std::lock_guard<std::mutex> guard(lock);
        const QByteArray start = '/' + secret + '/';
        if (!target.startsWith(start))
            return std::nullopt;
        const std::optional<int> hops = handed.find(target);
        if (!hops)
            return std::nullopt;
        const QByteArray rest = target.mid(start.size());
        qsizetype end = 0;
        while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9')
            ++end;
        bool ok = false;
        const qulonglong number = rest.left(end).toULongLong(&ok);
        if (!ok || number >= origins.size())
            return std::nullopt;
        QByteArray tail = rest.mid(end);
        if (!tail.startsWith('/'))
            tail.prepend('/');
        const QUrl url = QUrl::fromEncoded(origins[number] + tail);
        if (!isWebStreamAddress(url))
            return std::nullopt;
        return Upstream{url, *hops, own.contains(HandedAddresses::normalized(target))};
    }

    // Whether a request may connect to a server's address: the play's own address goes
    // wherever the user named; an address a server named goes to this machine or a private
    // network only when the play's own one does.
    bool admit(quint64 ofPlay, bool isOwn, const QHostAddress& address) {
        const std::lock_guard<std::mutex> guard(lock);
        if (ofPlay != play.load())
            return false;
        const bool isPrivate = privateRule(address);
        if (isOwn) {
            privateChannel = privateChannel || isPrivate;
            return true;
        }
        return !isPrivate || privateChannel;
    }

    // What an XML text served at `target` lets its reader ask for.
    void handMarkup(quint64 ofPlay, const QByteArray& target, const QByteArray& text) {
        const std::lock_guard<std::mutex> guard(lock);
        if (ofPlay != play.load())
            return;
        handed.addMarkup(text, QUrl::fromEncoded("http://" + host() + target), prefix());
    }

    // A new play or a stop: the addresses handed out so far are served no more.
    quint64 nextPlay() {
        const std::lock_guard<std::mutex> guard(lock);
        origins.clear();
        originNumbers.clear();
        handed.clear();
        own.clear();
        privateChannel = false;
        overrun = false;
        return ++play;
    }

    void refuse(quint64 ofPlay, const QString& why) {
        const std::lock_guard<std::mutex> guard(lock);
        if (ofPlay != play.load())
            return;
        if (refusal.isEmpty())
            refusal = why;
        checking = false;
    }
    // The player holds more than the relay gives it: its requests end, and the play should
    // end too. (On the relay's thread.)
    void overran(quint64 ofPlay, const QString& why) {
        refuse(ofPlay, why);
        {
            const std::lock_guard<std::mutex> guard(lock);
            if (ofPlay != play.load() || overrun)
                return;
            overrun = true;
        }
        if (dropRequests)
            QTimer::singleShot(0, dropRequests);
    }
    // Ends every request of the relay (set by its thread's worker).
    std::function<void()> dropRequests;
    bool isOverrun(quint64 ofPlay) const {
        const std::lock_guard<std::mutex> guard(lock);
        return overrun && ofPlay == play.load();
    }
    void answered(quint64 ofPlay) {
        const std::lock_guard<std::mutex> guard(lock);
        if (ofPlay == play.load())
            checking = false;
    }
};

namespace {

// One request of libVLC, on one connection: read, asked of the server, answered.
class Exchange : public QObject {
public:
    Exchange(QTcpSocket* socket, std::shared_ptr<StreamRelay::Shared> shared, QObject* parent)
        : QObject(parent), socket_(socket), shared_(std::move(shared)),
          play_(shared_->play.load()) {
        ++shared_->exchanges;
        {
            const std::lock_guard<std::mutex> guard(shared_->lock);
            patience_ = shared_->patience;
        }
        socket_->setParent(this);
        // A head that never ends holds the connection for nothing.
        headTimer_.setSingleShot(true);
        connect(&headTimer_, &QTimer::timeout, this, &Exchange::end);
        headTimer_.start(patience_.requestHead);
        textDeadline_.setSingleShot(true);
        connect(&textDeadline_, &QTimer::timeout, this, [this] {
            if (step_ == Step::Headers || step_ == Step::Sniffing)
                refuse(504, "Gateway Timeout",
                       QStringLiteral("the server did not send its whole answer within %1 s")
                           .arg(seconds(patience_.text)));
        });
        connect(&progressTimer_, &QTimer::timeout, this, &Exchange::checkProgress);
        timer_.setSingleShot(true);
        timer_.setInterval(StreamRelay::kAnswerTimeoutMs);
        connect(&timer_, &QTimer::timeout, this, [this] {
            refuse(504, "Gateway Timeout",
                   QStringLiteral("the server did not answer within %1 s")
                       .arg(StreamRelay::kAnswerTimeoutMs / 1000));
        });
        connect(socket_, &QTcpSocket::readyRead, this, &Exchange::onRequest);
        // What the system took for libVLC is what the relay delivered; room freed in the
        // socket lets more come.
        connect(socket_, &QTcpSocket::bytesWritten, this, [this](qint64 written) {
            shared_->delivered += written;
            pump();
            account();
        });
        connect(socket_, &QTcpSocket::disconnected, this, &Exchange::end);
        onRequest();
    }
    ~Exchange() override {
        shared_->held -= accounted_;
        --shared_->exchanges;
    }

    quint64 play() const { return play_; }

    // Drops the request: libVLC's connection is closed at once.
    void end() {
        if (ended_)
            return;
        ended_ = true;
        timer_.stop();
        headTimer_.stop();
        textDeadline_.stop();
        progressTimer_.stop();
        dropRequest();
        body_.clear();
        pending_.clear();
        held_.clear();
        socket_->disconnect(this);
        socket_->abort();
        account();
        deleteLater();
    }

private:
    enum class Step { Request, Headers, Sniffing, Streaming, Done };

    // What this request holds in the relay, added to the play's count.
    void account() {
        qint64 now = body_.size() + (pending_.size() - pendingAt_) + held_.size();
        if (!ended_)
            now += socket_->bytesToWrite();
        if (request_)
            now += request_->bytesAvailable();
        shared_->held += now - accounted_;
        accounted_ = now;
    }

    void onRequest() {
        if (step_ != Step::Request)
            return;
        head_ += socket_->readAll();
        const qsizetype end = head_.indexOf("\r\n\r\n");
        if (end < 0) {
            if (head_.size() > kMaximumRequestHead)
                this->end();
            return;
        }
        headTimer_.stop();
        const QList<QByteArray> lines = head_.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        head_only_ = first.value(0) == "HEAD";
        const QByteArray target = first.value(1);
        QByteArray host;
        for (const QByteArray& line : lines.mid(1)) {
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            if (name == "host")
                host = line.mid(colon + 1).trimmed().toLower();
            if (name == "user-agent" || name == "range" || name == "icy-metadata" ||
                name == "accept-language")
                forwarded_.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        head_.clear();
        // Only libVLC, asking for an address it was given: not a page of the user's browser
        // that reaches the relay under a name of its own (DNS rebinding), nor a caller that
        // takes it for a proxy ("//host/path", "http://host/path").
        if (host != shared_->host() || !target.startsWith('/') || target.startsWith("//")) {
            answer(400, "Bad Request");
            return;
        }
        if (target == shared_->refusedPath()) {
            refuse(403, "Forbidden",
                   QStringLiteral("the stream names an address that is not a "
                                  "web stream"));
            return;
        }
        if (shared_->isOverrun(play_)) {
            answer(503, "Service Unavailable"); // the play ends
            return;
        }
        const std::optional<StreamRelay::Shared::Upstream> upstream = shared_->upstream(target);
        if (!upstream) {
            answer(404, "Not Found");
            return;
        }
        ++shared_->requests;
        target_ = target;
        hops_ = upstream->hops;
        own_ = upstream->own;
        textDeadline_.start(patience_.text);
        ask(upstream->url);
    }

    void ask(const QUrl& url) {
        step_ = Step::Headers;
        url_ = url;
        ServerRequest::Options options;
        options.url = url;
        options.headers = forwarded_;
        options.headTime = patience_.serverHead;
        options.readAhead = kReadAhead;
        options.admit = [shared = shared_, play = play_, own = own_](const QHostAddress& a) {
            return shared->admit(play, own, a);
        };
        request_ = new ServerRequest(options, this);
        request_->onHead = [this] { onHeaders(); };
        request_->onBody = [this] { onBody(); };
        request_->onFailed = [this](const QString& why) { refuse(502, "Bad Gateway", why); };
        timer_.start();
        request_->start();
    }

    void onHeaders() {
        if (step_ != Step::Headers || !request_)
            return;
        const int code = request_->status();
        if (isRedirectStatus(code)) {
            // libVLC follows it under the target's own name (its readers go by the name),
            // to the relay's address of the target.
            const QByteArray location = request_->header("Location");
            const QUrl next = url_.resolved(QUrl::fromEncoded(location.trimmed()));
            dropRequest();
            if (location.trimmed().isEmpty() || !isWebStreamAddress(next)) {
                refuse(403, "Forbidden",
                       QStringLiteral("the address redirects to %1, not a web stream")
                           .arg(next.scheme().isEmpty() ? QStringLiteral("nothing")
                                                        : next.scheme() + QStringLiteral(":")));
                return;
            }
            if (hops_ + 1 > StreamRelay::kMaximumRedirects) {
                refuse(508, "Loop Detected",
                       QStringLiteral("the address redirects more than %1 times")
                           .arg(StreamRelay::kMaximumRedirects));
                return;
            }
            const QByteArray address = shared_->address(next, play_, hops_ + 1);
            timer_.stop();
            textDeadline_.stop();
            socket_->write(responseHead(code, "Redirect") + "Location: " + address +
                           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            finishWriting();
            return;
        }
        if (code < 200 || code >= 300) {
            shared_->refuse(play_, QStringLiteral("HTTP %1 error").arg(code));
            answer(code, request_->reason());
            return;
        }
        status_ = code;
        step_ = Step::Sniffing;
        // What libVLC reads as a playlist by its type or its name is one, unless its bytes
        // show a stream.
        playlistName_ = hasPlaylistName(url_.path());
        labelledText_ = isPlaylistType(request_->header("Content-Type")) || playlistName_;
        onBody();
    }

    void onBody() {
        if (step_ == Step::Streaming) {
            pump();
            account();
            return;
        }
        if (step_ != Step::Sniffing || !request_)
            return;
        const QByteArray bytes = request_->readAll();
        body_ += bytes;
        account();
        if (request_->isFinished() && request_->bodyError().contains(QLatin1String("compressed"))) {
            refuse(502, "Bad Gateway",
                   QStringLiteral("the address answers with a body whose ") +
                       request_->bodyError().mid(4));
            return;
        }
        if (judgement_.kind == AnswerKind::Undecided)
            judgement_ = judgeAnswer(body_, request_->isFinished(), labelledText_, playlistName_);
        if (!judgement_.refusal.isEmpty()) {
            refuse(403, "Forbidden",
                   QStringLiteral("the address answers with a file that ") + judgement_.refusal);
            return;
        }
        if (judgement_.kind == AnswerKind::Stream) {
            startStream();
            return;
        }
        if (judgement_.kind == AnswerKind::Undecided && body_.size() > kMaximumTagBytes &&
            leadingTagBytes(body_) < 0) {
            // Tags longer than a text may be (cover art) go on to libVLC as they come; what
            // follows them is judged before any byte of it goes.
            judgeAt_ = leadingTagsEnd(body_);
            if (labelledText_)
                judgement_.mediaType = "application/octet-stream";
            startStream();
            return;
        }
        if (body_.size() > StreamRelay::kMaximumTextBytes + judgement_.tagBytes) {
            refuse(502, "Bad Gateway",
                   QStringLiteral("the address answers with over %1 MiB of text, not a stream")
                       .arg(StreamRelay::kMaximumTextBytes / (1024 * 1024)));
            return;
        }
        if (shared_->held.load() > shared_->heldBound.load()) {
            overrun();
            return;
        }
        if (!bytes.isEmpty())
            timer_.start();
        if (request_->isFinished())
            sendText();
    }

    QByteArray responseHead(int code, const QByteArray& reason) const {
        return "HTTP/1.1 " + QByteArray::number(code) + ' ' +
               (reason.isEmpty() ? QByteArray("Status") : reason) + "\r\n";
    }

    void startStream() {
        timer_.stop();
        textDeadline_.stop();
        progressTimer_.start(patience_.progressInterval);
        step_ = Step::Streaming;
        shared_->answered(play_);
        QByteArray head = responseHead(status_, request_->reason());
        // A stream that came labelled as a playlist goes on under the type of its bytes, so
        // that libVLC does not read it as one.
        if (!judgement_.mediaType.isEmpty())
            head += "Content-Type: " + judgement_.mediaType + "\r\n";
        const qint64 length = request_->bodyLength();
        if (length >= 0)
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        for (const auto& [name, value] : request_->headers()) {
            const QByteArray lower = name.toLower();
            // A range's bounds hold for the body as it came, when it came without encoding.
            if ((lower == "content-type" && judgement_.mediaType.isEmpty()) ||
                (length >= 0 && (lower == "content-range" || lower == "accept-ranges")) ||
                lower.startsWith("icy-"))
                head += name + ": " + value + "\r\n";
        }
        head += "Connection: close\r\n\r\n";
        socket_->write(head);
        if (head_only_) {
            finishWriting();
            return;
        }
        streamed_ += body_.size();
        const QByteArray start = std::exchange(body_, QByteArray());
        write(start);
        pump();
        account();
    }

    // Hands body bytes to libVLC, holding back those past long tags until they are judged.
    void write(const QByteArray& bytes) {
        if (judgeAt_ < 0) {
            socket_->write(bytes);
            return;
        }
        const qint64 before = streamed_ - bytes.size(); // where `bytes` begin in the body
        const qsizetype tag = qsizetype(std::clamp<qint64>(judgeAt_ - before, 0, bytes.size()));
        socket_->write(bytes.first(tag));
        held_ += bytes.sliced(tag);
        judgeHeld(request_ && request_->isFinished() && request_->bytesAvailable() == 0);
    }

    // What follows long tags: another tag goes on as they did; a stream goes on; anything
    // else ends the answer, as it would have been refused before a byte of it went.
    void judgeHeld(bool whole) {
        if (judgeAt_ < 0 || held_.isEmpty())
            return;
        const qsizetype tagsEnd = leadingTagsEnd(held_);
        if (tagsEnd > held_.size()) {
            judgeAt_ += tagsEnd;
            const QByteArray tag = std::exchange(held_, QByteArray());
            socket_->write(tag);
            return;
        }
        constexpr qsizetype kMostHeld = 64 * 1024;
        const AnswerJudgement judgement =
            judgeAnswer(held_, whole || held_.size() >= kMostHeld, labelledText_, playlistName_);
        if (judgement.kind == AnswerKind::Undecided)
            return;
        if (judgement.kind != AnswerKind::Stream || !judgement.refusal.isEmpty()) {
            shared_->refuse(play_, QStringLiteral("the address answers with a file that ") +
                                       (judgement.refusal.isEmpty()
                                            ? QStringLiteral("holds a text behind long tags")
                                            : judgement.refusal));
            end();
            return;
        }
        judgeAt_ = -1;
        const QByteArray rest = std::exchange(held_, QByteArray());
        socket_->write(rest);
    }

    // Writes what waits for libVLC as it reads: never more than kWriteAhead in the socket.
    void pump() {
        if (step_ != Step::Streaming || ended_)
            return;
        if (sendingText_) {
            while (socket_->bytesToWrite() < kWriteAhead && pendingAt_ < pending_.size()) {
                const qsizetype piece =
                    std::min<qsizetype>(64 * 1024, pending_.size() - pendingAt_);
                socket_->write(pending_.constData() + pendingAt_, piece);
                pendingAt_ += piece;
            }
            if (pendingAt_ == pending_.size()) {
                pending_.clear();
                pendingAt_ = 0;
                finishWriting();
            }
            return;
        }
        if (!request_)
            return;
        while (socket_->bytesToWrite() < kWriteAhead && request_->bytesAvailable() > 0) {
            const QByteArray piece = request_->read(64 * 1024);
            streamed_ += piece.size();
            write(piece);
            if (ended_)
                return;
        }
        if (request_->isFinished() && request_->bytesAvailable() == 0) {
            judgeHeld(true);
            if (ended_)
                return;
            finishWriting();
        }
    }

    // A stream whose server sent too little in an interval in which the relay waited for
    // nothing from libVLC ends: the player sees why, instead of playing on for ever.
    void checkProgress() {
        if (step_ != Step::Streaming || !request_)
            return;
        const qint64 received = request_->receivedBytes();
        const qint64 progress = received - receivedAtCheck_;
        receivedAtCheck_ = received;
        const bool heldBack = request_->bytesAvailable() >= kReadAhead / 2 ||
                              socket_->bytesToWrite() >= kWriteAhead / 2;
        if (heldBack || progress >= patience_.progressBytes)
            return;
        shared_->refuse(play_, QStringLiteral("the server sent %1 bytes in %2 s, too few to play")
                                   .arg(progress)
                                   .arg(seconds(patience_.progressInterval)));
        end();
    }

    static QString seconds(std::chrono::milliseconds wait) {
        return QString::number(double(wait.count()) / 1000.0);
    }

    // The player asks for more than it reads: this request is refused and the play ends.
    void overrun() {
        shared_->overran(play_, QStringLiteral("the player holds over %1 MiB of answers unread")
                                    .arg(shared_->heldBound.load() / (1024 * 1024)));
        answer(503, "Service Unavailable");
    }

    void sendText() {
        timer_.stop();
        textDeadline_.stop();
        if (shared_->isOverrun(play_)) {
            answer(503, "Service Unavailable");
            return;
        }
        TextRelay relay;
        relay.base = url_;
        relay.prefix = shared_->prefix();
        relay.address = [shared = shared_, play = play_](const QUrl& url) {
            return shared->address(url, play);
        };
        // A stop, a new play or the relay's end does not wait for the rewriting.
        relay.cancelled = [shared = shared_, play = play_] {
            return shared->closing.load() || shared->play.load() != play || shared->isOverrun(play);
        };
        QString why;
        std::optional<QByteArray> text =
            relayedText(body_.sliced(judgement_.tagBytes), relay, &why);
        body_.clear();
        account();
        if (!text) {
            refuse(403, "Forbidden", why);
            return;
        }
        if (shared_->held.load() + text->size() > shared_->heldBound.load()) {
            overrun();
            return;
        }
        // An XML reader resolves the relative references of its text against where it got
        // it, and fills in its templates: what it may so ask for is handed out too.
        if (text->trimmed().startsWith('<'))
            shared_->handMarkup(play_, target_, *text);
        shared_->answered(play_);
        QByteArray head = responseHead(status_, "OK");
        const QByteArray type = request_->header("Content-Type");
        if (!type.isEmpty())
            head += "Content-Type: " + type + "\r\n";
        head +=
            "Content-Length: " + QByteArray::number(text->size()) + "\r\nConnection: close\r\n\r\n";
        dropRequest();
        socket_->write(head);
        step_ = Step::Streaming;
        sendingText_ = true;
        if (!head_only_)
            pending_ = std::move(*text);
        pump();
        account();
    }

    // Refuses the request: libVLC gets `code`, the player the reason.
    void refuse(int code, const QByteArray& reason, const QString& why) {
        shared_->refuse(play_, why);
        answer(code, reason);
    }

    void answer(int code, const QByteArray& reason) {
        timer_.stop();
        textDeadline_.stop();
        dropRequest();
        body_.clear();
        socket_->write(responseHead(code, reason) +
                       "Content-Length: 0\r\nConnection: close\r\n\r\n");
        finishWriting();
    }

    void finishWriting() {
        step_ = Step::Done;
        progressTimer_.stop();
        textDeadline_.stop();
        dropRequest();
        socket_->disconnectFromHost();
        if (socket_->state() == QAbstractSocket::UnconnectedState)
            end();
        else
            account();
    }

    void dropRequest() {
        if (!request_)
            return;
        ServerRequest* request = request_;
        request_ = nullptr;
        request->onHead = nullptr;
        request->onBody = nullptr;
        request->onFailed = nullptr;
        request->abort();
        request->deleteLater();
    }

    QTcpSocket* socket_;
    std::shared_ptr<StreamRelay::Shared> shared_;
    const quint64 play_;
    QTimer timer_;
    StreamRelay::Patience patience_;
    QTimer headTimer_;
    QTimer textDeadline_;
    QTimer progressTimer_;
    qint64 streamed_ = 0;        // bytes of a stream read from the server
    qint64 judgeAt_ = -1;        // where the bytes still to be judged begin, after long tags
    QByteArray held_;            // those bytes, held back from libVLC until then
    qint64 receivedAtCheck_ = 0; // and received, at the last check of its progress
    Step step_ = Step::Request;
    bool ended_ = false;
    bool head_only_ = false;
    QByteArray head_;
    QList<QPair<QByteArray, QByteArray>> forwarded_;
    QPointer<ServerRequest> request_;
    QUrl url_;
    QByteArray target_; // what libVLC asked for
    int hops_ = 0;      // the redirects that led to it
    bool own_ = false;  // the play's own address
    int status_ = 200;
    QByteArray body_;
    bool labelledText_ = false;
    bool playlistName_ = false; // libVLC reads it as a list by its name, whatever its bytes
    AnswerJudgement judgement_;
    bool sendingText_ = false;
    QByteArray pending_; // a text, as it waits to be written
    qsizetype pendingAt_ = 0;
    qint64 accounted_ = 0; // what this request adds to the play's held bytes
};

} // namespace

// The relay's objects, on its own thread.
class StreamRelay::Worker : public QObject {
public:
    explicit Worker(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

    void listen() {
        server_ = new QTcpServer(this);
        if (!server_->listen(QHostAddress::LocalHost))
            return;
        shared_->port = server_->serverPort();
        shared_->dropRequests = [this] { drop(); };
        connect(server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection()) {
                if (shared_->exchanges.load() < StreamRelay::kMaximumExchanges) {
                    new Exchange(socket, shared_, this);
                    continue;
                }
                // libVLC asks a few addresses at a time; a player that holds more open
                // gets nothing more, and its play ends.
                shared_->overran(shared_->play.load(),
                                 QStringLiteral("the player holds over %1 requests open")
                                     .arg(StreamRelay::kMaximumExchanges));
                socket->setParent(this);
                socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n"
                              "Connection: close\r\n\r\n");
                socket->disconnectFromHost();
                if (socket->state() == QAbstractSocket::UnconnectedState)
                    socket->deleteLater();
                else
                    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QTimer::singleShot(1000, socket, [socket] {
                    socket->abort();
                    socket->deleteLater();
                });
            }
        });
    }

    // Ends every request; those of plays before `play` only, when given.
    void drop(std::optional<quint64> before = std::nullopt) {
        for (QObject* child : children()) {
            auto* exchange = dynamic_cast<Exchange*>(child);
            if (exchange && (!before || exchange->play() < *before))
                exchange->end();
        }
    }

private:
    std::shared_ptr<Shared> shared_;
    QTcpServer* server_ = nullptr;
};

StreamRelay::StreamRelay()
    : shared_(std::make_shared<Shared>()), thread_(std::make_unique<QThread>()) {
    const quint64 a = QRandomGenerator::system()->generate64();
    shared_->secret = QByteArray::number(a, 16);
    thread_->setObjectName(QStringLiteral("stream relay"));
    worker_ = new Worker(shared_);
    worker_->moveToThread(thread_.get());
    // The worker goes with its thread, and its listening socket with it: a libVLC that is
    // still stopping and asks the relay again is refused at once instead of waiting in the
    // queue of a socket that nobody serves any more.
    QObject::connect(thread_.get(), &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start();
    QMetaObject::invokeMethod(
        worker_, [w = worker_] { w->listen(); }, Qt::BlockingQueuedConnection);
}

StreamRelay::~StreamRelay() {
    shared_->closing = true;
    // The requests end with the thread: their connections close, libVLC reads no more.
    QMetaObject::invokeMethod(
        worker_, [w = worker_] { w->drop(); }, Qt::QueuedConnection);
    thread_->quit();
    thread_->wait();
}

bool StreamRelay::isListening() const {
    return shared_->port != 0;
}

quint16 StreamRelay::port() const {
    return shared_->port;
}

QString StreamRelay::relayAddress(const QUrl& address) const {
    return QString::fromUtf8(shared_->address(address, shared_->play.load(), 0, true));
}

void StreamRelay::beginPlay() {
    const quint64 play = shared_->nextPlay();
    {
        const std::lock_guard<std::mutex> guard(shared_->lock);
        shared_->refusal.clear();
        shared_->checking = true;
        shared_->delivered = 0;
        shared_->requests = 0;
    }
    QMetaObject::invokeMethod(
        worker_, [w = worker_, play] { w->drop(play); }, Qt::QueuedConnection);
}

void StreamRelay::dropAll() {
    shared_->nextPlay();
    {
        const std::lock_guard<std::mutex> guard(shared_->lock);
        shared_->checking = false;
    }
    QMetaObject::invokeMethod(
        worker_, [w = worker_] { w->drop(); }, Qt::QueuedConnection);
}

void StreamRelay::setPatience(const Patience& patience) {
    const std::lock_guard<std::mutex> guard(shared_->lock);
    shared_->patience = patience;
}

void StreamRelay::setPrivateNetworkRule(std::function<bool(const QHostAddress&)> rule) {
    const std::lock_guard<std::mutex> guard(shared_->lock);
    shared_->privateRule = rule ? std::move(rule) : isPrivateNetworkAddress;
}

void StreamRelay::setHeldBound(qint64 bytes) {
    shared_->heldBound = bytes;
}

qint64 StreamRelay::heldBytes() const {
    return shared_->held.load();
}

int StreamRelay::openRequests() const {
    return shared_->exchanges.load();
}

bool StreamRelay::isOverrun() const {
    const std::lock_guard<std::mutex> guard(shared_->lock);
    return shared_->overrun;
}

qint64 StreamRelay::deliveredBytes() const {
    return shared_->delivered.load();
}

int StreamRelay::requestCount() const {
    return shared_->requests.load();
}

bool StreamRelay::isChecking() const {
    const std::lock_guard<std::mutex> guard(shared_->lock);
    return shared_->checking;
}

QString StreamRelay::refusal() const {
    const std::lock_guard<std::mutex> guard(shared_->lock);
    return shared_->refusal;
}

} // namespace playback
