/*
 * Maps real samples to integer codes with one linear scale per component. The constructor reduces
 * each range to a minimum and a factor, so Encode only subtracts and multiplies: with 8 bits and
 * the range 0 to 1 the factor is 255, and 0.5 gives 127.5, stored as 127.
 */
#include "GSampleQuantizer.h"

#include "GException.h"

GSampleQuantizer::GSampleQuantizer(const GTable<double>& ranges, int32_t bits) : fMaxCode(0) {
    if (bits < 1 || bits > 32) throw GSimpleException(2462);
    // Shifting a 32-bit value by 32 is undefined, hence the separate case.
    fMaxCode = bits == 32 ? UINT32_MAX : (uint32_t{1} << bits) - 1;
    const int32_t n = ranges.Count() / 2;
    fScales.SetCount(n);
    fMinima.SetCount(n);
    for (int32_t i = 0; i < n; ++i) {
        fMinima[i] = ranges[2 * i];
        fScales[i] = fMaxCode / (ranges[2 * i + 1] - ranges[2 * i]);
    }
}

void GSampleQuantizer::Encode(const GTable<double>& values, GTable<int32_t>& codes) const {
    const int32_t n = fMinima.Count();
    if (values.Count() < n) throw GSimpleException(2462);
    codes.RemoveAll();
    codes.Reserve(n);
    for (int32_t i = 0; i < n; ++i) {
        const double code = (values[i] - fMinima[i]) * fScales[i];
        // Converting a double that no integer type holds is undefined, so the
        // far ends are held first; everything in between truncates as usual.
        int64_t wide;
        // Only NaN differs from itself.
        if (code != code) {
            wide = 0;
        } else if (code <= static_cast<double>(INT32_MIN)) {
            wide = INT32_MIN;
        } else if (code >= static_cast<double>(UINT32_MAX)) {
            wide = UINT32_MAX;
        } else {
            wide = static_cast<int64_t>(code);
        }
        codes.Append(static_cast<int32_t>(static_cast<uint32_t>(wide)));
    }
}
