#pragma once

#include <QString>

#include <optional>

namespace editing {

// What a parental code typed into any window stores. Receivers take the code as four
// digits, so anything else is refused (nullopt) rather than stored and exported as a code
// no set-top box accepts. An empty box means "no code" and stores "0"; blanks around the
// digits are dropped, since a pasted code often carries them.
std::optional<QString> parentalCodeToStore(const QString& typed);

// Why a typed code is refused, for the window's message: a character other than an ASCII
// digit comes first (whatever the length), then the length. None for a code that
// parentalCodeToStore takes.
enum class ParentalCodeFault { None, NotDigits, TooLong, TooShort };
ParentalCodeFault parentalCodeFault(const QString& typed);

} // namespace editing
