#include "playback/process_player.h"

#include "playback/player_connection.h"
#include "playback/player_protocol.h"
#include "playback/player_report.h"
#include "playback/player_texts.h"
#include "playback/relay_door.h"
#include "playback/stream_relay.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>
#include <QWidget>

namespace playback {

namespace {

constexpr qint64 kMiB = 1024 * 1024;

bool isWebAddress(const QString& address) {
    const QString text = address.trimmed();
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// libVLC's MMS reader follows a redirect of its server wherever it leads, a local file
// among them, and its TCP form is not HTTP that the relay could judge: such a channel is
// refused, saying why.
bool isUnguardedAddress(const QString& address) {
    const QString text = address.trimmed();
    return text.startsWith(QLatin1String("mms:"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("mmsh:"), Qt::CaseInsensitive);
}

// Where the player process cannot start the windows still open; their picture stays black.
class SilentPlayer : public MediaPlayer {
public:
    void stop() override {}
    void clear() override {}
    void add(const QString&) override {}
    void play() override {}
    void setVideoSurface(QWidget*) override {}
};

} // namespace

ProcessPlayer::ProcessPlayer(QString program, QStringList vlcOptions)
    : program_(std::move(program)), vlcOptions_(std::move(vlcOptions)),
      relay_(std::make_unique<StreamRelay>()) {
    if (relay_->isListening())
        door_ = std::make_unique<RelayDoor>(relay_->port());
    watchdog_.setInterval(kWatchIntervalMs);
    QObject::connect(&watchdog_, &QTimer::timeout, &watchdog_, [this] { watch(); });
}

ProcessPlayer::~ProcessPlayer() {
    watchdog_.stop();
    endProcess();
    // The relay's connections close with it: a process still stopping reads no more.
    relay_.reset();
}

QString ProcessPlayer::defaultProgram() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kalvento-player"));
}

void ProcessPlayer::endProcess() {
    picture_ = false;
    reportedState_ = false;
    if (process_)
        PlayerConnection::close(std::move(process_), std::chrono::milliseconds(kQuitGraceMs));
}

void ProcessPlayer::stop() {
    watchdog_.stop();
    relay_->dropAll();
    refusal_.clear();
    processStopped_ = false;
    failed_.clear();
    endProcess();
    asked_ = State::Stopped;
}

void ProcessPlayer::clear() {
    stop();
    queue_.clear();
    asked_ = State::Idle;
}

void ProcessPlayer::add(const QString& address) {
    queue_ << address;
}

void ProcessPlayer::play() {
    refusal_.clear();
    if (queue_.isEmpty())
        return;
    watchdog_.stop();
    endProcess();
    processStopped_ = false;
    failed_.clear();
    const QString address = queue_.first();
    relayed_ = isWebAddress(address);
    if (isUnguardedAddress(address)) {
        relay_->dropAll();
        refusal_ = QStringLiteral("mms streams cannot be played: their server could lead the "
                                  "player to a local file");
        return;
    }
    if (!relayed_) {
        relay_->dropAll();
        const QUrl url(address.trimmed());
        if (url.isLocalFile())
            start(address.trimmed(), false, url.toLocalFile());
        else
            start(address.trimmed(), !url.scheme().isEmpty());
        return;
    }
    relay_->beginPlay();
    if (!relay_->isListening()) {
        refusal_ = QStringLiteral("web streams cannot be played: the stream relay cannot start");
        return;
    }
    start(relay_->relayAddress(QUrl(address.trimmed())));
}

void ProcessPlayer::start(const QString& location, bool network, const QString& readable) {
    asked_ = State::Opening;
    reported_ = State::Idle;
    reportedState_ = false;
    played_ = false;
    picture_ = false;
    errors_.clear();
    readCount_ = 0;
    playedCount_ = -1;
    readAtPlayed_ = 0;
    PlayerConnection::Launch launch;
    launch.program = program_;
    launch.relayPort = relay_->port();
    launch.doorPath = door_ ? door_->path() : QString();
    launch.openNetwork = network;
    openNetwork_ = network;
    fenceKnown_ = false;
    missingParts_.clear();
    launch.readable = readable;
    launch.vlcOptions = vlcOptions_;
    launch.memoryBound = memoryBound_;
    process_ = std::make_unique<PlayerConnection>(launch);
    handed_ = location;
    process_->onReport = [this](const PlayerReport& report) { heard(report); };
    process_->onEnd = [this] { processEnded(); };
    if (window_ != 0)
        process_->send("window " + QByteArray::number(window_));
    if (volume_ != 100)
        process_->send("volume " + QByteArray::number(volume_));
    if (muted_)
        process_->send("mute 1");
    process_->send("play " + QByteArray::fromStdString(
                                 player_protocol::toHex(location.toUtf8().toStdString())));
    sinceStart_.start();
    watchdog_.start();
}

void ProcessPlayer::heard(const PlayerReport& report) {
    using Kind = PlayerReport::Kind;
    switch (report.kind) {
    case Kind::Fence:
        fenceKnown_ = true;
        unfencedWhy_.clear();
        if (!(report.network && report.files && report.exec))
            unfencedWhy_ = report.text.isEmpty() ? QStringLiteral("-") : report.text;
        missingParts_.clear();
        if (process_ && !process_->isBoxed())
            missingParts_ << QStringLiteral("the bubblewrap box");
        if (process_ && !process_->hasMemoryGroup())
            missingParts_ << QStringLiteral("one memory bound for all its processes");
        // A channel that keeps the machine's network has no network part to miss.
        if (!report.network && !openNetwork_)
            missingParts_ << QStringLiteral("its own network");
        if (!report.files)
            missingParts_ << QStringLiteral("the file rules");
        if (!report.exec)
            missingParts_ << QStringLiteral("the ban on starting programs");
        break;
    case Kind::Ready:
        break;
    case Kind::Failed:
        failed_ = report.text;
        break;
    case Kind::State:
        reported_ = report.state;
        reportedState_ = true;
        if (report.state == State::Playing)
            played_ = true;
        break;
    case Kind::Picture:
        picture_ = report.picture;
        break;
    case Kind::Counts:
        readCount_ = report.read;
        if (report.played != playedCount_) {
            playedCount_ = report.played;
            readAtPlayed_ = readBytes();
        }
        break;
    case Kind::Log:
        if (errors_.size() < 2)
            errors_ << report.text;
        break;
    }
}

void ProcessPlayer::processEnded() {
    // The process went on its own: libVLC crashed, or it broke the protocol and was killed.
    watchdog_.stop();
    relay_->dropAll();
    picture_ = false;
    processStopped_ = true;
    PlayerConnection::close(std::move(process_), std::chrono::milliseconds(0));
}

void ProcessPlayer::setVideoSurface(QWidget* surface) {
    // Only an X11 window can be handed to libVLC; elsewhere the picture is not embedded.
    if (!surface || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    window_ = quint32(surface->winId());
    if (process_)
        process_->send("window " + QByteArray::number(window_));
}

MediaPlayer::State ProcessPlayer::state() const {
    if (!refusal_.isEmpty() || processStopped_ || !failed_.isEmpty())
        return State::Error;
    if (!process_)
        return asked_ == State::Opening ? State::Error : asked_;
    const bool checking = relayed_ && relay_->isChecking();
    if (!reportedState_)
        return checking ? State::Checking : State::Opening;
    switch (reported_) {
    case State::Idle:
    case State::Opening:
    case State::Buffering:
    case State::Checking:
        return checking ? State::Checking : reported_ == State::Idle ? State::Opening : reported_;
    case State::Ended:
        // A stream that could not be opened (a 404, a refused port, an answer the relay
        // refused) only "ends" in libVLC; it or the relay said why. An answer the relay cut
        // off (a text past its limit, more than plays) ends so too, also after libVLC began
        // to play it: that is no end of the stream.
        if ((relayed_ && !relay_->refusal().isEmpty()) || (!played_ && !errors_.isEmpty()))
            return State::Error;
        return State::Ended;
    default:
        return reported_;
    }
}

QString ProcessPlayer::errorText() const {
    if (!refusal_.isEmpty())
        return refusal_;
    // What the process said before it ended names the cause better than its end.
    if (!failed_.isEmpty())
        return failed_;
    if (processStopped_)
        return playerText(PlayerText::PlayerStopped);
    // What the relay saw of the server names the cause; libVLC only saw the relay's answer.
    if (relayed_) {
        const QString relayed = relay_->refusal();
        if (!relayed.isEmpty())
            return relayed;
    }
    return errors_.join(QStringLiteral("; "));
}

QString ProcessPlayer::notice() const {
    if (!process_ || !fenceKnown_)
        return {};
    QStringList notes;
    if (!missingParts_.isEmpty())
        notes << playerText(PlayerText::PartialBox) + QLatin1Char(' ') +
                     missingParts_.join(QStringLiteral(", "));
    if (openNetwork_)
        notes << playerText(PlayerText::NetworkKept);
    return notes.join(QStringLiteral("; "));
}

bool ProcessPlayer::showsPicture() const {
    return process_ && picture_;
}

void ProcessPlayer::setPaused(bool paused) {
    if (process_)
        process_->send(paused ? "pause 1" : "pause 0");
}

void ProcessPlayer::setVolume(int percent) {
    volume_ = qBound(0, percent, 100);
    if (process_)
        process_->send("volume " + QByteArray::number(volume_));
}

void ProcessPlayer::setMuted(bool muted) {
    muted_ = muted;
    if (process_)
        process_->send(muted ? "mute 1" : "mute 0");
}

qint64 ProcessPlayer::processId() const {
    return process_ ? process_->processId() : 0;
}

qint64 ProcessPlayer::processResidentBytes() const {
    return process_ ? process_->residentBytes() : -1;
}

void ProcessPlayer::watch() {
    if (!process_)
        return;
    if (relayed_ && relay_->isChecking() && sinceStart_.elapsed() > checkDeadline_.count()) {
        // A server that sends a byte now and then keeps each read alive; the check as a
        // whole has an end.
        stopByWatchdog(QStringLiteral("the server did not send its answer within %1 s")
                           .arg((checkDeadline_.count() + 999) / 1000));
        return;
    }
    const qint64 resident = process_->residentBytes();
    if (resident > memoryBound_) {
        // Whatever libVLC fetched or queued: the process goes before the machine runs out
        // of memory, at once, as a process this large may not listen any more.
        process_->kill();
        stopByWatchdog(playerText(PlayerText::MemoryGrowth) +
                       QStringLiteral(" (%1 MiB)").arg(resident / kMiB));
        return;
    }
    if (relayed_ && relay_->isOverrun()) {
        // The process asks the relay for more than it reads: whatever it says of its
        // playing, it holds the editor's memory, and the play ends.
        stopByWatchdog(relay_->refusal());
        return;
    }
    const qint64 read = readBytes();
    if (playedCount_ < 0 && read <= unplayedBound_)
        return;
    if (read - readAtPlayed_ <= unplayedBound_)
        return;
    // What was read and not played waits in libVLC's queues: the stream goes before they grow.
    // The language reader takes "%" for an escape: the figure is added here.
    stopByWatchdog(playerText(PlayerText::UnplayedData) +
                   QStringLiteral(" (%1 MiB)").arg((read - readAtPlayed_) / kMiB));
}

qint64 ProcessPlayer::readBytes() const {
    // A web stream's bytes are counted where they leave the relay, never as the process
    // reports them: a process that runs code of a server's making may say anything.
    return relayed_ ? relay_->deliveredBytes() : readCount_;
}

void ProcessPlayer::stopByWatchdog(const QString& why) {
    stop();
    refusal_ = why;
}

std::unique_ptr<MediaPlayer> makeMediaPlayer() {
    const QString program = ProcessPlayer::defaultProgram();
    if (!QFileInfo(program).isExecutable())
        return std::make_unique<SilentPlayer>();
    return std::make_unique<ProcessPlayer>(program,
                                           QStringList{QStringLiteral("--no-video-title-show")});
}

bool waitForClosedPlayers(std::chrono::milliseconds limit) {
    return PlayerConnection::waitForClosed(limit);
}

} // namespace playback
