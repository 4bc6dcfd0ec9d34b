#include "editing/parental_code.h"

namespace editing {

std::optional<QString> parentalCodeToStore(const QString& typed) {
    const QString code = typed.trimmed();
    if (code.isEmpty())
        return QStringLiteral("0");
    if (code.size() != 4)
        return std::nullopt;
    for (const QChar c : code) {
        // ASCII only: QChar::isDigit would also take Arabic-Indic and other digits.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    return code;
}

} // namespace editing
