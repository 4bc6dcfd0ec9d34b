#pragma once

namespace store {

// Keeps the memory that large reads free inside the process for the next ones, instead of
// handing it back to the system at once. A playlist of millions of channels needs blocks
// of tens of megabytes again and again (a grid's row list and header, a command's page
// cache on its own thread); by default the allocator maps each block above 32 MiB afresh
// and unmaps it when freed, so every window or command that needs one again pays for
// fresh pages (at 3M channels most of the main window's start-up went there, and it grew
// much faster than the playlist). The price is that up to the limit below of freed memory
// stays with the process after a peak. Called once, first thing in main().
void keepFreedMemoryForReuse();

} // namespace store
