#pragma once

#include <QChar>
#include <QHash>
#include <QString>

// What a one-code-point case change of each letter should give, worked out from Unicode's
// full case mappings as Qt holds them (QString::toLower/toUpper), independently of the
// program's own mapping. Used by the sweeps over every character.
namespace letter_case_reference {

inline QString textOf(char32_t character) {
    return QString::fromUcs4(&character, 1);
}

// The code point of a text of exactly one, else 0.
inline char32_t onlyCodePoint(const QString& text) {
    const QList<uint> points = text.toUcs4();
    return points.size() == 1 ? char32_t(points.first()) : 0;
}

// The full lower case; where it is longer, what is left once the combining marks are
// dropped ("İ" gives "i" and a dot above: "i"), when that is one code point.
inline char32_t expectedLower(char32_t character) {
    const QString full = textOf(character).toLower();
    if (const char32_t one = onlyCodePoint(full))
        return one;
    QString bare;
    for (const uint point : full.toUcs4()) {
        if (QChar::category(char32_t(point)) != QChar::Mark_NonSpacing)
            bare += textOf(char32_t(point));
    }
    const char32_t one = onlyCodePoint(bare);
    return one != 0 ? one : character;
}

// The full upper case; where it is longer, the one-code-point capital of the letter: the
// letter that lower-cases to it and has the same full upper case ("ᾀ" and "ᾈ" both give
// "ἈΙ"). "ß" has none ("ẞ" lower-cases to it but stays "ẞ" in upper case).
inline char32_t expectedUpper(char32_t character) {
    static const QHash<char32_t, char32_t> capitalOf = [] {
        QHash<char32_t, char32_t> map;
        for (char32_t capital = 0x80; capital <= 0x1FFFF; ++capital) {
            if (capital >= 0xD800 && capital <= 0xDFFF)
                continue;
            const char32_t small = QChar::toLower(capital);
            if (small != capital && !map.contains(small))
                map.insert(small, capital);
        }
        return map;
    }();
    const QString full = textOf(character).toUpper();
    if (const char32_t one = onlyCodePoint(full))
        return one;
    const char32_t capital = capitalOf.value(character, 0);
    return capital != 0 && textOf(capital).toUpper() == full ? capital : character;
}

} // namespace letter_case_reference
