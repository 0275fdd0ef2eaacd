/*
 * Turns each 1-bit row into a list of colour-change positions, chooses one- or two-dimensional
 * coding for it and packs the code words into bytes appended to the output. The list just coded is
 * then swapped in as the reference for the next row, so rows must arrive in order. Finish comes
 * last, because up to 7 bits stay pending until it pads them to a byte.
 */
#include "GCCITTFaxRowEncoder.h"

#include <cstdlib>
#include <utility>

#include "GBuffer.h"
#include "GCCITTFaxCodes.h"

GCCITTFaxRowEncoder::GCCITTFaxRowEncoder(GBuffer& output, int32_t k, bool endOfLine, bool byteAlign,
                                         int32_t columns)
    : fOutput(&output),
      fK(k),
      fEndOfLine(endOfLine && k >= 0),
      fByteAlign(byteAlign),
      fColumns(columns),
      fRowsSince1D(0),
      fBits(0),
      fBitCount(0),
      fTotalBits(0),
      fCurrent(static_cast<size_t>(columns) + 4, columns),
      fCurrentCount(0),
      fReference(static_cast<size_t>(columns) + 4, columns),
      fReferenceCount(0) {}

void GCCITTFaxRowEncoder::EncodeRow(const uint8_t* row, bool blackIs1) {
    // Changing elements: every position whose colour differs from the pixel
    // before it, the row starting after an imaginary white pixel.
    fCurrentCount = 0;
    // After the XOR a 1 bit is black for either input polarity.
    const uint8_t flip = blackIs1 ? 0 : 0xFF;
    int32_t color = 0;
    for (int32_t x = 0; x < fColumns;) {
        const uint8_t byte = static_cast<uint8_t>(row[x >> 3] ^ flip);
        // The shortcut needs a whole byte inside the row, so the padding bits of the last byte are
        // never taken for pixels.
        if ((x & 7) == 0 && x + 8 <= fColumns && byte == (color ? 0xFF : 0x00)) {
            x += 8;
            continue;
        }
        const int32_t pixel = (byte >> (7 - (x & 7))) & 1;
        if (pixel != color) {
            fCurrent[fCurrentCount++] = x;
            color = pixel;
        }
        ++x;
    }
    fCurrent[fCurrentCount] = fCurrent[fCurrentCount + 1] = fCurrent[fCurrentCount + 2] = fColumns;

    bool twoDimensional = fK < 0;
    if (fK > 0) {
        // The count includes the one-dimensional row: with fK 4 it reads 0, 1, 2, 3, 4 before
        // successive rows, giving one one-dimensional row, three two-dimensional ones, then a
        // restart.
        twoDimensional = fRowsSince1D > 0 && fRowsSince1D < fK;
        fRowsSince1D = twoDimensional ? fRowsSince1D + 1 : 1;
    }
    if (fEndOfLine) {
        PutEOL(fByteAlign);
    } else if (fByteAlign) {
        AlignToByte();
    }
    if (fK > 0) Put(twoDimensional ? 0 : 1, 1);
    if (twoDimensional)
        Encode2D();
    else
        Encode1D();
    std::swap(fCurrent, fReference);
    fReferenceCount = fCurrentCount;
}

void GCCITTFaxRowEncoder::Encode1D() {
    int32_t position = 0;
    bool black = false;
    for (int32_t i = 0; i <= fCurrentCount; ++i) {
        // A row that starts black has its first change at 0, so a white run of 0 comes out first
        // and the colours still alternate from white.
        const int32_t next = i < fCurrentCount ? fCurrent[i] : fColumns;
        PutRun(black, next - position);
        position = next;
        black = !black;
        if (position >= fColumns) break;
    }
}

