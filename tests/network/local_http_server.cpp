#include "local_http_server.h"

LocalHttpServer::LocalHttpServer(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &LocalHttpServer::onNewConnection);
}

LocalHttpServer::~LocalHttpServer() {
    // The sockets are children of the server; they go first, while the tables they
    // report to still exist.
    for (QTcpSocket* socket : server_.findChildren<QTcpSocket*>()) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
}

bool LocalHttpServer::listen() {
    return server_.listen(QHostAddress::LocalHost, 0);
}

QUrl LocalHttpServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

LocalHttpServer::Route LocalHttpServer::redirect(const QByteArray& location, int status) {
    Route route;
    route.status = status;
    route.reason = "Found";
    route.headers.append({"Location", location});
    return route;
}

quint16 LocalHttpServer::deadPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LocalHttpServer::onNewConnection() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] { pending_.remove(socket); });
    }
}

void LocalHttpServer::onReadyRead(QTcpSocket* socket) {
    QByteArray& request = pending_[socket];
    request += socket->readAll();
    const qsizetype end = request.indexOf("\r\n\r\n");
    if (end < 0)
        return;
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
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + route.reason +
                        "\r\nContent-Length: " + QByteArray::number(route.body.size()) +
                        "\r\nContent-Type: audio/x-mpegurl\r\n";
    for (const auto& [name, value] : route.headers)
        answer += name + ": " + value + "\r\n";
    answer += "Connection: close\r\n\r\n";
    if (route.stallAfter >= 0) {
        answer += route.body.left(route.stallAfter);
        socket->write(answer);
        socket->flush();
        return;
    }
    answer += route.body;
    socket->write(answer);
    socket->disconnectFromHost();
}
