#pragma once
// The handle of a new CCITT fax filter object.
#include <cstdint>

#include "GAFilter.h"

class GACCITTFilter : public GAFilter {
public:
    GACCITTFilter(int32_t k, bool endOfLine, bool encodedByteAlign, int32_t columns, int32_t rows, bool endOfBlock,
                  bool blackIs1, int32_t damagedRowsBeforeError);
    // The defaults of the PDF standard (Columns 1728, EndOfBlock true, the
    // rest 0 or false), then the entries of the DecodeParms dictionary.
    explicit GACCITTFilter(const GADict& decodeParms);

    // Only on a handle of a CCITT fax filter.
    int32_t GetK() const;
    void SetColumns(int32_t columns) const;
    void SetRows(int32_t rows) const;
};
