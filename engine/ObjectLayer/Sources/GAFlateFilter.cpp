/*
 * Creates a Flate implementation for the base handle to hold and forwards the row layout settings
 * to it. The setters are const because they change the shared implementation, so copies of the
 * handle see the change too.
 */
#include "GAFlateFilter.h"

#include "GAFlateFilterImp.h"

GAFlateFilter::GAFlateFilter(int32_t predictor, int32_t columns, int32_t colors, int32_t bitsPerComponent)
    : GAFilter(new GAFlateFilterImp(predictor, columns, colors, bitsPerComponent)) {}

// Delegating first gives fImp an object holding the defaults, which the dictionary's entries then
// replace.
GAFlateFilter::GAFlateFilter(const GADict& decodeParms) : GAFlateFilter(1, 1, 1, 8) {
    fImp->ReadDecodeParms(decodeParms);
}

void GAFlateFilter::SetColors(int32_t colors) const { fImp->AsFlateFilter()->SetColors(colors); }

int32_t GAFlateFilter::GetBitsPerComponent() const { return fImp->AsFlateFilter()->GetBitsPerComponent(); }

void GAFlateFilter::SetBitsPerComponent(int32_t bitsPerComponent) const {
    fImp->AsFlateFilter()->SetBitsPerComponent(bitsPerComponent);
}

void GAFlateFilter::SetColumns(int32_t columns) const { fImp->AsFlateFilter()->SetColumns(columns); }
