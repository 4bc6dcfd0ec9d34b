#include "store/m3u_fields.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace m3u {
namespace {

constexpr char16_t kQuote = u'"';

QString removeAll(QString text, QStringView what) {
    if (text.contains(what))
        text.remove(what.toString());
    return text;
}

// The search order of the display-name link cut: the scheme tried last among those
// present decides where the name ends ("udp:" is tried twice, as the cut always did).
constexpr std::array<QStringView, 9> kNameCutSchemes{
    u"https:", u"http:", u"udp:", u"rtp:", u"edp:", u"udp:", u"hrtp:", u"rtsp:", u"tcp:"};

// Schemes that make an address on the entry line, by length: every one ends in ':'.
constexpr std::array<QStringView, 8> kInlineSchemes{u"https:", u"http:", u"udp:",  u"rtp:",
                                                    u"edp:",   u"hrtp:", u"rtsp:", u"tcp:"};

QList<Fold::Rule> nameFoldRules() {
    return {
        {QStringLiteral(u"\u0102\u2018"), QStringLiteral("N")},
        {QStringLiteral(u"\u00A9"), QString()},
        {QStringLiteral(u"\u0027"), QString()},
        {QStringLiteral(u"\u201E"), QString()},
        {QStringLiteral(u"\u003B"), QString()},
        {QStringLiteral(u"\u017D"), QStringLiteral("Z")},
        {QStringLiteral(u"\u017E"), QStringLiteral("z")},
        {QStringLiteral(u"\u0049\u003F\u0031"), QStringLiteral("Z")},
        {QStringLiteral(u"\u0139\u02DD"), QStringLiteral("Z")},
        {QStringLiteral(u"\u0160"), QStringLiteral("S")},
        {QStringLiteral(u"\u0161"), QStringLiteral("s")},
        {QStringLiteral(u"\u010C"), QStringLiteral("C")},
        {QStringLiteral(u"\u010D"), QStringLiteral("c")},
        {QStringLiteral(u"\u0106"), QStringLiteral("C")},
        {QStringLiteral(u"\u0107"), QStringLiteral("c")},
        {QStringLiteral(u"\u0110"), QStringLiteral("DJ")},
        {QStringLiteral(u"\u0111"), QStringLiteral("dj")},
        {QStringLiteral(u"\u013A\u02DD"), QStringLiteral("z")},
        {QStringLiteral(u"\u007C\u00E2\u015B\u00A6\u00E2\u2014\u0179\u00E2\u015B\u00A6"),
         QStringLiteral("---")},
        {QStringLiteral(u"\u00E2\u015B\u00A6\u00E2\u2014\u017A\u00E2\u015B\u00A6\u007C"),
         QStringLiteral("---")},
        {QStringLiteral(u"\u00E2\u015B\u00A6\u00E2\u2014\u0179\u00E2\u015B\u00A6\u007C"),
         QStringLiteral("---")},
        {QStringLiteral(u"\u00E2\u015B\u00A6\u00E2\u2014\u017A\u00E2\u015B\u00A6"),
         QStringLiteral("---")},
        {QStringLiteral(u"\u00E2\u015B\u00A6\u00E2\u2014\u0179\u00E2\u015B\u00A6"),
         QStringLiteral("---")},
        {QStringLiteral(u"\u00E2\u015B\u00E2\u015B\u00E2\u015B"), QStringLiteral("-----")},
        {QStringLiteral(u"\u00E2\u0081\u02DD\u00E1\u00B6\u015B\u00E2\u0081\u013E"), QString()},
        {QStringLiteral(u"\u0139\u00BB"), QStringLiteral("Z")},
        {QStringLiteral(u"\u002F\u201C"), QStringLiteral("T")},
        {QStringLiteral(u"\u2021\u201C"), QStringLiteral("C")},
        {QStringLiteral(u"\u00D6\u201C"), QStringLiteral("O")},
        {QStringLiteral(u"\u0102\u201A\u201C"), QStringLiteral("I")},
        {QStringLiteral(u"\u0102\u2030"), QStringLiteral("E")},
        {QStringLiteral(u"\u0102\u2039"), QStringLiteral("E")},
        {QStringLiteral(u"\u0102\u201C"), QStringLiteral("O")},
        {QStringLiteral(u"\u0102\u2013"), QStringLiteral("O")},
        {QStringLiteral(u"\u0102\u2021"), QStringLiteral("C")},
        {QStringLiteral(u"\u0102\u0164"), QStringLiteral("I")},
        {QStringLiteral(u"\u0139\u013E"), QStringLiteral("z")},
        {QStringLiteral(u"\u0139\u0081"), QStringLiteral("L")},
        {QStringLiteral(u"\u00C7"), QStringLiteral("C")},
        {QStringLiteral(u"\u00D6"), QStringLiteral("O")},
        {QStringLiteral(u"\u0102"), QStringLiteral("A")},
        {QStringLiteral(u"\u00C1"), QStringLiteral("A")},
        {QStringLiteral(u"\u00E9"), QStringLiteral("e")},
    };
}

Fold withLeadingRemovals(const QStringList& removals) {
    QList<Fold::Rule> rules;
    for (const QString& text : removals)
        rules.append({text, QString()});
    rules.append(nameFold().rules());
    return Fold(rules);
}

} // namespace

