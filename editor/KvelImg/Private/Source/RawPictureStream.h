#pragma once
// A plain stream over lines that already lie in memory, packed one after
// another without padding. It does not own them: its maker keeps them alive
// while the stream is read.
#include <cstdint>

#include "PictureSource.h"

namespace KvelImg {

class RawPictureStream : public PictureStream {
public:
    // A std::logic_error for negative measures or a line that does not fit
    // in 32 bits.
    RawPictureStream(const uint8_t* firstLine, int32_t width, int32_t height, int32_t channels, int32_t bits);

    int32_t GetWidth() const override { return fWidth; }
    int32_t GetHeight() const override { return fHeight; }
    int32_t GetChannelCount() const override { return fChannels; }
    int32_t GetBitsPerComponent() const override { return fBits; }
    // False after the last line, without touching the range.
    bool ReadLine(uint8_t* first, uint8_t* last) override;

private:
    const uint8_t* fFirstLine;
    int32_t fWidth;
    int32_t fHeight;
    int32_t fChannels;
    int32_t fBits;
    int32_t fNextLine = 0;
};

}  // namespace KvelImg
