/*
 * Turns the sizes claimed by image headers into a yes or no before memory is allocated.
 * CheckedProduct reports a bad product as -1, which the bounds tests refuse, so callers can nest
 * these calls without testing in between.
 */
#include "ImageFileLimits.h"

#include <sys/stat.h>

#include "FilePictureSource.h"
#include "PictureBuffer.h"
#include "platform/PlatformSystem.h"

namespace KvelImg {

void RefuseImage(const char* key) { throw ImageException(GetLocalizedImageText(key)); }

uint64_t PictureMemoryBudget() {
    // The tile cache's formula, so that what a reader may decode and what the
    // cache may hold follow the same memory.
    static const uint64_t budget = [] {
        // Runs on the first call only; the budget then stays fixed while the program runs.
        ovplatform::MemoryStatus status;
        ovplatform::ReadMemoryStatus(status);
        const uint64_t physical = status.totalPhysical == ovplatform::kUnknownFigure ? 0 : status.totalPhysical;
        return static_cast<uint64_t>(PictureBufferCache::BudgetFor(physical));
    }();
    return budget;
}

bool FitsPictureBudget(int64_t bytes) { return bytes >= 0 && static_cast<uint64_t>(bytes) <= PictureMemoryBudget(); }

bool FileCanHold(int64_t bytes, int64_t fileSize, int64_t ratio) {
    const int64_t most = CheckedProduct(fileSize, ratio);
    return bytes >= 0 && most >= 0 && bytes <= most;
}

int64_t FileSizeOf(const char* path) {
    struct stat info;
    if (::stat(path, &info) != 0) return -1;
    return static_cast<int64_t>(info.st_size);
}

int64_t CheckedProduct(int64_t a, int64_t b, int64_t c, int64_t d) {
    constexpr int64_t kLimit = int64_t(1) << 62;
    int64_t product = 1;
    for (int64_t factor : {a, b, c, d}) {
        if (factor < 0) return -1;
        // Dividing first keeps the test itself from overflowing. A zero factor must skip the
        // division, and a negative factor after it still gives -1.
        if (factor != 0 && product > kLimit / factor) return -1;
        product *= factor;
    }
    return product;
}

}  // namespace KvelImg
