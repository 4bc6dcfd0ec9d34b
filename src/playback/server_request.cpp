/*
 * Fetches one HTTP/1.x or ICY answer for a URL over a plain or TLS socket and hands its body out
 * through a bounded buffer. Control runs start, then lookedUp, connectNext and connected, then
 * onReadyRead into takeHead and fill, which uses frameBody and the content decoder. The admitted
 * addresses are tried in turn until one connects. onHead, onBody and onFailed tell the owner what
 * happened, and read() drains decoded_ and pulls more from the socket. abort and fail set
 * stopped_, which every later callback checks first, so nothing is reported after a stop.
 */
#include "playback/server_request.h"

#include "playback/content_decoder.h"

#include <QHostInfo>
#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>

namespace playback {

namespace {

// The longest chunk-size line (a size, then chunk extensions) read before the chunk.
constexpr qsizetype kMaximumChunkLine = 4096;

// Parses the CIDR text on each call and tests whether the address falls inside it.
bool inSubnet(const QHostAddress& address, const char* subnet) {
    return address.isInSubnet(QHostAddress::parseSubnet(QLatin1String(subnet)));
}

} // namespace

bool isPrivateNetworkAddress(const QHostAddress& address) {
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped) {
        const QHostAddress ip4(v4);
        for (const char* subnet : {"0.0.0.0/8", "10.0.0.0/8", "127.0.0.0/8", "169.254.0.0/16",
                                   "172.16.0.0/12", "192.168.0.0/16"})
            if (inSubnet(ip4, subnet))
                return true;
        return false;
    }
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return true; // no address at all: nothing to allow
    // IPv6 counts as private when it is unspecified (::), loopback (::1), link-local (fe80::/10)
    // or unique-local (fc00::/7). For example, fd12::1 falls inside fc00::/7.
    return address == QHostAddress(QHostAddress::AnyIPv6) ||
           address == QHostAddress(QHostAddress::LocalHostIPv6) || inSubnet(address, "fe80::/10") ||
           inSubnet(address, "fc00::/7");
}

ServerRequest::ServerRequest(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
    headTimer_.setSingleShot(true);
    // The single timer covers the lookup, the connection and the whole head, interim answers
    // included. A headTime of 2500 ms reads as "2.5 s".
    connect(&headTimer_, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("the server did not send its answer head within %1 s")
                 .arg(double(options_.headTime.count()) / 1000.0));
    });
}

ServerRequest::~ServerRequest() {
    // Aborting here stops a pending lookup or socket from calling back into a destroyed object.
    abort();
}

// Returns the first header whose name matches case-insensitively. A missing header and an empty
// one both give an empty array.
QByteArray ServerRequest::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers_)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

void ServerRequest::start() {
    headTimer_.start(options_.headTime);
    const QString host = options_.url.host();
    QHostAddress literal;
    // A literal address skips DNS, and lookedUp runs synchronously, so onFailed can fire before
    // start returns.
    if (literal.setAddress(host)) {
        lookedUp({literal}, {});
        return;
    }
    lookupId_ = QHostInfo::lookupHost(host, this, [this](const QHostInfo& info) {
        // Cleared before lookedUp so that a later abort does not try to abort a lookup that has
        // already finished.
        lookupId_ = -1;
        lookedUp(info.addresses(),
                 info.error() == QHostInfo::NoError ? QString() : info.errorString());
    });
}

