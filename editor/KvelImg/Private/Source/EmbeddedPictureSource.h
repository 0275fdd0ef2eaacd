#pragma once
// An image XObject of an open document as a picture: the description is
// read when the source is made, and every stream decodes the image afresh
// through the engine, maps its samples through the Decode ranges, expands
// a palette and adds alpha from the soft mask or the colour-key mask.
#include <cstdint>
#include <memory>
#include <vector>

#include "GAFilter.h"
#include "GOImageResource.h"
#include "GTable.h"
#include "GSharedObject.h"
#include "PictureSource.h"

class GOImage;

namespace KvelImg {

// The colour-key mask of an image: pairs (minimum, maximum) for each tested
// component.
class ColorMask {
public:
    // Keeps the first 2 × components integers; a std::logic_error when the
    // array holds fewer (callers ignore such damaged masks).
    static std::shared_ptr<ColorMask> Create(const std::vector<int32_t>& ranges, int32_t components);

    int32_t GetComponents() const { return fComponents; }
    const std::vector<int32_t>& GetRanges() const { return fRanges; }
    // One byte per pixel at `destination`: 0 when every sample of the pixel
    // lies in its pair, else 255. Depths above 32 bits write nothing.
    void MaskLine(const uint8_t* samples, size_t pixels, int32_t bits, uint8_t* destination) const;

private:
    int32_t fComponents = 0;
    std::vector<int32_t> fRanges;
};

// A linear remapping of integer samples of one depth.
class Decoder {
public:
    enum Mode : int32_t { kIdentity = 0, kInversion = 1, kLinear = 2 };

    static Decoder Create(int32_t bits, int32_t low, int32_t high);

    int32_t GetMode() const { return fMode; }
    uint32_t Map(uint32_t value) const;
    // `count` samples in place (8, 16, 24, 32 bits big-endian, other depths
    // packed from the most significant bit).
    void MapLine(uint8_t* buffer, size_t count) const;

private:
    int32_t fLow = 0;
    uint32_t fMaximum = 0;
    int64_t fRange = 0;
    int32_t fBits = 0;
    int32_t fMode = kIdentity;
};

// The lossy compression of a filter chain: 1 at its first DCT filter, 2 at
// its first JPX filter, else 0.
int32_t CompressionOfFilters(const GTable<GAFilter>& filters);

// Sample `index` of packed samples of `bits` (1 to 32) and its counterpart.
uint32_t GetPackedSample(const uint8_t* data, size_t index, int32_t bits);
void SetPackedSample(uint8_t* data, size_t index, int32_t bits, uint32_t value);

class EmbeddedPictureSource : public PictureSource, public std::enable_shared_from_this<EmbeddedPictureSource> {
public:
    EmbeddedPictureSource(GOImage& image, bool withAlpha);
    ~EmbeddedPictureSource() override;

    // A std::bad_weak_ptr unless the source is held by a shared pointer.
    std::shared_ptr<PictureStream> CreateStream() override;
    int32_t GetSourceKind() const override { return 0; }
    bool IsSameAs(const PictureSource& other) const override;
    PictureColorSpace GetColorSpace() const override { return fKind; }
    int32_t GetWidth() const override { return fWidth; }
    int32_t GetHeight() const override { return fHeight; }
    int32_t GetBitsPerComponent() const override { return fColorTable ? 8 : fBits; }
    int32_t GetColorChannelCount() const override { return fColorChannels; }
    int32_t GetAlphaChannelCount() const override { return fAlphaChannels; }
    // A std::out_of_range outside the names.
    uni16string GetChannelName(int32_t index) const override;
    int32_t GetCompression() const override { return fCompression; }
    KvelObj::Compound* GetClipPath() const override { return nullptr; }
    std::shared_ptr<ColorTable> GetColorTable() const override { return fColorTable; }
    std::shared_ptr<KvelColor::ICCProfile> GetIccProfile() const override { return fProfile; }

    GOImageResource* GetImageResource() const { return fImage.Get(); }
    bool IsWithAlpha() const { return fWithAlpha; }
    const std::shared_ptr<ColorMask>& GetColorMask() const { return fColorMask; }

private:
    bool fWithAlpha;
    GSharedObject<GOImageResource> fImage;
    PictureColorSpace fKind = kPictureNone;
    int32_t fColorChannels = 0;
    int32_t fAlphaChannels = 0;
    int32_t fWidth = 0;
    int32_t fHeight = 0;
    std::vector<uni16string> fChannelNames;
    int32_t fBits = 0;
    std::shared_ptr<ColorTable> fColorTable;
    std::shared_ptr<ColorMask> fColorMask;
    std::shared_ptr<KvelColor::ICCProfile> fProfile;
    int32_t fCompression = 0;
};

}  // namespace KvelImg
