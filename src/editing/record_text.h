#pragma once

#include <QString>

namespace editing {

// Why a text typed into a one-record dialog cannot be stored as it stands.
enum class TextProblem {
    None,
    // Every value ends up inside one line of the saved playlist (an #EXTINF attribute, the
    // name, the address line): a line break or another control character would split or
    // corrupt that line when the playlist is written and read again. A tab counts too.
    ControlCharacter,
    // Longer than a playlist line may be (m3u::kLongestLine): the saved playlist could not
    // be read again.
    TooLong,
};

// The dialogs store a text exactly as typed or refuse it; they never drop or cut a part
// of it without a word.
TextProblem storableTextProblem(const QString& typed);

} // namespace editing