// Can be called more than once. The socket is detached from this before its abort, so the error
// and disconnected signals the abort emits never reach socketFailed or onReadyRead. deleteLater
// lets this run from inside one of the socket's own signals.
void ServerRequest::abort() {
    stopped_ = true;
    headTimer_.stop();
    if (lookupId_ >= 0) {
        QHostInfo::abortHostLookup(lookupId_);
        lookupId_ = -1;
    }
    if (socket_) {
        QTcpSocket* socket = socket_;
        socket_ = nullptr;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void ServerRequest::lookedUp(const QList<QHostAddress>& addresses, const QString& lookupError) {
    if (stopped_)
        return;
    if (addresses.isEmpty()) {
        fail(QStringLiteral("connection failed: %1")
                 .arg(lookupError.isEmpty() ? QStringLiteral("the host has no address")
                                            : lookupError));
        return;
    }
    for (const QHostAddress& address : addresses) {
        // Without an admit filter every address is kept. Only the first refused address is named
        // in lastError_, and that text is reported only if no other address connects.
        if (!options_.admit || options_.admit(address))
            addresses_ << address;
        else if (lastError_.isEmpty())
            lastError_ = QStringLiteral("the address leads to %1, a private network address, "
                                        "which the channel's server may not name")
                             .arg(address.toString());
    }
    connectNext();
}

void ServerRequest::connectNext() {
    // The previous attempt's socket is dropped in the same way abort drops it, before the next
    // address is tried in lookup order.
    if (socket_) {
        QTcpSocket* old = socket_;
        socket_ = nullptr;
        old->disconnect(this);
        old->abort();
        old->deleteLater();
    }
    if (addresses_.isEmpty()) {
        fail(lastError_.isEmpty() ? QStringLiteral("connection failed") : lastError_);
        return;
    }
    const QHostAddress address = addresses_.takeFirst();
    const bool tls =
        options_.url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    QTcpSocket* socket = tls ? new QSslSocket(this) : new QTcpSocket(this);
    socket_ = socket;
    // Bounding the socket's buffer to readAhead keeps unread body bytes from piling up, so a slow
    // reader slows the transfer.
    socket->setReadBufferSize(options_.readAhead);
    if (tls) {
        auto* ssl = static_cast<QSslSocket*>(socket);
        // The connection goes to an address, so the certificate must be checked against the URL's
        // host name rather than the IP.
        ssl->setPeerVerifyName(options_.url.host());
        connect(ssl, &QSslSocket::encrypted, this, &ServerRequest::connected);
        // Encryption starts only once TCP connects, and connected() runs only after the TLS
        // handshake ends.
        connect(socket, &QTcpSocket::connected, ssl, [ssl] { ssl->startClientEncryption(); });
    } else {
        connect(socket, &QTcpSocket::connected, this, &ServerRequest::connected);
    }
    connect(socket, &QTcpSocket::readyRead, this, &ServerRequest::onReadyRead);
    connect(socket, &QTcpSocket::errorOccurred, this, &ServerRequest::socketFailed);
    // A disconnect is handled as a read, so bytes still buffered are taken and the end of the body
    // is decided in fill.
    connect(socket, &QTcpSocket::disconnected, this, &ServerRequest::onReadyRead);
    socket->connectToHost(address, quint16(options_.url.port(tls ? 443 : 80)));
}

// Builds the GET request once the socket is ready. An empty path becomes "/", an IPv6 host such as
// ::1 becomes [::1], and a port is added only when the URL names one. Connection: close lets a
// body without framing end at the server's close.
void ServerRequest::connected() {
    if (stopped_ || !socket_)
        return;
    const QUrl& url = options_.url;
    QByteArray target = url.path(QUrl::FullyEncoded).toUtf8();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toUtf8();
    QByteArray host = url.host(QUrl::FullyEncoded).toUtf8();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() >= 0)
        host += ':' + QByteArray::number(url.port());
    QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: " + host +
                         "\r\nAccept: */*\r\nAccept-Encoding: identity\r\nConnection: close\r\n";
    // User information in the URL becomes Basic credentials. User "a" and password "b" are
    // base64-encoded as "a:b".
    if (!url.userName().isEmpty())
        request += "Authorization: Basic " +
                   (url.userName(QUrl::FullyDecoded) + u':' + url.password(QUrl::FullyDecoded))
                       .toUtf8()
                       .toBase64() +
                   "\r\n";
    for (const auto& [name, value] : options_.headers)
        request += name + ": " + value + "\r\n";
    socket_->write(request + "\r\n");
}

void ServerRequest::socketFailed() {
    if (stopped_ || !socket_)
        return;
    // A new address is tried only while nothing was ever connected or received. Once bytes have
    // come, a remote close still lets the head complete from what was buffered. After the head,
    // any error goes on to onReadyRead, where fill judges the end.
    if (!headDone_) {
        // Before anything was sent: another address of the host may answer.
        if (socket_->state() != QAbstractSocket::ConnectedState && head_.isEmpty() &&
            received_ == 0 && !addresses_.isEmpty()) {
            lastError_ = QStringLiteral("connection failed: %1").arg(socket_->errorString());
            connectNext();
            return;
        }
        if (received_ == 0 || socket_->error() != QAbstractSocket::RemoteHostClosedError) {
            fail(QStringLiteral("connection failed: %1").arg(socket_->errorString()));
            return;
        }
    }
    onReadyRead();
}

void ServerRequest::onReadyRead() {
    if (stopped_ || !socket_)
        return;
    if (!headDone_) {
        if (!takeHead())
            return;
    }
    fill();
}

// Reads the head, as far as it came; true once it came whole (the body may follow).
bool ServerRequest::takeHead() {
    while (!headDone_) {
        // Reads at most four bytes past kMaximumHeadBytes, so a terminator that starts right at
        // the limit can still be found.
        const QByteArray bytes = socket_->read(kMaximumHeadBytes + 4 - head_.size());
        received_ += bytes.size();
        head_ += bytes;
        qsizetype end = head_.indexOf("\r\n\r\n");
        qsizetype skip = 4;
        const qsizetype lf = head_.indexOf("\n\n");
        // A bare LF LF also ends the head, and whichever terminator comes first wins.
        if (lf >= 0 && (end < 0 || lf < end)) {
            end = lf;
            skip = 2;
        }
        if (end < 0 || end > kMaximumHeadBytes) {
            if (head_.size() > kMaximumHeadBytes) {
                fail(QStringLiteral("the server's answer head is longer than %1 KiB")
                         .arg(kMaximumHeadBytes / 1024));
                return false;
            }
            if (socket_->state() != QAbstractSocket::ConnectedState &&
                socket_->bytesAvailable() == 0) {
                fail(head_.isEmpty() ? QStringLiteral("connection failed: Connection closed")
                                     : QStringLiteral("the server's answer head never ended"));
                return false;
            }
            // Nothing new arrived, so the next readyRead resumes the search.
            if (bytes.isEmpty())
                return false;
            continue;
        }
        const QList<QByteArray> lines = head_.left(end).split('\n');
        // raw_ keeps whatever followed the head: the start of the body, or the next head after an
        // interim answer.
        raw_ = head_.mid(end + skip);
        // The status line: HTTP/1.x, or ICY (SHOUTcast) as libVLC takes it.
        const QByteArray statusLine = lines.value(0).trimmed();
        const qsizetype space = statusLine.indexOf(' ');
        const QByteArray protocol = statusLine.left(space);
        const QByteArray rest = space < 0 ? QByteArray() : statusLine.mid(space + 1).trimmed();
        const QByteArray code = rest.left(3);
        bool ok = code.size() == 3;
        for (const char c : code)
            ok = ok && c >= '0' && c <= '9';
        // "HTTP/1.1 200 OK" gives code 200 and reason "OK", and "ICY 200 OK" is also taken.
        // "HTTP/1.1 2000" is refused because the fourth character after the space is not a space.
        if (!(protocol == "ICY" || protocol.startsWith("HTTP/1.")) || !ok ||
            (rest.size() > 3 && rest[3] != ' ')) {
            fail(QStringLiteral("the server's answer is not HTTP"));
            return false;
        }
        status_ = code.toInt();
        reason_ = rest.mid(4).trimmed();
        headers_.clear();
        for (const QByteArray& line : lines.mid(1)) {
            // A folded line joins the previous header's value with one space. A folded line that
            // comes before any header is read as an ordinary line.
            if ((line.startsWith(' ') || line.startsWith('\t')) && !headers_.isEmpty()) {
                headers_.last().second += ' ' + line.trimmed(); // a folded line
                continue;
            }
            const qsizetype colon = line.indexOf(':');
            // Lines without a name before the colon are skipped.
            if (colon <= 0)
                continue;
            headers_.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        head_.clear();
        // An interim answer (100 Continue, 103 Early Hints): the real one follows, within
        // the same bounds.
        if (status_ >= 100 && status_ < 200) {
            // Bytes that came after the interim head become the start of the next head, and the
            // head timer keeps running.
            head_ = std::exchange(raw_, QByteArray());
            continue;
        }
        headDone_ = true;
    }
    headTimer_.stop();
    const QByteArray transfer = header("Transfer-Encoding").toLower();
    const QByteArray length = header("Content-Length");
    bool lengthOk = false;
    const qint64 declared = length.trimmed().toLongLong(&lengthOk);
    // 204 and 304 carry no body whatever their headers say. Chunked framing wins over
    // Content-Length, and with neither the body runs until the server closes.
    if (status_ == 204 || status_ == 304) {
        framing_ = Framing::Length;
        remaining_ = 0;
        declared_ = 0;
    } else if (transfer.contains("chunked")) {
        framing_ = Framing::Chunked;
    } else if (lengthOk && declared >= 0) {
        framing_ = Framing::Length;
        remaining_ = declared;
        declared_ = declared;
    } else {
        framing_ = Framing::Close;
    }
    // When no decoder is given, framed bytes go straight into decoded_.
    decoder_ = ContentDecoder::forEncoding(header("Content-Encoding"));
    if (onHead)
        onHead();
    // onHead may have aborted the request, and then no body is read.
    return !stopped_;
}

// Takes body bytes from the socket through their framing and their decoding, until
// `readAhead` decoded bytes wait or nothing more came.
void ServerRequest::fill() {
    // Pending decoder input is drained first, and new framed bytes are fetched only when that
    // drain produced nothing. For example, with a readAhead of 65536 and 60000 bytes waiting, room
    // is 5536.
    while (!stopped_ && !bodyEnded_ && decoded_.size() < options_.readAhead) {
        const qint64 room = options_.readAhead - decoded_.size();
        if (decoder_ && decoder_->hasInput()) {
            const qsizetype before = decoded_.size();
            if (!decoder_->inflate(decoded_, room)) {
                finishBody(QStringLiteral("its compressed content is broken"));
                break;
            }
            if (decoded_.size() > before)
                continue;
        }
        QByteArray framed;
        const bool more = frameBody(framed, room);
        if (!framed.isEmpty()) {
            if (decoder_)
                decoder_->feed(framed);
            else
                decoded_ += framed;
            continue;
        }
        // With no framed bytes left, the body ends only if the framing finished or the socket is
        // gone or closed. A close ends a Close-framed body normally, but it cuts a length or
        // chunked body short.
        if (!more) {
            if (framedEnded_ || !socket_ || socket_->state() != QAbstractSocket::ConnectedState) {
                const bool early = !framedEnded_ && framing_ != Framing::Close;
                finishBody(early ? QStringLiteral("the server closed the connection early")
                           : decoder_ && !decoder_->isComplete()
                               ? QStringLiteral("its compressed content ends early")
                               : QString());
            }
            break;
        }
    }
    // onBody is called after every fill, even when nothing new was decoded.
    if (!stopped_ && onBody)
        onBody();
}

// Appends up to `most` body bytes (without the chunks' framing) to `out`; false when none
// can come now.
bool ServerRequest::frameBody(QByteArray& out, qint64 most) {
    if (framedEnded_ || !socket_)
        return false;
    // At least `count` bytes in raw_, as far as the socket holds them.
    const auto ensure = [&](qsizetype count) {
        while (raw_.size() < count) {
            const QByteArray more = socket_->read(count - raw_.size());
            if (more.isEmpty())
                return false;
            received_ += more.size();
            raw_ += more;
        }
        return true;
    };
    const auto pull = [&](qint64 atMost) {
        // Bytes left in raw_ are used before the socket is read again, and each read is capped at
        // 64 KiB.
        if (raw_.isEmpty() && socket_->bytesAvailable() > 0) {
            raw_ = socket_->read(std::min<qint64>(atMost, 64 * 1024));
            received_ += raw_.size();
        }
        return !raw_.isEmpty();
    };
    switch (framing_) {
    case Framing::Close:
    case Framing::Length: {
        qint64 want = most;
        if (framing_ == Framing::Length) {
            if (remaining_ == 0) {
                framedEnded_ = true;
                return false;
            }
            want = std::min(want, remaining_);
        }
        if (!pull(want))
            return false;
        const qsizetype take = qsizetype(std::min<qint64>(want, raw_.size()));
        out += raw_.first(take);
        raw_.remove(0, take);
        if (framing_ == Framing::Length) {
            remaining_ -= take;
            if (remaining_ == 0) {
                raw_.clear(); // anything past the length is not the body
                framedEnded_ = true;
            }
        }
        return true;
    }
    case Framing::Chunked:
        while (true) {
            if (chunkData_) {
                if (remaining_ == 0) {
                    // The CR LF after a chunk's data.
                    if (!ensure(1) || (raw_[0] == '\r' && !ensure(2)))
                        return false;
                    raw_.remove(0, raw_.startsWith("\r\n") ? 2 : raw_.startsWith('\n') ? 1 : 0);
                    chunkData_ = false;
                    continue;
                }
                if (!pull(std::min(most, remaining_)))
                    return false;
                const qsizetype take =
                    qsizetype(std::min<qint64>(std::min(most, remaining_), raw_.size()));
                out += raw_.first(take);
                raw_.remove(0, take);
                remaining_ -= take;
                return true;
            }
            // A size line (or, after the last chunk, a trailer line).
            qsizetype end = raw_.indexOf('\n');
            // A size or trailer line is read from the socket at most one byte past
            // kMaximumChunkLine, which keeps an endless line from being buffered.
            while (end < 0) {
                if (raw_.size() > kMaximumChunkLine) {
                    finishBody(QStringLiteral("its chunked framing is broken"));
                    return false;
                }
                const QByteArray more = socket_->read(kMaximumChunkLine + 1 - raw_.size());
                if (more.isEmpty())
                    return false;
                received_ += more.size();
                raw_ += more;
                end = raw_.indexOf('\n');
            }
            const QByteArray line = raw_.left(end).trimmed();
            raw_.remove(0, end + 1);
            // After the zero-size chunk, trailer lines are skipped until the empty line that ends
            // the body.
            if (lastChunk_) {
                if (line.isEmpty()) {
                    framedEnded_ = true;
                    return false;
                }
                continue; // a trailer
            }
            // Chunk extensions after ';' are dropped and the size is read as hex, so "1a;x=y"
            // gives 26.
            const QByteArray size = line.left(line.indexOf(';')).trimmed();
            bool ok = !size.isEmpty() && size.size() <= 15;
            const qint64 value = size.toLongLong(&ok, 16);
            if (!ok || value < 0) {
                finishBody(QStringLiteral("its chunked framing is broken"));
                return false;
            }
            // A zero size marks the last chunk, and trailers follow it.
            if (value == 0) {
                lastChunk_ = true;
                continue;
            }
            remaining_ = value;
            chunkData_ = true;
        }
    }
    return false;
}

void ServerRequest::finishBody(const QString& error) {
    // The first end wins. An empty error means the body ended cleanly.
    if (bodyEnded_)
        return;
    bodyEnded_ = true;
    bodyError_ = error;
}

QByteArray ServerRequest::read(qint64 most) {
    const qsizetype take = qsizetype(std::min<qint64>(most, decoded_.size()));
    QByteArray out = decoded_.first(take);
    decoded_.remove(0, take);
    // Room freed: take what the socket holds (its own buffer is bounded too). What that
    // brings is told later, not inside the reader's own read.
    if (!stopped_ && headDone_ && !bodyEnded_ && take > 0) {
        // onBody is held back during this refill so the reader is not re-entered inside its own
        // read. At most one queued notice is pending at a time, guarded by told_, and it is sent
        // only if new data or the end came.
        const auto notify = std::exchange(onBody, nullptr);
        fill();
        onBody = notify;
        if ((!decoded_.isEmpty() || bodyEnded_) && !told_) {
            told_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    told_ = false;
                    if (!stopped_ && onBody)
                        onBody();
                },
                Qt::QueuedConnection);
        }
    }
    return out;
}

void ServerRequest::fail(const QString& why) {
    if (stopped_)
        return;
    // Aborting first sets stopped_, so only the first failure is ever reported, and the handler
    // runs with the socket and lookup already stopped.
    abort();
    if (onFailed)
        onFailed(why);
}

} // namespace playback
