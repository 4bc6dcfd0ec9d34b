#include "export/output_file.h"

#include "store/file_writing.h"

#include <cerrno>

namespace exports {

namespace {

constexpr qsizetype kFlushAt = 1 << 18; // bytes

} // namespace

OutputFile::OutputFile(const QString& path) : file_(path) {
    // Writing straight into the target would lose the old file on a failure.
    file_.setDirectWriteFallback(false);
    buffer_.reserve(kFlushAt + 4096);
}

OutputFile::~OutputFile() {
    if (file_.isOpen())
        file_.cancelWriting();
}

bool OutputFile::open() {
    errno = 0;
    if (file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    error_ = store::fileErrorText(file_, errno);
    return false;
}

void OutputFile::endLine() {
    buffer_.append("\r\n", 2);
    if (buffer_.size() >= kFlushAt || failed_)
        flush();
}

bool OutputFile::flush() {
    if (failed_) {
        // Nothing more reaches the file, so nothing more is gathered for it either.
        buffer_.resize(0);
        return false;
    }
    if (buffer_.isEmpty())
        return true;
    const bool complete = store::writeAll(file_, buffer_, &error_);
    buffer_.resize(0); // keeps the capacity for the next block
    if (!complete) {
        failed_ = true;
        file_.cancelWriting();
    }
    return !failed_;
}

bool OutputFile::commit() {
    if (!flush())
        return false;
    errno = 0;
    if (!file_.commit()) {
        failed_ = true;
        error_ = store::fileErrorText(file_, errno);
        return false;
    }
    return true;
}

QString OutputFile::errorString() const {
    return error_.isEmpty() ? file_.errorString() : error_;
}

} // namespace exports
