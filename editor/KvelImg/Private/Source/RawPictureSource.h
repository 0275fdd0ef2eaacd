#pragma once
// A picture of named-ink channels at 8 bits whose lines a caller's function
// produces, once, the first time a stream is asked for.
#include <cstdint>
#include <functional>
#include <vector>

#include "BufferedPictureSource.h"
#include "RawPictureStream.h"

namespace KvelImg {

class RawPictureSource : public JustInTimePictureSource {
public:
    using LineFunction = std::function<void(uint8_t*)>;

    // Only 8 bits per sample are built: other depths, and negative
    // measures, are refused with a std::logic_error.
    RawPictureSource(int32_t width, int32_t height, int32_t bits, int32_t alphaChannels, int32_t colorChannels,
                     LineFunction lineFunction);
    ~RawPictureSource() override;

    PictureColorSpace GetColorSpace() const override { return kPictureInks; }
    int32_t GetWidth() const override { return fWidth; }
    int32_t GetHeight() const override { return fHeight; }
    int32_t GetBitsPerComponent() const override { return 8; }
    int32_t GetColorChannelCount() const override { return static_cast<int32_t>(fNames.size()); }
    int32_t GetAlphaChannelCount() const override { return fAlphaChannels; }
    uni16string GetChannelName(int32_t index) const override;
    int32_t GetCompression() const override { return 0; }
    KvelObj::Compound* GetClipPath() const override { return nullptr; }
    std::shared_ptr<ColorTable> GetColorTable() const override { return nullptr; }
    std::shared_ptr<KvelColor::ICCProfile> GetIccProfile() const override { return nullptr; }
    // An empty line function throws std::bad_function_call.
    void FillBuffer() override;

private:
    int32_t fWidth;
    int32_t fHeight;
    int32_t fBits;
    int32_t fAlphaChannels;
    std::vector<uni16string> fNames;
    LineFunction fLineFunction;
};

}  // namespace KvelImg
