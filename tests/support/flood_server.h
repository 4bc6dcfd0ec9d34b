#pragma once

#include <QByteArray>
#include <QUrl>

#include <QHash>

#include <atomic>
#include <mutex>
#include <thread>

namespace testing_support {

// A loopback HTTP server on a thread of its own that answers every request with a body
// sent as fast as the reader takes it: a fast server with an endless body. Its blocking
// writes wait for the reader, so the server itself holds no more than one chunk; whatever
// memory grows in the process is the reader's. The body ends after `bodyBytes` (which
// bounds a failing run) or when the reader goes.
//
// The body is `opening` followed by `piece` repeated (64 KiB of 'x' when none is given), so
// a test can flood a reader with an endless playlist as well as with bytes.
class FloodServer {
public:
    explicit FloodServer(qint64 bodyBytes, QByteArray contentType = "application/octet-stream",
                         QByteArray opening = {}, QByteArray piece = {});
    ~FloodServer();
    FloodServer(const FloodServer&) = delete;
    FloodServer& operator=(const FloodServer&) = delete;

    // Answers requests for `path` ("/master.m3u8") with `body` as it stands instead of the
    // flood: a manifest that leads its reader to the flood.
    void setPage(const QByteArray& path, const QByteArray& contentType, const QByteArray& body);

    bool isListening() const { return listener_ >= 0; }
    QUrl url(const QString& path = QStringLiteral("/flood")) const;
    // Body bytes handed to the system so far, over all connections.
    qint64 sent() const { return sent_.load(); }

private:
    void serve();
    void answer(int connection);

    qint64 bodyBytes_;
    QByteArray contentType_;
    QByteArray opening_;
    QByteArray chunk_; // `piece` repeated to about 64 KiB
    std::mutex pagesLock_;
    QHash<QByteArray, QByteArray> pages_; // path -> the whole answer
    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<qint64> sent_{0};
    std::thread thread_;
};

// The resident memory of this process (VmRSS of /proc/self/status), in bytes; -1 when it
// cannot be read. Under the address sanitizer freed blocks are held back (its quarantine,
// 256 MiB by default) and count as resident: a test that measures memory keeps that small
// with KALVENTO_SMALL_ASAN_QUARANTINE.
qint64 residentBytes();

} // namespace testing_support

// Put once at file scope in a test that measures memory: the sanitizer's quarantine of
// freed blocks is kept at 16 MiB, so what stays resident is what the code holds.
#define KALVENTO_SMALL_ASAN_QUARANTINE                                                             \
    extern "C" __attribute__((used)) const char* __asan_default_options() {                        \
        return "quarantine_size_mb=16";                                                            \
    }

namespace testing_support {} // namespace testing_support
