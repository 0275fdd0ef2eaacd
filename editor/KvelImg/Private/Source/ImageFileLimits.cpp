#include "ImageFileLimits.h"

#include <sys/stat.h>

#include <algorithm>

#include "FilePictureSource.h"
#include "platform/PlatformSystem.h"

namespace KvelImg {

void RefuseImage(const char* key) { throw ImageException(GetLocalizedImageText(key)); }

uint64_t PictureMemoryBudget() {
    static const uint64_t budget = [] {
        constexpr uint64_t kFloor = uint64_t(256) << 20;
        constexpr uint64_t kCounted = uint64_t(3) << 30;
        ovplatform::MemoryStatus status;
        ovplatform::ReadMemoryStatus(status);
        if (status.totalPhysical == ovplatform::kUnknownFigure) return kFloor;
        return std::max(std::min(status.totalPhysical, kCounted) / 2, kFloor);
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
        if (factor != 0 && product > kLimit / factor) return -1;
        product *= factor;
    }
    return product;
}

}  // namespace KvelImg
