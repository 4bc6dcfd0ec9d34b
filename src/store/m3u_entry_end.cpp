/*
 * Judges, line by line, how a playlist file goes on after its last entry line.
 * AddressLineTest::feed takes one line in any number of pieces: it skips blanks and filler byte
 * sequences to classify the first real byte, and watches for "://", even when it is split across
 * pieces. After the last piece, isAddressLine or isCutText reads that state, and entryEndAfter
 * maps it to LastEntryEnd.
 */
#include "store/m3u_entry_end.h"

#include <algorithm>

namespace m3u {

void AddressLineTest::startWith(unsigned char byte) {
    start_ = byte == '#' ? Start::Directive : byte == '/' ? Start::Slash : Start::Other;
}

void AddressLineTest::feed(QByteArrayView piece) {
    // Unsigned bytes, so the comparisons with 0xC2, 0xEF and the filler continuation bytes hold
    // where char is signed.
    const auto* bytes = reinterpret_cast<const unsigned char*>(piece.data());
    const qsizetype size = piece.size();
    for (qsizetype at = 0; start_ == Start::Nothing && at < size; ++at) {
        const unsigned char byte = bytes[at];
        if (fillerLength_ > 0) {
            const bool noBreakSpace = filler_[0] == 0xC2;
            // After C2 the next byte must be A0; after EF it must be BB, then BF.
            const unsigned char next = noBreakSpace ? 0xA0 : fillerLength_ == 1 ? 0xBB : 0xBF;
            if (byte != next) {
                // Not filler after all: the line starts with ordinary text.
                start_ = Start::Other;
                break;
            }
            if (noBreakSpace || fillerLength_ == 2)
                fillerLength_ = 0;
            else
                filler_[fillerLength_++] = byte;
            continue;
        }
        switch (byte) {
        case ' ':
        case '\t':
        case '\0':
        case '\f':
        case '\v':
            break;
        case 0xC2: // a no-break space
        case 0xEF: // a byte-order mark
            filler_[0] = byte;
            fillerLength_ = 1;
            break;
        default:
            startWith(byte);
            break;
        }
    }
    // Once the mark is found no later piece can undo it; an empty piece changes neither the mark
    // nor the tail.
    if (holdsSchemeMark_ || size == 0)
        return;
    // A mark split between this piece and the one before.
    char joint[4];
    int jointLength = 0;
    // Example: a tail ":/" and a piece "/x..." join to "://x", which holds the mark.
    for (int i = 0; i < tailLength_; ++i)
        joint[jointLength++] = tail_[i];
    for (qsizetype i = 0; i < std::min<qsizetype>(2, size); ++i)
        joint[jointLength++] = piece[i];
    holdsSchemeMark_ =
        QByteArrayView(joint, jointLength).indexOf("://") >= 0 || piece.indexOf("://") >= 0;
    // The last two bytes of everything fed so far.
    if (size >= 2) {
        tail_[0] = piece[size - 2];
        tail_[1] = piece[size - 1];
        tailLength_ = 2;
    } else if (tailLength_ == 2) {
        tail_[0] = tail_[1];
        tail_[1] = piece[0];
    } else {
        tail_[tailLength_++] = piece[0];
    }
}

LastEntryEnd entryLineEnd(QByteArrayView line, bool ended) {
    return ended || line.contains(QByteArrayView("://")) ? LastEntryEnd::Open
                                                         : LastEntryEnd::Unfinished;
}

LastEntryEnd entryEndAfter(QByteArrayView line, bool ended) {
    AddressLineTest test;
    test.feed(line);
    // An address line wins over cut text; a directive line or filler alone leaves the entry Open.
    return test.isAddressLine(ended) ? LastEntryEnd::Closed
           : test.isCutText(ended)   ? LastEntryEnd::Unfinished
                                     : LastEntryEnd::Open;
}

} // namespace m3u
