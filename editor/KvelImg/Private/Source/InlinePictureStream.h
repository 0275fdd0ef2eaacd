#pragma once
// A stream over a picture held in memory, lines packed one after another
// without padding; also reads runs of pixels of any line.
#include <cstdint>
#include <memory>
#include <vector>

#include "PictureSource.h"

namespace KvelImg {

class InlinePictureStream : public RandomAccessPictureStream {
public:
    // A std::logic_error when a line does not fit in 32 bits.
    InlinePictureStream(std::shared_ptr<const std::vector<uint8_t>> pixels, int32_t width, int32_t height,
                        int32_t channels, int32_t bits);

    int32_t GetWidth() const override { return fWidth; }
    int32_t GetHeight() const override { return fHeight; }
    int32_t GetChannelCount() const override { return fChannels; }
    int32_t GetBitsPerComponent() const override { return fBits; }
    // False once fewer than a packed line's bytes remain.
    bool ReadLine(uint8_t* first, uint8_t* last) override;
    // False for a run outside the picture or past the end of the pixels.
    bool ReadRun(int32_t x, int32_t y, uint8_t* destination, int32_t count) override;

private:
    std::shared_ptr<const std::vector<uint8_t>> fPixels;
    int32_t fWidth;
    int32_t fHeight;
    int32_t fChannels;
    size_t fBytesPerLine;
    int32_t fBits;
    size_t fNextLine = 0;
    std::vector<uint8_t> fUnpacked;
};

}  // namespace KvelImg
