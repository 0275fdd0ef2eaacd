#pragma once
// Applies TIFF predictor 2 (PDF Predictor 2): each sample after the first
// pixel of a row is replaced by its difference from the raw sample Colors
// positions before it, modulo 2^bpc.
#include <cstdint>

#include "GTIFFPred2Filter.h"

class GTIFFPred2Encode : public GTIFFPred2Filter {
public:
    // Borrows the source, which must outlive the encoder. Parameters out of
    // range raise 2452.
    GTIFFPred2Encode(GInStream& source, int32_t columns, int32_t colors, int32_t bpc);
    // Adopts a heap-allocated source (deleted with the encoder, also when
    // this constructor throws).
    GTIFFPred2Encode(GInStream* source, int32_t columns, int32_t colors, int32_t bpc);

    // The encoder cannot restart: does nothing.
    void Rewind() override;

protected:
    void Convert(uint8_t* row, int32_t n) const override;
};
