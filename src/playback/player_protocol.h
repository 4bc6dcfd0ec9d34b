#pragma once

// What the editor and its player process (kalvento-player) say to each other: one line each,
// ASCII words and decimal numbers, ending in LF. Plain C++: the player process links no Qt.
//
// The editor to the process, on the process's standard input:
//   window <id>      the X11 window the picture goes into (decimal)
//   play <hex>       play this address (its UTF-8 bytes in hexadecimal, so no byte of it can
//                    end the line)
//   pause 0|1, volume <0..100>, mute 0|1
//   quit             end at once (so does the end of the input: the editor went)
// The process to the editor, on its standard output (what libVLC prints goes elsewhere):
//   fence <network 0|1> <files 0|1> <exec 0|1> <why>   first, before libVLC loads
//   ready | failed <why>                               libVLC started, or could not
//   state idle|opening|buffering|playing|paused|stopped|ended|error
//   picture 0|1                                        whether the stream shows a picture
//   counts <bytes read> <pictures and sound buffers played>
//   log <text>                                         an error libVLC logged
// The editor believes none of it but for what the window shows: it judges every request at
// the relay and measures the process's memory itself.
#include <cstddef>
#include <string>
#include <string_view>

namespace player_protocol {

// Longer lines are refused by both sides; the texts in them are cut well before.
inline constexpr std::size_t kMaximumLine = 1024;
inline constexpr std::size_t kMaximumText = 400;

inline std::string toHex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// The bytes of `hex`; false when it holds anything but pairs of hexadecimal digits.
inline bool fromHex(std::string_view hex, std::string& bytes) {
    const auto value = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0)
        return false;
    bytes.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = value(hex[i]);
        const int low = value(hex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes += char(high * 16 + low);
    }
    return true;
}

} // namespace player_protocol
