#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

namespace exports {

// A text file written in UTF-8 without byte-order mark, every line ending in CR LF.
// Lines are gathered in a buffer and written in large blocks, so a million-line file costs
// a few hundred writes. Nothing reaches the target path before commit(): the content goes
// to a temporary file beside it, renamed over the target when complete; a file that is
// never committed is discarded and the target stays as it was.
class OutputFile {
public:
    explicit OutputFile(const QString& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool open();

    // The line being built, as UTF-8 bytes.
    QByteArray& line() { return buffer_; }

    OutputFile& operator<<(QByteArrayView bytes) {
        buffer_.append(bytes);
        return *this;
    }
    OutputFile& operator<<(qint64 number) {
        buffer_.append(QByteArray::number(number));
        return *this;
    }

    // Ends the current line; the buffer goes to the file once it is large. After a failed
    // write the lines are dropped: the file is lost anyway.
    void endLine();

    // True once a write has failed; the writer should stop producing lines then.
    bool failed() const { return failed_; }

    // Writes what is left and puts the file in place. False when anything failed.
    bool commit();

    QString errorString() const;

private:
    bool flush();

    QSaveFile file_;
    QByteArray buffer_;
    bool failed_ = false;
    QString error_;
};

} // namespace exports
