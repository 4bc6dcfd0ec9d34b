#pragma once

#include <QString>

// Cutters and tests with which the bulk editors strip a tag prefix written with a colon, a
// bar, square brackets or parentheses from channel and group names. Their results are
// stored in the playlist, so each keeps its exact behaviour at the edges. A separator or
// character argument matches only when it is one character long; the cutters compare
// exactly.
namespace Funkcije {

// The part of `text` on one side of the first `separator`.
// Side "L", "LEFT" or "LEVO" (any case): everything before the first separator, the whole
// text when there is none.
// Side "D", "RIGHT" or "DESNO" (any case): nothing before the first separator; after it, the
// character right after any separator is always taken (even a separator), every other later
// separator is dropped and all other characters are taken ("a:b:c" gives "bc", "a::b" ":b").
// Any other side gives "".
QString Left_Right_Of(const QString& text, const QString& separator, const QString& side);

// The characters after the last occurrence of `character`; "" when it does not occur or
// only as the last character.
QString After_Last(const QString& text, const QString& character);

// When `text` begins with "[" and holds a "]" from its second character on: everything after
// the first such "]" (possibly ""); otherwise "".
QString After_Bracket_Prefix(const QString& text);

// The same with "(" and ")".
QString After_Paren_Prefix(const QString& text);

// Whether the mark occurs anywhere in the text.
bool Has_Colon(const QString& text);
bool Has_Bar(const QString& text);
bool Has_Open_Bracket(const QString& text);
bool Has_Close_Bracket(const QString& text);
bool Has_Open_Paren(const QString& text);
bool Has_Close_Paren(const QString& text);

} // namespace Funkcije
