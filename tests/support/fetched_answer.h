#pragma once

// A whole HTTP answer as a client reads it from a loopback server (the stream relay, as
// libVLC asks it), up to the end of the connection.
#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

namespace testing_support {

struct Answer {
    QByteArray head; // status line and headers
    QByteArray body;
    QByteArray status() const { return head.left(head.indexOf("\r\n")); }
    QByteArray header(const QByteArray& name) const {
        for (const QByteArray& line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }
};

// Asks 127.0.0.1:port for `target` with `host` as its Host and reads the whole answer, up
// to the end of the connection (an empty answer when it does not end within 20 s).
inline Answer fetch(quint16 port, const QByteArray& target, const QByteArray& host) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write("GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n");
    QByteArray bytes;
    const bool ended = QTest::qWaitFor(
        [&] {
            bytes += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        20000);
    if (!ended)
        return {};
    bytes += socket.readAll();
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0)
        return {bytes, {}};
    return {bytes.left(end), bytes.mid(end + 4)};
}

// Asks for `address` and, as libVLC does, follows up to ten redirects (`follow`).
inline Answer fetch(const QUrl& address, bool follow = true) {
    QUrl url = address;
    for (int hop = 0;; ++hop) {
        const QByteArray host = url.host().toLatin1() + ':' + QByteArray::number(url.port(80));
        QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
        if (url.hasQuery())
            target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
        const Answer answer = fetch(quint16(url.port(80)), target.isEmpty() ? "/" : target, host);
        if (!follow || hop == 10 || !answer.status().startsWith("HTTP/1.1 30") ||
            answer.header("Location").isEmpty())
            return answer;
        url = url.resolved(QUrl::fromEncoded(answer.header("Location")));
    }
}

} // namespace testing_support
