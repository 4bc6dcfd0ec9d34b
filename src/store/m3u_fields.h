#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <bitset>
#include <memory>

// Cutting the fields of one #EXTINF entry line. Every search is exact (letter case counts)
// and finds the first occurrence anywhere in the line; none of the cuts trims blanks.
namespace m3u {

// An ordered list of replacements. Each rule replaces every occurrence of its find text,
// left to right and without overlapping, before the next rule runs on the result.
class Fold {
public:
    struct Rule {
        QString find;
        QString replacement;
    };

    Fold() = default;
    explicit Fold(QList<Rule> rules);

    // Applies the rules in order. A text in which no find text occurs is returned as it
    // is without running the rules one by one, which keeps the common case cheap.
    QString apply(const QString& text) const;

    const QList<Rule>& rules() const { return rules_; }

    // True when `other` is this fold or a copy of it (same rules for certain).
    bool isSameAs(const Fold& other) const { return firstUnits_ == other.firstUnits_; }

private:
    bool anyRuleMatches(QStringView text) const;

    QList<Rule> rules_;
    // The UTF-16 code units that start some find text; shared between copies.
    std::shared_ptr<const std::bitset<0x10000>> firstUnits_;
};

// The 43 repairs and simplifications applied to group names, display names and tvg-names:
// letters whose UTF-8 bytes were read as Windows-1250 text, letters with diacritics, some
// ornament runs, apostrophes and semicolons.
const Fold& nameFold();

// The complete cleaning of each folded field as the main reader does it: the removals of
// its cutter (" tvg-logo=" for the group, the double quotes for all three) followed by
// nameFold(). The merge window brings lists of its own.
const Fold& groupCleaning();
const Fold& displayNameCleaning();
const Fold& tvgNameCleaning();

// The value of the attribute whose key (name and "=") is `key`: from one character after
// the "=" up to the next double quote; empty when the key is absent, no double quote
// follows, or the value starts with one.
QString attributeValue(const QString& line, QStringView key);

// The display name before cleaning: the text after the fourth comma (or the last, when
// there are fewer), cut before a stream address written after it.
QString displayNameText(const QString& line);

// The attribute value "group-title=" and "tvg-name=" before cleaning.
QString groupText(const QString& line);
QString tvgNameText(const QString& line);

// Where each attribute key of an entry line first occurs (-1 when absent), found in one
// pass over the line's "=" signs; the same positions as searching for each key in turn.
struct AttributeKeys {
    qsizetype group = -1;        // "group-title="
    qsizetype tvgName = -1;      // "tvg-name="
    qsizetype tvgLogo = -1;      // "tvg-logo="
    qsizetype tvgIdCapital = -1; // "tvg-ID="
    qsizetype tvgId = -1;        // "tvg-id="
    qsizetype parentCode = -1;   // "parent-code="
    qsizetype radio = -1;        // "radio="

    static AttributeKeys find(QStringView line);
};

// Every field of one entry line but the stream address, cut in one pass: what the readers
// call once per entry line. The texts may share the storage of `line` and are valid only
// while it is.
struct EntryCut {
    QString groupText;       // before cleaning
    QString displayNameText; // before cleaning
    QString tvgNameText;     // before cleaning
    QString tvgId;           // as Epg() gives it
    QString logo;            // as Logo() gives it
    qint16 parentCode = 0;   // as Parent_Code() gives it
    bool radio = false;      // Tip_Kanala() gives "Radio"
    QString inlineLink;      // as Izdvoji_Link() gives it, when asked for
};
// With `withLink` the address on the line is looked for too, in the same pass.
EntryCut cutEntry(const QString& line, bool withLink = false);

// The nine field operations of the main window, named as the rest of the program calls them.
QString Ime_Skupine(const QString& xIme);
QString Ime_Kanala(const QString& xIme);
QString Ime_Kanala_Extra(const QString& xIme);
QString Ime_Kanala_TVG(const QString& xIme);
QString Epg(const QString& xIme);
QString Logo(const QString& xIme);
// The stream address written on the entry line itself, from its scheme to the end of the
// line, or "". An address inside a double-quoted attribute value (catchup-source, tvg-url,
// a quoted tvg-logo) is never taken: only one outside quotes is the stream address.
QString Izdvoji_Link(const QString& xIme);
// The parental code; 0 when absent, empty, not a whole number or outside -32768..32767,
// so one malformed attribute never stops a load.
qint16 Parent_Code(const QString& xIme);
// "Radio" when the line holds "radio=" (whatever its value), else "".
QString Tip_Kanala(const QString& xIme);

// The parental-code rule on an already cut value: optional blanks around an optional sign
// and decimal digits; anything else, or a value out of the 16-bit range, is 0.
qint16 parentCodeValue(QStringView value);

} // namespace m3u
