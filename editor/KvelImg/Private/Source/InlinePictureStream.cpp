/*
 * Serves a shared buffer of packed lines in two independent ways. ReadLine copies the next line as
 * it is packed and advances fNextLine, while ReadRun computes the place of any run and leaves that
 * cursor alone. ReadRun delivers one byte per sample, converting depths other than 8 through the
 * reused fUnpacked buffer.
 */
#include "InlinePictureStream.h"

#include <cstring>
#include <stdexcept>

#include "SampleConverters.h"

namespace KvelImg {

InlinePictureStream::InlinePictureStream(std::shared_ptr<const std::vector<uint8_t>> pixels, int32_t width,
                                         int32_t height, int32_t channels, int32_t bits)
    : fPixels(std::move(pixels)), fWidth(width), fHeight(height), fChannels(channels), fBits(bits) {
    if (!fPixels || height < 0)
        throw std::logic_error("inline picture stream without pixels");
    CheckedBytesPerLine(bits, channels, width);
    fBytesPerLine = static_cast<size_t>(PackedLineSize(bits, channels, width));
}

bool InlinePictureStream::ReadLine(uint8_t* first, uint8_t* last) {
    CheckLineRange(first, last);
    // The size is compared before the subtraction, which is unsigned and would wrap if the cursor
    // lay past the end.
    if (fNextLine >= static_cast<size_t>(fHeight) * fBytesPerLine || fPixels->size() < fNextLine ||
        fPixels->size() - fNextLine < fBytesPerLine || fBytesPerLine == 0)
        return false;
    std::memcpy(first, fPixels->data() + fNextLine, fBytesPerLine);
    fNextLine += fBytesPerLine;
    return true;
}

bool InlinePictureStream::ReadRun(int32_t x, int32_t y, uint8_t* destination, int32_t count) {
    const int64_t end = static_cast<int64_t>(x) + count;
    if (x < 0 || x >= fWidth || count < 0 || end > fWidth || y < 0 || y >= fHeight)
        return false;
    if (count == 0)
        return true;
    // For example, with 1 channel of 1 bit, x = 10 and count = 5 give firstByte 1 and lastByte 1.
    // Eight samples are then unpacked from that byte, the first 2 skipped and 5 copied.
    const uint64_t firstSample = static_cast<uint64_t>(x) * static_cast<uint64_t>(fChannels);
    const uint64_t samples = static_cast<uint64_t>(count) * static_cast<uint64_t>(fChannels);
    const uint64_t bits = static_cast<uint64_t>(fBits);
    const uint64_t firstByte = firstSample * bits / 8;
    const uint64_t lastByte = ((firstSample + samples) * bits - 1) / 8;
    const uint64_t lineStart = static_cast<uint64_t>(y) * fBytesPerLine;
    // The buffer may be shorter than the measures suggest, or empty for an unreadable source, so
    // the last byte needed is checked.
    if (lineStart + lastByte >= fPixels->size())
        return false;
    const uint8_t* bytes = fPixels->data() + lineStart + firstByte;
    if (fBits == 8) {
        std::memcpy(destination, bytes, samples);
        return true;
    }
    // Conversion starts on a byte boundary, so it also covers neighbouring samples that share the
    // first and last bytes.
    const uint64_t held = (lastByte - firstByte + 1) * 8 / bits;
    fUnpacked.resize(held);
    BitToOneByteConverter(fBits).Convert(fUnpacked.data(), bytes, held);
    const uint64_t skip = (firstSample * bits % 8) / bits;
    std::memcpy(destination, fUnpacked.data() + skip, samples);
    return true;
}

}  // namespace KvelImg
