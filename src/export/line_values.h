#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace exports {

// Values arrive as the UTF-8 bytes the store holds and go into the file as they are, with
// two repairs that keep every file readable:

// A value written inside one output line loses its CR and LF bytes, which would otherwise
// split the line and break the file for every reader. Appended to `out`.
void appendOneLine(QByteArray& out, QByteArrayView value);

// Content for a CDATA section: "]]>" would end the section early, so it is split across
// two sections ("]]" closes one, ">" opens the next). Also one line. Appended to `out`.
void appendCdata(QByteArray& out, QByteArrayView value);

// True when a stored parental code names a code: a number other than 0. Null, empty,
// "0", "0000" and text that is not a number mean no code.
bool hasParentalCode(QByteArrayView code);

} // namespace exports
