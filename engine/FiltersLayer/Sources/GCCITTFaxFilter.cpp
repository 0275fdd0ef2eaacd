/*
 * Holds the fax parameters and turns the column count into row bytes: 8 columns give 1, 9 give 2.
 * The range test runs first, so columns + 7 cannot overflow.
 */
#include "GCCITTFaxFilter.h"

#include "GException.h"

GCCITTFaxFilter::GCCITTFaxFilter(GInStream& source, const Parameters& parameters)
    : GFilterInStream(source), fParameters(parameters) {}

GCCITTFaxFilter::GCCITTFaxFilter(GInStream* source, const Parameters& parameters)
    : GFilterInStream(source), fParameters(parameters) {}

GInStream* GCCITTFaxFilter::Clone() { return nullptr; }

int32_t GCCITTFaxFilter::CheckedRowBytes() const {
    const int32_t columns = fParameters.columns;
    if (columns < 1 || columns > kMaxColumns) throw GSimpleException(2458);
    return (columns + 7) / 8;
}
