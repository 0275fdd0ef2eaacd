/*
 * Decodes fax data row by row, as far as each Read asks. The first Read calls Open, which sizes
 * the row and creates the row decoder. Every Read serves the bytes left in fPending before it
 * calls DecodeRow, and the part of a row beyond max is kept there. Once fEnded is set, DecodeRow
 * yields nothing more until Rewind.
 */
#include "GCCITTDecode.h"

#include <algorithm>

#include "GCCITTFaxRowDecoder.h"

namespace {
// Bytes a Read reserves at most up front; larger requests grow as rows come.
const int32_t kReserveLimit = 1 << 20;
}  // namespace

GCCITTDecode::GCCITTDecode(GInStream& source, int32_t k, bool endOfLine, bool encodedByteAlign,
                           int32_t columns, int32_t rows, bool endOfBlock, bool blackIs1,
                           int32_t damagedRowsBeforeError)
    : GCCITTFaxFilter(source, {k, endOfLine, encodedByteAlign, columns, rows, endOfBlock, blackIs1,
                               damagedRowsBeforeError}) {}

GCCITTDecode::GCCITTDecode(GInStream* source, int32_t k, bool endOfLine, bool encodedByteAlign,
                           int32_t columns, int32_t rows, bool endOfBlock, bool blackIs1,
                           int32_t damagedRowsBeforeError)
    : GCCITTFaxFilter(source, {k, endOfLine, encodedByteAlign, columns, rows, endOfBlock, blackIs1,
                               damagedRowsBeforeError}) {}

// Here, where the row decoder is a complete type. It goes before the base
// deletes the source it borrows.
GCCITTDecode::~GCCITTDecode() = default;

void GCCITTDecode::Open() {
    fRowBytes = CheckedRowBytes();
    fRow.SetLength(fRowBytes);
    // For 1,728 columns a row has 216 bytes and 12 rows have 2,592, so the minimum of 4,096
    // applies.
    const int32_t rawSize = std::max(12 * fRowBytes, 4096);
    const Parameters& p = fParameters;
    fCodec.reset(new GCCITTFaxRowDecoder(Source(), p.k, p.encodedByteAlign, p.endOfLine, p.columns, rawSize));
    fRowNumber = 0;
    fEnded = false;
}

bool GCCITTDecode::DecodeRow() {
    if (fEnded) return false;
    const int32_t rows = fParameters.rows;
    // The cast makes a negative count a very large one: -1 becomes 4,294,967,295 rows.
    if (rows != 0 && fRowNumber >= static_cast<uint32_t>(rows)) {
        fEnded = true;
        return false;
    }
    uint8_t* row = fRow.Data();
    const GCCITTFaxRowDecoder::Result result = fCodec->DecodeRow(row);
    // With Rows given, an end-of-block result falls through and its row is delivered like any
    // other.
    if (result == GCCITTFaxRowDecoder::kEndOfData ||
        (result == GCCITTFaxRowDecoder::kEndOfBlock && rows == 0)) {
        fEnded = true;
        return false;
    }
    // The decoder gives 1 for black.
    if (!fParameters.blackIs1)
        for (int32_t i = 0; i < fRowBytes; ++i) row[i] = static_cast<uint8_t>(~row[i]);
    const int32_t columns = fParameters.columns;
    // Runs after the inversion, so the unused bits are 1 for either polarity. With 10 columns,
    // 0xFF >> 2 = 0x3F sets the low six bits of the second byte.
    if (columns % 8 != 0) row[fRowBytes - 1] |= static_cast<uint8_t>(0xFF >> (columns % 8));
    ++fRowNumber;
    return true;
}

int32_t GCCITTDecode::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (max <= 0) return -1;
    if (!fCodec) Open();
    out.Reserve(std::min(max, kReserveLimit));
    DeliverPending(out, max, fPending, fPendingPos);
    // Start from an empty buffer again before the loop below can keep a new remainder.
    if (fPendingPos >= fPending.Length()) {
        fPending.Clear();
        fPendingPos = 0;
    }
    while (out.Length() < max && DecodeRow()) DeliverOrKeep(out, max, fRow.Data(), fRowBytes, fPending, fPendingPos);
    return out.Length() > 0 ? out.Length() : -1;
}

void GCCITTDecode::Rewind() {
    Source().Rewind();
    // The decoder belongs to the old place in the source; dropping it makes the next Read call
    // Open.
    fCodec.reset();
    fPending.Clear();
    fPendingPos = 0;
    fRowNumber = 0;
    fEnded = false;
}
