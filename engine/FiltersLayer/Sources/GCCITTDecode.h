#pragma once
// CCITTFaxDecode: 1-bit image rows coded by Group 3 (one- or two-dimensional)
// or Group 4 fax coding, decoded to rows of (Columns + 7) / 8 bytes.
//
// Damaged data never raises an error: a damaged row is replaced by the last
// good row (all white before the first one), and decoding ends when the data
// ends, at the end-of-block sequence when Rows is 0, or after Rows rows. With
// Rows given, an end-of-block sequence met early yields one more row, a copy
// of the last good row. The bits of the last byte past the last column are
// always 1.
//
// Nothing is read at construction; the first Read checks Columns (1 to
// kMaxColumns, otherwise GSimpleException 2458) and sets up the decoder.
// Memory is bounded by Columns: a raw-data buffer of 12 rows (at least
// 4,096 bytes), one row and the changing elements of two rows.
#include <cstdint>
#include <memory>

#include "GBuffer.h"
#include "GCCITTFaxFilter.h"

class GCCITTFaxRowDecoder;

class GCCITTDecode : public GCCITTFaxFilter {
public:
    // k < 0: Group 4; 0: Group 3 one-dimensional; > 0: Group 3
    // two-dimensional. rows 0: not given; rows is taken as an unsigned
    // count. damagedRowsBeforeError is kept but not used.
    // Borrows the source, which must outlive the filter.
    GCCITTDecode(GInStream& source, int32_t k, bool endOfLine, bool encodedByteAlign, int32_t columns,
                 int32_t rows, bool endOfBlock, bool blackIs1, int32_t damagedRowsBeforeError);
    // Takes ownership of a heap-allocated source (deleted with the filter).
    GCCITTDecode(GInStream* source, int32_t k, bool endOfLine, bool encodedByteAlign, int32_t columns,
                 int32_t rows, bool endOfBlock, bool blackIs1, int32_t damagedRowsBeforeError);
    ~GCCITTDecode() override;

    // Whole rows, split only at max; -1 when nothing is left (and for a max
    // of 0 or less, which reads nothing).
    int32_t Read(GBuffer& out, int32_t max) override;
    // Rewinds the source and starts decoding over at the next Read.
    void Rewind() override;

private:
    void Open();
    bool DecodeRow();

    std::unique_ptr<GCCITTFaxRowDecoder> fCodec;  // null until the first Read
    int32_t fRowBytes = 0;
    GBuffer fRow;          // the row last decoded, as delivered
    GBuffer fPending;      // decoded bytes beyond the last Read's max
    int32_t fPendingPos = 0;
    uint64_t fRowNumber = 0;  // rows delivered
    bool fEnded = false;
};
