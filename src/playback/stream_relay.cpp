#include "playback/stream_relay.h"

#include "playback/answer_kind.h"
#include "playback/relayed_text.h"
#include "playback/stream_bytes.h"

#include <QHash>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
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
    QString refusal;
    bool checking = false;
    // Counts the plays and stops: what a request or a rewrite of an earlier one does is void.
    std::atomic<quint64> play{0};
    std::atomic<bool> closing{false};
    std::atomic<qint64> delivered{0};
    std::atomic<int> requests{0};
    StreamRelay::Patience patience;

    QByteArray host() const { return "127.0.0.1:" + QByteArray::number(port); }
    QByteArray prefix() const { return "http://" + host() + '/' + secret + '/'; }
    QByteArray refusedPath() const { return '/' + secret + "/refused"; }

    // The relay's address for `url`, handed out in the play `ofPlay`: only a web address of
    // the play that goes on gets one that the relay serves.
    QByteArray address(const QUrl& url, quint64 ofPlay) {
        const QByteArray refused = "http://" + host() + refusedPath();
        if (!isWebStreamAddress(url))
            return refused;
        const QByteArray origin =
            url.scheme().toLower().toLatin1() + "://" + url.authority(QUrl::FullyEncoded).toUtf8();
        qsizetype number = 0;
        {
            const std::lock_guard<std::mutex> guard(lock);
            if (ofPlay != play.load())
                return refused;
            const auto known = originNumbers.constFind(origin);
            if (known != originNumbers.cend()) {
                number = *known;
            } else {
                number = qsizetype(origins.size());
                origins.push_back(origin);
                originNumbers.insert(origin, number);
            }
        }
        QByteArray path = url.path(QUrl::FullyEncoded).toUtf8();
        if (!path.startsWith('/'))
            path.prepend('/');
        QByteArray address = prefix() + QByteArray::number(number) + path;
        if (url.hasQuery())
            address += '?' + url.query(QUrl::FullyEncoded).toUtf8();
        return address;
    }

    // The web address a request of libVLC stands for: only one the relay handed out, under
    // its secret, in this play.
    std::optional<QUrl> upstream(const QByteArray& target) {
        const std::lock_guard<std::mutex> guard(lock);
        const QByteArray start = '/' + secret + '/';
        if (!target.startsWith(start))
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
        return isWebStreamAddress(url) ? std::optional<QUrl>(url) : std::nullopt;
    }

    // A new play or a stop: the addresses handed out so far are served no more.
    quint64 nextPlay() {
        const std::lock_guard<std::mutex> guard(lock);
        origins.clear();
        originNumbers.clear();
        keptTarget.clear();
        keptAnswer.clear();
        return ++play;
    }

    // A text that came by a redirect waits here for libVLC's next request, sent to the
    // relay's address of where it came from: relative references in it then resolve as its
    // server meant them, under the secret, and the server is not asked again.
    QByteArray keptTarget;
    QByteArray keptAnswer;
    void keep(quint64 ofPlay, const QByteArray& target, const QByteArray& answer) {
        const std::lock_guard<std::mutex> guard(lock);
        if (ofPlay != play.load())
            return;
        keptTarget = target;
        keptAnswer = answer;
    }
    std::optional<QByteArray> takeKept(const QByteArray& target) {
        const std::lock_guard<std::mutex> guard(lock);
        if (keptTarget.isEmpty() || target != keptTarget)
            return std::nullopt;
        keptTarget.clear();
        return std::exchange(keptAnswer, QByteArray());
    }

    void refuse(quint64 ofPlay, const QString& why) {
        const std::lock_guard<std::mutex> guard(lock);
        if (ofPlay != play.load())
            return;
        if (refusal.isEmpty())
            refusal = why;
        checking = false;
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
    Exchange(QTcpSocket* socket, std::shared_ptr<StreamRelay::Shared> shared,
             QNetworkAccessManager* network, QObject* parent)
        : QObject(parent), socket_(socket), shared_(std::move(shared)), network_(network),
          play_(shared_->play.load()) {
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
        connect(socket_, &QTcpSocket::bytesWritten, this, &Exchange::pump);
        connect(socket_, &QTcpSocket::disconnected, this, &Exchange::end);
        onRequest();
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
        dropReply();
        socket_->disconnect(this);
        socket_->abort();
        deleteLater();
    }

private:
    enum class Step { Request, Headers, Sniffing, Streaming, Done };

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
        // Only libVLC, asking for an address it was given: not a page of the user's browser
        // that reaches the relay under a name of its own (DNS rebinding), nor a caller that
        // takes it for a proxy ("//host/path", "http://host/path").
        if (host != shared_->host() || !target.startsWith('/') || target.startsWith("//")) {
            answer(400, "Bad Request");
            return;
        }
        if (const std::optional<QByteArray> kept = shared_->takeKept(target)) {
            socket_->write(*kept);
            shared_->delivered += kept->size();
            finishWriting();
            return;
        }
        if (target == shared_->refusedPath()) {
            refuse(403, "Forbidden",
                   QStringLiteral("the stream names an address that is not a "
                                  "web stream"));
            return;
        }
        const std::optional<QUrl> upstream = shared_->upstream(target);
        if (!upstream) {
            answer(404, "Not Found");
            return;
        }
        ++shared_->requests;
        asked_ = *upstream;
        textDeadline_.start(patience_.text);
        ask(*upstream);
    }

    void ask(const QUrl& url) {
        step_ = Step::Headers;
        url_ = url;
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        // The bytes pass as the server sends them; a length stays true.
        request.setRawHeader("Accept-Encoding", "identity");
        for (const auto& [name, value] : forwarded_)
            request.setRawHeader(name, value);
        reply_ = network_->get(request);
        reply_->setReadBufferSize(kReadAhead);
        connect(reply_, &QNetworkReply::metaDataChanged, this, &Exchange::onHeaders);
        connect(reply_, &QNetworkReply::readyRead, this, &Exchange::onBody);
        connect(reply_, &QNetworkReply::finished, this, &Exchange::onFinished);
        timer_.start();
    }

    void onHeaders() {
        if (step_ != Step::Headers || !reply_)
            return;
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            if (reply_->isFinished())
                refuse(502, "Bad Gateway",
                       QStringLiteral("connection failed: %1").arg(reply_->errorString()));
            return;
        }
        const int code = status.toInt();
        if (isRedirectStatus(code)) {
            const QUrl location =
                reply_->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            const QUrl next = url_.resolved(location);
            dropReply();
            if (location.isEmpty() || !isWebStreamAddress(next)) {
                refuse(403, "Forbidden",
                       QStringLiteral("the address redirects to %1, not a web stream")
                           .arg(next.scheme().isEmpty() ? QStringLiteral("nothing")
                                                        : next.scheme() + QStringLiteral(":")));
                return;
            }
            if (++redirects_ > StreamRelay::kMaximumRedirects) {
                refuse(508, "Loop Detected",
                       QStringLiteral("the address redirects more than %1 times")
                           .arg(StreamRelay::kMaximumRedirects));
                return;
            }
            ask(next);
            return;
        }
        if (code < 200 || code >= 300) {
            shared_->refuse(play_, QStringLiteral("HTTP %1 error").arg(code));
            answer(code, reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute)
                             .toString()
                             .toLatin1());
            return;
        }
        status_ = code;
        step_ = Step::Sniffing;
        // What libVLC reads as a playlist by its type or its name is one, unless its bytes
        // show a stream.
        playlistName_ = hasPlaylistName(asked_.path()) || hasPlaylistName(url_.path());
        labelledText_ =
            isPlaylistType(reply_->header(QNetworkRequest::ContentTypeHeader).toByteArray()) ||
            playlistName_;
        onBody();
    }

    void onBody() {
        if (step_ == Step::Streaming) {
            pump();
            return;
        }
        if (step_ != Step::Sniffing || !reply_)
            return;
        const QByteArray bytes = reply_->readAll();
        body_ += bytes;
        if (judgement_.kind == AnswerKind::Undecided)
            judgement_ = judgeAnswer(body_, reply_->isFinished(), labelledText_, playlistName_);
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
        if (!bytes.isEmpty())
            timer_.start();
        if (reply_->isFinished())
            sendText();
    }

    void onFinished() {
        if (step_ == Step::Headers)
            onHeaders();
        else
            onBody();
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
        QByteArray head = responseHead(
            status_,
            reply_->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toLatin1());
        // A stream that came labelled as a playlist goes on under the type of its bytes, so
        // that libVLC does not read it as one.
        if (!judgement_.mediaType.isEmpty())
            head += "Content-Type: " + judgement_.mediaType + "\r\n";
        for (const auto& [name, value] : reply_->rawHeaderPairs()) {
            const QByteArray lower = name.toLower();
            if ((lower == "content-type" && judgement_.mediaType.isEmpty()) ||
                lower == "content-length" || lower == "content-range" || lower == "accept-ranges" ||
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
    }

    // Hands body bytes to libVLC, holding back those past long tags until they are judged.
    void write(const QByteArray& bytes) {
        if (judgeAt_ < 0) {
            socket_->write(bytes);
            shared_->delivered += bytes.size();
            return;
        }
        const qint64 before = streamed_ - bytes.size(); // where `bytes` begin in the body
        const qsizetype tag = qsizetype(std::clamp<qint64>(judgeAt_ - before, 0, bytes.size()));
        socket_->write(bytes.first(tag));
        shared_->delivered += tag;
        held_ += bytes.sliced(tag);
        judgeHeld(reply_ && reply_->isFinished() && reply_->bytesAvailable() == 0);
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
            shared_->delivered += tag.size();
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
        shared_->delivered += rest.size();
    }

    void pump() {
        if (step_ != Step::Streaming || !reply_)
            return;
        while (socket_->bytesToWrite() < kWriteAhead && reply_->bytesAvailable() > 0) {
            const QByteArray piece = reply_->read(64 * 1024);
            streamed_ += piece.size();
            write(piece);
            if (ended_)
                return;
        }
        if (reply_->isFinished() && reply_->bytesAvailable() == 0) {
            judgeHeld(true);
            if (ended_)
                return;
            finishWriting();
        }
    }

    // A stream whose server sent too little in an interval in which the relay waited for
    // nothing from libVLC ends: the player sees why, instead of playing on for ever.
    void checkProgress() {
        if (step_ != Step::Streaming || !reply_)
            return;
        const qint64 received = streamed_ + reply_->bytesAvailable();
        const qint64 progress = received - receivedAtCheck_;
        receivedAtCheck_ = received;
        const bool heldBack = reply_->bytesAvailable() >= kReadAhead / 2 ||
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

    void sendText() {
        timer_.stop();
        textDeadline_.stop();
        TextRelay relay;
        relay.base = reply_->url();
        relay.prefix = shared_->prefix();
        relay.address = [shared = shared_, play = play_](const QUrl& url) {
            return shared->address(url, play);
        };
        // A stop, a new play or the relay's end does not wait for the rewriting.
        relay.cancelled = [shared = shared_, play = play_] {
            return shared->closing.load() || shared->play.load() != play;
        };
        QString why;
        const std::optional<QByteArray> text =
            relayedText(body_.sliced(judgement_.tagBytes), relay, &why);
        body_.clear();
        if (!text) {
            refuse(403, "Forbidden", why);
            return;
        }
        shared_->answered(play_);
        QByteArray head = responseHead(status_, "OK");
        const QByteArray type = reply_->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        if (!type.isEmpty())
            head += "Content-Type: " + type + "\r\n";
        head +=
            "Content-Length: " + QByteArray::number(text->size()) + "\r\nConnection: close\r\n\r\n";
        // An XML manifest names its parts relative to where it came from; after a redirect
        // libVLC would resolve them against the address it asked for.
        if (reply_->url() != asked_ && text->trimmed().startsWith('<') && !head_only_) {
            const QByteArray location = shared_->address(reply_->url(), play_);
            const QByteArray origin = "http://" + shared_->host();
            if (location.startsWith(shared_->prefix())) {
                shared_->keep(play_, location.mid(origin.size()), head + *text);
                socket_->write(responseHead(302, "Found") + "Location: " + location +
                               "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                step_ = Step::Streaming;
                finishWriting();
                return;
            }
        }
        socket_->write(head);
        if (!head_only_) {
            socket_->write(*text);
            shared_->delivered += text->size();
        }
        step_ = Step::Streaming;
        finishWriting();
    }

    // Refuses the request: libVLC gets `code`, the player the reason.
    void refuse(int code, const QByteArray& reason, const QString& why) {
        shared_->refuse(play_, why);
        answer(code, reason);
    }

    void answer(int code, const QByteArray& reason) {
        timer_.stop();
        textDeadline_.stop();
        dropReply();
        socket_->write(responseHead(code, reason) +
                       "Content-Length: 0\r\nConnection: close\r\n\r\n");
        finishWriting();
    }

    void finishWriting() {
        step_ = Step::Done;
        progressTimer_.stop();
        textDeadline_.stop();
        dropReply();
        socket_->disconnectFromHost();
        if (socket_->state() == QAbstractSocket::UnconnectedState)
            end();
    }

    void dropReply() {
        if (!reply_)
            return;
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }

    QTcpSocket* socket_;
    std::shared_ptr<StreamRelay::Shared> shared_;
    QNetworkAccessManager* network_;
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
    QList<std::pair<QByteArray, QByteArray>> forwarded_;
    QPointer<QNetworkReply> reply_;
    QUrl url_;
    int redirects_ = 0;
    int status_ = 200;
    QUrl asked_; // what libVLC asked for, before any redirect
    QByteArray body_;
    bool labelledText_ = false;
    bool playlistName_ = false; // libVLC reads it as a list by its name, whatever its bytes
    AnswerJudgement judgement_;
};

} // namespace

// The relay's objects, on its own thread.
class StreamRelay::Worker : public QObject {
public:
    explicit Worker(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

    void listen() {
        server_ = new QTcpServer(this);
        network_ = new QNetworkAccessManager(this);
        if (!server_->listen(QHostAddress::LocalHost))
            return;
        shared_->port = server_->serverPort();
        connect(server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection())
                new Exchange(socket, shared_, network_, this);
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
    QNetworkAccessManager* network_ = nullptr;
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
    return QString::fromUtf8(shared_->address(address, shared_->play.load()));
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
