#include "epg/tvg_id_rules.h"

#include "store/letter_case.h"

#include <QList>

#include <initializer_list>

namespace epg {
namespace {

// The ASCII characters a text holds, as a bit set. Removing tags never adds a character,
// so a tag whose characters are not all in the original text can never match: the test
// spares most of the searches on groups of 100,000 channels without changing a result.
struct CharSet {
    quint64 bits[2] = {0, 0};

    void add(char16_t c) {
        if (c < 128)
            bits[c >> 6] |= quint64(1) << (c & 63);
    }
    bool holds(const CharSet& other) const {
        return (other.bits[0] & ~bits[0]) == 0 && (other.bits[1] & ~bits[1]) == 0;
    }
};

CharSet charactersOf(const QString& text) {
    CharSet set;
    for (QChar c : text)
        set.add(c.unicode());
    return set;
}

struct Tag {
    QString text;
    CharSet characters;
};
using Tags = QList<Tag>;

// Made once per list: the rules run on every channel of a group.
Tags tagList(std::initializer_list<const char*> tags) {
    Tags list;
    for (const char* tag : tags) {
        const QString text = QString::fromLatin1(tag);
        list.append({text, charactersOf(text)});
    }
    return list;
}

QString withoutTags(QString text, const Tags& tags) {
    const CharSet present = charactersOf(text);
    for (const Tag& tag : tags) {
        if (present.holds(tag.characters))
            text.remove(tag.text, Qt::CaseSensitive);
    }
    return text;
}

} // namespace

bool isNoIdentifier(const QVariant& tvgid) {
    if (tvgid.isNull())
        return true;
    const QString text = tvgid.toString();
    return text.isEmpty() || text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0 ||
           text.compare(QLatin1String(kNoIdentifier), Qt::CaseInsensitive) == 0;
}

QString idStem(const QString& name) {
    static const Tags tags =
        tagList({" FHD", " HD", " Fhd", " Hd", " fhd", " hd", " SD", " Sd", " sd", " Hr", " HR",
                 " Srb", " SRB", " (Hr)", " (HR)", " (Srb)", " (SRB)", " DE", " De"});
    QString stem = withoutTags(name, tags);
    stem.remove(QLatin1Char(' '));
    stem.replace(QLatin1Char('&'), QLatin1String("and"));
    stem.remove(QLatin1Char('-'));
    // One code point for one: "İ" gives "i", never "i" and a combining dot above.
    stem = store::lowerCaseText(stem);
    stem.replace(QChar(0x017E), QLatin1Char('z'));    // ž
    stem.replace(QChar(0x010D), QLatin1Char('c'));    // č
    stem.replace(QChar(0x0107), QLatin1Char('c'));    // ć
    stem.replace(QChar(0x0111), QLatin1String("dj")); // đ
    stem.replace(QChar(0x0161), QLatin1Char('s'));    // š
    // A codec tag such as "H265" stays in the stem: the blank before it is gone by now,
    // and the guide's own ids keep it too.
    const qsizetype bracket = stem.indexOf(QLatin1Char('('));
    return bracket < 0 ? stem : stem.left(bracket);
}

QString generatedTvgId(const QString& name, const QString& countryCode) {
    return store::lowerCaseText(idStem(name) + QLatin1Char('.') + countryCode);
}

QString strippedTvgName(const QString& tvgname) {
    static const Tags quality =
        tagList({" Sd", " SD", " Hd", " HD", "Fhd", "FHD", "Uhd", "UHD", "Hevc", "HEVC"});
    static const Tags region = tagList({" (Hr)", " (HR)", " (Sr)", " (SR)"});
    return withoutTags(withoutTags(tvgname, quality), region);
}

QString replacedTvgId(const QString& tvgid, const QString& find, const QString& replacement) {
    if (find.isEmpty())
        return tvgid;
    QString result = tvgid;
    return result.replace(find, replacement, Qt::CaseSensitive);
}

QString cleanedSearchText(const QString& text) {
    static const Tags tags =
        tagList({" HD",  " FHD", " SD",  " Hd",  " Fhd", " Sd",  " hd", " fhd", " sd",
                 " hr",  " Hr",  " HR",  " srb", " Srb", " SRB", " sr", " Sr",  " SR",
                 " slo", " Slo", " SLO", " sl",  " SL",  " si",  " SI"});
    return withoutTags(text, tags);
}

} // namespace epg
