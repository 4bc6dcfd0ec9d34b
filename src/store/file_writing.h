#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

namespace store {

// Writes the whole of `data` to `file` and says whether it all arrived. Meant for files
// opened with QIODevice::Unbuffered, where a write error shows at once instead of in a
// later flush that some callers never check. A short write (the disk filled up part-way,
// a file size limit) is followed by a write of the rest, so the system names the cause.
// On failure `error` (when given) receives that cause.
bool writeAll(QFileDevice& file, QByteArrayView data, QString* error = nullptr);

// Why an operation on `file` failed: the file's own text when it has a real one, else the
// system's text for `systemError` (an errno value), else a plain "write error".
QString fileErrorText(const QFileDevice& file, int systemError);

} // namespace store
