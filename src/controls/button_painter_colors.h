#pragma once

#include <QRgb>
#include <QtGlobal>

#include <functional>

// Colour arithmetic of the drawn button. Colours are 32-bit values with red in the low
// byte, green in the second and blue in the third (the stored form of the button's colour
// properties). A value with the high bit set names a system colour by its index instead.
namespace controls {

using Rgb = quint32;      // a plain colour: r + 256*g + 65536*b
using OleColor = quint32; // a plain colour or 0x80000000 | system colour index

inline constexpr Rgb rgb(int r, int g, int b) {
    return static_cast<Rgb>(r) | (static_cast<Rgb>(g) << 8) | (static_cast<Rgb>(b) << 16);
}
inline constexpr int redOf(Rgb c) {
    return static_cast<int>(c & 0xFF);
}
inline constexpr int greenOf(Rgb c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
inline constexpr int blueOf(Rgb c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

inline constexpr QRgb toQRgb(Rgb c) {
    return qRgb(redOf(c), greenOf(c), blueOf(c));
}
inline constexpr Rgb fromQRgb(QRgb c) {
    return rgb(qRed(c), qGreen(c), qBlue(c));
}

inline constexpr OleColor systemColor(int index) {
    return 0x80000000u | static_cast<OleColor>(index);
}

// System colour indexes the button reads.
enum SystemColorIndex {
    kColorHighlight = 13,
    kColorButtonFace = 15,
    kColorButtonShadow = 16,
    kColorButtonText = 18,
    kColorButtonHighlight = 20,
    kColor3DDarkShadow = 21,
    kColor3DLight = 22,
};

// Adds Amount to red and green, and to blue either Amount or, with scaleBlue, blue *
// Amount / 192; a soft bevel halves Amount first. Channels are clamped on the side the
// shift goes to. Divisions truncate toward zero.
Rgb ShiftColor(Rgb colour, int amount, bool scaleBlue, bool softBevel);

// Mixes white at amount/255 into the colour: c := amount + (255 - amount) * c / 255.
Rgb LightenColor(Rgb colour, int amount);

// The current colour of a system colour index (0..30), or -1 for an unknown index. Tests
// may install a fixed table; by default the application palette answers, or the classic
// desktop colours when there is no GUI application.
using SystemColorSource = std::function<qint64(int index)>;
void setSystemColorSource(SystemColorSource source);
qint64 currentSystemColor(int index);

// A stored colour as a plain colour: system colours are looked up, plain and
// palette-relative values pass (their low three bytes), anything else gives 0 (black).
Rgb TranslateColor(OleColor colour);

} // namespace controls
