/*
 * Shrinks 8-bit picture lines by averaging square blocks in two passes. Reduce first adds up the
 * lines of a block column by column into fSums, then adds neighbouring sums of the same channel
 * and divides by a shift. The constructor fixes the factor, width and channels and sizes fSums for
 * whole blocks; Reduce overwrites that buffer on each call, so one object cannot serve two calls
 * at once.
 */
#include "BoxReducer.h"

#include <algorithm>
#include <stdexcept>

namespace KvelImg {

namespace {

int32_t FloorLog2(int32_t f) {
    static const int32_t kTable[17] = {0, 0, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4};
    return kTable[f];
}

}  // namespace

BoxReducer::BoxReducer(int32_t factor, int32_t width, int32_t channels)
    : fFactor(factor), fWidth(width), fChannels(channels) {
    if ((factor != 2 && factor != 4 && factor != 8 && factor != 16) || width < 1 || channels < 1)
        throw std::logic_error("<KvelImg::BoxReducer> factor, width or channels not implemented");
    // Rounded up in 64 bits, so a width near the 32-bit limit cannot overflow. Width 10 at factor
    // 4 gives 3 blocks, and fSums then holds 12 columns.
    fOutputWidth = static_cast<int32_t>((static_cast<int64_t>(width) + factor - 1) / factor);
    fSums.resize(static_cast<size_t>(factor) * static_cast<size_t>(fOutputWidth) * static_cast<size_t>(channels));
}

std::unique_ptr<BoxReducer> BoxReducer::Create(int32_t factor, int32_t width, int32_t channels) {
    return std::make_unique<BoxReducer>(factor, width, channels);
}

void BoxReducer::Reduce(const uint8_t* data, int64_t stride, int32_t count, uint8_t* destination) {
    if (count < 1 || count > fFactor)
        throw std::logic_error("<KvelImg::BoxReducer> line count not implemented");
    const size_t f = static_cast<size_t>(fFactor);
    const size_t channels = static_cast<size_t>(fChannels);
    const size_t samples = static_cast<size_t>(fWidth) * channels;
    const uint8_t* lines[16];
    for (size_t j = 0; j < f; ++j)
        lines[j] = data + static_cast<int64_t>(std::min<size_t>(j, static_cast<size_t>(count) - 1)) * stride;
    for (size_t p = 0; p < samples; ++p) {
        uint32_t sum = 0;
        for (size_t j = 0; j < f; ++j)
            sum += lines[j][p];
        // At most 16 × 255 = 4080, so 16 bits are enough.
        fSums[p] = static_cast<uint16_t>(sum);
    }
    // The last pixel stands in for the columns past the right edge.
    const size_t padded = fSums.size();
    for (size_t p = samples; p < padded; ++p)
        fSums[p] = fSums[samples - channels + (p - samples) % channels];
    // Half the block area, so the shift rounds to nearest. At factor 2 the samples 10, 11, 11, 11
    // give (43 + 2) >> 2 = 11.
    const uint32_t bias = static_cast<uint32_t>((fFactor * fFactor + 1) / 2);
    const int32_t shift = 2 * FloorLog2(fFactor);
    for (size_t x = 0; x < static_cast<size_t>(fOutputWidth); ++x)
        for (size_t c = 0; c < channels; ++c) {
            uint32_t sum = bias;
            const size_t base = x * f * channels + c;
            for (size_t i = 0; i < f; ++i)
                sum += fSums[base + i * channels];
            destination[x * channels + c] = static_cast<uint8_t>(sum >> shift);
        }
}

int32_t LevelFactor(int32_t level) {
    if (level < 0 || level > 4)
        throw std::logic_error("<KvelImg::BoxReducer> no such level");
    // Level 0 gives 1, a factor the BoxReducer constructor refuses.
    return 1 << level;
}

int32_t ReducedSize(int32_t size, int32_t factor) {
    if (factor < 1)
        throw std::logic_error("<KvelImg::BoxReducer> factor not implemented");
    return static_cast<int32_t>(std::max<int64_t>(1, (static_cast<int64_t>(size) + factor - 1) / factor));
}

}  // namespace KvelImg
