/*
 * Copies packed lines out of memory owned by the caller, one per call.
 */
#include "RawPictureStream.h"

#include <cstring>
#include <stdexcept>

namespace KvelImg {

RawPictureStream::RawPictureStream(const uint8_t* firstLine, int32_t width, int32_t height, int32_t channels,
                                   int32_t bits)
    : fFirstLine(firstLine), fWidth(width), fHeight(height), fChannels(channels), fBits(bits) {
    if (height < 0)
        throw std::logic_error("<KvelImg::RawPictureStream> negative height");
    CheckedBytesPerLine(bits, channels, width);
    // A null pointer is accepted when there is nothing to read, that is, with no lines or with
    // lines of zero bytes.
    if (firstLine == nullptr && height > 0 && PackedLineSize(bits, channels, width) > 0)
        throw std::logic_error("<KvelImg::RawPictureStream> no pixels");
}

bool RawPictureStream::ReadLine(uint8_t* first, uint8_t* last) {
    // Tested before the range, so reading past the end just returns false.
    if (fNextLine < 0 || fNextLine >= fHeight)
        return false;
    CheckLineRange(first, last);
    const int64_t lineSize = PackedLineSize(fBits, fChannels, fWidth);
    std::memcpy(first, fFirstLine + static_cast<int64_t>(fNextLine) * lineSize, static_cast<size_t>(lineSize));
    ++fNextLine;
    return true;
}

}  // namespace KvelImg
