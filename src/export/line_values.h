#pragma once

#include <QString>

namespace exports {

// A value written inside one output line loses its CR and LF characters, which would
// otherwise split the line and break the file for every reader.
QString oneLine(const QString& value);

// Content for a CDATA section: "]]>" would end the section early, so it is split across
// two sections ("]]" closes one, ">" opens the next). Also one line.
QString cdata(const QString& value);

// True when a stored parental code names a code: a number other than 0. Null, empty,
// "0", "0000" and text that is not a number mean no code.
bool hasParentalCode(const QString& code);

} // namespace exports
