#pragma once
// A plain stream over lines already held in memory, packed one after another
// without padding. The stream does not own the lines: its creator keeps them
// alive while the stream is read.
#include <cstdint>
#include <cstring>

#include "PictureSource.h"

namespace KvelImg {

class RawPictureStream : public PictureStream {
public:
    RawPictureStream(const uint8_t* firstLine, int32_t width, int32_t height, int32_t channels, int32_t bits)
        : fFirstLine(firstLine), fWidth(width), fHeight(height), fChannels(channels), fBits(bits) {}

    int32_t GetWidth() const override { return fWidth; }
    int32_t GetHeight() const override { return fHeight; }
    int32_t GetChannelCount() const override { return fChannels; }
    int32_t GetBitsPerComponent() const override { return fBits; }

    // False at the end, leaving the range untouched.
    bool ReadLine(uint8_t* first, uint8_t* last) override {
        if (fNextLine < 0 || fNextLine >= fHeight) return false;
        CheckLineRange(first, last);
        const size_t size = static_cast<size_t>(PackedLineSize(fBits, fChannels, fWidth));
        std::memcpy(first, fFirstLine + static_cast<size_t>(fNextLine) * size, size);
        ++fNextLine;
        return true;
    }

private:
    const uint8_t* fFirstLine;
    int32_t fWidth;
    int32_t fHeight;
    int32_t fChannels;
    int32_t fBits;
    int32_t fNextLine = 0;
};

}  // namespace KvelImg
