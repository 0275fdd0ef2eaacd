/*
 * Builds a JPX filter object and forwards later settings to it.
 */
#include "GAJPXFilter.h"

#include "GAJPXFilterImp.h"

GAJPXFilter::GAJPXFilter(const GSizeBase<int32_t>& size, int32_t colors, int32_t bitsPerComponent, double quality,
                         bool lossless)
    : GAFilter(new GAJPXFilterImp(size, colors, bitsPerComponent, quality, lossless)) {}

// The setters are const because the handle stays the same; the change lands in the filter object,
// so set the values before making an encoder from it.
void GAJPXFilter::SetSize(int32_t width, int32_t height) const { fImp->AsJPXFilter()->SetSize(width, height); }

void GAJPXFilter::SetColors(int32_t colors) const { fImp->AsJPXFilter()->SetColors(colors); }

void GAJPXFilter::SetBitsPerComponent(int32_t bitsPerComponent) const {
    fImp->AsJPXFilter()->SetBitsPerComponent(bitsPerComponent);
}

void GAJPXFilter::SetColorSpace(int32_t method, const GBuffer& profile) const {
    fImp->AsJPXFilter()->SetColorSpace(method, profile);
}
