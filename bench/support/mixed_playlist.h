// The provider playlist the window benchmarks open: generated, written to a file and read
// into the store through the real reader, as a user's Open playlist does.
#pragma once

#include "store/m3u_reader.h"
#include "support/temp_program_folder.h"

namespace bench_support {

// Writes KALVENTO_BENCH_ENTRIES entries (1M by default) in groups of 36 that mix live
// channels and films, so the reader makes a Live and a VOD group row of each name; reads
// them into the store of `folder` and records the file as the open playlist. False (with
// the reason printed) when the file cannot be written or read whole.
bool loadMixedPlaylist(const testing_support::TempProgramFolder& folder, m3u::ReadResult& result);

} // namespace bench_support
