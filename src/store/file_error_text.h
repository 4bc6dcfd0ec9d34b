#pragma once

#include <QFileDevice>
#include <QString>

namespace store {

// Why a file could not be opened or written: the file's own text when it has one, else the
// system's text for `systemError` (errno taken right after the failing call). A full disk or
// a size limit often reaches Qt without a text of its own ("Unknown error").
QString fileErrorText(const QFileDevice& file, int systemError);

} // namespace store
