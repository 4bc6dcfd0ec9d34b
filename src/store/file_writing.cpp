/*
 * Repeats writes until the buffer is out, reporting the first failing write's cause.
 */
#include "store/file_writing.h"

#include <cerrno>

namespace store {

QString fileErrorText(const QFileDevice& file, int systemError) {
    if (file.error() != QFileDevice::NoError &&
        file.errorString() != QLatin1String("Unknown error"))
        return file.errorString();
    return systemError != 0 ? qt_error_string(systemError) : QStringLiteral("write error");
}

bool writeAll(QFileDevice& file, QByteArrayView data, QString* error) {
    qsizetype done = 0;
    while (done < data.size()) {
        // Cleared first so a stale errno is never taken for this write's cause.
        errno = 0;
        const qint64 written = file.write(data.data() + done, data.size() - done);
        // A write of zero also fails; otherwise done would never advance.
        if (written <= 0) {
            if (error)
                *error = fileErrorText(file, errno);
            return false;
        }
        done += written;
    }
    return true;
}

} // namespace store
