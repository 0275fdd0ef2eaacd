#include "platform/PlatformMemory.h"

#include <sys/mman.h>

namespace ovplatform {

void AdviseLargePages(void* block, size_t size) {
#ifdef MADV_HUGEPAGE
    if (block && size > 0) madvise(block, size, MADV_HUGEPAGE);
#else
    (void)block;
    (void)size;
#endif
}

}  // namespace ovplatform
