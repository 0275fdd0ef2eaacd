#include "GTIFFPred2Filter.h"

GTIFFPred2Filter::GTIFFPred2Filter(GInStream& source, int32_t columns, int32_t colors, int32_t bpc)
    : GPredictorFilter(source, columns, colors, bpc) {}

GTIFFPred2Filter::GTIFFPred2Filter(GInStream* source, int32_t columns, int32_t colors, int32_t bpc)
    : GPredictorFilter(source, columns, colors, bpc) {}

bool GTIFFPred2Filter::NextRow(GBuffer& row) {
    // Asks again until a whole row came, so that a source returning short
    // counts cannot split a row; the row is converted in place, never in
    // memory the source only lent us.
    const int32_t n = ReadFull(Source(), row, fGeometry.RowBytes());
    if (n <= 0) return false;
    Convert(row.Data(), n);
    return true;
}
