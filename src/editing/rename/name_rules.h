#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

// The rules by which the channel and group editors rewrite names, as pure functions: the
// operations of channel_names.h and group_names.h apply them to rows, tests apply them to
// tables of names. A Null value never reaches them: the operations leave Null as it is
// (or, for the added texts, read it as empty).
//
// Characters are counted as code points, and letter case is mapped one code point to one
// code point (store/letter_case.h), so no case change ever changes a name's length ("ß"
// stays "ß" in upper case, "İ" becomes "i" in lower case).
namespace editing::rename {

// The ASCII characters of a text as bits, and whether it holds any other character. A
// text that lacks a character of a fix-up's `find` cannot hold it: most names are spared
// most of the searches.
struct CharacterSet {
    quint64 ascii[2] = {0, 0};
    bool other = false;

    void add(QStringView text);
    void add(char32_t character) {
        if (character < 0x80)
            ascii[character >> 6] |= quint64(1) << (character & 63);
        else
            other = true;
    }
    bool holdsAll(const CharacterSet& needed) const {
        return (needed.ascii[0] & ~ascii[0]) == 0 && (needed.ascii[1] & ~ascii[1]) == 0 &&
               (other || !needed.other);
    }
};

// One pair of the capitalisation's fix-up list: every `find` becomes `replaceBy`.
struct Replacement {
    Replacement(QString findText, QString replaceByText);

    QString find;
    QString replaceBy;
    CharacterSet findHolds; // the characters of `find`, worked out once
};
using ReplacementList = QList<Replacement>;

// The fix-up lists of the channel editor and of the group editor, in the order they are
// applied (one pair may prepare the text for a later one: " Hd" then "HDr").
const ReplacementList& channelReplacements();
const ReplacementList& groupReplacements();

// Every letter in lower case, then every letter that starts the text or follows a
// blank, tab, line break, vertical tab, form feed or NUL in upper case; a capital there
// stays the capital it is ("İ", "ẞ"). A bracket, hyphen, full stop, apostrophe or digit
// starts no word.
QString properCase(const QString& text);

// Every letter in upper case.
QString upperCase(const QString& text);

// The capitalisation of one text:
// 1. proper case;
// 2. the head, steered by `deciding` in proper case (the channel's name also steers its
//    tvg-name): a deciding text of at most 3 characters puts the whole text in upper
//    case; otherwise a blank as its 3rd character puts the first 2 characters in upper
//    case, and then a blank as its 4th the first 3;
// 3. each pair of `fixUps` in order, exact case (replaceAll).
// Nothing is trimmed.
QString capitaliseText(const QString& text, const QString& deciding, const ReplacementList& fixUps);

// The capitalisation in two steps, for a bulk tool over a million names that copies none
// of them: how many leading code points `deciding` puts in capitals (kWholeText for all),
// then the capitalisation of `text` itself with that head. True when it wrote to `text`,
// which may still read as it did (a fix-up can undo what proper case changed).
constexpr qsizetype kWholeText = std::numeric_limits<qsizetype>::max();
qsizetype capitalHead(const QString& deciding);
bool capitaliseInPlace(QString& text, qsizetype head, const ReplacementList& fixUps);

// Every occurrence of `find`, searched from left to right without overlapping and with
// exact letter case, replaced by `replaceBy` (which may be empty). An empty `find` matches
// nothing.
QString replaceAll(const QString& text, const QString& find, const QString& replaceBy);

// Where the "add text" tools put their text: before the name or after it, with one blank
// between them. The text is used as typed, blanks included.
enum class TextPlace { First, Last };
QString withAddedText(const QString& name, const QString& text, TextPlace place);

// The channel editor's "remove first parameter": four steps in turn, each on the name the
// one before left. Bar: the text after the last "|". Parentheses: with "(" and ")" in the
// name, the text after the first ")" when the name starts with "(". Colon: the text after
// the first ":" as Funkcije::Left_Right_Of cuts it ("a:b:c" gives "bc"). Brackets: as the
// parentheses, with "[" and "]". A step's result loses its leading blanks and is kept only
// when something is left. Empty when no step kept anything (the name stays as it was).
std::optional<QString> channelNameWithoutTags(const QString& name);

// The group editor's "remove first parameter" over every group name at once. The same
// four steps, but the bracket step runs only when no name (as the earlier steps left it)
// holds both "(" and ")" for the parentheses step or a ":" for the colon step: one group
// named "Sport (HD)" leaves every leading bracket tag in place. A name no step kept
// anything for comes back unchanged.
QStringList groupNamesWithoutTags(const QStringList& names);

} // namespace editing::rename
