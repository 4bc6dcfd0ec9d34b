#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <memory>

// A small HTTP/1.1 server on 127.0.0.1 for the download tests: each path answers with a
// fixed status, headers and body; a route may also hold the connection open after a part
// of its body (to test Cancel and the transfer time-out) or send its body one byte at a
// time (a server that drips). One request per connection.
//
// listenTls() serves https with the loopback certificate of data/ (made for 127.0.0.1,
// valid 2000-2100); trustLoopbackCertificate() makes this process's TLS checks accept it,
// so the downloader is tested with its checks on.
class LocalHttpServer : public QObject {
    Q_OBJECT

public:
    struct Route {
        int status = 200;
        QByteArray reason = "OK";
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // Send only this many bytes of the body, then keep the connection open.
        qsizetype stallAfter = -1;
        // Send the body one byte at a time, this many milliseconds apart (0: at once).
        int dripIntervalMs = 0;
        // Leave the length out of the headers: the end of the connection ends the body.
        bool undeclaredLength = false;
    };

    explicit LocalHttpServer(QObject* parent = nullptr);
    ~LocalHttpServer() override;

    bool listen();
    bool listenTls();
    quint16 port() const { return server_ ? server_->serverPort() : 0; }
    QUrl url(const QString& path) const;

    void setRoute(const QString& path, const Route& route) { routes_.insert(path, route); }
    static Route redirect(const QByteArray& location, int status = 302);

    // The paths requested so far, in order.
    QStringList requests;

    // A port on 127.0.0.1 that nothing listens on.
    static quint16 deadPort();

    // Adds the loopback certificate to the certificates this process trusts.
    static bool trustLoopbackCertificate();

private:
    bool startListening(std::unique_ptr<QTcpServer> server);
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void drip(QTcpSocket* socket, const QByteArray& body, int intervalMs);

    std::unique_ptr<QTcpServer> server_;
    bool tls_ = false;
    QHash<QString, Route> routes_;
    QHash<QTcpSocket*, QByteArray> pending_;
};
