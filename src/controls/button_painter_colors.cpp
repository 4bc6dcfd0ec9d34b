#include "controls/button_painter_colors.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <array>

namespace controls {

namespace {

// The desktop's classic colours, used when no palette is available.
constexpr std::array<Rgb, 31> kClassicColors = {
    rgb(200, 200, 200), rgb(0, 0, 0),       rgb(153, 180, 209), rgb(191, 205, 219),
    rgb(240, 240, 240), rgb(255, 255, 255), rgb(100, 100, 100), rgb(0, 0, 0),
    rgb(0, 0, 0),       rgb(0, 0, 0),       rgb(180, 180, 180), rgb(244, 247, 252),
    rgb(171, 171, 171), rgb(0, 120, 215),   rgb(255, 255, 255), rgb(240, 240, 240),
    rgb(160, 160, 160), rgb(109, 109, 109), rgb(0, 0, 0),       rgb(0, 0, 0),
    rgb(255, 255, 255), rgb(105, 105, 105), rgb(227, 227, 227), rgb(0, 0, 0),
    rgb(255, 255, 225), rgb(0, 0, 0),       rgb(0, 102, 204),   rgb(185, 209, 234),
    rgb(215, 228, 242), rgb(51, 153, 255),  rgb(240, 240, 240)};

// Which palette role stands for each system colour index.
struct RoleOf {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
constexpr std::array<RoleOf, 31> kRoles = {{
    {QPalette::Active, QPalette::Mid},             // 0 scroll bar
    {QPalette::Active, QPalette::Dark},            // 1 desktop
    {QPalette::Active, QPalette::Highlight},       // 2 active caption
    {QPalette::Active, QPalette::Mid},             // 3 inactive caption
    {QPalette::Active, QPalette::Window},          // 4 menu
    {QPalette::Active, QPalette::Base},            // 5 window
    {QPalette::Active, QPalette::Dark},            // 6 window frame
    {QPalette::Active, QPalette::WindowText},      // 7 menu text
    {QPalette::Active, QPalette::Text},            // 8 window text
    {QPalette::Active, QPalette::HighlightedText}, // 9 caption text
    {QPalette::Active, QPalette::Button},          // 10 active border
    {QPalette::Active, QPalette::Button},          // 11 inactive border
    {QPalette::Active, QPalette::Mid},             // 12 application workspace
    {QPalette::Active, QPalette::Highlight},       // 13 selection highlight
    {QPalette::Active, QPalette::HighlightedText}, // 14 selection text
    {QPalette::Active, QPalette::Button},          // 15 button face
    {QPalette::Active, QPalette::Dark},            // 16 button shadow
    {QPalette::Disabled, QPalette::Text},          // 17 grey text
    {QPalette::Active, QPalette::ButtonText},      // 18 button text
    {QPalette::Disabled, QPalette::WindowText},    // 19 inactive caption text
    {QPalette::Active, QPalette::Light},           // 20 button highlight
    {QPalette::Active, QPalette::Shadow},          // 21 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},        // 22 3-D light
    {QPalette::Active, QPalette::ToolTipText},     // 23 info text
    {QPalette::Active, QPalette::ToolTipBase},     // 24 info background
    {QPalette::Active, QPalette::Button},          // 25 (unused index)
    {QPalette::Active, QPalette::Link},            // 26 hot-tracked item
    {QPalette::Active, QPalette::Highlight},       // 27 active caption gradient
    {QPalette::Active, QPalette::Mid},             // 28 inactive caption gradient
    {QPalette::Active, QPalette::Highlight},       // 29 menu highlight
    {QPalette::Active, QPalette::Window},          // 30 menu bar
}};

qint64 paletteColor(int index) {
    if (index < 0 || index >= static_cast<int>(kRoles.size()))
        return -1;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return kClassicColors[static_cast<size_t>(index)];
    const RoleOf& role = kRoles[static_cast<size_t>(index)];
    return fromQRgb(QGuiApplication::palette().color(role.group, role.role).rgb());
}

SystemColorSource& source() {
    static SystemColorSource current;
    return current;
}

int clampChannel(int value, int amount) {
    if (amount > 0)
        return std::min(value, 255);
    if (amount < 0)
        return std::max(value, 0);
    return value;
}

} // namespace

Rgb ShiftColor(Rgb colour, int amount, bool scaleBlue, bool softBevel) {
    if (softBevel)
        amount /= 2;
    int r = redOf(colour) + amount;
    int g = greenOf(colour) + amount;
    int b = blueOf(colour);
    b += scaleBlue ? (b * amount) / 192 : amount;
    return rgb(clampChannel(r, amount), clampChannel(g, amount), clampChannel(b, amount));
}

Rgb LightenColor(Rgb colour, int amount) {
    auto mix = [amount](int c) { return std::min(255, amount + ((255 - amount) * c) / 255); };
    return rgb(mix(redOf(colour)), mix(greenOf(colour)), mix(blueOf(colour)));
}

void setSystemColorSource(SystemColorSource newSource) {
    source() = std::move(newSource);
}

qint64 currentSystemColor(int index) {
    if (source())
        return source()(index);
    return paletteColor(index);
}

Rgb TranslateColor(OleColor colour) {
    switch (colour >> 24) {
    case 0x00: // a plain colour
    case 0x02: // a palette-relative colour: without a palette, its colour as it stands
        return colour & 0xFFFFFF;
    case 0x80: {
        if ((colour & 0x00FF0000) != 0)
            return 0;
        const qint64 value = currentSystemColor(static_cast<int>(colour & 0xFFFF));
        return value < 0 ? 0 : static_cast<Rgb>(value) & 0xFFFFFF;
    }
    default: // a palette index needs a palette; anything else is not a colour
        return 0;
    }
}

} // namespace controls
