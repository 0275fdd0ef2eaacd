#pragma once
// The common part of the PNG predictor encoders (PDF predictors 10 to 14):
// every row of the source (gathered whole, however the source cuts its data;
// only the last one can be shorter) is delivered as the encoder's tag byte
// followed by the row filtered with its one fixed PNG filter.
#include <cstdint>

#include "GBuffer.h"
#include "GPredictorFilter.h"

class GPNGEncode : public GPredictorFilter {
public:
    // The encoders cannot restart: does nothing.
    void Rewind() override;

protected:
    // Borrows the source, which must outlive the encoder. Parameters out of
    // range raise 2452.
    GPNGEncode(GInStream& source, int32_t columns, int32_t colors, int32_t bpc);
    // Adopts a heap-allocated source (deleted with the encoder, also when
    // this constructor throws).
    GPNGEncode(GInStream* source, int32_t columns, int32_t colors, int32_t bpc);

    // The tag byte written in front of every row.
    virtual uint8_t Tag() const = 0;
    // Writes the n filtered bytes of row to out. up holds the raw previous
    // row (zeros before the first row); "left" bytes lie bpp bytes back,
    // and bytes before a row's start count as 0. bpp is at least 1.
    virtual void Filter(const uint8_t* row, const uint8_t* up, int32_t n, int32_t bpp,
                        uint8_t* out) const = 0;

private:
    // The tag byte and the filtered row.
    bool NextRow(GBuffer& row) override;

    GBuffer fPrevious;  // the raw previous row; shorter stands for zeros
    GBuffer fCurrent;   // the raw row being filtered
};
