#pragma once
// PNG predictor 12: rows tagged 2 (Up), each byte less the byte above it.
#include <cstdint>

#include "GPNGEncode.h"

class GPNGUpEncode : public GPNGEncode {
public:
    // Borrows the source, which must outlive the encoder.
    GPNGUpEncode(GInStream& source, int32_t columns, int32_t colors, int32_t bpc);
    // Adopts a heap-allocated source.
    GPNGUpEncode(GInStream* source, int32_t columns, int32_t colors, int32_t bpc);

protected:
    uint8_t Tag() const override { return 2; }
    void Filter(const uint8_t* row, const uint8_t* up, int32_t n, int32_t bpp, uint8_t* out) const override;
};
