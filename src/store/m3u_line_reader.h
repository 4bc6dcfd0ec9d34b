#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace m3u {

// The longest line a playlist may hold, in bytes: far above any real entry (a few hundred
// bytes, a header with many guide addresses a few kilobytes), far below what would exhaust
// the memory. A longer line ends the reading as a failure.
constexpr qsizetype kLongestLine = qsizetype(64) << 20;

// Reads a text file as a stream of raw lines. A line ends at CR LF, at CR alone or at LF
// alone; the terminator is not part of the line. A UTF-8 byte-order mark at the very start
// of the file is not part of the first line. Only the current line and one read buffer are
// held in memory, whatever the size of the file.
class LineReader {
public:
    // Lines longer than `longestLine` bytes are not read (see lineTooLong()).
    explicit LineReader(qsizetype longestLine = kLongestLine) : longestLine_(longestLine) {}
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool open(const QString& path);
    bool isOpen() const { return file_.isOpen(); }
    QString errorString() const { return file_.errorString(); }
    void close() { file_.close(); }

    // The first bytes of the file (after the mark), at most `count`, without consuming
    // them. Lets a caller judge a very long first line without reading it whole.
    QByteArray peekStart(qsizetype count);

    // The next line; false at the end of the file, on a read error or at a line longer
    // than the longest allowed (see failed()). The view stays valid until the next call.
    bool next(QByteArrayView& line);

    // Hands out the file in pieces of at most one buffer, none holding a line end;
    // `startsLine` tells that the piece begins a line. For readers that do not need whole
    // lines (the one-entry-per-line rewrite, where one line may be the whole file). The
    // view stays valid until the next call.
    bool nextPiece(QByteArrayView& piece, bool& startsLine);

    // Whether the line next() handed out last, or the piece nextPiece() handed out last,
    // ended at a line break: false only for a file's last line that has none.
    bool lineEnded() const { return atLineStart_; }

    bool failed() const { return failed_; }
    // The failure was a line longer than the longest allowed, not the file.
    bool lineTooLong() const { return lineTooLong_; }

private:
    bool fill();
    bool refuseLongLine();

    QFile file_;
    QByteArray buffer_;
    qsizetype begin_ = 0; // first unread byte in buffer_
    qsizetype end_ = 0;   // one past the last valid byte in buffer_
    bool eof_ = false;
    bool failed_ = false;
    bool lineTooLong_ = false;
    qsizetype longestLine_ = kLongestLine;
    bool skipLf_ = false;     // the last line ended in CR: a LF right after it belongs to it
    bool atLineStart_ = true; // the last line or piece handed out ended at a line break
};

} // namespace m3u
