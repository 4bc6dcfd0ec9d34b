#include "editing/rename/name_rules.h"

#include "store/funkcije_text.h"
#include "store/letter_case.h"

#include <algorithm>
#include <string>

namespace editing::rename {

namespace {

using store::lowerLetter;
using store::upperLetter;

// Whether `text` holds more than `limit` code points; stops counting there.
bool longerThan(QStringView text, qsizetype limit) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        if (++count > limit)
            return true;
    }
    return false;
}

// The code point at 0-based `index`; 0 past the end.
char32_t codePointAt(QStringView text, qsizetype index) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t point = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            point = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (index-- == 0)
            return point;
    }
    return 0;
}

bool startsAWordAfter(char32_t previous) {
    return previous == 0 || (previous >= 9 && previous <= 13) || previous == U' ';
}

// A letter in capitals; one that is a capital already stays as written (lower-casing and
// upper-casing again would turn "İ" into "I" and "ẞ" into "ß").
char32_t capitalOf(char32_t point) {
    const char32_t small = lowerLetter(point);
    return small != point ? point : upperLetter(point);
}

// Proper case in place, with the first `head` code points in upper case as well; true
// when a letter changed. `present`, when given, gains the characters of the result.
bool properCaseInPlace(QString& text, qsizetype head, CharacterSet* present = nullptr) {
    CharacterSet found;
    const bool changed = store::mapCodePointsInPlace(
        text, [head, &found](char32_t point, qsizetype place, char32_t previous) {
            const bool capital = place < head || place == 0 || startsAWordAfter(previous);
            const char32_t mapped = capital ? capitalOf(point) : lowerLetter(point);
            // A letter kept because its other case would change the number of UTF-16
            // units lies beyond ASCII either way, so `found` is right for it too.
            found.add(mapped);
            return mapped;
        });
    if (present != nullptr)
        *present = found;
    return changed;
}

// replaceAll for a pair whose two texts are equally long, writing over `text` itself (the
// fix-up lists hold only such pairs; a million names would otherwise each be copied once
// per pair that matches). Every occurrence is found in what the pair has not written yet,
// so the result is the same as replaceAll's. True when something was replaced.
bool replaceSameLengthInPlace(QString& text, const QString& find, const QString& replaceBy) {
    if (find.isEmpty())
        return false;
    bool replaced = false;
    for (qsizetype at = QStringView(text).indexOf(find); at >= 0;
         at = QStringView(text).indexOf(find, at + find.size())) {
        std::copy(replaceBy.cbegin(), replaceBy.cend(), text.begin() + at);
        replaced = true;
    }
    return replaced;
}

bool replaceWhole(QString& text, const QString& find, const QString& replaceBy) {
    QString changed = replaceAll(text, find, replaceBy);
    if (changed.size() == text.size() && changed == text)
        return false;
    text = std::move(changed);
    return true;
}

QString withoutLeadingBlanks(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    return text.mid(start);
}

// The four steps of "remove first parameter", each a test on the name and a cut.
enum class TagStep { Bar, Parentheses, Colon, Brackets };

bool tagStepApplies(TagStep step, const QString& name) {
    switch (step) {
    case TagStep::Bar:
        return Funkcije::Has_Bar(name);
    case TagStep::Parentheses:
        return Funkcije::Has_Open_Paren(name) && Funkcije::Has_Close_Paren(name);
    case TagStep::Colon:
        return Funkcije::Has_Colon(name);
    case TagStep::Brackets:
        return Funkcije::Has_Open_Bracket(name) && Funkcije::Has_Close_Bracket(name);
    }
    return false;
}

QString tagStepCut(TagStep step, const QString& name) {
    switch (step) {
    case TagStep::Bar:
        return Funkcije::After_Last(name, QStringLiteral("|"));
    case TagStep::Parentheses:
        return Funkcije::After_Paren_Prefix(name);
    case TagStep::Colon:
        return Funkcije::Left_Right_Of(name, QStringLiteral(":"), QStringLiteral("D"));
    case TagStep::Brackets:
        return Funkcije::After_Bracket_Prefix(name);
    }
    return QString();
}

// Applies one step to `name` in place; true when the step kept a new name.
bool applyTagStep(TagStep step, QString& name) {
    if (!tagStepApplies(step, name))
        return false;
    const QString cut = withoutLeadingBlanks(tagStepCut(step, name));
    if (cut.isEmpty())
        return false; // a cut that leaves nothing would blank the name
    name = cut;
    return true;
}

} // namespace

void CharacterSet::add(QStringView text) {
    // Gathered in locals: a store to `ascii` per character makes each one wait for the last.
    quint64 low = ascii[0], high = ascii[1];
    char16_t beyond = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        const quint64 bit = quint64(1) << (unit & 63);
        low |= unit < 0x40 ? bit : 0;
        high |= unit >= 0x40 && unit < 0x80 ? bit : 0;
        beyond |= unit & 0xff80;
    }
    ascii[0] = low;
    ascii[1] = high;
    other = other || beyond != 0;
}

