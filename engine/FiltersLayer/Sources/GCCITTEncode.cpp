/*
 * Codes the whole source into memory on the first Read that asks for bytes, then hands the result
 * out in pieces. Encode gathers full rows, passes each to the row encoder and closes the stream
 * with Finish. fEncoded tells a drained output from one not yet made, and Rewind clears it so that
 * the source is coded again.
 */
#include "GCCITTEncode.h"

#include <algorithm>

#include "GCCITTFaxRowEncoder.h"
#include "GException.h"

GCCITTEncode::GCCITTEncode(GInStream& source, int32_t k, bool endOfLine, bool encodedByteAlign,
                           int32_t columns, int32_t rows, bool endOfBlock, bool blackIs1,
                           int32_t damagedRowsBeforeError)
    : GCCITTFaxFilter(source, {k, endOfLine, encodedByteAlign, columns, rows, endOfBlock, blackIs1,
                               damagedRowsBeforeError}) {}

GCCITTEncode::GCCITTEncode(GInStream* source, int32_t k, bool endOfLine, bool encodedByteAlign,
                           int32_t columns, int32_t rows, bool endOfBlock, bool blackIs1,
                           int32_t damagedRowsBeforeError)
    : GCCITTFaxFilter(source, {k, endOfLine, encodedByteAlign, columns, rows, endOfBlock, blackIs1,
                               damagedRowsBeforeError}) {}

void GCCITTEncode::Encode() {
    const int32_t rowBytes = CheckedRowBytes();
    const Parameters& p = fParameters;
    // Filled locally and swapped in at the end, so that an exception leaves fOutput and fEncoded
    // unchanged. Rows already read from the source stay consumed.
    GBuffer output;
    GCCITTFaxRowEncoder coder(output, p.k, p.endOfLine, p.encodedByteAlign, p.columns);
    GBuffer row;
    if (p.rows != 0) {
        const uint32_t rows = static_cast<uint32_t>(p.rows);
        for (uint32_t i = 0; i < rows; ++i) {
            if (ReadFull(Source(), row, rowBytes) != rowBytes) throw GSimpleException(2453);
            coder.EncodeRow(row.Data(), p.blackIs1);
        }
    } else {
        while (ReadFull(Source(), row, rowBytes) == rowBytes) coder.EncodeRow(row.Data(), p.blackIs1);
    }
    // Has to come before the swap, because the encoder writes into the local buffer.
    coder.Finish(p.endOfBlock);
    fOutput.Swap(output);
    fOutputPos = 0;
    fEncoded = true;
}

int32_t GCCITTEncode::Read(GBuffer& out, int32_t max) {
    out.Clear();
    // Returns before Encode, so such a call does not touch the source.
    if (max <= 0) return 0;
    if (!fEncoded) Encode();
    const int32_t left = fOutput.Length() - fOutputPos;
    // After draining, fOutput is empty but fEncoded is still true, so further calls end here
    // instead of coding again.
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
    Source().Rewind();
    GBuffer().Swap(fOutput);
    fOutputPos = 0;
    fEncoded = false;
}
