#pragma once
// What the image-file readers may allocate for pixels that a file's header
// sizes: whole decoded images and the buffers of strips, tiles and bands.
#include <cstdint>

namespace KvelImg {

// Throws the ImageException of an image-error key.
[[noreturn]] void RefuseImage(const char* key);

// The picture memory budget: half the physical memory, counted up to 3 GiB,
// and never below 256 MiB (256 MiB when the memory cannot be read).
uint64_t PictureMemoryBudget();

// Whether a block of `bytes` (computed in 64 bits by the caller) fits the
// budget; a negative size never fits.
bool FitsPictureBudget(int64_t bytes);

// The product of the factors, or -1 when one is negative or the product
// passes 2^62 (so that no check downstream can wrap).
int64_t CheckedProduct(int64_t a, int64_t b, int64_t c = 1, int64_t d = 1);

// The most that libpng may inflate for one ancillary chunk (a compressed
// profile or text): far above any real profile, far below the budget.
constexpr uint64_t kChunkMemoryLimit = 32u << 20;

}  // namespace KvelImg
