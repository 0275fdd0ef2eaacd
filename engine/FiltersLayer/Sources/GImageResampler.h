#pragma once
// Changes the pixel dimensions of an image's sample stream: reads rows of
// the source image and delivers the rows of the target image, in the bit
// depth it was given (packed again below 8 bits, each row starting on a byte
// boundary). Samples of 2 and 4 bytes are most significant byte first.
//
// Large reductions first pass through a block-averaging stage, so that the
// interpolating methods look at no more than 4 x 4 source pixels per target
// pixel, and only the source rows that the current target row needs are
// held. A source that ends early reads as zero samples.
#include <cstdint>
#include <memory>
#include <vector>

#include "GBuffer.h"
#include "GFilterInStream.h"
#include "GSizeBase.h"

class GImageBitExpander;

class GImageResampler : public GFilterInStream {
public:
    // The methods; the numbers are those of the resampling settings.
    enum Method : int32_t {
        kAverageDownsampling = 0,
        kSubsampling = 1,
        kBicubicDownsampling = 2,
        kBilinearDownsampling = 3,
        kBSplineBicubicDownsampling = 4,
        kBlockAverageDownsampling = 5,
    };

    // The longest row, source or target, in samples (pixels x components).
    // Image sizes come from files: a longer row is taken as a damaged size.
    static constexpr int64_t kMaxRowSamples = int64_t{1} << 24;

    // Sizes are width x height in pixels; bits per component are 1, 2, 4, 8,
    // 16 or 32. Refused with 2452: a size or a component count below 1,
    // other bits, an unknown method, a row longer than kMaxRowSamples (an
    // adopted source is deleted then too).
    GImageResampler(GInStream& source, const GSizeBase<int32_t>& sourceSize, int32_t components, int32_t bits,
                    const GSizeBase<int32_t>& targetSize, int32_t method);
    GImageResampler(GInStream* source, const GSizeBase<int32_t>& sourceSize, int32_t components, int32_t bits,
                    const GSizeBase<int32_t>& targetSize, int32_t method);
    ~GImageResampler() override;

    // A resampler in the same state (rows held, next target row, bytes
    // pending) over Clone of what it reads; null when that cannot be cloned.
    GInStream* Clone() override;
    // Up to max bytes of target rows; -1 once the last target row has been
    // delivered.
    int32_t Read(GBuffer& out, int32_t max) override;
    // Does nothing: a resampler is read once.
    void Rewind() override;

private:
    // A source row as samples, with the edge pixels repeated as the method
    // wants. Never changed once made, so that clones share them.
    struct Row {
        std::vector<uint32_t> samples;
        bool zero = false;  // all samples 0: the source had ended
    };
    using RowPtr = std::shared_ptr<const Row>;

    // The clone: adopts input, at the model's state.
    GImageResampler(GInStream* input, const GImageResampler& model);
    void Init(int32_t bits);
    GInStream& Input() { return fInput ? *fInput : Source(); }

    // Source row r (clamped to the image), read when not yet read.
    RowPtr GetRow(int64_t r);
    RowPtr ReadSourceRow();
    RowPtr ZeroRow();
    // Holds exactly the rows first .. last (clamped) for the next target row.
    void HoldRows(int64_t first, int64_t last);
    const Row& HeldRow(int64_t r) const;
    // Target row y into fTargetRow, packed when below 8 bits.
    void ComputeRow(int32_t y);
    void ComputeBlockAverage(int32_t y, uint32_t* values);

    int32_t fSourceWidth, fSourceHeight;
    int32_t fComponents;
    int32_t fBits;
    int32_t fBytesPerSample;
    double fMaxValue;  // results are clamped to 0 .. this
    int32_t fTargetWidth, fTargetHeight;
    int32_t fMethod;
    double fXRatio, fYRatio, fXOffset, fYOffset;
    int32_t fSourceRowBytes;
    int32_t fTargetRowBytes;
    int32_t fTargetPadding;  // zero samples ending each target row below 8 bits
    int64_t fBlockWidth, fBlockHeight;
    int32_t fLeftPad, fRightPad;  // edge pixels repeated in each held row

    std::vector<RowPtr> fHeld;  // rows fFirstHeld .. fFirstHeld + size - 1
    int64_t fFirstHeld;
    int64_t fRowsRead;          // source rows read or stepped over
    RowPtr fLastRow;            // row fRowsRead - 1
    RowPtr fZeroRow;
    bool fSourceEnded;
    int32_t fNextTargetRow;

    GBuffer fPending;
    int32_t fPendingStart;
    GBuffer fScratch;           // the bytes of a source row
    GBuffer fTargetRow;
    std::vector<uint32_t> fValues;   // samples of a target row
    std::vector<uint64_t> fSums;     // block sums of a target row

    std::unique_ptr<GImageBitExpander> fExpander;  // below 8 bits: over the source
    std::unique_ptr<GImageResampler> fReducer;     // large reductions: block averaging first
    GInStream* fInput;                             // the last of them, or null for the source
};
