#pragma once
// The common part of the predictor filters that convert row by row (the PNG
// encoders and the TIFF predictor filters): each row taken from the source is
// converted into a pending buffer and delivered from there, one Read spanning
// as many rows as its max asks for. These filters cannot be cloned.
#include <cstdint>

#include "GBuffer.h"
#include "GFilterInStream.h"
#include "GPredictorGeometry.h"

class GPredictorFilter : public GFilterInStream {
public:
    // Cannot be cloned: null.
    GInStream* Clone() override;
    int32_t Read(GBuffer& out, int32_t max) override;

protected:
    // Parameters out of range raise 2452; an adopted source is deleted also
    // then.
    GPredictorFilter(GInStream& source, int32_t columns, int32_t colors, int32_t bpc);
    GPredictorFilter(GInStream* source, int32_t columns, int32_t colors, int32_t bpc);

    // Puts the next converted row into row (its bytes replaced); false when
    // the source has no more rows.
    virtual bool NextRow(GBuffer& row) = 0;
    // Back to the first row: nothing pending, not ended.
    void RestartRows();

    GPredictorGeometry fGeometry;

private:
    GBuffer fPending;       // the converted row
    int32_t fPendingStart;  // bytes of it already delivered
    bool fEnded;
};
