/*
 * Turns each Decode pair into an offset and a scale once, at construction, so that applying the
 * map costs one multiplication and one addition per value.
 */
#include "GDecodeMap.h"

#include <algorithm>

#include "GException.h"

GDecodeMap::GDecodeMap(const GTable<double>& decode, int32_t bits) : fMaxRaw(0) {
    if (bits < 1 || bits > 32) throw GSimpleException(2452);
    // Shifting a 32-bit one by 32 is undefined, so that width takes its own constant; 8 bits give
    // 255.
    fMaxRaw = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    const int32_t pairs = decode.Count() / 2;
    fOffsets.Reserve(pairs);
    fScales.Reserve(pairs);
    for (int32_t j = 0; j < pairs; ++j) {
        const double dmin = decode[2 * j];
        const double dmax = decode[2 * j + 1];
        fOffsets.Append(dmin);
        fScales.Append((dmax - dmin) / static_cast<double>(fMaxRaw));
    }
}

void GDecodeMap::Apply(GTable<double>& values) const {
    const int32_t n = std::min(values.Count(), fOffsets.Count());
    for (int32_t i = 0; i < n; ++i) values[i] = values[i] * fScales[i] + fOffsets[i];
}
