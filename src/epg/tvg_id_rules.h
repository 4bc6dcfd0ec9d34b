#pragma once

#include <QString>
#include <QVariant>

// The text rules by which a group's channels get, lose and change their EPG identifiers
// (tvg-ids). Pure functions of text, so that the commands, the window and the tests share
// them. Every tag comparison is exact (letter case counts) and removes every occurrence
// anywhere in the text, left to right, each tag working on the result of the one before.
namespace epg {

// The tvg-id that Clear writes and the rest of the program reads as "no identifier".
inline constexpr char kNoIdentifier[] = "ext";

// True for a tvg-id that stands for "none": Null, empty, or "null" / "ext" in any case.
bool isNoIdentifier(const QVariant& tvgid);

// The part of a generated tvg-id before the dot, derived from a channel name: quality,
// region and country tags dropped, blanks and dashes removed, "&" spelled "and", lower
// case one letter for one ("İ" gives "i") with the Croatian letters folded to ASCII, cut
// before the first "(".
QString idStem(const QString& name);

// The tvg-id Generate gives a channel: the stem, a dot and the country code as typed
// (not trimmed), the whole in lower case.
QString generatedTvgId(const QString& name, const QString& countryCode);

// The tvg-name after Generate: quality tags ("FHD", " HD", "HEVC", ...) and the
// " (Hr)" / " (Sr)" region tags removed. Nothing else changes, so "Sport FHD" keeps the
// blank before the tag.
QString strippedTvgName(const QString& tvgname);

// Replace's rule: every occurrence of `find` replaced by `replacement`, exactly, left to
// right without rescanning what was put in. An empty `find` changes nothing.
QString replacedTvgId(const QString& tvgid, const QString& find, const QString& replacement);

// A channel name made ready for the outside EPG search page: resolution and country tags
// removed ("Sport Klub 1 HD srb" becomes "Sport Klub 1"). Other blanks stay; no trimming.
QString cleanedSearchText(const QString& text);

} // namespace epg
