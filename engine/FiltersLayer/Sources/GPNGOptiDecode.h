#pragma once
// Undoes PNG row filters (PDF predictors 10 to 15): every row starts with its
// own filter tag, so the predictor value itself does not matter here.
#include <cstdint>

#include "GBuffer.h"
#include "GFilterInStream.h"
#include "GPredictorGeometry.h"

class GPNGOptiDecode : public GFilterInStream {
public:
    // Adopts a heap-allocated source (deleted with this filter, also when
    // this constructor throws). Parameters out of range raise 2452.
    GPNGOptiDecode(GInStream* source, int32_t columns, int32_t colors, int32_t bpc);

    // Cannot be cloned: null.
    GInStream* Clone() override;
    // Raises 2457 for a row tag other than 0 to 4; the bytes decoded before
    // it in the same Read are lost with the exception.
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override;

private:
    // Undoes the filter of the row in fCurrent (tag byte first).
    void DecodeRow();

    GPredictorGeometry fGeometry;
    GBuffer fPending;
    int32_t fPendingStart;  // bytes of fPending already delivered
    // The row decoded last, behind its tag byte like fCurrent; shorter than
    // a row (down to empty at the start) it stands for zeros beyond its end.
    GBuffer fPrevious;
    GBuffer fCurrent;  // tag byte, then the row
};
