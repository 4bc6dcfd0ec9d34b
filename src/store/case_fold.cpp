#include "store/case_fold.h"

namespace store {

void foldCase(QByteArrayView text, QByteArray& out) {
    out.resize(text.size());
    char* target = out.data();
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (static_cast<unsigned char>(c) >= 0x80) {
            out = QString::fromUtf8(text).toCaseFolded().toUtf8();
            return;
        }
        target[at] = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
    }
}

QByteArray foldCase(const QString& text) {
    return text.toCaseFolded().toUtf8();
}

} // namespace store
