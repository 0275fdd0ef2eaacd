#pragma once
// Turns real values into unsigned integer codes of a fixed bit width, one
// range per component, as shading streams and sampled data store them.
#include <cstdint>

#include "GTable.h"

class GSampleQuantizer {
public:
    // ranges holds (minimum, maximum) per component; a reversed range maps its
    // minimum to code 0 all the same. bits is 1 to 32 (GSimpleException 2462
    // otherwise).
    GSampleQuantizer(const GTable<double>& ranges, int32_t bits);

    // Empties codes, then appends one code per component: (value - minimum)
    // * maxCode / (maximum - minimum), truncated toward zero. Values are not
    // clamped, so values outside a range give codes outside 0 to maxCode.
    // Codes are 32-bit patterns: with 32 bits, codes from 2^31 up read as
    // negative numbers here and must be taken as uint32_t. Results beyond
    // what 32 bits can carry are held at -2^31 or 2^32 - 1, and NaN gives 0.
    // values must hold a value per component (GSimpleException 2462 otherwise).
    void Encode(const GTable<double>& values, GTable<int32_t>& codes) const;

private:
    GTable<double> fScales;
    GTable<double> fMinima;
    uint32_t fMaxCode;
};
