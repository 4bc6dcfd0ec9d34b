#pragma once

#include <QString>

// The one rule for a text that the program writes into a record: a dialog's field, a bulk
// tool's typed text (a prefix, a suffix, a replacement, a tvg-id), an address. Each value
// ends up inside one line of the saved playlist, so a text that would break that line is
// refused with a message naming the field; nothing is dropped or cut without a word.
namespace store {

// Why a typed text cannot be stored as it stands.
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

TextProblem storableTextProblem(const QString& typed);

} // namespace store
