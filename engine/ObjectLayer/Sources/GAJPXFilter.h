#pragma once
// The handle of a new JPX (JPEG 2000) filter object.
#include <cstdint>

#include "GAFilter.h"
#include "GSizeBase.h"

class GAJPXFilter : public GAFilter {
public:
    // colors -1 when not known yet; the colour space starts unset.
    GAJPXFilter(const GSizeBase<int32_t>& size, int32_t colors, int32_t bitsPerComponent, double quality,
                bool lossless);

    // Only on a handle of a JPX filter.
    void SetSize(int32_t width, int32_t height) const;
    void SetColors(int32_t colors) const;
    void SetBitsPerComponent(int32_t bitsPerComponent) const;
    // method: 0 for the ICC profile (whose bytes are copied), else an
    // enumerated colour space of JPEG 2000.
    void SetColorSpace(int32_t method, const GBuffer& profile) const;
};
