#pragma once
// The reader of a PNG file: the header when made, the whole image and its
// ICC profile on the first request for either.
#include <cstdint>
#include <memory>
#include <vector>

#include "FilePictureSource.h"

namespace KvelImg {

class PngPictureSource : public FilePictureSource {
public:
    // "UNABLE TO OPEN" when the file cannot be opened, "UNSUPPORTED PNG"
    // when libpng refuses its header or its pixels would not fit the
    // picture budget.
    explicit PngPictureSource(const KvelSys::FileSpec& spec);
    ~PngPictureSource() override;

    std::shared_ptr<PictureStream> CreateStream() override;
    PictureColorSpace GetColorSpace() const override { return fKind; }
    int32_t GetWidth() const override { return fWidth; }
    int32_t GetHeight() const override { return fHeight; }
    double GetHorizontalResolution() const override { return fHorizontalResolution; }
    double GetVerticalResolution() const override { return fVerticalResolution; }
    // The depth of the delivered rows: low-bit gray is widened to 8 bits and
    // palettes are expanded to 8-bit RGB.
    int32_t GetBitsPerComponent() const override { return fBitsPerComponent; }
    int32_t GetColorChannelCount() const override { return fColorChannels; }
    // A transparency chunk is delivered as an alpha channel, whatever the
    // colour type.
    int32_t GetAlphaChannelCount() const override { return fAlphaChannels; }
    uni16string GetChannelName(int32_t index) const override;
    int32_t GetCompression() const override { return 0; }
    KvelObj::Compound* GetClipPath() const override { return nullptr; }
    std::shared_ptr<ColorTable> GetColorTable() const override { return fColorTable; }
    std::shared_ptr<KvelColor::ICCProfile> GetIccProfile() const override;

private:
    // Fills the pixels and the profile. A failure before the rows are read
    // throws and leaves no pixels; rows that cannot all be read are kept
    // (zeros after the last one read), as are rows decoded with warnings,
    // and the unreadable flag is set.
    void Decode() const;

    int32_t fWidth = 0;
    int32_t fHeight = 0;
    double fHorizontalResolution = 300.0;
    double fVerticalResolution = 300.0;
    int32_t fBitsPerComponent = 8;
    int32_t fColorChannels = 0;
    int32_t fAlphaChannels = 0;
    PictureColorSpace fKind = kPictureNone;
    std::vector<uni16string> fChannelNames;
    std::shared_ptr<ColorTable> fColorTable;
    mutable std::vector<uint8_t> fPixels;
    mutable std::shared_ptr<KvelColor::ICCProfile> fIccProfile;
};

}  // namespace KvelImg