Fold::Fold(QList<Rule> rules) : rules_(std::move(rules)) {
    auto firstUnits = std::make_shared<std::bitset<0x10000>>();
    for (const Rule& rule : rules_) {
        if (!rule.find.isEmpty())
            firstUnits->set(rule.find.front().unicode());
    }
    firstUnits_ = std::move(firstUnits);
}

bool Fold::anyRuleMatches(QStringView text) const {
    const std::bitset<0x10000>& firstUnits = *firstUnits_;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!firstUnits.test(text[at].unicode()))
            continue;
        const QStringView rest = text.sliced(at);
        // Blanks, capital I and the like start a rule or two but stand in many names:
        // only the rules that start with this character are compared further.
        for (const Rule& rule : rules_) {
            if (!rule.find.isEmpty() && rule.find.front() == text[at] && rest.startsWith(rule.find))
                return true;
        }
    }
    return false;
}

QString Fold::apply(const QString& text) const {
    // When no find text occurs in the input, no rule can change it, so none of the later
    // rules can see a change either: the result is the input.
    if (text.isEmpty() || !firstUnits_ || !anyRuleMatches(text))
        return text;
    // Rules run one after the other on the whole text. A rule whose first character is not
    // in the text cannot match, so the characters present are noted (again after each
    // change) and only the rules that may match are searched.
    QString result = text;
    QVarLengthArray<char16_t, 64> present;
    auto notePresent = [&] {
        present.clear();
        for (const QChar c : std::as_const(result)) {
            if (firstUnits_->test(c.unicode()) && !present.contains(c.unicode()))
                present.append(c.unicode());
        }
    };
    notePresent();
    for (const Rule& rule : rules_) {
        if (rule.find.isEmpty() || !present.contains(rule.find.front().unicode()))
            continue;
        if (rule.find.size() == 1) {
            // One character for one or none: the same, without a search for a text.
            const QChar find = rule.find.front();
            if (rule.replacement.isEmpty())
                result.remove(find);
            else if (rule.replacement.size() == 1)
                result.replace(find, rule.replacement.front());
            else
                result.replace(rule.find, rule.replacement);
        } else {
            if (!result.contains(rule.find))
                continue;
            result.replace(rule.find, rule.replacement);
        }
        notePresent();
    }
    return result;
}

const Fold& nameFold() {
    static const Fold fold(nameFoldRules());
    return fold;
}

const Fold& groupCleaning() {
    static const Fold fold =
        withLeadingRemovals({QStringLiteral(" tvg-logo="), QStringLiteral("\"")});
    return fold;
}

const Fold& displayNameCleaning() {
    static const Fold fold = withLeadingRemovals({QStringLiteral("\"")});
    return fold;
}

