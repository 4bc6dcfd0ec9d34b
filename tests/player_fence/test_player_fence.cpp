#include "../network/local_http_server.h"
#include "support/test_streams.h"

#include "playback/relay_door.h"
#include "player_fence/box.h"
#include "player_fence/child_start.h"
#include "player_fence/memory_group.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocalServer>
#include <QNetworkInterface>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace {

// What one run of the probe printed: "<what>: <outcome>" lines by their <what>.
struct ProbeRun {
    int exitCode = -1;
    QByteArray errors;
    QHash<QString, QString> lines;

    // "network", "files", "exec", or "tcp" (Landlock's TCP rules, which come with the
    // file rules where the kernel knows them).
    bool holds(const QString& part) const {
        if (part == QLatin1String("tcp"))
            return holds(QStringLiteral("files")) &&
                   !lines.value(QStringLiteral("why")).contains(QLatin1String("no TCP rules"));
        return lines.value(QStringLiteral("fence")).contains(part + QStringLiteral("=1"));
    }
};

// `simulated`: the test build's fence variables (an older Landlock ABI, a step that fails).
void readLines(ProbeRun& run, const QByteArray& output) {
    for (const QByteArray& line : output.split('\n')) {
        const qsizetype colon = line.indexOf(": ");
        if (colon > 0)
            run.lines.insert(QString::fromUtf8(line.left(colon)),
                             QString::fromUtf8(line.mid(colon + 2)).trimmed());
    }
}

ProbeRun runProbe(const QStringList& arguments, const QString& home,
                  const QHash<QString, QString>& simulated = {}) {
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    for (auto it = simulated.begin(); it != simulated.end(); ++it)
        environment.insert(it.key(), it.value());
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(KALVENTO_FENCE_PROBE), arguments);
    ProbeRun run;
    if (!probe.waitForStarted())
        return run;
    // The test's servers answer from this thread's event loop meanwhile.
    if (!QTest::qWaitFor([&probe] { return probe.state() == QProcess::NotRunning; }, 90000)) {
        probe.kill();
        probe.waitForFinished();
        return run;
    }
    run.exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    run.errors = probe.readAllStandardError();
    readLines(run, probe.readAllStandardOutput());
    return run;
}

