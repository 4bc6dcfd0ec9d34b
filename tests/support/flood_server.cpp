/*
 * Serves loopback HTTP from one background thread: the constructor builds the repeated chunk,
 * binds to a free port and starts serve, which accepts one connection at a time and passes it to
 * answer. answer reads the request head, then sends either a page stored by setPage for that path
 * or the flood of opening plus chunk bytes. Every poll waits at most 50 ms, so setting stopping_
 * in the destructor stops the thread promptly before it is joined and the listener closed.
 * residentBytes reads VmRSS from /proc.
 */
#include "support/flood_server.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

FloodServer::FloodServer(qint64 bodyBytes, QByteArray contentType, QByteArray opening,
                         QByteArray piece)
    : bodyBytes_(bodyBytes), contentType_(std::move(contentType)), opening_(std::move(opening)) {
    // An empty piece becomes 64 KiB of 'x'; otherwise the piece repeats until the chunk reaches 64
    // KiB, so a 10-byte piece gives 65540 bytes and the chunk ends on a piece boundary.
    if (piece.isEmpty())
        piece = QByteArray(64 * 1024, 'x');
    while (chunk_.size() < 64 * 1024)
        chunk_ += piece;
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port is left at zero so the system picks a free one, which getsockname then reads back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 8) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener);
        return;
    }
    // listener_ is set only after full success, so isListening stays false on any failure and no
    // thread is started.
    listener_ = listener;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

FloodServer::~FloodServer() {
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listener_ >= 0)
        ::close(listener_);
}

QUrl FloodServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path));
}

void FloodServer::setPage(const QByteArray& path, const QByteArray& contentType,
                          const QByteArray& body) {
    const std::lock_guard<std::mutex> guard(pagesLock_);
    pages_.insert(path, "HTTP/1.1 200 OK\r\nContent-Type: " + contentType +
                            "\r\nContent-Length: " + QByteArray::number(body.size()) +
                            "\r\nConnection: close\r\n\r\n" + body);
}

void FloodServer::serve() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // A short timeout instead of a blocking accept lets the loop see stopping_ within 50 ms.
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        answer(connection);
        ::close(connection);
    }
}

void FloodServer::answer(int connection) {
    // The request up to its blank line.
    QByteArray request;
    char buffer[4096];
    while (!request.contains("\r\n\r\n") && !stopping_) {
        pollfd readable{connection, POLLIN, 0};
        if (::poll(&readable, 1, 50) <= 0)
            continue;
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        request.append(buffer, got);
    }
    QByteArray page;
    {
        const std::lock_guard<std::mutex> guard(pagesLock_);
        // The path is the second space-separated word of the request line; a path without a stored
        // page gives an empty value and thus the flood.
        page = pages_.value(request.split(' ').value(1));
    }
    if (!page.isEmpty()) {
        ::send(connection, page.constData(), size_t(page.size()), MSG_NOSIGNAL);
        return;
    }
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: " + contentType_ +
                            "\r\nConnection: close\r\n\r\n" + opening_;
    if (::send(connection, head.constData(), size_t(head.size()), MSG_NOSIGNAL) < 0)
        return;
    qint64 left = bodyBytes_;
    qsizetype at = 0; // where the next send starts in the chunk, so the pieces stay whole
    while (left > 0 && !stopping_) {
        pollfd writable{connection, POLLOUT, 0};
        if (::poll(&writable, 1, 50) <= 0)
            continue;
        const ssize_t put =
            ::send(connection, chunk_.constData() + at,
                   size_t(std::min<qint64>(chunk_.size() - at, left)), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            return; // the reader went
        }
        // at wraps around the chunk: a send of the last 5540 bytes of a 65540-byte chunk, starting
        // from 60000, brings at back to 0.
        at = (at + put) % chunk_.size();
        left -= put;
        sent_ += put;
    }
}

qint64 residentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("VmRSS:"))
            continue;
        const QByteArray value = line.mid(6).trimmed(); // "123456 kB"
        bool ok = false;
        // The number before the space counts kB and is scaled by 1024; a line that does not parse
        // gives -1.
        const qint64 kilobytes = value.left(value.indexOf(' ')).toLongLong(&ok);
        return ok ? kilobytes * 1024 : -1;
    }
    return -1;
}

} // namespace testing_support
