/*
 * Implements the prefix cutters and mark tests over QString by exact character comparison; a
 * separator argument counts only when one character long, and the side word is mapped to an enum
 * first.
 */
#include "store/funkcije_text.h"

namespace Funkcije {

namespace {

enum class Side { Left, Right, None };

// Upper-casing first lets "l" or "Levo" match too; any other word, the empty one included, gives
// None.
Side sideOf(const QString& side) {
    const QString upper = side.toUpper();
    if (upper == QLatin1String("L") || upper == QLatin1String("LEFT") ||
        upper == QLatin1String("LEVO"))
        return Side::Left;
    if (upper == QLatin1String("D") || upper == QLatin1String("RIGHT") ||
        upper == QLatin1String("DESNO"))
        return Side::Right;
    return Side::None;
}

// A separator of any other length than one character never equals a single character.
bool matches(QChar c, const QString& separator) {
    return separator.size() == 1 && c == separator.front();
}

// The search starts after the opening mark: "[x]y" gives "y", "[xy" gives "".
QString afterPrefix(const QString& text, QChar open, QChar close) {
    if (text.isEmpty() || text.front() != open)
        return QString();
    const qsizetype j = text.indexOf(close, 1);
    return j < 0 ? QString() : text.mid(j + 1);
}

} // namespace

QString Left_Right_Of(const QString& text, const QString& separator, const QString& side) {
    const qsizetype n = text.size();
    QString result;
    switch (sideOf(side)) {
    case Side::Left:
        for (qsizetype i = 0; i < n && !matches(text[i], separator); ++i)
            result.append(text[i]);
        return result;
    case Side::Right: {
        // Each matched separator is dropped and nothing before the first is kept: "a:b:c" jumps i
        // from 1 to 2 taking b, then 3 to 4 taking c.
        bool found = false;
        for (qsizetype i = 0; i < n; ++i) {
            if (matches(text[i], separator)) {
                found = true;
                ++i; // the character right after a separator is taken whatever it is
            }
            // A separator as last character pushes i to n, so the guard stops an out-of-range
            // read; "a:" gives "".
            if (found && i < n)
                result.append(text[i]);
        }
        return result;
    }
    case Side::None:
        break;
    }
    return QString();
}

QString After_Last(const QString& text, const QString& character) {
    if (character.size() != 1)
        return QString();
    // A character that is last gives i + 1 == size, so mid returns an empty text.
    const qsizetype i = text.lastIndexOf(character.front());
    return i < 0 ? QString() : text.mid(i + 1);
}

QString After_Bracket_Prefix(const QString& text) {
    return afterPrefix(text, QLatin1Char('['), QLatin1Char(']'));
}

QString After_Paren_Prefix(const QString& text) {
    return afterPrefix(text, QLatin1Char('('), QLatin1Char(')'));
}

bool Has_Colon(const QString& text) {
    return text.contains(QLatin1Char(':'));
}
bool Has_Bar(const QString& text) {
    return text.contains(QLatin1Char('|'));
}
bool Has_Open_Bracket(const QString& text) {
    return text.contains(QLatin1Char('['));
}
bool Has_Close_Bracket(const QString& text) {
    return text.contains(QLatin1Char(']'));
}
bool Has_Open_Paren(const QString& text) {
    return text.contains(QLatin1Char('('));
}
bool Has_Close_Paren(const QString& text) {
    return text.contains(QLatin1Char(')'));
}

} // namespace Funkcije
