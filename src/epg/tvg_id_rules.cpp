#include "epg/tvg_id_rules.h"

#include <initializer_list>

namespace epg {
namespace {

QString withoutTags(QString text, std::initializer_list<const char*> tags) {
    for (const char* tag : tags)
        text.remove(QLatin1String(tag), Qt::CaseSensitive);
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
    QString stem = withoutTags(name, {" FHD", " HD", " Fhd", " Hd", " fhd", " hd", " SD", " Sd",
                                      " sd", " Hr", " HR", " Srb", " SRB", " (Hr)", " (HR)",
                                      " (Srb)", " (SRB)", " DE", " De"});
    stem.remove(QLatin1Char(' '));
    stem.replace(QLatin1Char('&'), QLatin1String("and"));
    stem.remove(QLatin1Char('-'));
    stem = stem.toLower();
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
    return (idStem(name) + QLatin1Char('.') + countryCode).toLower();
}

QString strippedTvgName(const QString& tvgname) {
    const QString noQuality = withoutTags(
        tvgname, {" Sd", " SD", " Hd", " HD", "Fhd", "FHD", "Uhd", "UHD", "Hevc", "HEVC"});
    return withoutTags(noQuality, {" (Hr)", " (HR)", " (Sr)", " (SR)"});
}

QString replacedTvgId(const QString& tvgid, const QString& find, const QString& replacement) {
    if (find.isEmpty())
        return tvgid;
    QString result = tvgid;
    return result.replace(find, replacement, Qt::CaseSensitive);
}

QString cleanedSearchText(const QString& text) {
    return withoutTags(text, {" HD",  " FHD", " SD",  " Hd",  " Fhd", " Sd",  " hd", " fhd", " sd",
                              " hr",  " Hr",  " HR",  " srb", " Srb", " SRB", " sr", " Sr",  " SR",
                              " slo", " Slo", " SLO", " sl",  " SL",  " si",  " SI"});
}

} // namespace epg
