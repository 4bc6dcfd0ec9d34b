#include "store/exact_text.h"

#include "store/readable_text.h"

namespace store {

QVariant exactText(const QString& text) {
    const QString readable = readableText(text);
    // The cast reads the bytes as text in the store's encoding, UTF-8. (A readable text
    // never starts with U+FFFE.)
    if (readable.startsWith(QChar(0xFEFF)))
        return QVariant(readable.toUtf8());
    return QVariant(readable);
}

QVariant exactText(const QVariant& value) {
    return value.typeId() == QMetaType::QString ? exactText(value.toString()) : value;
}

} // namespace store
