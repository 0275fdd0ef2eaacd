#pragma once
// PNG predictor 14: rows tagged 4 (Paeth), each byte less the Paeth predictor of left, up and upper left.
#include <cstdint>

#include "GPNGEncode.h"

class GPNGPaethEncode : public GPNGEncode {
public:
    // Borrows the source, which must outlive the encoder.
    GPNGPaethEncode(GInStream& source, int32_t columns, int32_t colors, int32_t bpc);
    // Adopts a heap-allocated source.
    GPNGPaethEncode(GInStream* source, int32_t columns, int32_t colors, int32_t bpc);

protected:
    uint8_t Tag() const override { return 4; }
    void Filter(const uint8_t* row, const uint8_t* up, int32_t n, int32_t bpp, uint8_t* out) const override;
};
