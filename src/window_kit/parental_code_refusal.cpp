/*
 * Maps the fault that editing::parentalCodeFault finds in a typed code to its "Main" language
 * text; an acceptable code, or any fault not listed, yields an empty string.
 */
#include "window_kit/parental_code_refusal.h"

#include "editing/parental_code.h"
#include "window_kit/texts.h"

namespace window_kit {

QString parentalCodeRefusal(const QString& typed) {
    const auto message = [](int key) { return languageText(QStringLiteral("Main"), key); };
    switch (editing::parentalCodeFault(typed)) {
    case editing::ParentalCodeFault::NotDigits:
        return message(93);
    case editing::ParentalCodeFault::TooLong:
        return message(89);
    case editing::ParentalCodeFault::TooShort:
        return message(90);
    case editing::ParentalCodeFault::None:
        break;
    }
    return QString();
}

} // namespace window_kit
