#pragma once

#include "window_kit/prompts/prompter.h"

#include <QString>

#include <array>

namespace exports {

// The extended M3U playlist and the seven receiver and TV formats.
enum class Format { M3U, Enigma2, Samsung, Openbox, OpticumHD, LG, Azbox, OpenboxX5 };

inline constexpr std::array<Format, 7> kReceiverFormats{
    Format::Enigma2, Format::Samsung, Format::Openbox,  Format::OpticumHD,
    Format::LG,      Format::Azbox,   Format::OpenboxX5};

// How the save dialog of a format is set up, and when its command runs.
// The filter lists the format's own pattern, then all files.
struct FormatInfo : window_kit::FileDialog {
    bool needsGroupRows; // the command does nothing while the group grid is empty
};

FormatInfo formatInfo(Format format);

// A short name for reports and benchmarks ("M3U", "Enigma2", ...).
QString formatName(Format format);

} // namespace exports
