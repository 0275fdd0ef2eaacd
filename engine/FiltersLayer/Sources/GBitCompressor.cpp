/*
 * Gathers one-byte samples from the source and packs them into bytes, the first sample in the top
 * bits. A Read fills fSamples, straight from the source or, with a row width, through FetchRows,
 * which adds the padding, and then packs the samples group by group. fRowPosition carries the
 * place in the current row from one Read to the next, so Clone copies it and Rewind sets it back
 * to 0.
 */
#include "GBitCompressor.h"

#include <algorithm>
#include <memory>

#include "GException.h"

namespace {
// The most samples fetched for one Read: a caller asking for an enormous
// count gets a short one instead of a scratch buffer of eight times its size.
constexpr int64_t kMaxSamplesPerRead = int64_t{1} << 30;
}  // namespace

GBitCompressor::GBitCompressor(GInStream* source, int32_t bits) : GBitCompressor(source, bits, 0) {}

GBitCompressor::GBitCompressor(GInStream* source, int32_t bits, int32_t rowWidth)
    : GFilterInStream(source), fBits(bits), fSamplesPerByte(1), fMask(255), fRowWidth(rowWidth),
      fRowPosition(0), fPadding(0) {
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8) throw GSimpleException(2452);
    fSamplesPerByte = 8 / bits;
    fMask = (1 << bits) - 1;
    // For 10 samples of 1 bit, 10 % 8 = 2, so 8 - 2 = 6 zero samples follow each row. The outer
    // remainder turns 8 into 0 for a row that already ends on a byte.
    if (fRowWidth > 0) fPadding = (fSamplesPerByte - fRowWidth % fSamplesPerByte) % fSamplesPerByte;
}

GInStream* GBitCompressor::Clone() {
    std::unique_ptr<GBitCompressor> clone(NewOverSourceClone<GBitCompressor>(fBits, fRowWidth));
    if (!clone) return nullptr;
    clone->fRowPosition = fRowPosition;
    return clone.release();
}

void GBitCompressor::FetchRows(int64_t wanted) {
    fSamples.Clear();
    while (fSamples.Length() < wanted) {
        // Stops at the row's end, so that the padding can go in before the next row's first
        // sample.
        const int64_t rest = std::min<int64_t>(fRowWidth - fRowPosition, wanted - fSamples.Length());
        const int32_t got = Source().Read(fPiece, static_cast<int32_t>(rest));
        if (got <= 0) break;
        fSamples.Append(fPiece.Data(), got);
        fRowPosition = (fRowPosition + got) % fRowWidth;
        if (fRowPosition == 0) {
            // wanted is a multiple of the samples per byte and every row
            // starts on one, so the padding always fits below it.
            for (int32_t k = 0; k < fPadding && fSamples.Length() < wanted; ++k) fSamples.AppendByte(0);
        }
    }
}

int32_t GBitCompressor::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (max <= 0) return -1;
    // The product is taken in 64 bits because max * 8 can exceed 32. The cap is a multiple of 8,
    // so wanted still makes whole bytes.
    const int64_t wanted = std::min<int64_t>(int64_t{max} * fSamplesPerByte, kMaxSamplesPerRead);
    if (fRowWidth > 0) {
        FetchRows(wanted);
    } else if (Source().Read(fSamples, static_cast<int32_t>(wanted)) <= 0) {
        fSamples.Clear();
    }
    const int32_t n = fSamples.Length();
    if (n <= 0) return -1;

    const int32_t packed = n / fSamplesPerByte + (n % fSamplesPerByte != 0 ? 1 : 0);
    PrepareOutput(out, packed);
    out.SetLength(packed);
    uint8_t* to = out.Data();
    const uint8_t* from = fSamples.Data();
    for (int32_t j = 0; j < packed; ++j) {
        const int32_t group = std::min(fSamplesPerByte, n - j * fSamplesPerByte);
        uint32_t byte = 0;
        for (int32_t k = 0; k < group; ++k) {
            // With 2 bits, the samples 3, 1, 0, 2 are shifted by 6, 4, 2 and 0 and give 11 01 00
            // 10, or 0xD2.
            byte |= (static_cast<uint32_t>(*from++) & fMask) << (8 - fBits * (k + 1));
        }
        to[j] = static_cast<uint8_t>(byte);
    }
    return packed;
}

void GBitCompressor::Rewind() {
    Source().Rewind();
    fRowPosition = 0;
}
