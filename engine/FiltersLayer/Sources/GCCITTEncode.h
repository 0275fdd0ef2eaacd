#pragma once
// CCITTFaxDecode data made from 1-bit image rows of (Columns + 7) / 8 bytes:
// Group 3 (one- or two-dimensional) or Group 4 fax coding, the bare coded
// data without any file structure around it.
//
// The first Read codes the whole source. With Rows given, exactly Rows rows
// are read, each gathered whole however the source cuts its data
// (GSimpleException 2453 when the source ends first); with Rows 0, rows are
// read until the source ends, and a last partial row is ignored. Columns
// outside 1 to kMaxColumns are refused with GSimpleException 2458.
#include <cstdint>

#include "GBuffer.h"
#include "GCCITTFaxFilter.h"

class GCCITTEncode : public GCCITTFaxFilter {
public:
    // Parameters as for the decoder: k < 0 Group 4, 0 Group 3
    // one-dimensional, > 0 Group 3 with at most k - 1 two-dimensional rows
    // after each one-dimensional row; rows 0: until the source ends (taken as
    // an unsigned count otherwise); damagedRowsBeforeError is kept but not
    // used. Borrows the source, which must outlive the filter.
    GCCITTEncode(GInStream& source, int32_t k, bool endOfLine, bool encodedByteAlign, int32_t columns,
                 int32_t rows, bool endOfBlock, bool blackIs1, int32_t damagedRowsBeforeError);
    // Takes ownership of a heap-allocated source (deleted with the filter).
    GCCITTEncode(GInStream* source, int32_t k, bool endOfLine, bool encodedByteAlign, int32_t columns,
                 int32_t rows, bool endOfBlock, bool blackIs1, int32_t damagedRowsBeforeError);

    // Coded bytes; 0 for a max of 0 or less, -1 when nothing is left.
    int32_t Read(GBuffer& out, int32_t max) override;
    // Rewinds the source; the next Read codes it again.
    void Rewind() override;

private:
    void Encode();

    bool fEncoded = false;
    GBuffer fOutput;       // the whole coded stream
    int32_t fOutputPos = 0;  // bytes of it already delivered
};
