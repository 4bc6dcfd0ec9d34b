#include "store/freed_memory_reuse.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace store {

namespace {

// Blocks below this come from the heap and go back to it; freed memory above the heap's
// top is given back to the system only beyond it.
constexpr int kKeptBytes = 128 * 1024 * 1024;

} // namespace

void keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kKeptBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptBytes);
#endif
}

} // namespace store
