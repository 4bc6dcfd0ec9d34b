#include "export/line_values.h"

#include <cmath>

namespace exports {

QString oneLine(const QString& value) {
    // Nearly every value is clean; only then is a copy made.
    if (!value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n')))
        return value;
    QString clean = value;
    clean.remove(QLatin1Char('\r'));
    clean.remove(QLatin1Char('\n'));
    return clean;
}

QString cdata(const QString& value) {
    QString text = oneLine(value);
    if (text.contains(QLatin1String("]]>")))
        text.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    return text;
}

bool hasParentalCode(const QString& code) {
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return false;
    bool ok = false;
    const qlonglong whole = trimmed.toLongLong(&ok);
    if (ok)
        return whole != 0;
    const double number = trimmed.toDouble(&ok);
    return ok && std::isfinite(number) && number != 0.0;
}

} // namespace exports
