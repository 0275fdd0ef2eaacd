#pragma once
// PNG predictor 13: rows tagged 3 (Average), each byte less the mean of left and up.
#include <cstdint>

#include "GPNGEncode.h"

class GPNGAvgEncode : public GPNGEncode {
public:
    // Borrows the source, which must outlive the encoder.
    GPNGAvgEncode(GInStream& source, int32_t columns, int32_t colors, int32_t bpc);
    // Adopts a heap-allocated source.
    GPNGAvgEncode(GInStream* source, int32_t columns, int32_t colors, int32_t bpc);

protected:
    uint8_t Tag() const override { return 3; }
    void Filter(const uint8_t* row, const uint8_t* up, int32_t n, int32_t bpp, uint8_t* out) const override;
};