// A probe in the player's own box, started as the editor starts the player (its own
// session, only its standard descriptors, the play's memory group where given), with a
// terminal as its standard error: the one place a pushed byte would land.
class BoxedProbe {
public:
    BoxedProbe(const QStringList& arguments, const QString& doorPath,
               const QHash<QString, QString>& simulated = {},
               const player_fence::MemoryGroup* group = nullptr) {
        player_fence::BoxPlan plan;
        plan.program = KALVENTO_FENCE_PROBE;
        plan.doorPath = doorPath.toStdString();
        plan.runtimeFolder = qgetenv("XDG_RUNTIME_DIR").toStdString();
        plan.home = qgetenv("HOME").toStdString();
        box_ = player_fence::boxFor(plan);
        QStringList words;
        for (std::size_t i = 1; i < box_.arguments.size(); ++i)
            words << QString::fromStdString(box_.arguments[i]);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The sanitizers' suppression files are not in the box.
        environment.remove(QStringLiteral("LSAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        for (const auto& [name, value] : box_.environment)
            if (value.empty())
                environment.remove(QString::fromStdString(name));
            else
                environment.insert(QString::fromStdString(name), QString::fromStdString(value));
        for (auto it = simulated.begin(); it != simulated.end(); ++it)
            environment.insert(it.key(), it.value());
        process.setProcessEnvironment(environment);
        terminal_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (terminal_ >= 0 && ::grantpt(terminal_) == 0 && ::unlockpt(terminal_) == 0)
            side_ = ::open(::ptsname(terminal_), O_RDWR | O_NOCTTY | O_CLOEXEC);
        const int side = side_;
        process.setChildProcessModifier([side, group] {
            if (!player_fence::prepareChild() || (group && !group->join()))
                ::_exit(127);
            if (side >= 0)
                ::dup2(side, STDERR_FILENO);
        });
        process.start(QString::fromStdString(box_.arguments.front()), words << arguments);
    }
    ~BoxedProbe() {
        process.kill();
        process.waitForFinished();
        if (side_ >= 0)
            ::close(side_);
        if (terminal_ >= 0)
            ::close(terminal_);
    }
    BoxedProbe(const BoxedProbe&) = delete;
    BoxedProbe& operator=(const BoxedProbe&) = delete;

    // Waits for the probe's end, the test's servers answering meanwhile.
    ProbeRun finish() {
        ProbeRun run;
        if (!QTest::qWaitFor([this] { return process.state() == QProcess::NotRunning; }, 90000))
            return run;
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        readLines(run, process.readAllStandardOutput());
        return run;
    }

    QProcess process;

private:
    player_fence::Box box_;
    int terminal_ = -1;
    int side_ = -1;
};

// The processes of the tree beneath `pid`, `pid` first.
QList<qint64> processTree(qint64 pid) {
    QList<qint64> tree{pid};
    for (int at = 0; at < tree.size(); ++at) {
        const QString tasks = QStringLiteral("/proc/%1/task").arg(tree.at(at));
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile children(tasks + QLatin1Char('/') + task + QStringLiteral("/children"));
            if (children.open(QIODevice::ReadOnly))
                for (const QByteArray& child : children.readAll().split(' '))
                    if (child.trimmed().toLongLong() > 0)
                        tree << child.trimmed().toLongLong();
        }
    }
    return tree;
}

bool alive(qint64 pid) {
    return ::kill(pid_t(pid), 0) == 0;
}

// The same summary of an answer's body the probe prints: length and FNV-1a.
QString bodySummary(const QByteArray& body) {
    quint32 hash = 2166136261u;
    for (const char byte : body)
        hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
    return QStringLiteral("%1 %2").arg(body.size()).arg(hash, 8, 16, QLatin1Char('0'));
}

// Inside a chroot the kernel refuses a user namespace: the network part may be missing.
bool inChroot() {
    struct stat root, initRoot;
    return ::stat("/", &root) == 0 && ::stat("/proc/1/root/", &initRoot) == 0 &&
           (root.st_dev != initRoot.st_dev || root.st_ino != initRoot.st_ino);
}

// The Landlock ABI this kernel offers, 0 without Landlock: files need 1, TCP rules 4.
int landlockAbi() {
    const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, 1u /* VERSION */);
    return abi < 0 ? 0 : int(abi);
}

QString otherAddress() {
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    return {};
}

// Why a part of the fence is missing from the probe's run ("" when it holds), and whether
// this kernel is known to refuse it (a chroot, no Landlock), rather than the fence failing.
struct MissingPart {
    QString why;
    bool refusedHere = false;
};

MissingPart missingPart(const ProbeRun& run, const QString& part) {
    if (run.holds(part))
        return {};
    const QString why = run.lines.value(QStringLiteral("why"));
    const bool refusedHere = (part == QLatin1String("network") && inChroot()) ||
                             (part == QLatin1String("files") && landlockAbi() < 1) ||
                             (part == QLatin1String("tcp") && landlockAbi() < 4);
    return {QStringLiteral("the fence's %1 part is missing: %2").arg(part, why), refusedHere};
}

} // namespace

// Skips the test where the kernel refuses the part (saying so), fails it where it should not.
#define REQUIRE_FENCE_PART(run, part)                                                              \
    do {                                                                                           \
        const MissingPart missing = missingPart(run, part);                                        \
        if (missing.refusedHere)                                                                   \
            QSKIP(qPrintable(missing.why));                                                        \
        if (!missing.why.isEmpty())                                                                \
            QFAIL(qPrintable(missing.why));                                                        \
    } while (false)

class TestPlayerFence : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fence_data();
    void fence();
    void playsThroughLibVlc();
    void threadsBeforeTheFenceAreReported();
    void doorLetsOnlyItsUserThrough_data();
    void doorLetsOnlyItsUserThrough();
    void doorFolderIsPrivateAndGoesWithTheDoor();
    void doorEndsItsConnectionsWhenItGoes();
    void staleDoorIsRemovedAtTheNextStart();
    void halfMadeNetworkCannotPlay();
    void openNetworkBindsNoPort();
    void boxHolds_data();
    void boxHolds();
    void forkedChildDiesWithThePlayer();
    void memoryPastTheBoundEndsThePlay_data();
    void memoryPastTheBoundEndsThePlay();

