#pragma once
// The head of an image filter chain: reads an image's sample stream and
// delivers each pixel as one double per component in the colour space's own
// units. Narrow samples are unpacked to one byte each first; Decode maps raw
// samples to values (clamped to the space's ranges); an indexed image
// delivers the base-space colours of its indexes. With colour-key ranges one
// more value follows each pixel: its opacity, 0.0 for a keyed-out pixel.
#include <cstdint>
#include <memory>

#include "GBuffer.h"
#include "GInStream.h"
#include "GOColorSpaceResource.h"
#include "GOImageFilter.h"
#include "GTable.h"

class GImageBitExpander;
class GOImageInterface;
class GOIndexedSpace;

// The sample stream of an image with fewer than 8 bits per component, one
// byte per sample, the padding at the end of each row dropped.
class GOImageBitExpander : public GInStream {
public:
    GOImageBitExpander(GOImageInterface& image, bool convert);
    ~GOImageBitExpander() override;

    // Null when the sample stream cannot be cloned.
    GInStream* Clone() override;
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override;
    int32_t DataError() const override { return fExpander->DataError(); }

private:
    explicit GOImageBitExpander(GInStream* expander);

    std::unique_ptr<GInStream> fExpander;
};

// Turns the raw bytes of one pixel into values.
class GOImageSampleDecoder {
public:
    // Decode pairs that the image lacks are taken from the colour space's
    // ranges ([0, 1] where it has none); widths other than 1, 2, 4, 8, 16 and
    // 32 are refused with 1116017.
    explicit GOImageSampleDecoder(GOImageInterface& image);

    // Decodes the pixel in `bytes` (`count` of them); components beyond the
    // bytes keep their previous values.
    const GTable<double>& Decode(const uint8_t* bytes, int32_t count);
    int32_t GetComponentCount() const { return fValues.Count(); }
    const GTable<double>& GetValues() const { return fValues; }

private:
    GTable<GORange> fRanges;
    GTable<double> fOffsets;
    GTable<double> fScales;
    GTable<double> fValues;
    int32_t fBits;
};

// Whether every component's raw sample of the pixel in `bytes` lies inside
// its (min, max) pair of `ranges`, both ends included. Components without a
// pair match every sample.
bool GOImageSampleInKeyRanges(const uint8_t* bytes, int32_t components, int32_t bits,
                              const GTable<int32_t>& ranges);

class GOImageFilterSource : public GOImageFilter {
public:
    // Pixels delivered by one read at most, whatever is asked for, so that a
    // request never sizes a buffer beyond reason.
    static constexpr int32_t kMaxReadBytes = 1 << 22;

    // `convert` is handed to the image's GetSampleStream. Raises 1116017 for
    // a bit width the pipeline cannot unpack and 1116001 for a colour space
    // without components.
    GOImageFilterSource(GOImageInterface& image, bool convert);
    ~GOImageFilterSource() override;

    // A copy of the (min, max) pairs; fewer than one pair removes the key.
    void SetColorKeyMask(const GTable<int32_t>& ranges);

    void GetSize(int32_t& width, int32_t& height) override;
    int32_t GetNumberOfComponents() override;
    int32_t GetBitsPerComponent() override;
    GOColorSpaceResource* GetColorSpace() override;
    bool IsImageMask() override;
    // Raises the data error (GSimpleException) of a sample stream that a
    // decoder ended early on damaged data.
    bool ReadPixels(GTable<double>& values, int32_t pixels) override;
    void Reset() override;
    bool PassesValuesUnchanged() override { return true; }

private:
    GOImageInterface& fImage;
    std::unique_ptr<GInStream> fBytes;
    std::unique_ptr<GOImageSampleDecoder> fDecoder;
    GOIndexedSpace* fIndexed;
    int32_t fBits;
    int32_t fBytesPerPixel;
    int32_t fComponentsPerPixel;  // raw components in each pixel's bytes
    std::unique_ptr<GTable<int32_t>> fKeyRanges;
    GBuffer fRaw;
    GBuffer fChunk;
};

// Delivers the entries of an Indexed space's palette as pixels of its base
// space, 8 bits each, one row of hival + 1 pixels.
class GOIndexedSpcFilterSource : public GOImageFilter {
public:
    // `space` is an Indexed space (not owned); its hival is read now and
    // bounded by the palette's 256 entries.
    explicit GOIndexedSpcFilterSource(GOColorSpaceResource* space);

    void GetSize(int32_t& width, int32_t& height) override;
    int32_t GetNumberOfComponents() override;
    int32_t GetBitsPerComponent() override { return 8; }
    GOColorSpaceResource* GetColorSpace() override;
    bool IsImageMask() override { return false; }
    bool ReadPixels(GTable<double>& values, int32_t pixels) override;
    void Reset() override { fNext = 0; }
    bool PassesValuesUnchanged() override { return true; }

private:
    GOIndexedSpace* fSpace;
    int32_t fNext;
    int32_t fEntries;
};

// The number of components of a space with component values, 0 for others.
int32_t GOImageSpaceComponentCount(GOColorSpaceResource* space);
// Whether the pipeline can unpack and pack samples of this width.
bool GOImageIsSupportedBitWidth(int32_t bits);
