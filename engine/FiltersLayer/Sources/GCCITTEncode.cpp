#include "GCCITTEncode.h"

#include <algorithm>

#include "GCCITTFaxRowEncoder.h"
#include "GException.h"

GCCITTEncode::GCCITTEncode(GInStream& source, int32_t k, bool endOfLine, bool encodedByteAlign,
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
      fEncoded(false),
      fOutputPos(0) {}

GCCITTEncode::GCCITTEncode(GInStream* source, int32_t k, bool endOfLine, bool encodedByteAlign,
                           int32_t columns, int32_t rows, bool endOfBlock, bool blackIs1,
                           int32_t damagedRowsBeforeError)
    : GCCITTEncode(*source, k, endOfLine, encodedByteAlign, columns, rows, endOfBlock, blackIs1,
                   damagedRowsBeforeError) {
    fOwnsSource = true;
}

GCCITTEncode::~GCCITTEncode() {
    if (fOwnsSource) delete fSource;
}

GInStream* GCCITTEncode::Clone() { return nullptr; }

void GCCITTEncode::Encode() {
    if (fColumns < 1 || fColumns > kMaxColumns) throw GSimpleException(2458);
    const int32_t rowBytes = (fColumns + 7) / 8;
    GBuffer output;
    GCCITTFaxRowEncoder coder(output, fK, fEndOfLine, fEncodedByteAlign, fColumns);
    GBuffer row;
    if (fRows != 0) {
        const uint32_t rows = static_cast<uint32_t>(fRows);
        for (uint32_t i = 0; i < rows; ++i) {
            if (fSource->Read(row, rowBytes) != rowBytes || row.Length() != rowBytes)
                throw GSimpleException(2453);
            coder.EncodeRow(row.Data(), fBlackIs1);
        }
    } else {
        while (fSource->Read(row, rowBytes) == rowBytes && row.Length() == rowBytes)
            coder.EncodeRow(row.Data(), fBlackIs1);
    }
    coder.Finish(fEndOfBlock);
    fOutput.Swap(output);
    fOutputPos = 0;
    fEncoded = true;
}

int32_t GCCITTEncode::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (max <= 0) return 0;
    if (!fEncoded) Encode();
    const int32_t left = fOutput.Length() - fOutputPos;
    if (left <= 0) return -1;
    const int32_t n = std::min(max, left);
    out.Append(fOutput.Data() + fOutputPos, n);
    fOutputPos += n;
    if (fOutputPos >= fOutput.Length()) {
        // Drained: the coded stream is no longer needed.
        GBuffer().Swap(fOutput);
        fOutputPos = 0;
    }
    return n;
}

void GCCITTEncode::Rewind() {
    fSource->Rewind();
    GBuffer().Swap(fOutput);
    fOutputPos = 0;
    fEncoded = false;
}
