#pragma once
// PNG predictor 11: rows tagged 1 (Sub), each byte less the byte one pixel to its left.
#include <cstdint>

#include "GPNGEncode.h"

class GPNGSubEncode : public GPNGEncode {
public:
    // Borrows the source, which must outlive the encoder.
    GPNGSubEncode(GInStream& source, int32_t columns, int32_t colors, int32_t bpc);
    // Adopts a heap-allocated source.
    GPNGSubEncode(GInStream* source, int32_t columns, int32_t colors, int32_t bpc);

protected:
    uint8_t Tag() const override { return 1; }
    void Filter(const uint8_t* row, const uint8_t* up, int32_t n, int32_t bpp, uint8_t* out) const override;
};
