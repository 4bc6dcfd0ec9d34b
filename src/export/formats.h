#pragma once

#include <QString>

#include <array>

namespace exports {

// The extended M3U playlist and the seven receiver and TV formats.
enum class Format { M3U, Enigma2, Samsung, Openbox, OpticumHD, LG, Azbox, OpenboxX5 };

inline constexpr std::array<Format, 7> kReceiverFormats{
    Format::Enigma2, Format::Samsung, Format::Openbox,  Format::OpticumHD,
    Format::LG,      Format::Azbox,   Format::OpenboxX5};

// How the save dialog of a format is set up, and when its command runs.
struct FormatInfo {
    QString title;            // dialog title
    QString filter;           // Qt filter list: the format's own pattern, then all files
    QString defaultExtension; // added by the dialog to a name typed without one
    QString fileName;         // name proposed; empty keeps the name the dialog last held
    bool needsGroupRows;      // the command does nothing while the group grid is empty
};

FormatInfo formatInfo(Format format);

// A short name for reports and benchmarks ("M3U", "Enigma2", ...).
QString formatName(Format format);

} // namespace exports
