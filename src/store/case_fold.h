#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace store {

// Texts matched in memory "without regard to case" must agree with the store's own
// comparison (unicode_collation.h), which folds each character on its own. Two texts are
// equal under it exactly when their folded forms are equal, and one begins with the other
// exactly when its folded form does, so a name index can be kept on folded keys.

// The folded form of UTF-8 `text`, as UTF-8, written over `out` (reused by callers that
// fold a million names). ASCII takes a short path.
void foldCase(QByteArrayView text, QByteArray& out);
QByteArray foldCase(const QString& text);

} // namespace store