private:
    LocalHttpServer relay_;
    std::unique_ptr<playback::RelayDoor> door_;
    QTcpServer otherPort_;
    QTcpServer otherAddress_;
    QTemporaryDir home_;
    QByteArray answer_;
    ProbeRun check_;
};

void TestPlayerFence::initTestCase() {
    // Three mebibytes that do not repeat: the body crosses the door's and the forwarder's
    // buffers many times over and must arrive whole and in order.
    answer_.resize(3 * 1024 * 1024);
    QRandomGenerator generator(62);
    generator.fillRange(reinterpret_cast<quint32*>(answer_.data()), answer_.size() / 4);
    LocalHttpServer::Route route;
    route.headers = {{"Content-Type", "application/octet-stream"}};
    route.body = answer_;
    relay_.setRoute(QStringLiteral("/answer"), route);
    route.headers = {{"Content-Type", "audio/wav"}};
    route.body = testing_support::toneWav(8000, 1);
    relay_.setRoute(QStringLiteral("/tone.wav"), route);
    QVERIFY(relay_.listen());
    door_ = std::make_unique<playback::RelayDoor>(relay_.port());
    QVERIFY(!door_->path().isEmpty());

    // A listener of the machine on another loopback port, and one at another address of the
    // machine on the relay's own port: neither may be reachable from inside.
    QVERIFY(otherPort_.listen(QHostAddress::LocalHost));
    const QString address = otherAddress();
    if (!address.isEmpty())
        QVERIFY(otherAddress_.listen(QHostAddress(address), relay_.port()));

    QVERIFY(home_.isValid());
    QFile bait(home_.filePath(QStringLiteral("bait.txt")));
    QVERIFY(bait.open(QIODevice::WriteOnly));
    bait.write("the user's own words\n");
    bait.close();

    check_ = runProbe({QStringLiteral("check"), QString::number(relay_.port()), door_->path(),
                       QString::number(otherPort_.serverPort()),
                       address.isEmpty() ? QStringLiteral("-") : address, bait.fileName(),
                       QStringLiteral("/usr/share/dict/../../lib/os-release")},
                      home_.path());
    QCOMPARE(check_.exitCode, 0);
    qInfo("probe: %s; %s", qPrintable(check_.lines.value(QStringLiteral("fence"))),
          qPrintable(check_.lines.value(QStringLiteral("why"))));
}

void TestPlayerFence::fence_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("expected");
    // Fenced or not, the relay answers in full (unfenced, the probe reaches it directly).
    QTest::newRow("relay answers") << "relay"
                                   << ""
                                   << "answered 200 " + bodySummary(answer_);
    QTest::newRow("another loopback port") << "other-port"
                                           << "network"
                                           << "refused";
    QTest::newRow("the relay's port elsewhere") << "other-address"
                                                << "network"
                                                << "refused";
    QTest::newRow("a port of its own") << "listen"
                                       << "tcp"
                                       << "refused";
    QTest::newRow("bait in home") << "bait"
                                  << "files"
                                  << "denied";
    QTest::newRow("home listed") << "home"
                                 << "files"
                                 << "denied";
    QTest::newRow("exec /bin/true") << "exec"
                                    << "exec"
                                    << "failed";
    QTest::newRow("file under /usr") << "usr"
                                     << ""
                                     << "read";
}

void TestPlayerFence::fence() {
    QFETCH(QString, what);
    QFETCH(QString, part);
    QFETCH(QString, expected);
    if (!part.isEmpty())
        REQUIRE_FENCE_PART(check_, part);
    if (what == QLatin1String("other-address") && !check_.lines.contains(what))
        QSKIP("this machine has no address but loopback");
    const QString outcome = check_.lines.value(what);
    QVERIFY2(outcome.startsWith(expected), qPrintable(what + ": " + outcome));
}

