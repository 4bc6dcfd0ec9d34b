/*
 * Reads a whole file into memory, or gives an empty array when it cannot be opened.
 */
#include "support/file_bytes.h"

#include <QFile>

namespace testing_support {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace testing_support
