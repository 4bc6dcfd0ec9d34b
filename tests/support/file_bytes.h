#pragma once

#include <QByteArray>
#include <QString>

namespace testing_support {

// The whole content of a file, or an empty array when it cannot be read.
QByteArray fileBytes(const QString& path);

} // namespace testing_support
