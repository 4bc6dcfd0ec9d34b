/*
 * Reads one line from the player process into a PlayerReport, or into nothing. parse splits off
 * the first word and then demands the exact shape each kind allows: the number of words,
 * one-character 0/1 flags, digit-only counts, a known state name, and printable text no longer
 * than kMaximumText. The small readers in the anonymous namespace each check one of these shapes,
 * and any mismatch anywhere makes parse return nullopt.
 */
#include "playback/player_report.h"

#include "playback/player_protocol.h"

#include <QByteArrayList>

#include <optional>

namespace playback {
namespace {

// A count of at most 18 digits, nothing else.
std::optional<qint64> reportCount(const QByteArray& word) {
    // At most 18 digits keeps toLongLong inside qint64, whose largest value has 19 digits; signs
    // and spaces are refused, while leading zeros pass ("007" reads as 7).
    if (word.isEmpty() || word.size() > 18)
        return std::nullopt;
    for (const char c : word)
        if (c < '0' || c > '9')
            return std::nullopt;
    return word.toLongLong();
}

std::optional<bool> reportFlag(const QByteArray& word) {
    if (word == "0" || word == "1")
        return word == "1";
    return std::nullopt;
}

// Printable UTF-8 of the protocol's length at most.
std::optional<QString> reportText(const QByteArray& bytes) {
    if (bytes.size() > qsizetype(player_protocol::kMaximumText))
        return std::nullopt;
    // Every control byte, tab and CR included, is refused; bytes from 0x80 up pass so that UTF-8
    // text survives.
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return std::nullopt;
    return QString::fromUtf8(bytes);
}

std::optional<MediaPlayer::State> reportState(const QByteArray& word) {
    using State = MediaPlayer::State;
    static const std::pair<const char*, State> names[] = {
        {"idle", State::Idle},       {"opening", State::Opening}, {"buffering", State::Buffering},
        {"playing", State::Playing}, {"paused", State::Paused},   {"stopped", State::Stopped},
        {"ended", State::Ended},     {"error", State::Error}};
    for (const auto& [name, value] : names)
        if (word == name)
            return value;
    return std::nullopt;
}

} // namespace

std::optional<PlayerReport> PlayerReport::parse(const QByteArray& line) {
    if (line.size() > qsizetype(player_protocol::kMaximumLine))
        return std::nullopt;
    // With no space, rest is empty and splitting it still yields one empty word, so "state" alone
    // reaches reportState("") and fails there.
    const qsizetype space = line.indexOf(' ');
    const QByteArray word = space < 0 ? line : line.left(space);
    const QByteArray rest = space < 0 ? QByteArray() : line.mid(space + 1);
    const QList<QByteArray> words = rest.split(' ');
    PlayerReport report;
    // "ready" must stand alone: "ready " has a space and matches no kind.
    if (word == "ready" && space < 0) {
        report.kind = Kind::Ready;
        return report;
    }
    if (word == "state" && words.size() == 1) {
        const auto named = reportState(rest);
        if (!named)
            return std::nullopt;
        report.kind = Kind::State;
        report.state = *named;
        return report;
    }
    if (word == "picture" && words.size() == 1) {
        const auto shows = reportFlag(rest);
        if (!shows)
            return std::nullopt;
        report.kind = Kind::Picture;
        report.picture = *shows;
        return report;
    }
    // Example: "counts 1200 35" gives read 1200 and played 35; "counts 1200  35" splits into three
    // words and is refused.
    if (word == "counts" && words.size() == 2) {
        const auto read = reportCount(words.at(0));
        const auto played = reportCount(words.at(1));
        if (!read || !played)
            return std::nullopt;
        report.kind = Kind::Counts;
        report.read = *read;
        report.played = *played;
        return report;
    }
    if (word == "fence" && words.size() >= 3) {
        const auto network = reportFlag(words.at(0));
        const auto files = reportFlag(words.at(1));
        const auto exec = reportFlag(words.at(2));
        // Once reportFlag has accepted them, the three flags and their spaces take exactly six
        // bytes ("1 0 1 "), so "fence 1 0 1 no seccomp" gives the text "no seccomp"; with just
        // three words the text is empty.
        const auto why = reportText(words.size() > 3 ? rest.mid(6) : QByteArray());
        if (!network || !files || !exec || !why)
            return std::nullopt;
        report.kind = Kind::Fence;
        report.network = *network;
        report.files = *files;
        report.exec = *exec;
        report.text = *why;
        return report;
    }
    // space > 0 demands a space after the word, and the whole rest, inner spaces included, is the
    // text.
    if ((word == "failed" || word == "log") && space > 0) {
        const auto said = reportText(rest);
        if (!said)
            return std::nullopt;
        report.kind = word == "log" ? Kind::Log : Kind::Failed;
        report.text = *said;
        return report;
    }
    return std::nullopt;
}

} // namespace playback
