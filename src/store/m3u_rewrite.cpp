#include "store/m3u_rewrite.h"

#include "store/file_writing.h"
#include "store/import_observer.h"
#include "store/m3u_entry_end.h"
#include "store/m3u_line_reader.h"

#include <QElapsedTimer>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace m3u {
namespace {

constexpr qsizetype kFlushSize = 1 << 20;
constexpr char kEntryTag[] = "#extinf:"; // compared in lower case
constexpr qsizetype kEntryTagLength = 8;
constexpr char kHeader[] = "#extm3u";
constexpr qsizetype kHeaderLength = 7;
// Enough of a line's start to tell which directive it is, after leading blanks.
constexpr qsizetype kLineHeadLength = 64;

inline char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

bool startsWithIgnoringCase(QByteArrayView text, const char* lowerPrefix) {
    const qsizetype length = qsizetype(std::strlen(lowerPrefix));
    if (text.size() < length)
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        if (asciiLower(text[i]) != lowerPrefix[i])
            return false;
    }
    return true;
}

// Lines starting with '#' are directives or comments; only the entry tag, the group tag
// and the header of the first line take part in the joined entries. A header further down
// (playlists joined end to end) would be glued to the address before it.
bool keepLine(QByteArrayView head, bool firstLine) {
    qsizetype at = 0;
    while (at < head.size() && (head[at] == ' ' || head[at] == '\t'))
        ++at;
    const QByteArrayView rest = head.sliced(at);
    if (rest.isEmpty() || rest.front() != '#')
        return true;
    return startsWithIgnoringCase(rest, "#extinf") || startsWithIgnoringCase(rest, "#extgrp") ||
           (firstLine && startsWithIgnoringCase(rest, "#extm3u"));
}

// Writes the joined text with a CR LF put before every entry tag, holding back only the
// bytes of a tag that may be cut between two pieces.
class EntrySplitter {
public:
    explicit EntrySplitter(QSaveFile& out) : out_(out) { buffer_.reserve(kFlushSize + 4096); }

    void feed(QByteArrayView bytes) {
        const char* data = bytes.data();
        const qsizetype size = bytes.size();
        qsizetype at = 0;
        while (at < size) {
            if (matched_ == 0) {
                const void* hash = std::memchr(data + at, '#', size_t(size - at));
                const qsizetype stop = hash ? static_cast<const char*>(hash) - data : size;
                write(QByteArrayView(data + at, stop - at));
                at = stop;
                if (at < size) {
                    held_[matched_++] = data[at++];
                }
                continue;
            }
            if (asciiLower(data[at]) == kEntryTag[matched_]) {
                held_[matched_++] = data[at++];
                if (matched_ == kEntryTagLength) {
                    write("\r\n");
                    releaseHeld();
                    ++tags_;
                }
                continue;
            }
            // Not a tag after all: what was held is ordinary text, and this byte is looked
            // at afresh (it may start a tag itself).
            releaseHeld();
        }
    }

    bool finish() {
        releaseHeld();
        write("\r\n");
        return flush();
    }

    void write(QByteArrayView bytes) {
        buffer_.append(bytes);
        if (buffer_.size() >= kFlushSize)
            flush();
    }

    // Nothing is written after the first failure, which is the one reported.
    bool flush() {
        if (ok_ && !buffer_.isEmpty() && !store::writeAll(out_, buffer_, &error_))
            ok_ = false;
        // Emptied, not released: a buffer made again per megabyte written costs fresh
        // memory pages each time.
        buffer_.resize(0);
        return ok_;
    }

    bool ok() const { return ok_; }
    const QString& errorString() const { return error_; }
    // Entry tags found so far.
    qint64 tags() const { return tags_; }

private:
    void releaseHeld() {
        write(QByteArrayView(held_, matched_));
        matched_ = 0;
    }

    QSaveFile& out_;
    QByteArray buffer_;
    char held_[kEntryTagLength] = {};
    qsizetype matched_ = 0;
    qint64 tags_ = 0;
    bool ok_ = true;
    QString error_;
};

