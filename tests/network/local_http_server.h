#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A small HTTP/1.1 server on 127.0.0.1 for the download tests: each path answers with a
// fixed status, headers and body; a route may also hold the connection open after a part
// of its body (to test Cancel and the transfer time-out). One request per connection.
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
    };

    explicit LocalHttpServer(QObject* parent = nullptr);
    ~LocalHttpServer() override;

    bool listen();
    quint16 port() const { return server_.serverPort(); }
    QUrl url(const QString& path) const;

    void setRoute(const QString& path, const Route& route) { routes_.insert(path, route); }
    static Route redirect(const QByteArray& location, int status = 302);

    // The paths requested so far, in order.
    QStringList requests;

    // A port on 127.0.0.1 that nothing listens on.
    static quint16 deadPort();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);

    QTcpServer server_;
    QHash<QString, Route> routes_;
    QHash<QTcpSocket*, QByteArray> pending_;
};
