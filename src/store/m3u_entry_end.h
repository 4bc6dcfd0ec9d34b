#pragma once

#include <QByteArrayView>

// Whether a downloaded playlist arrived whole: a download cut short most often ends inside
// its last entry, and what arrived must not replace the open playlist. The last entry is
// whole when an address line follows its entry line; the reading forms judge the lines
// after it with the test below.
namespace m3u {

// Looks at one line, handed over whole or in pieces, and tells whether it is an address
// line: a line that is not blank, not a directive ("#..." after blanks) and not filler
// (zero bytes, form feeds, vertical tabs, no-break spaces, byte-order marks, with blanks),
// and that either ended at a line break or, as the file's last line without one, names
// an address (holds "://" or begins with '/'). A line cut short inside its address
// ("htt", "http:/") therefore does not count, whatever scheme it would have named.
class AddressLineTest {
public:
    void feed(QByteArrayView piece);

    // After the whole line. `ended`: a line break followed it.
    bool isAddressLine(bool ended) const {
        // The first bytes of a no-break space or a mark that the line ends in are no filler.
        const bool content = start_ != Start::Nothing || fillerLength_ > 0;
        return content && start_ != Start::Directive && (ended || namesAddress());
    }
    // The line holds "://", or its first character (after blanks and filler) is '/'.
    bool namesAddress() const { return holdsSchemeMark_ || start_ == Start::Slash; }
    bool holdsSchemeMark() const { return holdsSchemeMark_; }
    // Text that is no directive, on the file's last line without a line break, that names
    // no address: glued to the entry before it, as the one-entry-per-line form reads, it
    // could end an address of that entry's line short too.
    bool isCutText(bool ended) const {
        const bool content = start_ != Start::Nothing || fillerLength_ > 0;
        return !ended && content && start_ != Start::Directive && !namesAddress();
    }

private:
    enum class Start { Nothing, Directive, Slash, Other };
    void startWith(unsigned char byte);

    Start start_ = Start::Nothing;
    // Bytes of a no-break space (C2 A0) or a byte-order mark (EF BB BF) matched so far,
    // while only filler has been seen: a piece may end inside one.
    unsigned char filler_[2] = {};
    int fillerLength_ = 0;
    bool holdsSchemeMark_ = false;
    // The last bytes of the pieces so far, for a "://" split between two pieces.
    char tail_[2] = {};
    int tailLength_ = 0;
};

// How a file goes on after its last entry line. The one-entry-per-line rewrite tells it
// from the original file, as its joined lines no longer show the lines after an entry.
enum class LastEntryEnd {
    Closed,     // an address line followed the last entry line, or the file has none
    Open,       // none followed (yet): whole only if the entry line holds its own address
    Unfinished, // cut short: the file's last line, without a line break, is that entry
                // line or text after it (isCutText), and names no address
};

// Right after an entry line: Unfinished when it is the file's last line, without a line
// break, and holds no "://" (an address on it may be cut short); Open otherwise.
LastEntryEnd entryLineEnd(QByteArrayView line, bool ended);

// After a whole line that follows an Open entry: Closed by an address line, Unfinished by
// cut text, else still Open.
LastEntryEnd entryEndAfter(QByteArrayView line, bool ended);

} // namespace m3u
