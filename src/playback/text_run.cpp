/*
 * Counts the text bytes of a body, chunk after chunk, until the first byte that is not text; later
 * bytes are not looked at.
 */
#include "playback/text_run.h"

namespace playback {

namespace {

// Tab, line feed, carriage return and form feed pass; other bytes below 0x20, and 0x7f, do not.
bool isTextByte(unsigned char byte) {
    return byte >= 0x20 ? byte != 0x7f
                        : byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f';
}

} // namespace

bool TextRun::add(QByteArrayView bytes) {
    // The loop ends at the first non-text byte. For example, "ab\x01c" leaves length_ at 2.
    for (qsizetype i = 0; text_ && i < bytes.size(); ++i) {
        if (isTextByte(static_cast<unsigned char>(bytes[i])))
            ++length_;
        else
            text_ = false;
    }
    return text_;
}

} // namespace playback
