/*
 * Picks the file's own error text unless it is Qt's "Unknown error", then errno's text, then
 * "write error".
 */
#include "store/file_error_text.h"

namespace store {

QString fileErrorText(const QFileDevice& file, int systemError) {
    if (file.error() != QFileDevice::NoError &&
        file.errorString() != QLatin1String("Unknown error"))
        return file.errorString();
    return systemError != 0 ? qt_error_string(systemError) : QStringLiteral("write error");
}

} // namespace store
