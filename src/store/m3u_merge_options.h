#pragma once

#include "store/m3u_fields.h"
#include "store/m3u_reader.h"

namespace m3u {

// The merge window reads its second playlist with the same reader as the main window, into
// the side tables and with cleaning lists of its own: its names, tvg-names and group titles
// come out slightly differently from the same file opened in the main window.
const Fold& mergeGroupCleaning();
const Fold& mergeDisplayNameCleaning();
const Fold& mergeTvgNameCleaning();

// Playlist_Second and Grupa_Second, the three lists above, the display name kept as cut,
// the tvg-name check of the one-entry-per-line form, a "group-title=" found only within
// the first 32,754 characters of its line, no snapshot and no guide address; the
// one-entry-per-line copy goes to temp.m3u of the program folder.
ReaderOptions mergeWindowOptions();

} // namespace m3u
