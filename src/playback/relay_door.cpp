#include "playback/relay_door.h"

#include "player_fence/forwarder.h"
#include "player_fence/sockets.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace playback {
namespace {

constexpr char socketName[] = "/relay";
constexpr char folderPrefix[] = "kalvento-door-";

// Removes the doors under `base` that editors which were killed left behind: a folder of
// this user whose socket nobody listens on any more. A running editor's door answers and
// stays.
void removeStaleDoors(const QString& base) {
    const QStringList names =
        QDir(base).entryList({QLatin1String(folderPrefix) + QLatin1Char('*')},
                             QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QByteArray folder = QFile::encodeName(base + QLatin1Char('/') + name);
        const QByteArray socket = folder + socketName;
        struct stat status;
        if (::lstat(folder.constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
            status.st_uid != ::getuid())
            continue;
        const int fd = player_fence::dialPath(socket.toStdString());
        if (fd >= 0) {
            ::close(fd);
            continue;
        }
        if (errno != ECONNREFUSED && errno != ENOENT)
            continue;
        ::unlink(socket.constData());
        ::rmdir(folder.constData());
    }
}

// A new folder of mode 0700 whose socket path fits a Unix socket address: under the runtime
// folder, else under the temporary folder. "" when none can be made.
QByteArray makePrivateFolder() {
    const QStringList bases = {QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                               QDir::tempPath()};
    for (const QString& base : bases) {
        if (base.isEmpty())
            continue;
        removeStaleDoors(base);
        QByteArray pattern = QFile::encodeName(base) + '/' + folderPrefix + "XXXXXX";
        if (pattern.size() + qsizetype(sizeof socketName) >
            qsizetype(sizeof(sockaddr_un::sun_path)))
            continue;
        // mkdtemp makes the folder with mode 0700: only this user can reach the socket.
        if (::mkdtemp(pattern.data()))
            return pattern;
    }
    return {};
}

} // namespace

struct RelayDoor::Worker {
    QByteArray folder;
    QByteArray socket;
    std::unique_ptr<player_fence::Forwarder> forwarder;

    ~Worker() {
        forwarder.reset();
        if (!socket.isEmpty())
            ::unlink(socket.constData());
        if (!folder.isEmpty())
            ::rmdir(folder.constData());
    }
};

RelayDoor::RelayDoor(quint16 relayPort) : worker_(std::make_unique<Worker>()) {
    worker_->folder = makePrivateFolder();
    if (worker_->folder.isEmpty())
        return;
    const QByteArray socket = worker_->folder + socketName;
    const int listening = player_fence::listenOnPath(socket.toStdString());
    if (listening < 0)
        return;
    worker_->socket = socket;
    // The folder already keeps other users out; the peer's user is checked as well, so that
    // a folder opened up later by mistake still lets no one else through.
    worker_->forwarder = std::make_unique<player_fence::Forwarder>(
        listening, [relayPort] { return player_fence::dialLoopback(relayPort); },
        player_fence::peerIsOwnUser);
    if (!worker_->forwarder->start())
        worker_->forwarder.reset();
}

RelayDoor::~RelayDoor() = default;

QString RelayDoor::path() const {
    return worker_->forwarder ? QFile::decodeName(worker_->socket) : QString();
}

} // namespace playback
