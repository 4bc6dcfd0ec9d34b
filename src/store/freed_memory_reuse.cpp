#include "store/freed_memory_reuse.h"

// The GNU C library's allocator settings; elsewhere the allocator keeps its own ways.
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace store {

void keepFreedMemoryForReuse() {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
    // Blocks below this come from the heap and go back to it; memory freed at the heap's
    // top goes back to the system only once more than this lies there.
    constexpr int kKeptBytes = 128 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kKeptBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptBytes);
#endif
}

} // namespace store
