#include "playback/player_connection.h"

#include "playback/player_protocol.h"
#include "player_fence/box.h"
#include "player_fence/child_start.h"
#include "player_fence/memory_group.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <unistd.h>

namespace playback {

namespace {

// The player processes asked to quit that have not ended yet.
QList<QPointer<PlayerConnection>>& closing() {
    static QList<QPointer<PlayerConnection>> connections;
    return connections;
}

} // namespace

PlayerConnection::PlayerConnection(const Launch& launch) : process_(new QProcess(this)) {
    const QProcessEnvironment editor = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment chosen = environment(editor);
    boxed_ = player_fence::boxRefusal().empty();
    QString program = launch.program;
    QStringList arguments;
    QString doorPath = launch.doorPath;
    // A local file plays when it is a single regular file: a folder is no channel, and the
    // player reads nothing beneath one.
    const QString readable = QFileInfo(launch.readable).isFile() ? launch.readable : QString();
    if (boxed_) {
        player_fence::BoxPlan plan;
        plan.program = launch.program.toStdString();
        plan.doorPath = launch.openNetwork ? std::string() : launch.doorPath.toStdString();
        plan.keepsNetwork = launch.openNetwork;
        plan.channelFile = readable.toStdString();
        plan.display = editor.value(QStringLiteral("DISPLAY")).toStdString();
        plan.xauthority = editor.value(QStringLiteral("XAUTHORITY")).toStdString();
        plan.runtimeFolder = editor.value(QStringLiteral("XDG_RUNTIME_DIR")).toStdString();
        plan.home = editor.value(QStringLiteral("HOME")).toStdString();
        const player_fence::Box box = player_fence::boxFor(plan);
        program = QString::fromStdString(box.arguments.front());
        for (std::size_t i = 1; i < box.arguments.size(); ++i)
            arguments << QString::fromStdString(box.arguments[i]);
        doorPath = QString::fromStdString(box.doorInside);
        for (const auto& [name, value] : box.environment) {
            if (value.empty())
                chosen.remove(QString::fromStdString(name));
            else
                chosen.insert(QString::fromStdString(name), QString::fromStdString(value));
        }
        arguments << QStringLiteral("--boxed") << QStringLiteral("1");
    } else {
        arguments << QStringLiteral("--editor")
                  << QString::number(QCoreApplication::applicationPid());
    }
    arguments << QStringLiteral("--relay-port") << QString::number(launch.relayPort);
    if (launch.openNetwork)
        arguments << QStringLiteral("--open-network") << QStringLiteral("1");
    else if (!doorPath.isEmpty())
        arguments << QStringLiteral("--door") << doorPath;
    if (!readable.isEmpty())
        arguments << QStringLiteral("--read") << readable;
    arguments << QStringLiteral("--") << launch.vlcOptions;
    // The kernel's bound for the whole play, a quarter above the watchdog's: the watchdog
    // says why it ended a play, the kernel ends one the watchdog did not see in time.
    if (launch.memoryBound > 0)
        memoryGroup_ = player_fence::MemoryGroup::make(launch.memoryBound + launch.memoryBound / 4);
    process_->setProcessEnvironment(chosen);
    // With an empty PATH a program named without a folder is looked for here, where the user
    // cannot put one.
    process_->setWorkingDirectory(QStringLiteral("/"));
    // Its standard error is a pipe this side reads and bounds, never the editor's own: what
    // the process writes there reaches no terminal.
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    // A session of its own, ended with the editor however the editor ends (the process asks
    // again once fenced), no descriptor but its three standard ones, and the play's memory
    // group where there is one.
    const player_fence::MemoryGroup* group = memoryGroup_.get();
    process_->setChildProcessModifier([group] {
        if (!player_fence::prepareChild() || (group && !group->join()))
            ::_exit(127);
    });
    connect(process_, &QProcess::readyReadStandardOutput, this, [this] { readLines(); });
    connect(process_, &QProcess::readyReadStandardError, this, [this] { readErrors(); });
    connect(process_, &QProcess::finished, this, [this] { end(); });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            end();
    });
    process_->start(program, arguments);
}

PlayerConnection::~PlayerConnection() {
    onReport = nullptr;
    onEnd = nullptr;
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(1000);
    }
}

QProcessEnvironment PlayerConnection::environment(const QProcessEnvironment& editor) {
    QProcessEnvironment chosen;
    for (const QString& name : editor.keys()) {
        const bool kept = name == QLatin1String("DISPLAY") || name == QLatin1String("XAUTHORITY") ||
                          name == QLatin1String("XDG_RUNTIME_DIR") ||
                          name == QLatin1String("HOME") || name == QLatin1String("LANG") ||
                          name == QLatin1String("LANGUAGE") ||
                          name.startsWith(QLatin1String("LC_"));
        if (kept)
            chosen.insert(name, editor.value(name));
    }
    chosen.insert(QStringLiteral("PATH"), QString());
    return chosen;
}

