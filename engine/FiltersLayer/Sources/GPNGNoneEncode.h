#pragma once
// PNG predictor 10: rows tagged 0 (None), bytes unchanged.
#include <cstdint>

#include "GPNGEncode.h"

class GPNGNoneEncode : public GPNGEncode {
public:
    // Borrows the source, which must outlive the encoder.
    GPNGNoneEncode(GInStream& source, int32_t columns, int32_t colors, int32_t bpc);
    // Adopts a heap-allocated source.
    GPNGNoneEncode(GInStream* source, int32_t columns, int32_t colors, int32_t bpc);

protected:
    uint8_t Tag() const override { return 0; }
    void Filter(const uint8_t* row, const uint8_t* up, int32_t n, int32_t bpp, uint8_t* out) const override;
};
