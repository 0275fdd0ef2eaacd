/*
 * Creates LZW filter objects, either from explicit values or from a DecodeParms dictionary.
 */
#include "GALZWFilter.h"

#include "GALZWFilterImp.h"

GALZWFilter::GALZWFilter(int32_t predictor, int32_t colors, int32_t bitsPerComponent, int32_t columns,
                         int32_t earlyChange)
    : GAFilter(new GALZWFilterImp(predictor, colors, bitsPerComponent, columns, earlyChange)) {}

// The defaults go in first, because ReadDecodeParms works on fields that are already set.
GALZWFilter::GALZWFilter(const GADict& decodeParms) : GALZWFilter(1, 1, 8, 1, 1) {
    fImp->ReadDecodeParms(decodeParms);
}
