#pragma once

#include <QString>
#include <QVariant>

// Qt's SQLite driver hands a text to SQLite as UTF-16, and SQLite takes a U+FEFF at its
// start for a byte-order mark: it drops it (and reads a text starting with U+FFFE in the
// other byte order). A name imported with that mark would lose it on any write. A value
// made by exactText, bound where the statement says kExactText, keeps every character.
namespace store {

// The placeholder that takes an exactText value.
inline constexpr char kExactText[] = "CAST(? AS TEXT)";

// `text` as a value for kExactText, made readable first (store/readable_text.h): its UTF-8
// bytes when it starts with the mark, else the text itself (so empty and null texts bind
// as before).
QVariant exactText(const QString& text);
// The same for a value read from the store: a text as above, any other value (a number,
// Null) as it stands.
QVariant exactText(const QVariant& value);

} // namespace store