void GCCITTFaxRowEncoder::Encode2D() {
    const int32_t* cur = fCurrent.data();
    int32_t* ref = fReference.data();
    ref[fReferenceCount] = ref[fReferenceCount + 1] = ref[fReferenceCount + 2] = fColumns;
    // Starting at -1 lets a change at column 0 count as right of a0.
    int32_t a0 = -1;
    int32_t color = 0;
    int32_t ai = 0;
    // Unlike ai, bi may step back: a negative vertical offset leaves a0 left of b1, where earlier
    // reference changes can matter again.
    int32_t bi = 0;
    while (a0 < fColumns) {
        while (cur[ai] <= a0) ++ai;
        const int32_t a1 = cur[ai];
        const int32_t a2 = cur[ai + 1];
        while (bi > 0 && ref[bi - 1] > a0) --bi;
        while (ref[bi] <= a0) ++bi;
        // Even entries turn black and odd ones white, so b1 needs the parity of color. This step
        // can reach the second sentinel, and b2 then reads the third.
        if ((bi & 1) != color) ++bi;
        const int32_t b1 = ref[bi];
        const int32_t b2 = ref[bi + 1];
        if (b2 < a1) {
            const GCCITTFaxCodes::Code code = GCCITTFaxCodes::Pass();
            PutCode(code.bits, code.length);
            a0 = b2;
        } else if (std::abs(a1 - b1) <= 3) {
            const GCCITTFaxCodes::Code code = GCCITTFaxCodes::Vertical(a1 - b1);
            PutCode(code.bits, code.length);
            a0 = a1;
            color ^= 1;
        } else {
            const GCCITTFaxCodes::Code code = GCCITTFaxCodes::Horizontal();
            PutCode(code.bits, code.length);
            // The first run counts from column 0, not from the imaginary pixel at -1.
            PutRun(color != 0, a1 - (a0 < 0 ? 0 : a0));
            PutRun(color == 0, a2 - a1);
            a0 = a2;
        }
    }
}

void GCCITTFaxRowEncoder::PutRun(bool black, int32_t run) {
    // Runs up to 2623 fit one make-up code plus a terminating code. A run of 5000 goes out as
    // 2560, 2432 and 8.
    while (run >= GCCITTFaxCodes::kMaxMakeup + 64) {
        const GCCITTFaxCodes::Code code = GCCITTFaxCodes::Makeup(black, GCCITTFaxCodes::kMaxMakeup);
        PutCode(code.bits, code.length);
        run -= GCCITTFaxCodes::kMaxMakeup;
    }
    if (run >= 64) {
        const GCCITTFaxCodes::Code code = GCCITTFaxCodes::Makeup(black, run - run % 64);
        PutCode(code.bits, code.length);
        run %= 64;
    }
    const GCCITTFaxCodes::Code code = GCCITTFaxCodes::Terminating(black, run);
    PutCode(code.bits, code.length);
}

void GCCITTFaxRowEncoder::PutEOL(bool alignEnd) {
    // The 12-bit code must start 4 bits into a byte: at bit 6, 6 fill bits lead to 12 and the code
    // ends at 24.
    if (alignEnd) {
        // Fill bits so that the code ends on a byte boundary.
        const int32_t fill = static_cast<int32_t>(((4 - fTotalBits % 8) + 8) % 8);
        if (fill > 0) Put(0, fill);
    }
    Put(GCCITTFaxCodes::kEOLCode, GCCITTFaxCodes::kEOLLength);
}

void GCCITTFaxRowEncoder::AlignToByte() {
    const int32_t fill = static_cast<int32_t>((8 - fTotalBits % 8) % 8);
    if (fill > 0) Put(0, fill);
}

void GCCITTFaxRowEncoder::Finish(bool endOfBlock) {
    if (endOfBlock) {
        const int32_t count = fK < 0 ? 2 : 6;
        if (fByteAlign) {
            // Only the first code of the closing sequence is aligned; the others follow it
            // directly.
            if (fEndOfLine)
                PutEOL(true);
            else {
                AlignToByte();
                Put(GCCITTFaxCodes::kEOLCode, GCCITTFaxCodes::kEOLLength);
            }
        } else {
            Put(GCCITTFaxCodes::kEOLCode, GCCITTFaxCodes::kEOLLength);
        }
        if (fK > 0) Put(1, 1);
        for (int32_t i = 1; i < count; ++i) {
            Put(GCCITTFaxCodes::kEOLCode, GCCITTFaxCodes::kEOLLength);
            if (fK > 0) Put(1, 1);
        }
    }
    AlignToByte();
}

void GCCITTFaxRowEncoder::Put(uint32_t bits, int32_t length) {
    // length is at most 13; fBits holds fewer than 8 bits between calls.
    fBits = (fBits << length) | (bits & ((1u << length) - 1));
    fBitCount += length;
    fTotalBits += length;
    while (fBitCount >= 8) {
        fBitCount -= 8;
        fOutput->AppendByte(static_cast<uint8_t>(fBits >> fBitCount));
    }
    // Drops the bits already written, so at most 7 + 13 = 20 bits are ever held and the shift
    // loses none.
    fBits &= (1u << fBitCount) - 1;
}
