#pragma once

#include "store/m3u_entry_end.h"

#include <QString>

namespace m3u {

class ImportObserver;

// Rewrites the playlist at `xLista` into `target` (temp.m3u of the program folder) with one
// entry per line: every line of the file joined without separators, a line break put
// before each "#EXTINF:" (any letter case), so each entry line holds its tag line and every
// line after it up to the next entry, its address among them. The first line is "#EXTM3U"
// followed by what stood before the first entry. Lines end in CR LF.
//
// A leading "#EXTM3U" (any case) of the file is dropped; anything else at the start is kept.
// Directive lines other than #EXTINF, #EXTGRP and the header of the first line (#EXTVLCOPT,
// #KODIPROP, #EXT-X-..., comments, the header of a playlist joined on further down) are
// left out: glued into an entry they would end up in its name and in its address.
//
// Streams both files; memory does not grow with the file. `observer` (may be null) gets
// pumpEvents() by time. Returns false, with `error` set, when a file cannot be read or written.
// `lastEntry` (when given) tells how the original file went on after the line of its last
// entry tag (m3u_entry_end.h): whether an address line followed it, of whatever scheme,
// which the joined lines no longer show.
bool Prepisi_Playlistu(const QString& xLista, const QString& target, ImportObserver* observer,
                       QString* error = nullptr, LastEntryEnd* lastEntry = nullptr);

} // namespace m3u
