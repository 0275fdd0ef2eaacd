#pragma once
// The tail of an image filter chain: an input stream that packs the values
// coming out of the last filter back into PDF sample bytes (narrow samples
// most significant bit first, rows padded to whole bytes; 16 and 32 bits
// big-endian), so that a new image stream can be written from it.
#include <cstdint>
#include <memory>

#include "GBuffer.h"
#include "GInStream.h"
#include "GOColorSpaceResource.h"
#include "GTable.h"

class GOImageFilter;

// Turns the values of one pixel into raw samples.
class GOImageSampleEncoder {
public:
    // One range per component of `space` when it has component values, else
    // [0, 1]; components beyond those ranges (a source's opacity value) are
    // encoded over [0, 1]. Widths other than 1, 2, 4, 8, 16 and 32 are
    // refused with 1116017.
    GOImageSampleEncoder(GOColorSpaceResource* space, int32_t bits, int32_t components = 0);

    // The samples of `count` values (at most the encoder's components):
    // one byte each below 16 bits, two or four bytes big-endian above.
    const GBuffer& Encode(const double* values, int32_t count);
    int32_t GetComponentCount() const { return fOffsets.Count(); }
    int64_t GetMaxSample() const { return fMaxSample; }

private:
    GTable<double> fOffsets;
    int32_t fBits;
    int64_t fMaxSample;
    GTable<double> fScales;
    GBuffer fOutput;
};

// Copies `count` bits of `source` from bit `sourceBit` to bit `destBit` of
// `dest` (bits numbered from the most significant bit of byte 0); `dest`
// grows with zero bytes as needed and its other bits keep their values.
void GOImageCopyBits(int64_t destBit, int64_t sourceBit, const GBuffer& source, int64_t count, GBuffer& dest);

class GOImageFilterSink : public GInStream {
public:
    // Owns `filter`, also when the construction fails (1116017 for a width
    // the encoder cannot pack).
    explicit GOImageFilterSink(GOImageFilter* filter);
    ~GOImageFilterSink() override;

    GInStream* Clone() override { return nullptr; }
    int32_t Read(GBuffer& out, int32_t max) override;
    // Back to the first pixel; nothing carried over.
    void Rewind() override;
    void Reset() { Rewind(); }

private:
    // Packs the pixels of `values` at bit `position` of `out`.
    void Pack(const GTable<double>& values, GBuffer& out, int64_t& position);

    std::unique_ptr<GOImageFilter> fFilter;
    std::unique_ptr<GOImageSampleEncoder> fEncoder;
    int32_t fWidth;
    int32_t fHeight;
    int32_t fPixelInRow;
    GBuffer fCarry;
    int64_t fCarryBits;
    int32_t fBits;
    int32_t fComponents;
    GBuffer fPadSource;
    int32_t fPadBits;
    GTable<double> fValues;
};