void PlayerConnection::send(const QByteArray& command) {
    // Written once the process runs when it is still starting.
    if (process_->state() != QProcess::NotRunning)
        process_->write(command + '\n');
}

void PlayerConnection::kill() {
    if (process_->state() != QProcess::NotRunning)
        process_->kill();
}

bool PlayerConnection::isRunning() const {
    return process_->state() != QProcess::NotRunning && !ended_;
}

qint64 PlayerConnection::processId() const {
    return process_->processId();
}

qint64 PlayerConnection::residentBytes() const {
    if (memoryGroup_) {
        const long long used = memoryGroup_->peakUsage();
        if (used >= 0)
            return used;
    }
    const qint64 pid = process_->processId();
    if (pid <= 0)
        return -1;
    // The process and every process it started (the box's own first process, the player,
    // whatever it forked).
    qint64 total = 0;
    bool counted = false;
    QList<qint64> pending{pid};
    const qint64 pageSize = ::sysconf(_SC_PAGESIZE);
    for (int visited = 0; !pending.isEmpty() && visited < kMaximumCountedProcesses; ++visited) {
        const qint64 next = pending.takeFirst();
        QFile statm(QStringLiteral("/proc/%1/statm").arg(next));
        if (statm.open(QIODevice::ReadOnly)) {
            bool ok = false;
            const qint64 pages = statm.read(128).split(' ').value(1).toLongLong(&ok);
            if (ok) {
                total += pages * pageSize;
                counted = true;
            }
        }
        const QString tasks = QStringLiteral("/proc/%1/task").arg(next);
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile children(tasks + QLatin1Char('/') + task + QStringLiteral("/children"));
            if (!children.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& child : children.readAll().split(' ')) {
                bool ok = false;
                const qint64 childPid = child.trimmed().toLongLong(&ok);
                if (ok && childPid > 0)
                    pending << childPid;
            }
        }
    }
    return counted ? total : -1;
}

void PlayerConnection::readLines() {
    constexpr qint64 longest = qint64(player_protocol::kMaximumLine) + 1;
    while (!ended_ && process_->canReadLine()) {
        QByteArray line = process_->readLine(longest);
        if (!line.endsWith('\n')) {
            end(); // a line past the protocol's length
            return;
        }
        line.chop(1);
        const std::optional<PlayerReport> report = PlayerReport::parse(line);
        if (!report) {
            end();
            return;
        }
        if (onReport)
            onReport(*report);
    }
    // A line that never ends is held no longer than the protocol allows.
    if (!ended_ && process_->bytesAvailable() > longest)
        end();
}

void PlayerConnection::readErrors() {
    // Only the last lines are kept: they say why a process that crashed stopped.
    errorTail_ += process_->readAllStandardError();
    if (errorTail_.size() > kKeptErrorBytes)
        errorTail_.remove(0, errorTail_.size() - kKeptErrorBytes);
}

void PlayerConnection::end() {
    if (ended_)
        return;
    ended_ = true;
    kill();
    // The callback may let this connection go (close()), which empties onEnd.
    if (const std::function<void()> callback = onEnd)
        callback();
}

void PlayerConnection::close(std::unique_ptr<PlayerConnection> connection,
                             std::chrono::milliseconds grace) {
    PlayerConnection* gone = connection.release();
    gone->onReport = nullptr;
    gone->onEnd = nullptr;
    if (gone->process_->state() == QProcess::NotRunning) {
        gone->deleteLater();
        return;
    }
    gone->send("quit");
    gone->process_->closeWriteChannel();
    QTimer::singleShot(grace, gone, [gone] { gone->kill(); });
    connect(gone->process_, &QProcess::finished, gone, [gone] {
        closing().removeAll(gone);
        gone->deleteLater();
    });
    // Goes with the application at the latest, killed.
    gone->setParent(QCoreApplication::instance());
    closing().append(gone);
}

bool PlayerConnection::waitForClosed(std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    const QList<QPointer<PlayerConnection>> waiting = std::exchange(closing(), {});
    bool allEnded = true;
    for (const QPointer<PlayerConnection>& connection : waiting) {
        if (!connection)
            continue;
        QProcess* process = connection->process_;
        if (!process->waitForFinished(int(qMax<qint64>(0, deadline.remainingTime())))) {
            process->kill();
            allEnded = process->waitForFinished(1000) && allEnded;
        }
        delete connection.data();
    }
    return allEnded;
}

} // namespace playback
