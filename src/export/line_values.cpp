/*
 * Repairs values on their way into a file: appendOneLine drops CR and LF, appendCdata builds on it
 * and splits "]]>", and hasParentalCode decides whether a code is written.
 */
#include "export/line_values.h"

#include <cmath>
#include <cstring>

namespace exports {

namespace {

bool hasLineBreak(QByteArrayView value) {
    return std::memchr(value.data(), '\r', value.size()) != nullptr ||
           std::memchr(value.data(), '\n', value.size()) != nullptr;
}

} // namespace

void appendOneLine(QByteArray& out, QByteArrayView value) {
    if (value.isEmpty())
        return;
    // Nearly every value is clean and goes over in one copy.
    if (!hasLineBreak(value)) {
        out.append(value);
        return;
    }
    for (const char c : value)
        if (c != '\r' && c != '\n')
            out.append(c);
}

void appendCdata(QByteArray& out, QByteArrayView value) {
    // Only the bytes appended from here are checked and rewritten; what out held before stays as
    // it was. For "a]]>b" the tail becomes "a]]]]><![CDATA[>b".
    const qsizetype start = out.size();
    appendOneLine(out, value);
    const QByteArrayView added = QByteArrayView(out).sliced(start);
    if (!added.contains(QByteArrayView("]]>")))
        return;
    QByteArray text = added.toByteArray();
    text.replace("]]>", "]]]]><![CDATA[>");
    out.truncate(start);
    out.append(text);
}

bool hasParentalCode(QByteArrayView code) {
    const QByteArrayView trimmed = code.trimmed();
    if (trimmed.isEmpty() || trimmed == QByteArrayView("0"))
        return false;
    bool ok = false;
    // Whole numbers are tried first, so "0000" parses as 0 and gives false. Otherwise a decimal is
    // tried: "1.5" gives true, "abc" fails both, and an infinite or NaN result is rejected.
    const qlonglong whole = trimmed.toLongLong(&ok);
    if (ok)
        return whole != 0;
    const double number = trimmed.toDouble(&ok);
    return ok && std::isfinite(number) && number != 0.0;
}

} // namespace exports
