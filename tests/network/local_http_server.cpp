/*
 * Serves canned HTTP answers on a loopback port, plain or over TLS. startListening takes ownership
 * of the QTcpServer, and onNewConnection wires each pending socket. onReadyRead gathers a socket's
 * bytes in pending_ until the blank line that ends the headers, records the requested path, and
 * answers from routes_ or with a 404. An answer goes out whole, stops after stallAfter body bytes
 * with the connection left open, or is handed to drip for one byte per timer tick. Sockets delete
 * themselves on disconnect, and their destroyed signal clears their pending_ entry.
 */
#include "local_http_server.h"

#include "support/file_bytes.h"
#include "support/temp_program_folder.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTimer>

#include <algorithm>

namespace {

QString dataFile(const char* name) {
    return testing_support::TempProgramFolder::testData(QStringLiteral("data/") +
                                                        QLatin1String(name));
}

QSslCertificate loopbackCertificate() {
    return QSslCertificate(testing_support::fileBytes(dataFile("loopback-cert.pem")), QSsl::Pem);
}

} // namespace

LocalHttpServer::LocalHttpServer(QObject* parent) : QObject(parent) {}

LocalHttpServer::~LocalHttpServer() {
    if (!server_)
        return;
    // The sockets are children of the server; they go first, while the tables they
    // report to still exist.
    for (QTcpSocket* socket : server_->findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly)) {
        // Cutting the connections to this first keeps the destroyed handler from reaching pending_
        // during teardown; abort drops the connection without waiting on unsent bytes.
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
}

bool LocalHttpServer::startListening(std::unique_ptr<QTcpServer> server) {
    server_ = std::move(server);
    connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this,
            &LocalHttpServer::onNewConnection);
    // Port 0 lets the system pick a free port, which port() reads back, so url() names a real
    // address only after this returns true.
    return server_->listen(QHostAddress::LocalHost, 0);
}

bool LocalHttpServer::listen() {
    return startListening(std::make_unique<QTcpServer>());
}

bool LocalHttpServer::listenTls() {
    const QSslCertificate certificate = loopbackCertificate();
    const QSslKey key(testing_support::fileBytes(dataFile("loopback-key.pem")), QSsl::Rsa,
                      QSsl::Pem);
    if (certificate.isNull() || key.isNull())
        return false;
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone); // clients show no certificate
    server->setSslConfiguration(configuration);
    tls_ = true;
    return startListening(std::move(server));
}

// This changes the process-wide default, so every later defaultConfiguration() here carries the
// added certificate, including the one listenTls builds.
bool LocalHttpServer::trustLoopbackCertificate() {
    const QSslCertificate certificate = loopbackCertificate();
    if (certificate.isNull())
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}

QUrl LocalHttpServer::url(const QString& path) const {
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                    .arg(tls_ ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(port())
                    .arg(path));
}

LocalHttpServer::Route LocalHttpServer::redirect(const QByteArray& location, int status) {
    Route route;
    route.status = status;
    route.reason = "Found";
    route.headers.append({"Location", location});
    return route;
}

// The port is released on close and stays free only until something else binds it.
quint16 LocalHttpServer::deadPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LocalHttpServer::onNewConnection() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] { pending_.remove(socket); });
    }
}

void LocalHttpServer::onReadyRead(QTcpSocket* socket) {
    // operator[] makes an empty buffer on a socket's first chunk, so a request split over several
    // readyRead calls builds up here.
    QByteArray& request = pending_[socket];
    request += socket->readAll();
    const qsizetype end = request.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    // Example: "GET /list.m3u HTTP/1.1" splits into three parts, and the second, "/list.m3u",
    // becomes the route key; a line with no space gives an empty path.
    const QList<QByteArray> firstLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = firstLine.size() > 1 ? QString::fromLatin1(firstLine.at(1)) : QString();
    requests << path;
    pending_.remove(socket);

    Route route;
    if (routes_.contains(path)) {
        route = routes_.value(path);
    } else {
        route.status = 404;
        route.reason = "Not Found";
        route.body = "<html>no such page</html>";
    }
    QByteArray answer =
        "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + route.reason + "\r\n";
    // A playlist unless the route says otherwise (one type only: a reader takes the first).
    const bool typed = std::any_of(route.headers.cbegin(), route.headers.cend(), [](const auto& h) {
        return h.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
    });
    if (!typed)
        answer += "Content-Type: audio/x-mpegurl\r\n";
    // Without a length the client can only find the body's end when the connection closes, as
    // disconnectFromHost or drip's last tick does.
    if (!route.undeclaredLength)
        answer += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    for (const auto& [name, value] : route.headers)
        answer += name + ": " + value + "\r\n";
    answer += "Connection: close\r\n\r\n";
    // This answer is never finished or closed, so the client waits until it cancels or times out.
    if (route.stallAfter >= 0) {
        answer += route.body.left(route.stallAfter);
        socket->write(answer);
        socket->flush();
        return;
    }
    if (route.dripIntervalMs > 0) {
        socket->write(answer);
        socket->flush();
        drip(socket, route.body, route.dripIntervalMs);
        return;
    }
    answer += route.body;
    socket->write(answer);
    // disconnectFromHost lets the written bytes go out before closing, and the disconnected signal
    // then schedules the socket's deletion.
    socket->disconnectFromHost();
}

void LocalHttpServer::drip(QTcpSocket* socket, const QByteArray& body, int intervalMs) {
    auto* timer = new QTimer(socket);
    // The counter sits in a shared_ptr so the copied lambda can advance it between ticks. The
    // timer is a child of the socket and dies with it. Example: a 3-byte body sends one byte on
    // each of the first three ticks and disconnects on the fourth.
    auto sent = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent] {
        if (*sent >= body.size()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(body.mid((*sent)++, 1));
        socket->flush();
    });
    timer->start(intervalMs);
}