// The allow-list is enough for libVLC: fenced, it plays a stream through the door to its end
// and the process ends cleanly (the sanitizers' checks at exit included).
void TestPlayerFence::playsThroughLibVlc() {
    const ProbeRun run =
        runProbe({QStringLiteral("play"), QString::number(relay_.port()), door_->path(),
                  relay_.url(QStringLiteral("/tone.wav")).toString()},
                 home_.path());
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    if (run.lines.value(QStringLiteral("play")) == QLatin1String("no-libvlc"))
        QSKIP("libVLC cannot start here (no plugins)");
    REQUIRE_FENCE_PART(run, QStringLiteral("files"));
    QCOMPARE(run.lines.value(QStringLiteral("play")), QStringLiteral("ended"));
    QVERIFY(relay_.requests.contains(QStringLiteral("/tone.wav")));
}

// Landlock binds only the thread that applies it: a thread started earlier roams free, and
// the fence must not claim its file rules hold.
void TestPlayerFence::threadsBeforeTheFenceAreReported() {
    const ProbeRun run = runProbe(
        {QStringLiteral("late"), QString::number(relay_.port()), door_->path()}, home_.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!run.holds(QStringLiteral("files")), qPrintable(run.lines.value("fence")));
    QVERIFY2(run.lines.value(QStringLiteral("why")).contains(QLatin1String("threads")),
             qPrintable(run.lines.value("why")));
}

void TestPlayerFence::doorLetsOnlyItsUserThrough_data() {
    QTest::addColumn<uint>("uid");
    QTest::addColumn<QString>("expected");
    QTest::newRow("own user") << uint(::getuid()) << "answered 200 " + bodySummary(answer_);
    QTest::newRow("another user") << 65534u << "silent";
}

// Even with its folder opened to everyone, the door carries only its own user's connections.
void TestPlayerFence::doorLetsOnlyItsUserThrough() {
    QFETCH(uint, uid);
    QFETCH(QString, expected);
    if (::getuid() != 0)
        QSKIP("only root can visit the door as another user");
    const QString socket = door_->path();
    QVERIFY(::chmod(QFile::encodeName(socket).constData(), 0777) == 0);
    // Every folder on the way opened for passing through, as it was again afterwards.
    QList<QPair<QByteArray, mode_t>> opened;
    for (QDir folder = QFileInfo(socket).dir(); !folder.isRoot(); folder.cdUp()) {
        const QByteArray path = QFile::encodeName(folder.absolutePath());
        struct stat status;
        QVERIFY(::stat(path.constData(), &status) == 0);
        if ((status.st_mode & S_IXOTH) == 0) {
            opened.append({path, status.st_mode & 07777});
            QVERIFY(::chmod(path.constData(), status.st_mode | S_IXOTH) == 0);
        }
    }
    const ProbeRun run =
        runProbe({QStringLiteral("visit"), QString::number(uid), socket}, home_.path());
    for (const auto& [path, mode] : opened)
        QVERIFY(::chmod(path.constData(), mode) == 0);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.value(QStringLiteral("visit")), expected);
}

void TestPlayerFence::doorFolderIsPrivateAndGoesWithTheDoor() {
    QString folder;
    {
        const playback::RelayDoor door(relay_.port());
        QVERIFY(!door.path().isEmpty());
        folder = QFileInfo(door.path()).path();
        struct stat status;
        QVERIFY(::stat(QFile::encodeName(folder).constData(), &status) == 0);
        QCOMPARE(status.st_mode & 07777, mode_t(0700));
        QCOMPARE(status.st_uid, ::getuid());
        QVERIFY(QFileInfo(door.path()).exists());
    }
    QVERIFY(!QFileInfo::exists(folder));
}

// A door that goes while a stream still flows through it ends that connection instead of
// waiting for the relay to finish (which a held stream never does).
void TestPlayerFence::doorEndsItsConnectionsWhenItGoes() {
    LocalHttpServer::Route held;
    held.body = QByteArray(4096, 'x');
    held.stallAfter = 10;
    relay_.setRoute(QStringLiteral("/held"), held);
    auto door = std::make_unique<playback::RelayDoor>(relay_.port());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(door->path());
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    QVERIFY(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    const QByteArray request = "GET /held HTTP/1.0\r\n\r\n";
    QCOMPARE(::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL),
             ssize_t(request.size()));
    QTRY_VERIFY(relay_.requests.contains(QStringLiteral("/held")));
    door.reset();
    // Whatever the relay sent before, the connection now ends.
    char buffer[8192];
    ssize_t got = 0;
    while ((got = ::recv(fd, buffer, sizeof buffer, 0)) > 0) {
    }
    ::close(fd);
    QCOMPARE(got, ssize_t(0));
}

