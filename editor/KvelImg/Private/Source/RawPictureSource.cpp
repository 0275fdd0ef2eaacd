/*
 * Produces an ink picture by calling a line function row after row and writing each row to the
 * data provider of the base class, whose storage size is worked out before construction.
 */
#include "RawPictureSource.h"

#include <stdexcept>

namespace KvelImg {

namespace {

// Runs while the base class is being initialised, so bad measures throw before any member exists.
// For 100 by 50 pixels with three colours and one alpha, a line takes 400 bytes and the picture
// 20000.
int64_t RawStorageSize(int32_t width, int32_t height, int32_t bits, int32_t alphaChannels, int32_t colorChannels) {
    if (bits != 8)
        throw std::logic_error("<KvelImg::RawPictureSource> bps not implemented");
    if (width < 0 || height < 0 || alphaChannels < 0 || colorChannels < 0)
        throw std::logic_error("<KvelImg::RawPictureSource> negative measures");
    const int64_t channels = static_cast<int64_t>(colorChannels) + alphaChannels;
    // Called for its check alone; the result is not used.
    CheckedBytesPerLine(bits, channels, width);
    return static_cast<int64_t>(height) * PackedLineSize(bits, channels, width);
}

}  // namespace

RawPictureSource::RawPictureSource(int32_t width, int32_t height, int32_t bits, int32_t alphaChannels,
                                   int32_t colorChannels, LineFunction lineFunction)
    : JustInTimePictureSource(RawStorageSize(width, height, bits, alphaChannels, colorChannels)),
      fWidth(width),
      fHeight(height),
      fBits(bits),
      fAlphaChannels(alphaChannels),
      fLineFunction(std::move(lineFunction)) {
    // Only colour channels get names here, and their number is what GetColorChannelCount reports.
    for (int32_t i = 0; i < colorChannels; ++i)
        fNames.push_back(DefaultChannelName(kPictureInks, i));
}

RawPictureSource::~RawPictureSource() = default;

uni16string RawPictureSource::GetChannelName(int32_t index) const {
    if (index >= 0 && static_cast<size_t>(index) < fNames.size())
        return fNames[static_cast<size_t>(index)];
    return JustInTimePictureSource::GetChannelName(index);
}

void RawPictureSource::FillBuffer() {
    std::shared_ptr<DataProvider> provider = GetDataProvider();
    std::vector<uint8_t> line(static_cast<size_t>(PackedLineSize(fBits, GetChannelCount(), fWidth)));
    for (int32_t y = 0; y < fHeight; ++y) {
        // Tested inside the loop, so a picture of height 0 never throws.
        if (!fLineFunction)
            throw std::bad_function_call();
        // The function receives no row number and must keep count itself. The buffer is reused, so
        // bytes it leaves unwritten repeat the previous line.
        fLineFunction(line.data());
        provider->Write(line.data(), static_cast<int64_t>(line.size()));
    }
}

}  // namespace KvelImg
