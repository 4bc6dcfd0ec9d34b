#pragma once

#include <QString>

// Letter case changed one code point to one code point, the same in every language, so a
// name never grows, shrinks or gains a mark the user cannot see. Where Unicode's full
// mapping is longer than one code point, its one-code-point form is taken: capital dotted
// "İ" lower-cases to "i" (not "i" with a combining dot above), "ᾀ" upper-cases to "ᾈ"; a
// letter without such a form keeps its case ("ß" stays "ß", "ŉ" stays "ŉ").
namespace store {

char32_t lowerLetter(char32_t character);
char32_t upperLetter(char32_t character);

// Every letter of `text` in lower case, as lowerLetter maps it.
QString lowerCaseText(const QString& text);

} // namespace store
