/*
 * Builds the fax filter object and reaches its own parameters through AsCCITTFilter. The setters
 * are const because they change the filter object, not the handle.
 */
#include "GACCITTFilter.h"

#include "GACCITTFilterImp.h"

GACCITTFilter::GACCITTFilter(int32_t k, bool endOfLine, bool encodedByteAlign, int32_t columns, int32_t rows,
                             bool endOfBlock, bool blackIs1, int32_t damagedRowsBeforeError)
    : GAFilter(new GACCITTFilterImp(k, endOfLine, encodedByteAlign, columns, rows, endOfBlock, blackIs1,
                                    damagedRowsBeforeError)) {}

// The defaults must be in place before reading: without a Columns entry the width stays 1728.
GACCITTFilter::GACCITTFilter(const GADict& decodeParms) : GACCITTFilter(0, false, false, 1728, 0, true, false, 0) {
    fImp->ReadDecodeParms(decodeParms);
}

int32_t GACCITTFilter::GetK() const { return fImp->AsCCITTFilter()->GetK(); }

void GACCITTFilter::SetColumns(int32_t columns) const { fImp->AsCCITTFilter()->SetColumns(columns); }

void GACCITTFilter::SetRows(int32_t rows) const { fImp->AsCCITTFilter()->SetRows(rows); }
