#pragma once
// Hints to the system about how the process uses a block of its memory.
#include <cstddef>

namespace ovplatform {

// Asks the system to back the block with large pages where it can: a block
// written all over soon after it is made then faults in a few large pages
// instead of thousands of small ones. Only a hint; the block works as any
// other without it.
void AdviseLargePages(void* block, size_t size);

}  // namespace ovplatform
