#include "editing/rename/name_rules.h"

#include "store/funkcije_text.h"

#include <string>

namespace editing::rename {

namespace {

using CodePoints = std::u32string;

CodePoints decode(QStringView text) {
    CodePoints points;
    points.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            points.push_back(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else {
            points.push_back(c.unicode()); // a lone surrogate passes through unchanged
        }
    }
    return points;
}

QString encode(const CodePoints& points) {
    QString text;
    text.reserve(qsizetype(points.size()));
    for (const char32_t point : points) {
        if (QChar::requiresSurrogates(point)) {
            text.append(QChar(QChar::highSurrogate(point)));
            text.append(QChar(QChar::lowSurrogate(point)));
        } else {
            text.append(QChar(char16_t(point)));
        }
    }
    return text;
}

qsizetype codePointCount(QStringView text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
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

void toProperCase(CodePoints& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        const bool wordStart = i == 0 || startsAWordAfter(points[i - 1]);
        points[i] =
            wordStart ? QChar::toUpper(QChar::toLower(points[i])) : QChar::toLower(points[i]);
    }
}

// Upper case for the first `count` code points (all of them when there are fewer).
void toUpperCaseHead(CodePoints& points, std::size_t count) {
    for (std::size_t i = 0; i < points.size() && i < count; ++i)
        points[i] = QChar::toUpper(points[i]);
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
    CodePoints points = decode(text);
    toProperCase(points);
    return encode(points);
}

QString upperCase(const QString& text) {
    CodePoints points = decode(text);
    toUpperCaseHead(points, points.size());
    return encode(points);
}

QString capitaliseText(const QString& text, const QString& deciding,
                       const ReplacementList& fixUps) {
    CodePoints points = decode(text);
    toProperCase(points);
    // Case mapping keeps every blank a blank and the length as it was, so the deciding
    // text's length and blanks are the same before and after its own proper case.
    if (codePointCount(deciding) <= 3) {
        toUpperCaseHead(points, points.size());
    } else {
        if (codePointAt(deciding, 2) == U' ')
            toUpperCaseHead(points, 2);
        if (codePointAt(deciding, 3) == U' ')
            toUpperCaseHead(points, 3);
    }
    QString result = encode(points);
    for (const Replacement& pair : fixUps)
        result = replaceAll(result, pair.find, pair.replaceBy);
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
