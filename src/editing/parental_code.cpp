/*
 * Checks a typed parental code and turns it into the text to store. The store step runs the same
 * check first, so the two never disagree on what is refused.
 */
#include "editing/parental_code.h"

namespace editing {

ParentalCodeFault parentalCodeFault(const QString& typed) {
    const QString code = typed.trimmed();
    if (code.isEmpty())
        return ParentalCodeFault::None;
    for (const QChar c : code) {
        // ASCII only: QChar::isDigit would also take Arabic-Indic and other digits.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return ParentalCodeFault::NotDigits;
    }
    // Length is tested only after the digits, so "12a45" reports NotDigits rather than TooLong.
    if (code.size() > 4)
        return ParentalCodeFault::TooLong;
    if (code.size() < 4)
        return ParentalCodeFault::TooShort;
    return ParentalCodeFault::None;
}

std::optional<QString> parentalCodeToStore(const QString& typed) {
    if (parentalCodeFault(typed) != ParentalCodeFault::None)
        return std::nullopt;
    const QString code = typed.trimmed();
    return code.isEmpty() ? QStringLiteral("0") : code;
}

} // namespace editing