const Fold& tvgNameCleaning() {
    return displayNameCleaning();
}

namespace {

// Where the characters that give an entry line its structure stand ('=', '"', ',' and
// ':'), in line order, found in one pass: every cut of the line looks here instead of
// searching the line again.
class LineMarks {
public:
    explicit LineMarks(QStringView line) : line_(line) {
        const char16_t* text = line.utf16();
        const qsizetype size = line.size();
        qsizetype from = 0;
#ifdef __SSE2__
        // Eight units at a time; one bit per unit in the mask.
        const __m128i equals = _mm_set1_epi16(short(u'='));
        const __m128i quote = _mm_set1_epi16(short(kQuote));
        const __m128i comma = _mm_set1_epi16(short(u','));
        const __m128i colon = _mm_set1_epi16(short(u':'));
        for (; from + 8 <= size; from += 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from));
            const __m128i found = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi16(units, equals), _mm_cmpeq_epi16(units, quote)),
                _mm_or_si128(_mm_cmpeq_epi16(units, comma), _mm_cmpeq_epi16(units, colon)));
            for (unsigned mask =
                     unsigned(_mm_movemask_epi8(_mm_packs_epi16(found, _mm_setzero_si128())));
                 mask != 0; mask &= mask - 1)
                positions_.append(from + std::countr_zero(mask));
        }
#endif
        for (; from < size; ++from) {
            const char16_t c = text[from];
            if (c == u'=' || c == kQuote || c == u',' || c == u':')
                positions_.append(from);
        }
    }

    qsizetype count() const {
        return positions_.size();
    }
    qsizetype position(qsizetype index) const {
        return positions_[index];
    }
    char16_t character(qsizetype index) const {
        return line_.utf16()[positions_[index]];
    }

    // The first `c` at or after `from`, or -1.
    qsizetype next(char16_t c, qsizetype from) const {
        const auto* at = std::lower_bound(positions_.cbegin(), positions_.cend(), from);
        for (; at != positions_.cend(); ++at) {
            if (line_.utf16()[*at] == c)
                return *at;
        }
        return -1;
    }

private:
    QStringView line_;
    QVarLengthArray<qsizetype, 64> positions_;
};

// A part of `line`; with `share` it uses the line's storage instead of a copy.
QString part(const QString& line, qsizetype start, qsizetype length, bool share) {
    if (length <= 0)
        return QString();
    return share ? QString::fromRawData(line.constData() + start, length) : line.mid(start, length);
}

// The attribute value rule for a key found at `at` (or absent, -1).
QString valueAt(const QString& line, qsizetype at, qsizetype keyLength, bool share,
                const LineMarks* marks = nullptr) {
    if (at < 0)
        return QString();
    // One character after the "=" is skipped whatever it is: in a well-formed line it is
    // the opening double quote.
    const qsizetype start = at + keyLength + 1;
    if (start >= line.size())
        return QString();
    const qsizetype end = marks ? marks->next(kQuote, start) : line.indexOf(kQuote, start);
    if (end <= start)
        return QString();
    return part(line, start, end - start, share);
}

QString nameText(const QString& line, const LineMarks& marks, bool share) {
    qsizetype start = -1;
    int commas = 0;
    for (qsizetype i = 0; i < marks.count() && commas < 4; ++i) {
        if (marks.character(i) == u',') {
            start = marks.position(i) + 1;
            ++commas;
        }
    }
    if (start < 0)
        return QString();
    const QStringView text = QStringView(line).sliced(start);
    qsizetype cut = -1;
    if (marks.next(u':', start) >= 0) {
        for (QStringView scheme : kNameCutSchemes) {
            const qsizetype found = text.indexOf(scheme);
            if (found >= 0)
                cut = found;
        }
    }
    return part(line, start, cut < 0 ? text.size() : cut, share);
}

