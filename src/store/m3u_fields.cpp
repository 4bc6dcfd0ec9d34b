#include "store/m3u_fields.h"

#include <array>
#include <bitset>

namespace m3u {
namespace {

constexpr char16_t kQuote = u'"';

QString removeAll(QString text, QStringView what) {
    if (text.contains(what))
        text.remove(what.toString());
    return text;
}

QString withoutQuotes(QString text) {
    if (text.contains(kQuote))
        text.remove(kQuote);
    return text;
}

// The search order of the display-name link cut: the scheme tried last among those
// present decides where the name ends ("udp:" is tried twice, as the cut always did).
constexpr std::array<QStringView, 9> kNameCutSchemes{
    u"https:", u"http:", u"udp:", u"rtp:", u"edp:", u"udp:", u"hrtp:", u"rtsp:", u"tcp:"};

// Schemes that make an address on the entry line, by length: every one ends in ':'.
constexpr std::array<QStringView, 8> kInlineSchemes{u"https:", u"http:", u"udp:",  u"rtp:",
                                                    u"edp:",   u"hrtp:", u"rtsp:", u"tcp:"};

bool isInlineSchemeAt(QStringView line, qsizetype start) {
    for (QStringView scheme : kInlineSchemes) {
        if (start + scheme.size() <= line.size() && line.sliced(start, scheme.size()) == scheme)
            return true;
    }
    return false;
}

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
        for (const Rule& rule : rules_) {
            if (!rule.find.isEmpty() && rest.startsWith(rule.find))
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
    QString result = text;
    for (const Rule& rule : rules_) {
        if (result.contains(rule.find))
            result.replace(rule.find, rule.replacement);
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

QString attributeValue(const QString& line, QStringView key) {
    const qsizetype at = line.indexOf(key);
    if (at < 0)
        return QString();
    // One character after the "=" is skipped whatever it is: in a well-formed line it is
    // the opening double quote.
    const qsizetype start = at + key.size() + 1;
    if (start >= line.size())
        return QString();
    const qsizetype end = line.indexOf(kQuote, start);
    if (end <= start)
        return QString();
    return line.mid(start, end - start);
}

QString displayNameText(const QString& line) {
    qsizetype start = -1;
    qsizetype from = 0;
    for (int commas = 0; commas < 4; ++commas) {
        const qsizetype comma = line.indexOf(u',', from);
        if (comma < 0)
            break;
        start = comma + 1;
        from = comma + 1;
    }
    if (start < 0)
        return QString();
    const QStringView text = QStringView(line).sliced(start);
    if (!text.contains(u':'))
        return text.toString();
    qsizetype cut = -1;
    for (QStringView scheme : kNameCutSchemes) {
        const qsizetype found = text.indexOf(scheme);
        if (found >= 0)
            cut = found;
    }
    return (cut < 0 ? text : text.first(cut)).toString();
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
    // The capitalised key wins whenever it is present, even with an empty value.
    const QString value = xIme.contains(u"tvg-ID=") ? attributeValue(xIme, u"tvg-ID=")
                                                    : attributeValue(xIme, u"tvg-id=");
    return withoutQuotes(removeAll(value, u"vg-id="));
}

QString Logo(const QString& xIme) {
    return withoutQuotes(attributeValue(xIme, u"tvg-logo="));
}

QString Izdvoji_Link(const QString& xIme) {
    // The first ten characters hold "#EXTINF:-1" and are never an address. Double quotes
    // are tracked through the attributes, which end at the first comma outside quotes;
    // after that (the display name) quotes no longer hide an address.
    constexpr qsizetype kFirstCandidate = 10;
    const QStringView line(xIme);
    const char16_t* chars = line.utf16();
    bool inQuotes = false;
    bool inAttributes = true;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t c = chars[i];
        if (inAttributes) {
            if (c == kQuote) {
                inQuotes = !inQuotes;
                continue;
            }
            if (c == u',' && !inQuotes)
                inAttributes = false;
        }
        if (c != u':' || (inAttributes && inQuotes))
            continue;
        // Every scheme ends at this colon and holds no quote or comma, so the quote
        // state at its first character is the state here. Earlier starts are tried first.
        for (qsizetype start = i - 5; start <= i - 3; ++start) {
            if (start < kFirstCandidate)
                continue;
            // An address standing right after "tvg-logo=" and its opening quote is the logo.
            if (line.sliced(start - 10, 9) == u"tvg-logo=")
                continue;
            if (isInlineSchemeAt(line, start) && line.sliced(start).indexOf(u':') == i - start)
                return line.sliced(start).toString();
        }
    }
    return QString();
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
    const QString value = attributeValue(xIme, u"parent-code=");
    if (value.isEmpty())
        return 0;
    return parentCodeValue(withoutQuotes(value));
}

QString Tip_Kanala(const QString& xIme) {
    return xIme.contains(u"radio=") ? QStringLiteral("Radio") : QString();
}

} // namespace m3u
