#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVariant>

// Qt's SQLite driver reads every text as UTF-16, and SQLite's conversion from the stored
// UTF-8 gives U+FFFD for U+FFFE, U+FFFF, a surrogate and an overlong or otherwise bad
// sequence. A name stored with one of them would read back as another name, so lookups by
// the name never find its rows again (a group's channels would be lost from sight). The
// store therefore keeps only texts that come back unchanged: every text that enters it
// (read from a file, typed, computed by a tool) takes U+FFFD where Qt would read one.
namespace store {

// True when `text` comes back from the store as it is.
bool isReadableText(QStringView text);

// `text` with U+FFFD in place of U+FFFE, U+FFFF and every surrogate not in a pair: what
// the store hands back after storing it. Unchanged (and not copied) when it is readable.
QString readableText(const QString& text);

// The same for a value about to be bound: a text made readable, anything else as it is.
QVariant readableValue(const QVariant& value);

// True when stored UTF-8 bytes read back through Qt's driver as the very characters they
// encode: well-formed, shortest forms, no surrogate, neither U+FFFE nor U+FFFF.
bool isReadableUtf8(QByteArrayView bytes);

// What a byte-order mark at the start of the bytes is: one to drop (a file's text) or a
// character of the text (a stored one).
enum class LeadingMark { Dropped, Kept };

// UTF-8 bytes as the store keeps their text, the one rule for every road a text takes in
// (a file read, an older store mended): each maximal ill-formed subsequence becomes one
// U+FFFD (Unicode's recommended practice: a lead byte with the continuation bytes that may
// follow it, up to the first that may not; any other bad byte alone), so does U+FFFE and
// U+FFFF; zero bytes become NUL characters. A lone surrogate "ED A0 80" gives three U+FFFD
// (ED may not be followed by A0), a sequence cut short "E1 80" one.
QString readableFromUtf8(QByteArrayView bytes, LeadingMark mark);

} // namespace store
