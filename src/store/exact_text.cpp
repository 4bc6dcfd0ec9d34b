#include "store/exact_text.h"

namespace store {

QVariant exactText(const QString& text) {
    // The cast reads the bytes as text in the store's encoding, UTF-8.
    if (text.startsWith(QChar(0xFEFF)) || text.startsWith(QChar(0xFFFE)))
        return QVariant(text.toUtf8());
    return QVariant(text);
}

QVariant exactText(const QVariant& value) {
    return value.typeId() == QMetaType::QString ? exactText(value.toString()) : value;
}

} // namespace store
