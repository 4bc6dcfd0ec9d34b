#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class QTcpSocket;

namespace playback {

class ContentDecoder;

// Whether an address is of this machine or of a private network: loopback (127.0.0.0/8,
// ::1), unspecified (0.0.0.0/8, ::), link-local (169.254.0.0/16, fe80::/10) or private
// (10.0.0.0/8, 172.16.0.0/12, 192.168.0.0/16, fc00::/7), IPv4 ones mapped into IPv6 too.
bool isPrivateNetworkAddress(const QHostAddress& address);

// One GET of the stream relay to a web server, over a TCP or TLS connection of its own
// (TLS checks on), read as libVLC's HTTP client reads an answer: a status line "HTTP/1.x"
// or "ICY" (SHOUTcast), headers, then a body framed by its length, by chunks or by the end
// of the connection, whose gzip or deflate content encoding is undone. The answer head is
// bounded in size and in time; the body is read only as fast as it is taken (read()), never
// more than `readAhead` ahead, decoded included. The host's addresses are looked up first
// and each is judged (`admit`) before anything connects to it, so a name cannot lead where
// its address may not.
class ServerRequest : public QObject {
public:
    static constexpr qsizetype kMaximumHeadBytes = 64 * 1024;

    struct Options {
        QUrl url; // http or https
        QList<QPair<QByteArray, QByteArray>> headers;
        // Whether a server address may be connected to; every one when not given.
        std::function<bool(const QHostAddress&)> admit;
        // From the start until the answer head has come whole.
        std::chrono::milliseconds headTime{10000};
        qint64 readAhead = 256 * 1024;
    };

    explicit ServerRequest(Options options, QObject* parent = nullptr);
    ~ServerRequest() override;

    // The head came: status() and headers() tell it.
    std::function<void()> onHead;
    // Body bytes came, or the body ended (isFinished()).
    std::function<void()> onBody;
    // No head: the connection failed, or the answer is no HTTP, or its head is too long or
    // too slow (`why` says which).
    std::function<void(const QString& why)> onFailed;

    void start();
    // Drops the connection; nothing is called any more.
    void abort();

    const QUrl& url() const { return options_.url; }
    int status() const { return status_; }
    const QByteArray& reason() const { return reason_; }
    const QList<QPair<QByteArray, QByteArray>>& headers() const { return headers_; }
    // The first header of that name (any letter case), "" when none.
    QByteArray header(QByteArrayView name) const;
    // The body's length as the relay passes it on: the declared one when it came without
    // chunks or a content encoding; -1 otherwise.
    qint64 bodyLength() const { return framing_ == Framing::Length && !decoder_ ? declared_ : -1; }
    // Bytes received from the server, before any decoding.
    qint64 receivedBytes() const { return received_; }

    // Decoded body bytes ready to be read.
    qint64 bytesAvailable() const { return decoded_.size(); }
    QByteArray read(qint64 most);
    QByteArray readAll() { return read(decoded_.size()); }
    // The body ended and every byte of it was read or is available.
    bool isFinished() const { return bodyEnded_; }
    // Why the body ended early or could not be decoded ("" when it did not).
    QString bodyError() const { return bodyError_; }

private:
    void lookedUp(const QList<QHostAddress>& addresses, const QString& lookupError);
    void connectNext();
    void connected();
    void socketFailed();
    void onReadyRead();
    bool takeHead();
    void fill();
    bool frameBody(QByteArray& out, qint64 most);
    void finishBody(const QString& error = {});
    void fail(const QString& why);

    Options options_;
    QPointer<QTcpSocket> socket_;
    QList<QHostAddress> addresses_;
    QString lastError_;
    QTimer headTimer_;
    int lookupId_ = -1;
    bool headDone_ = false;
    bool stopped_ = false;
    QByteArray head_;
    int status_ = 0;
    QByteArray reason_;
    QList<QPair<QByteArray, QByteArray>> headers_;
    qint64 received_ = 0;

    // Body framing.
    enum class Framing { Length, Chunked, Close };
    Framing framing_ = Framing::Close;
    qint64 declared_ = -1;   // the length the head declared
    qint64 remaining_ = 0;   // of the length, or of the chunk being read
    bool chunkData_ = false; // inside a chunk's data (else before its size line)
    bool lastChunk_ = false; // the size line of the last chunk was read: trailers follow
    QByteArray raw_;         // bytes read from the socket, not yet framed
    std::unique_ptr<ContentDecoder> decoder_;
    bool framedEnded_ = false; // the framing found the end of the body
    QByteArray decoded_;
    bool bodyEnded_ = false;
    bool told_ = false; // a notice of bytes that a read brought is on its way
    QString bodyError_;
};

} // namespace playback