QString epgValue(const QString& line, const AttributeKeys& keys, bool share,
                 const LineMarks* marks = nullptr) {
    // The capitalised key wins whenever it is present, even with an empty value.
    const QString value = keys.tvgIdCapital >= 0 ? valueAt(line, keys.tvgIdCapital, 7, share, marks)
                                                 : valueAt(line, keys.tvgId, 7, share, marks);
    // A value ends before the first double quote after its start, so it holds none, and
    // removing text from it cannot make one: the quote removal of the rule changes nothing.
    return removeAll(value, u"vg-id=");
}

qint16 parentCodeAt(const QString& line, const AttributeKeys& keys,
                    const LineMarks* marks = nullptr) {
    const QString value = valueAt(line, keys.parentCode, 12, true, marks);
    if (value.isEmpty())
        return 0;
    return parentCodeValue(value); // a value holds no double quote
}

// True when `key` stands in `line` ending at `end` (exclusive), compared from its end,
// where keys differ most.
bool keyEndsAt(QStringView line, qsizetype end, QStringView key) {
    if (end < key.size())
        return false;
    const char16_t* text = line.utf16() + end - key.size();
    const char16_t* wanted = key.utf16();
    for (qsizetype i = key.size() - 1; i >= 0; --i) {
        if (text[i] != wanted[i])
            return false;
    }
    return true;
}

AttributeKeys findKeys(QStringView line, const LineMarks& marks) {
    // Every key ends in its only "=", so each occurrence of a key ends at an "=" of the
    // line, and the first "=" that closes a key is that key's first occurrence.
    AttributeKeys keys;
    auto note = [&](qsizetype& position, qsizetype end, QStringView key) {
        if (position < 0 && keyEndsAt(line, end, key))
            position = end - key.size();
    };
    for (qsizetype i = 0; i < marks.count(); ++i) {
        const qsizetype equals = marks.position(i);
        if (marks.character(i) != u'=' || equals == 0)
            continue;
        const qsizetype end = equals + 1;
        // The letter before "=" tells the candidates apart.
        switch (line[equals - 1].unicode()) {
        case u'e':
            note(keys.group, end, u"group-title=");
            note(keys.tvgName, end, u"tvg-name=");
            note(keys.parentCode, end, u"parent-code=");
            break;
        case u'o':
            note(keys.tvgLogo, end, u"tvg-logo=");
            note(keys.radio, end, u"radio=");
            break;
        case u'D':
            note(keys.tvgIdCapital, end, u"tvg-ID=");
            break;
        case u'd':
            note(keys.tvgId, end, u"tvg-id=");
            break;
        default:
            break;
        }
    }
    return keys;
}

// The address that starts with a scheme ending in the colon at `at`, or an empty view.
QStringView addressEndingSchemeAt(QStringView line, qsizetype at) {
    // The first ten characters hold "#EXTINF:-1" and are never an address.
    constexpr qsizetype kFirstCandidate = 10;
    // Every scheme ends in "p:" or "s:"; ports, times and the like are passed at once.
    if (at < kFirstCandidate)
        return {};
    const char16_t last = line.utf16()[at - 1];
    if (last != u'p' && last != u's')
        return {};
    for (qsizetype start = at - 5; start <= at - 3; ++start) {
        if (start < kFirstCandidate)
            continue;
        const QStringView candidate = line.sliced(start, at - start + 1);
        bool scheme = false;
        for (QStringView known : kInlineSchemes)
            scheme = scheme || candidate == known;
        if (!scheme)
            continue;
        // An address standing right after "tvg-logo=" and its opening quote is the logo.
        if (line.sliced(start - 10, 9) == u"tvg-logo=")
            continue;
        return line.sliced(start);
    }
    return {};
}