Replacement::Replacement(QString findText, QString replaceByText)
    : find(std::move(findText)), replaceBy(std::move(replaceByText)) {
    findHolds.add(find);
}

const ReplacementList& channelReplacements() {
    static const ReplacementList list = {
        {QStringLiteral(" Sd"), QStringLiteral(" SD")},
        {QStringLiteral(" Hd"), QStringLiteral(" HD")},
        {QStringLiteral("Fhd"), QStringLiteral("FHD")},
        {QStringLiteral("Uhd"), QStringLiteral("UHD")},
        {QStringLiteral("Hevc"), QStringLiteral("HEVC")},
        {QStringLiteral("Tv "), QStringLiteral("TV ")},
        {QStringLiteral(" Tv"), QStringLiteral(" TV")},
        {QStringLiteral("Rtv "), QStringLiteral("RTV ")},
        {QStringLiteral("4k"), QStringLiteral("4K")},
        {QStringLiteral("HDr"), QStringLiteral("HDR")},
    };
    return list;
}

const ReplacementList& groupReplacements() {
    static const ReplacementList list = {
        {QStringLiteral(" Sd"), QStringLiteral(" SD")},
        {QStringLiteral(" Hd"), QStringLiteral(" HD")},
        {QStringLiteral("Fhd"), QStringLiteral("FHD")},
        {QStringLiteral("Tv "), QStringLiteral("TV ")},
        {QStringLiteral(" Tv"), QStringLiteral(" TV")},
        {QStringLiteral("4k"), QStringLiteral("4K")},
        {QStringLiteral("Hevc"), QStringLiteral("HEVC")},
    };
    return list;
}

QString properCase(const QString& text) {
    QString result = text;
    properCaseInPlace(result, 0);
    return result;
}

QString upperCase(const QString& text) {
    return store::mapCodePoints(
        text, [](char32_t point, qsizetype, char32_t) { return upperLetter(point); });
}

qsizetype capitalHead(const QString& deciding) {
    // Case mapping keeps every blank a blank and the length as it was, so the deciding
    // text's length and blanks are the same before and after its own proper case.
    if (!longerThan(deciding, 3))
        return kWholeText;
    if (codePointAt(deciding, 3) == U' ')
        return 3;
    if (codePointAt(deciding, 2) == U' ')
        return 2;
    return 0;
}

bool capitaliseInPlace(QString& text, qsizetype head, const ReplacementList& fixUps) {
    CharacterSet present;
    bool written = properCaseInPlace(text, head, &present);
    for (const Replacement& pair : fixUps) {
        if (!present.holdsAll(pair.findHolds))
            continue;
        const bool replaced = pair.find.size() == pair.replaceBy.size()
                                  ? replaceSameLengthInPlace(text, pair.find, pair.replaceBy)
                                  : replaceWhole(text, pair.find, pair.replaceBy);
        if (replaced) {
            present.add(pair.replaceBy);
            written = true;
        }
    }
    return written;
}

QString capitaliseText(const QString& text, const QString& deciding,
                       const ReplacementList& fixUps) {
    QString result = text;
    capitaliseInPlace(result, capitalHead(deciding), fixUps);
    return result;
}

QString replaceAll(const QString& text, const QString& find, const QString& replaceBy) {
    if (find.isEmpty() || !text.contains(find, Qt::CaseSensitive))
        return text;
    QString result = text;
    result.replace(find, replaceBy, Qt::CaseSensitive);
    return result;
}

QString withAddedText(const QString& name, const QString& text, TextPlace place) {
    return place == TextPlace::First ? text + u' ' + name : name + u' ' + text;
}

std::optional<QString> channelNameWithoutTags(const QString& name) {
    QString current = name;
    bool kept = false;
    for (const TagStep step :
         {TagStep::Bar, TagStep::Parentheses, TagStep::Colon, TagStep::Brackets})
        kept = applyTagStep(step, current) || kept;
    if (!kept)
        return std::nullopt;
    return current;
}

QStringList groupNamesWithoutTags(const QStringList& names) {
    QStringList current = names;
    bool tagFound = false; // a name held "(" and ")" or ":" when its step looked at it
    for (const TagStep step : {TagStep::Bar, TagStep::Parentheses, TagStep::Colon}) {
        for (QString& name : current) {
            if (step != TagStep::Bar && tagStepApplies(step, name))
                tagFound = true;
            applyTagStep(step, name);
        }
    }
    if (!tagFound) {
        for (QString& name : current)
            applyTagStep(TagStep::Brackets, name);
    }
    return current;
}

} // namespace editing::rename
