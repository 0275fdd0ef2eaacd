#include "GADCTFilter.h"

#include "GADCTFilterImp.h"

GADCTFilter::GADCTFilter(int32_t colorTransform, int32_t columns, int32_t rows, int32_t colors, int32_t quality)
    : GAFilter(new GADCTFilterImp(colorTransform, columns, rows, colors, quality)) {}

void GADCTFilter::SetSize(int32_t width, int32_t height) const { fImp->AsDCTFilter()->SetSize(width, height); }

void GADCTFilter::SetColors(int32_t colors) const { fImp->AsDCTFilter()->SetColors(colors); }

int32_t GADCTFilter::GetQuality() const { return fImp->AsDCTFilter()->GetQuality(); }