// The joined text minus a leading header, fed on to the splitter.
class JoinedText {
public:
    explicit JoinedText(EntrySplitter& splitter) : splitter_(splitter) {}

    void append(QByteArrayView bytes) {
        if (start_.size() < kHeaderLength) {
            const qsizetype take = std::min(kHeaderLength - start_.size(), bytes.size());
            start_.append(bytes.first(take));
            bytes = bytes.sliced(take);
            if (start_.size() < kHeaderLength)
                return;
            if (!startsWithIgnoringCase(start_, kHeader))
                splitter_.feed(start_);
        }
        splitter_.feed(bytes);
    }

    void finish() {
        if (start_.size() < kHeaderLength)
            splitter_.feed(start_);
    }

private:
    EntrySplitter& splitter_;
    QByteArray start_;
};

} // namespace

bool Prepisi_Playlistu(const QString& xLista, const QString& target, ImportObserver* observer,
                       QString* error, LastEntryEnd* lastEntry) {
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    LineReader in;
    if (!in.open(xLista))
        return fail(in.errorString());
    // Unbuffered: the splitter writes in large blocks already, and a write error held back
    // in a buffer until the file is closed would go unseen by commit() (the copy then
    // comes out short, and the load reads it as complete).
    QSaveFile out(target);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(store::fileErrorText(out, errno));

    EntrySplitter splitter(out);
    splitter.write("#EXTM3U");
    JoinedText joined(splitter);

    QElapsedTimer clock;
    clock.start();
    QByteArray head; // the start of the current line, until its kind is known
    bool decided = true;
    bool keep = true;
    bool firstLine = true;
    // How the original file goes on after its last entry tag (m3u_entry_end.h): each line
    // is looked at as a whole once the next one starts. What a line holds reaches the
    // splitter by then too.
    LastEntryEnd afterTag = LastEntryEnd::Closed;
    bool lineHasTag = false;
    AddressLineTest lineTest;
    auto feed = [&](QByteArrayView bytes) {
        const qint64 tagsBefore = splitter.tags();
        joined.append(bytes);
        if (splitter.tags() != tagsBefore)
            lineHasTag = true;
    };
    auto lineDone = [&](bool ended) {
        if (lineHasTag)
            afterTag =
                ended || lineTest.holdsSchemeMark() ? LastEntryEnd::Open : LastEntryEnd::Unfinished;
        else if (afterTag == LastEntryEnd::Open && lineTest.isAddressLine(ended))
            afterTag = LastEntryEnd::Closed;
        else if (afterTag == LastEntryEnd::Open && lineTest.isCutText(ended))
            afterTag = LastEntryEnd::Unfinished;
        lineHasTag = false;
        lineTest = AddressLineTest();
    };
    auto decide = [&] {
        keep = keepLine(head, firstLine);
        firstLine = false;
        decided = true;
        if (keep)
            feed(head);
        head.resize(0); // keeps its storage for the next line
    };

    QByteArrayView piece;
    bool startsLine = false;
    bool anyLine = false;
    qint64 pieces = 0;
    while (in.nextPiece(piece, startsLine)) {
        if (startsLine) {
            if (!decided)
                decide();
            decided = false;
            if (anyLine)
                lineDone(true);
            anyLine = true;
        }
        lineTest.feed(piece);
        if (!decided) {
            head.append(piece);
            if (head.size() >= kLineHeadLength)
                decide();
        } else if (keep) {
            feed(piece);
        }
        if (observer && (++pieces & 0xFF) == 0 && clock.elapsed() >= 50) {
            observer->pumpEvents();
            clock.restart();
        }
        if (!splitter.ok())
            return fail(splitter.errorString());
    }
    if (in.failed())
        return fail(in.errorString());
    if (!decided)
        decide();
    joined.finish();
    if (anyLine)
        lineDone(in.lineEnded());
    if (!splitter.finish())
        return fail(splitter.errorString());
    if (lastEntry)
        *lastEntry = afterTag;
    errno = 0;
    if (!out.commit())
        return fail(store::fileErrorText(out, errno));
    return true;
}

} // namespace m3u
