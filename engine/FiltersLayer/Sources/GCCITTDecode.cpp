#include "GCCITTDecode.h"

#include <algorithm>

#include "GCCITTFaxRowDecoder.h"
#include "GException.h"

namespace {
// Bytes a Read reserves at most up front; larger requests grow as rows come.
const int32_t kReserveLimit = 1 << 20;
}  // namespace

GCCITTDecode::GCCITTDecode(GInStream& source, int32_t k, bool endOfLine, bool encodedByteAlign,
                           int32_t columns, int32_t rows, bool endOfBlock, bool blackIs1,
                           int32_t damagedRowsBeforeError)
    : fSource(&source),
      fOwnsSource(false),
      fK(k),
      fEndOfLine(endOfLine),
      fEncodedByteAlign(encodedByteAlign),
      fColumns(columns),
      fRows(rows),
      fEndOfBlock(endOfBlock),
      fBlackIs1(blackIs1),
      fDamagedRowsBeforeError(damagedRowsBeforeError),
      fRowBytes(0),
      fPendingPos(0),
      fRowNumber(0),
      fEnded(false) {}

GCCITTDecode::GCCITTDecode(GInStream* source, int32_t k, bool endOfLine, bool encodedByteAlign,
                           int32_t columns, int32_t rows, bool endOfBlock, bool blackIs1,
                           int32_t damagedRowsBeforeError)
    : GCCITTDecode(*source, k, endOfLine, encodedByteAlign, columns, rows, endOfBlock, blackIs1,
                   damagedRowsBeforeError) {
    fOwnsSource = true;
}

GCCITTDecode::~GCCITTDecode() {
    fCodec.reset();
    if (fOwnsSource) delete fSource;
}

GInStream* GCCITTDecode::Clone() { return nullptr; }

void GCCITTDecode::Open() {
    if (fColumns < 1 || fColumns > kMaxColumns) throw GSimpleException(2458);
    fRowBytes = (fColumns + 7) / 8;
    fRow.SetLength(fRowBytes);
    const int32_t rawSize = std::max(12 * fRowBytes, 4096);
    fCodec.reset(new GCCITTFaxRowDecoder(*fSource, fK, fEncodedByteAlign, fEndOfLine, fColumns, rawSize));
    fRowNumber = 0;
    fEnded = false;
}

bool GCCITTDecode::DecodeRow() {
    if (fEnded) return false;
    if (fRows != 0 && fRowNumber >= static_cast<uint32_t>(fRows)) {
        fEnded = true;
        return false;
    }
    uint8_t* row = fRow.Data();
    const GCCITTFaxRowDecoder::Result result = fCodec->DecodeRow(row);
    if (result == GCCITTFaxRowDecoder::kEndOfData ||
        (result == GCCITTFaxRowDecoder::kEndOfBlock && fRows == 0)) {
        fEnded = true;
        return false;
    }
    // The decoder gives 1 for black.
    if (!fBlackIs1)
        for (int32_t i = 0; i < fRowBytes; ++i) row[i] = static_cast<uint8_t>(~row[i]);
    if (fColumns % 8 != 0) row[fRowBytes - 1] |= static_cast<uint8_t>(0xFF >> (fColumns % 8));
    ++fRowNumber;
    return true;
}

int32_t GCCITTDecode::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (max <= 0) return -1;
    if (!fCodec) Open();
    out.Reserve(std::min(max, kReserveLimit));
    const int32_t pending = fPending.Length() - fPendingPos;
    if (pending > 0) {
        const int32_t n = std::min(pending, max);
        out.Append(fPending.Data() + fPendingPos, n);
        fPendingPos += n;
    }
    if (fPendingPos >= fPending.Length()) {
        fPending.Clear();
        fPendingPos = 0;
    }
    while (out.Length() < max && DecodeRow()) {
        const int32_t n = std::min(fRowBytes, max - out.Length());
        out.Append(fRow.Data(), n);
        if (n < fRowBytes) {
            fPending.Clear();
            fPending.Append(fRow.Data() + n, fRowBytes - n);
            fPendingPos = 0;
        }
    }
    return out.Length() > 0 ? out.Length() : -1;
}

void GCCITTDecode::Rewind() {
    fSource->Rewind();
    fCodec.reset();
    fPending.Clear();
    fPendingPos = 0;
    fRowNumber = 0;
    fEnded = false;
}
