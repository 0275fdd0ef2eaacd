#include "GInStream.h"

#include <algorithm>

#include "GBuffer.h"

namespace {
// Skipping never asks for more than this at once, so that stepping over a
// large stream does not need a buffer of its size.
constexpr int64_t kSkipPiece = 1048576;
}  // namespace

GInStream::~GInStream() {}

int32_t GInStream::DataError() const { return 0; }

int64_t GInStream::Skip(int64_t n) {
    if (n <= 0) return 0;
    GBuffer scratch;
    int64_t total = 0;
    int64_t remaining = n;
    while (remaining > 0) {
        const int32_t got = Read(scratch, static_cast<int32_t>(std::min(remaining, kSkipPiece)));
        if (got <= 0) break;
        remaining -= got;
        total += got;
    }
    return total;
}
