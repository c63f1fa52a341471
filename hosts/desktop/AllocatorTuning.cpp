#include "hosts/desktop/AllocatorTuning.h"

#include <cstdlib> // defines __GLIBC__ where glibc is the C library
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace host {

bool tuneAllocator() {
#if defined(__GLIBC__)
    const bool trim = mallopt(M_TRIM_THRESHOLD, int(kTrimThreshold)) == 1;
    const bool mmap = mallopt(M_MMAP_THRESHOLD, int(kMmapThreshold)) == 1;
    return trim && mmap;
#else
    return false;
#endif
}

} // namespace host
