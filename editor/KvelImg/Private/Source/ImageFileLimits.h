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

// Whether `bytes` of decoded data can come from a file of `fileSize` bytes
// whose codec yields at most `ratio` bytes per byte it reads (deflate 1032,
// LZW about 2700); a file too small to hold its pixels asks for memory that
// nothing in it vouches for.
bool FileCanHold(int64_t bytes, int64_t fileSize, int64_t ratio);
// The size of the file at `path`, or -1.
int64_t FileSizeOf(const char* path);

// The product of the factors, or -1 when one is negative or the product
// passes 2^62 (so that no check downstream can wrap).
int64_t CheckedProduct(int64_t a, int64_t b, int64_t c = 1, int64_t d = 1);

// The most that libpng may inflate for one ancillary chunk (a compressed
// profile or text): far above any real profile, far below the budget.
constexpr uint64_t kChunkMemoryLimit = 32u << 20;

}  // namespace KvelImg