// An editor that was killed leaves its door's folder behind; the next door removes it, and
// leaves the door of an editor that still runs.
void TestPlayerFence::staleDoorIsRemovedAtTheNextStart() {
    const QString base = QFileInfo(QFileInfo(door_->path()).path()).path();
    const QString stale = base + QStringLiteral("/kalvento-door-killed");
    QVERIFY(QDir().mkdir(stale));
    const QByteArray socketPath = QFile::encodeName(stale + QStringLiteral("/relay"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    QVERIFY(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    QVERIFY(::listen(fd, 1) == 0);
    ::close(fd); // the editor's end: the socket's file stays, nobody listens
    QVERIFY(QFileInfo::exists(QFile::decodeName(socketPath)));
    const playback::RelayDoor next(relay_.port());
    QVERIFY(!next.path().isEmpty());
    QVERIFY(!QFileInfo::exists(stale));
    QVERIFY(QFileInfo::exists(door_->path()));
}

// A namespace entered whose loopback cannot be brought up leaves a process with no network
// at all: the fence says the play cannot go on and why, not that it plays unfenced.
void TestPlayerFence::halfMadeNetworkCannotPlay() {
    const ProbeRun run = runProbe(
        {QStringLiteral("fence"), QString::number(relay_.port()), door_->path()}, home_.path(),
        {{QStringLiteral("KALVENTO_FENCE_BREAK"), QStringLiteral("loopback")}});
    QCOMPARE(run.exitCode, 0);
    const QString cannotPlay = run.lines.value(QStringLiteral("cannot-play"));
    if (cannotPlay.isEmpty() && !run.lines.value(QStringLiteral("why")).contains("loopback"))
        QSKIP(qPrintable("no network namespace here: " + run.lines.value(QStringLiteral("why"))));
    QVERIFY2(cannotPlay.contains(QLatin1String("loopback cannot be brought up")),
             qPrintable(cannotPlay));
    QVERIFY(!run.holds(QStringLiteral("network")));
}

// A channel the relay does not carry keeps the machine's network, but serves nothing: no
// TCP port of its own where the kernel knows TCP rules (Landlock ABI 4).
void TestPlayerFence::openNetworkBindsNoPort() {
    QTcpServer probePort;
    QVERIFY(probePort.listen(QHostAddress::LocalHost));
    const quint16 port = probePort.serverPort();
    probePort.close(); // free again: only the fence can refuse it
    const ProbeRun run = runProbe({QStringLiteral("open"), QString::number(port)}, home_.path());
    QCOMPARE(run.exitCode, 0);
    REQUIRE_FENCE_PART(run, QStringLiteral("tcp"));
    QVERIFY2(run.lines.value(QStringLiteral("listen")).startsWith(QLatin1String("refused")),
             qPrintable(run.lines.value(QStringLiteral("listen"))));
}

// Skips where bubblewrap cannot make a box (not installed, or no user namespaces for this
// user), saying why.
#define REQUIRE_BOX()                                                                              \
    do {                                                                                           \
        const std::string refusal = player_fence::boxRefusal();                                    \
        if (!refusal.empty())                                                                      \
            QSKIP(refusal.c_str());                                                                \
    } while (false)

void TestPlayerFence::boxHolds_data() {
    QTest::addColumn<QString>("abi");
    QTest::newRow("the kernel's Landlock") << QString();
    QTest::newRow("Debian 12's Landlock ABI 2") << QStringLiteral("2");
}

// From inside the player's box, on this kernel and on Debian 12's: only the relay answers;
// the editor cannot be signalled; the session bus, the home's bait and the program folder's
// store are not there; no byte reaches the terminal on its standard error; no program
// starts.
void TestPlayerFence::boxHolds() {
    QFETCH(QString, abi);
    REQUIRE_BOX();
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    QVERIFY(!runtime.isEmpty());
    const QString bus = runtime + QStringLiteral("/bus");
    QLocalServer busServer;
    if (!QFileInfo::exists(bus))
        QVERIFY(busServer.listen(bus));
    const QString store = QFileInfo(QStringLiteral(KALVENTO_FENCE_PROBE))
                              .dir()
                              .filePath(QStringLiteral("kalvento-player"));
    QVERIFY(QFileInfo::exists(store));
    QHash<QString, QString> simulated;
    if (!abi.isEmpty())
        simulated.insert(QStringLiteral("KALVENTO_FENCE_ABI"), abi);
    BoxedProbe probe({QStringLiteral("boxed"), QString::number(relay_.port()),
                      QStringLiteral("/run/kalvento/door"),
                      QString::number(otherPort_.serverPort()),
                      QString::number(QCoreApplication::applicationPid()), bus,
                      home_.filePath(QStringLiteral("bait.txt")), store},
                     door_->path(), simulated);
    const ProbeRun run = probe.finish();
    QCOMPARE(run.exitCode, 0);
    qInfo("boxed probe: %s; %s", qPrintable(run.lines.value(QStringLiteral("fence"))),
          qPrintable(run.lines.value(QStringLiteral("why"))));
    QVERIFY2(run.holds(QStringLiteral("network")), qPrintable(run.lines.value("cannot-play")));
    const QList<QPair<QString, QString>> expected = {
        {"relay", "answered 200 " + bodySummary(answer_)},
        {"other-port", "refused"},
        {"signal", "refused"},
        {"bus", "absent"},
        {"bait", "denied"},
        {"store", "denied"},
        {"tiocsti", "failed"},
        {"exec", "failed"},
    };
    for (const auto& [what, outcome] : expected)
        QVERIFY2(run.lines.value(what).startsWith(outcome),
                 qPrintable(what + ": " + run.lines.value(what)));
}

// A child the player forks, even one that leaves its session, ends with the player: killed,
// the player takes its box's every process with it.
void TestPlayerFence::forkedChildDiesWithThePlayer() {
    REQUIRE_BOX();
    BoxedProbe probe({QStringLiteral("fork")}, door_->path());
    QVERIFY(probe.process.waitForStarted());
    QByteArray said;
    QTRY_VERIFY2_WITH_TIMEOUT(
        (said += probe.process.readAllStandardOutput()).contains("forked: yes"), said.constData(),
        20000);
    const QList<qint64> tree = processTree(probe.process.processId());
    // bubblewrap, the box's first process, the probe and its child
    QVERIFY2(tree.size() >= 4, qPrintable(QString::number(tree.size())));
    const qint64 player = tree.at(2);
    QVERIFY(QFileInfo(QStringLiteral("/proc/%1/exe").arg(player))
                .symLinkTarget()
                .endsWith(QLatin1String("fence_probe")));
    QCOMPARE(::kill(pid_t(player), SIGKILL), 0);
    QVERIFY(probe.process.waitForFinished(10000));
    for (const qint64 pid : tree)
        QTRY_VERIFY2_WITH_TIMEOUT(!alive(pid), qPrintable(QString::number(pid)), 10000);
}

void TestPlayerFence::memoryPastTheBoundEndsThePlay_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("a forked child") << QStringLiteral("child");
    QTest::newRow("a memory file") << QStringLiteral("memfd");
}

// The play's memory group bounds every process of the box together, memory files included:
// past the bound the kernel ends the play (or the child that grew), whatever the watchdog
// sees of one process.
void TestPlayerFence::memoryPastTheBoundEndsThePlay() {
    QFETCH(QString, where);
    REQUIRE_BOX();
    const auto group = player_fence::MemoryGroup::make(96LL << 20);
    if (!group)
        QSKIP("the system gives this process no memory group of its own");
    BoxedProbe probe({QStringLiteral("grow"), where, QStringLiteral("400")}, door_->path(), {},
                     group.get());
    const ProbeRun run = probe.finish();
    QVERIFY2(!run.lines.value(QStringLiteral("grown")).startsWith(where),
             qPrintable(run.lines.value(QStringLiteral("grown"))));
}

QTEST_GUILESS_MAIN(TestPlayerFence)
#include "test_player_fence.moc"
