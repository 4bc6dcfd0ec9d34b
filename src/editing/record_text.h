#pragma once

#include <QString>

namespace editing {

// The text a one-record dialog stores from a field. Every value ends up inside one line of
// the saved playlist (an #EXTINF attribute, the name, the address line), so a line break
// or another control character pasted into a field would split or corrupt that line when
// the playlist is written and read again. Such characters are dropped; a tab becomes a
// blank, since it usually stood between words.
QString storableText(const QString& typed);

} // namespace editing
