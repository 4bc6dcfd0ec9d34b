#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace network {

struct DownloadResult {
    enum class Status {
        Done,      // the whole body of a 2xx answer is in the target file
        Failed,    // network, TLS, HTTP (non-2xx), time-out or file error; no target written
        Cancelled, // cancel() was called; no target written
        Refused,   // the address is not an http or https address; nothing was sent
    };
    Status status = Status::Failed;
    int httpStatus = 0; // the last HTTP status seen, 0 when none
    qint64 bytes = 0;   // bytes written to the target
    QString error;      // why it did not succeed

    bool ok() const { return status == Status::Done; }
};

// Downloads one address into one file. The body is written to "<target>.part" as it
// arrives and renamed to the target only when the transfer is complete and the answer was
// 2xx, so a target file always holds a whole download and a failed or cancelled one leaves
// no target behind (a target that existed before stays as it was).
//
// TLS certificates are checked as the platform checks them; no error is ignored.
// Redirects are followed here, hop by hop, up to kMaximumRedirects: each target must be an
// http or https address, and a hop from https to http is refused.
// The download fails, naming the cause, when the server sends nothing for the transfer
// time-out, when the whole download takes longer than the deadline (a server that drips a
// byte now and then), when the body grows beyond the size limit, and when the file cannot
// be written (a full disk).
class Downloader : public QObject {
    Q_OBJECT

public:
    explicit Downloader(QObject* parent = nullptr);
    ~Downloader() override;

    static constexpr int kMaximumRedirects = 10;

    static constexpr std::chrono::milliseconds kDefaultTransferTimeout{30000};
    void setTransferTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    std::chrono::milliseconds transferTimeout() const { return timeout_; }

    // Far longer than any playlist takes on a working line.
    static constexpr std::chrono::milliseconds kDefaultDeadline{std::chrono::minutes(30)};
    void setDeadline(std::chrono::milliseconds deadline) { deadline_ = deadline; }

    // Far larger than any playlist; a larger answer is something else.
    static constexpr qint64 kDefaultMaximumSize = qint64(2) << 30; // 2 GiB
    void setMaximumSize(qint64 bytes) { maximumSize_ = bytes; }

    // Starts the download; finished() follows exactly once, after start() has returned
    // (also for a refused address). One download at a time: false while one runs.
    bool start(const QUrl& url, const QString& targetPath);

    // Starts the download and waits for it in a local event loop, so the window's events
    // (its Cancel button among them) keep running meanwhile.
    DownloadResult run(const QUrl& url, const QString& targetPath);

    bool isRunning() const { return running_; }

    // The file the body is written to while it arrives.
    static QString partPath(const QString& targetPath);

public slots:
    // Stops a running download; finished() reports Cancelled. Nothing while none runs.
    void cancel();

signals:
    // Bytes of the body received so far; total is -1 when the server did not say. Raised
    // when the first bytes arrive, then at most every 50 ms, and once at the end.
    void progress(qint64 received, qint64 total);
    void finished(const network::DownloadResult& result);

private:
    void request(const QUrl& url);
    void onMetaDataChanged();
    void onReadyRead();
    void onFinished();
    // Puts a whole 2xx body in place as the target.
    void complete(DownloadResult& result);
    // Follows the redirect the current answer asks for; false when there is none to follow
    // (`error` then says why, or stays empty when the answer is no redirect).
    bool followRedirect(QString* error);
    void stop(const QString& reason);
    void finish(DownloadResult result);
    void reportProgress(bool force);
    bool statusIsSuccess() const;

    QNetworkAccessManager* manager_;
    QPointer<QNetworkReply> reply_;
    QUrl hop_; // the address the current request went to
    int redirects_ = 0;
    QFile part_;
    QString target_;
    std::chrono::milliseconds timeout_ = kDefaultTransferTimeout;
    std::chrono::milliseconds deadline_ = kDefaultDeadline;
    qint64 maximumSize_ = kDefaultMaximumSize;
    QTimer* idleTimer_;
    QTimer* deadlineTimer_;
    bool running_ = false;
    bool cancelled_ = false;
    QString failure_; // set when the download was stopped for a reason of ours
    qint64 written_ = 0;
    QElapsedTimer sinceProgress_;
};

} // namespace network

Q_DECLARE_METATYPE(network::DownloadResult)
