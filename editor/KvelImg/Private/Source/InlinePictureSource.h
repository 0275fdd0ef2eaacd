#pragma once
// An inline image of page content as a picture: its samples are read once,
// when the source is made, palette indices expanded to colours, and every
// stream reads that memory.
#include <cstdint>
#include <memory>
#include <vector>

#include "PictureSource.h"

class GOInlineImage;

namespace KvelImg {

class InlinePictureSource : public PictureSource {
public:
    // Data shorter than the image's size keep what was read, the rest zero,
    // and mark the source unreadable. A size past the picture budget reads
    // nothing: the source is unreadable and its streams deliver no line.
    explicit InlinePictureSource(GOInlineImage& image);
    ~InlinePictureSource() override;

    std::shared_ptr<PictureStream> CreateStream() override;
    int32_t GetSourceKind() const override { return 0; }
    bool IsSameAs(const PictureSource& other) const override;
    PictureColorSpace GetColorSpace() const override { return fKind; }
    int32_t GetWidth() const override { return fWidth; }
    int32_t GetHeight() const override { return fHeight; }
    int32_t GetBitsPerComponent() const override { return fColorTable ? 8 : fBits; }
    int32_t GetColorChannelCount() const override { return fColorChannels; }
    int32_t GetAlphaChannelCount() const override { return 0; }
    // A std::out_of_range outside the names.
    uni16string GetChannelName(int32_t index) const override;
    int32_t GetCompression() const override { return fCompression; }
    KvelObj::Compound* GetClipPath() const override { return nullptr; }
    std::shared_ptr<ColorTable> GetColorTable() const override { return fColorTable; }
    std::shared_ptr<KvelColor::ICCProfile> GetIccProfile() const override { return fProfile; }

    const std::shared_ptr<const std::vector<uint8_t>>& GetPixels() const { return fPixels; }

private:
    int32_t fWidth = 0;
    int32_t fHeight = 0;
    std::vector<uni16string> fChannelNames;
    PictureColorSpace fKind = kPictureNone;
    int32_t fColorChannels = 0;
    int32_t fBits = 0;
    std::shared_ptr<ColorTable> fColorTable;
    std::shared_ptr<KvelColor::ICCProfile> fProfile;
    int32_t fCompression = 0;
    std::shared_ptr<const std::vector<uint8_t>> fPixels;
};

}  // namespace KvelImg
