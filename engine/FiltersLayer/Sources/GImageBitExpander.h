#pragma once
// Turns the sample stream of an image with 1, 2 or 4 bits per component into
// one byte per sample (the raw value, unscaled), row by row, dropping the
// bits that pad each row to a byte boundary. With 8 or more bits the source's
// bytes pass unchanged.
#include <cstdint>
#include <memory>

#include "GBuffer.h"
#include "GFilterInStream.h"
#include "GSizeBase.h"

class GBitExpander;

class GImageBitExpander : public GFilterInStream {
public:
    // size is width x height in pixels. Refused with 2452: a width or a
    // component count below 1, a negative height, bits other than 1, 2, 4,
    // 8, 16 and 32 (an adopted source is deleted then too).
    GImageBitExpander(GInStream& source, const GSizeBase<int32_t>& size, int32_t components, int32_t bits);
    GImageBitExpander(GInStream* source, const GSizeBase<int32_t>& size, int32_t components, int32_t bits);
    ~GImageBitExpander() override;

    // The same expansion over Clone of the source at the same place; null
    // when the source cannot be cloned.
    GInStream* Clone() override;
    // One byte per sample, as many as max unless the data ends first (rows
    // are split only at max); -1 when none.
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override;

private:
    // The clone: adopts input, already expanded, at the model's place.
    GImageBitExpander(GInStream* input, const GImageBitExpander& model);
    void Init();
    // The stream the rows come from: the expander over the source, or the
    // source itself.
    GInStream& Input() { return fInput ? *fInput : Source(); }

    int32_t fWidth;
    int32_t fHeight;
    int32_t fComponents;
    int32_t fBits;
    int64_t fRowSamples;      // components x width
    int64_t fPadding;         // samples after each row that only fill its last byte
    int64_t fRowPosition;     // samples of the current row already delivered
    std::unique_ptr<GBitExpander> fExpander;  // over the source, below 8 bits
    GInStream* fInput;        // the expander, or null to read the source itself
    GBuffer fPiece;           // scratch
};
