#pragma once
// The common part of the CCITT fax filters: the CCITTFaxDecode parameters,
// which the decoder and the encoder take alike, and the row geometry they
// give. Neither filter can be cloned.
#include <cstdint>

#include "GFilterInStream.h"

class GCCITTFaxFilter : public GFilterInStream {
public:
    static constexpr int32_t kMaxColumns = 1 << 20;

    // Not clonable: null.
    GInStream* Clone() override;

protected:
    struct Parameters {
        // < 0: Group 4; 0: Group 3 one-dimensional; > 0: Group 3
        // two-dimensional.
        int32_t k;
        bool endOfLine;
        bool encodedByteAlign;
        int32_t columns;
        // 0: not given; an unsigned count otherwise.
        int32_t rows;
        bool endOfBlock;
        bool blackIs1;
        // Kept but not used.
        int32_t damagedRowsBeforeError;
    };

    // Nothing is checked here.
    GCCITTFaxFilter(GInStream& source, const Parameters& parameters);
    GCCITTFaxFilter(GInStream* source, const Parameters& parameters);

    // The bytes of a row, (Columns + 7) / 8; raises GSimpleException 2458
    // unless Columns is 1 to kMaxColumns.
    int32_t CheckedRowBytes() const;

    const Parameters fParameters;
};
