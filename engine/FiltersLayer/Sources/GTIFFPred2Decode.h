#pragma once
// Undoes TIFF predictor 2 (PDF Predictor 2): each sample after the first
// pixel of a row is added to the decoded sample Colors positions before it,
// modulo 2^bpc.
#include <cstdint>

#include "GTIFFPred2Filter.h"

class GTIFFPred2Decode : public GTIFFPred2Filter {
public:
    // Adopts a heap-allocated source (deleted with this filter, also when
    // this constructor throws). Parameters out of range raise 2452.
    GTIFFPred2Decode(GInStream* source, int32_t columns, int32_t colors, int32_t bpc);

    // Rewinds the source and starts again from the first row.
    void Rewind() override;

protected:
    void Convert(uint8_t* row, int32_t n) const override;
};