// The address on an entry line (see Izdvoji_Link), from the line's marks.
QString inlineLink(QStringView line, const LineMarks& marks) {
    const char16_t* text = line.utf16();

    // One pass. Double quotes count inside the attributes, which end at the first comma
    // outside quotes; after that (the display name) quotes no longer hide an address.
    // Every scheme ends in its only colon: at each colon the schemes that could end there
    // are tried, earliest start first. The letters of a scheme hold no quote or comma, so
    // the quote state at the colon is the one at the scheme's start.
    bool inQuotes = false;
    bool inAttributes = true;
    qsizetype quotes = 0;
    for (qsizetype i = 0; i < marks.count(); ++i) {
        const qsizetype at = marks.position(i);
        const char16_t c = text[at];
        if (c == kQuote) {
            ++quotes;
            if (inAttributes)
                inQuotes = !inQuotes;
            continue;
        }
        if (c == u',') {
            if (!inQuotes)
                inAttributes = false;
            continue;
        }
        if (c != u':' || (inAttributes && inQuotes))
            continue;
        const QStringView address = addressEndingSchemeAt(line, at);
        if (!address.isEmpty())
            return address.toString();
    }
    if (quotes % 2 == 0)
        return QString();
    // Quotes that do not pair up leave everything after the odd one "inside quotes", the
    // stream address too: rather than lose the entry, any position may hold the address.
    for (qsizetype i = 0; i < marks.count(); ++i) {
        if (marks.character(i) != u':')
            continue;
        const QStringView address = addressEndingSchemeAt(line, marks.position(i));
        if (!address.isEmpty())
            return address.toString();
    }
    return QString();
}

} // namespace

AttributeKeys AttributeKeys::find(QStringView line) {
    return findKeys(line, LineMarks(line));
}

EntryCut cutEntry(const QString& line, bool withLink) {
    const LineMarks marks(line);
    const AttributeKeys keys = findKeys(line, marks);
    EntryCut cut;
    cut.groupText = valueAt(line, keys.group, 12, true, &marks);
    cut.displayNameText = nameText(line, marks, true);
    cut.tvgNameText = valueAt(line, keys.tvgName, 9, true, &marks);
    cut.tvgId = epgValue(line, keys, true, &marks);
    cut.logo = valueAt(line, keys.tvgLogo, 9, true, &marks); // holds no double quote
    cut.parentCode = parentCodeAt(line, keys, &marks);
    cut.radio = keys.radio >= 0;
    if (withLink)
        cut.inlineLink = inlineLink(line, marks);
    return cut;
}

QString attributeValue(const QString& line, QStringView key) {
    return valueAt(line, line.indexOf(key), key.size(), false);
}

QString displayNameText(const QString& line) {
    return nameText(line, LineMarks(line), false);
}

QString groupText(const QString& line) {
    return attributeValue(line, u"group-title=");
}

QString tvgNameText(const QString& line) {
    return attributeValue(line, u"tvg-name=");
}

QString Ime_Skupine(const QString& xIme) {
    return groupCleaning().apply(groupText(xIme));
}

QString Ime_Kanala(const QString& xIme) {
    return displayNameCleaning().apply(displayNameText(xIme));
}

QString Ime_Kanala_Extra(const QString& xIme) {
    return Ime_Kanala(xIme);
}

QString Ime_Kanala_TVG(const QString& xIme) {
    return tvgNameCleaning().apply(tvgNameText(xIme));
}

QString Epg(const QString& xIme) {
    return epgValue(xIme, AttributeKeys::find(xIme), false);
}

QString Logo(const QString& xIme) {
    return attributeValue(xIme, u"tvg-logo="); // a value holds no double quote
}

QString Izdvoji_Link(const QString& xIme) {
    return inlineLink(xIme, LineMarks(xIme));
}

qint16 parentCodeValue(QStringView value) {
    value = value.trimmed();
    if (value.isEmpty())
        return 0;
    bool ok = false;
    const int number = value.toInt(&ok, 10);
    if (!ok || number < -32768 || number > 32767)
        return 0;
    return static_cast<qint16>(number);
}

qint16 Parent_Code(const QString& xIme) {
    return parentCodeAt(xIme, AttributeKeys::find(xIme));
}

QString Tip_Kanala(const QString& xIme) {
    return xIme.contains(u"radio=") ? QStringLiteral("Radio") : QString();
}

} // namespace m3u
