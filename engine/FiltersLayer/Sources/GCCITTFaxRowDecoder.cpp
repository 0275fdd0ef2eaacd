#include "GCCITTFaxRowDecoder.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "GCCITTFaxCodes.h"
#include "GInStream.h"

namespace {

// Zero bits that make an end-of-line code: eleven, then a one bit. Fill bits
// before the code only lengthen the run of zeros.
const int32_t kEOLZeros = 11;

void FillBlack(uint8_t* row, int32_t start, int32_t end) {
    // Bits [start, end) of the row, most significant bit first.
    int32_t first = start >> 3;
    const int32_t last = (end - 1) >> 3;
    const uint8_t headMask = static_cast<uint8_t>(0xFF >> (start & 7));
    const uint8_t tailMask = static_cast<uint8_t>(0xFF << (7 - ((end - 1) & 7)));
    if (first == last) {
        row[first] |= static_cast<uint8_t>(headMask & tailMask);
        return;
    }
    row[first] |= headMask;
    ++first;
    if (last > first) std::memset(row + first, 0xFF, static_cast<size_t>(last - first));
    row[last] |= tailMask;
}

}  // namespace

GCCITTFaxRowDecoder::GCCITTFaxRowDecoder(GInStream& source, int32_t k, bool byteAlign, bool endOfLine,
                                         int32_t columns, int32_t rawSize)
    : fSource(&source),
      fK(k),
      fByteAlign(byteAlign),
      fEndOfLine(endOfLine && k >= 0),
      fColumns(columns),
      fRowBytes((columns + 7) / 8),
      fRaw(static_cast<size_t>(std::max(rawSize, 64))),
      fRawLength(0),
      fBitPos(0),
      fConsumed(0),
      fSourceEnded(false),
      fCurrent(static_cast<size_t>(columns) + 4, columns),
      fCurrentCount(0),
      fReference(static_cast<size_t>(columns) + 4, columns),
      fReferenceCount(0),
      fResync(false),
      fRanOut(false),
      fKeeping(false),
      fKeepFrom(0) {}

GCCITTFaxRowDecoder::Result GCCITTFaxRowDecoder::DecodeRow(uint8_t* row) {
    const uint64_t start = fConsumed;
    bool twoDimensional = false;
    bool choice = false;
    fKeeping = true;
    fKeepFrom = start;
    Start begin = StartRow(twoDimensional, true, choice);
    bool good = begin == kStartRow && (twoDimensional ? Decode2D() : Decode1D());
    if (choice && good) {
        // Data with end-of-line codes has one after each row, or nothing.
        bool ended = false;
        good = LeadingZeros(kEOLZeros, ended) >= kEOLZeros || ended;
    }
    if (choice && !good && fKeeping) {
        // The row start read as an end-of-line code did not give a row that
        // an end-of-line code follows: read it as fill bits before a row on
        // the next byte boundary instead.
        fBitPos -= static_cast<int64_t>(fConsumed - start);
        fConsumed = start;
        fRanOut = false;
        begin = StartRow(twoDimensional, false, choice);
        good = begin == kStartRow && (twoDimensional ? Decode2D() : Decode1D());
    }
    fKeeping = false;
    if (begin != kStartRow) {
        Render(fReference, fReferenceCount, row);
        return begin == kStartEndOfBlock ? kEndOfBlock : kEndOfData;
    }
    if (good) {
        std::swap(fCurrent, fReference);
        fReferenceCount = fCurrentCount;
        Render(fReference, fReferenceCount, row);
        return kGoodRow;
    }
    if (fRanOut) {
        // The data ends inside the row: nothing after it can be a row.
        fRanOut = false;
        Consume(BitsLeft());
    } else if (fConsumed == start && Ensure(1)) {
        // A bad code is left where it was met; the next row must not meet it
        // at the same place again.
        Consume(1);
    }
    if (fEndOfLine) fResync = true;
    Render(fReference, fReferenceCount, row);
    return kDamagedRow;
}

GCCITTFaxRowDecoder::Start GCCITTFaxRowDecoder::StartRow(bool& twoDimensional, bool preferEOL, bool& choice) {
    twoDimensional = fK < 0;
    choice = false;
    int32_t eols = 0;
    if (fResync) {
        fResync = false;
        if (!SkipToEOL()) return kStartEndOfData;
        eols = 1;
    } else if (fByteAlign && !fEndOfLine && !EndOfBlockAhead()) {
        // Without end-of-line codes the row itself starts on a byte boundary.
        // (With them, the fill bits come before each code and are zeros like
        // the code's own.) Data that has end-of-line codes all the same puts
        // the fill bits before each code so that it ends on a byte boundary;
        // such a code is taken as one, unless no row, or a row without an
        // end-of-line code after it, follows.
        if (preferEOL && EOLEndsOnByteAhead()) {
            choice = true;
        } else {
            const int32_t fill = static_cast<int32_t>((8 - (fBitPos & 7)) & 7);
            if (fill > 0 && Ensure(fill)) Consume(fill);
        }
    }
    for (;;) {
        if (eols > 0 && fK > 0) {
            // In two-dimensional coding every end-of-line code carries a tag
            // bit; a tag bit followed by another code continues the sequence.
            if (BitAt(kEOLZeros) < 0) break;
            bool follows = true;
            for (int32_t i = 1; i <= kEOLZeros && follows; ++i) follows = BitAt(i) == 0;
            if (!follows) break;
            Consume(1);
        }
        bool ended = false;
        const int32_t zeros = LeadingZeros(kEOLZeros, ended);
        if (ended) {
            Consume(BitsLeft());
            return eols >= 2 ? kStartEndOfBlock : kStartEndOfData;
        }
        if (zeros < kEOLZeros) break;
        if (!SkipZerosAndOne()) return eols >= 2 ? kStartEndOfBlock : kStartEndOfData;
        ++eols;
    }
    if (eols >= 2) {
        // The tag bit of the sequence's last code.
        if (fK > 0 && Ensure(1)) Consume(1);
        return kStartEndOfBlock;
    }
    if (fK > 0) {
        if (!Ensure(1)) return kStartEndOfData;
        twoDimensional = Peek(1) == 0;
        Consume(1);
    }
    return kStartRow;
}

bool GCCITTFaxRowDecoder::EndOfBlockAhead() {
    // Two end-of-line codes (with a tag bit between them in two-dimensional
    // coding) at the read position, before any fill bits are stepped over.
    int32_t at = 0;
    for (int32_t code = 0; code < 2; ++code) {
        int32_t zeros = 0;
        while (zeros < kEOLZeros + 8 && BitAt(at + zeros) == 0) ++zeros;
        if (zeros < kEOLZeros || BitAt(at + zeros) != 1) return false;
        at += zeros + 1;
        if (code == 0 && fK > 0) {
            if (BitAt(at) < 0) return false;
            ++at;
        }
    }
    return true;
}

bool GCCITTFaxRowDecoder::EOLEndsOnByteAhead() {
    if ((fBitPos & 7) == 0) return false;
    int32_t zeros = 0;
    while (zeros < kEOLZeros + 8 && BitAt(zeros) == 0) ++zeros;
    return zeros >= kEOLZeros && BitAt(zeros) == 1 && ((fBitPos + zeros) & 7) == 7;
}

bool GCCITTFaxRowDecoder::Decode1D() {
    fCurrentCount = 0;
    int32_t position = 0;
    bool black = false;
    while (position < fColumns) {
        const int32_t run = ReadRun(black);
        if (run < 0 || run > fColumns - position) return false;
        position += run;
        Push(position);
        black = !black;
    }
    return true;
}

bool GCCITTFaxRowDecoder::Decode2D() {
    fCurrentCount = 0;
    int32_t* ref = fReference.data();
    ref[fReferenceCount] = ref[fReferenceCount + 1] = ref[fReferenceCount + 2] = fColumns;
    int32_t a0 = -1;  // the imaginary white element before the row
    int32_t color = 0;
    int32_t index = 0;
    while (a0 < fColumns) {
        // b1: the first element of the reference row right of a0 whose
        // colour is the opposite of a0's; b2: the element after it.
        while (index > 0 && ref[index - 1] > a0) --index;
        while (ref[index] <= a0) ++index;
        if ((index & 1) != color) ++index;
        const int32_t b1 = ref[index];
        const int32_t b2 = ref[index + 1];

        const bool whole = Ensure(GCCITTFaxCodes::kModeLookupBits);
        const GCCITTFaxCodes::ModeEntry& mode =
            GCCITTFaxCodes::LookupMode(Peek(GCCITTFaxCodes::kModeLookupBits));
        if (mode.length == 0 || mode.length > BitsLeft()) {
            fRanOut = !whole;
            return false;
        }
        switch (mode.kind) {
            case GCCITTFaxCodes::kModePass:
                Consume(mode.length);
                a0 = b2;
                break;
            case GCCITTFaxCodes::kModeHorizontal: {
                Consume(mode.length);
                const int32_t run1 = ReadRun(color != 0);
                if (run1 < 0) return false;
                const int32_t run2 = ReadRun(color == 0);
                if (run2 < 0) return false;
                const int64_t a1 = static_cast<int64_t>(std::max(a0, 0)) + run1;
                const int64_t a2 = a1 + run2;
                if (a2 > fColumns || a2 <= a0) return false;
                Push(static_cast<int32_t>(a1));
                Push(static_cast<int32_t>(a2));
                a0 = static_cast<int32_t>(a2);
                break;
            }
            case GCCITTFaxCodes::kModeVertical: {
                const int32_t a1 = b1 + mode.offset;
                if (a1 < 0 || a1 > fColumns || a1 <= a0) return false;
                Consume(mode.length);
                Push(a1);
                a0 = a1;
                color ^= 1;
                break;
            }
            default:
                // Uncompressed mode and other extensions are not supported.
                return false;
        }
    }
    return true;
}

int32_t GCCITTFaxRowDecoder::ReadRun(bool black) {
    int32_t total = 0;
    for (;;) {
        const bool whole = Ensure(GCCITTFaxCodes::kRunLookupBits);
        const GCCITTFaxCodes::RunEntry& e =
            GCCITTFaxCodes::LookupRun(black, Peek(GCCITTFaxCodes::kRunLookupBits));
        if (e.length == 0 || e.length > BitsLeft()) {
            fRanOut = !whole;
            return -1;
        }
        Consume(e.length);
        total += e.run;
        if (total > fColumns) return -1;
        if (!e.makeup) return total;
    }
}

void GCCITTFaxRowDecoder::Push(int32_t position) {
    // Changing elements ascend; a run of length zero takes back the element
    // before it, so the list never holds more than columns + 1 elements.
    if (fCurrentCount > 0 && fCurrent[fCurrentCount - 1] == position) {
        --fCurrentCount;
        return;
    }
    if (fCurrentCount > fColumns) return;
    fCurrent[fCurrentCount++] = position;
}

void GCCITTFaxRowDecoder::Render(const std::vector<int32_t>& changes, int32_t count, uint8_t* row) const {
    std::memset(row, 0, static_cast<size_t>(fRowBytes));
    for (int32_t i = 0; i < count; i += 2) {
        const int32_t start = changes[i];
        int32_t end = i + 1 < count ? changes[i + 1] : fColumns;
        if (end > fColumns) end = fColumns;
        if (start < end) FillBlack(row, start, end);
    }
}

bool GCCITTFaxRowDecoder::Ensure(int32_t bits) {
    while (BitsLeft() < bits) {
        if (fSourceEnded) return false;
        const int32_t before = fRawLength;
        Refill();
        if (fRawLength == before && !fSourceEnded) return false;
    }
    return true;
}

void GCCITTFaxRowDecoder::Refill() {
    int64_t keep = fBitPos;
    if (fKeeping) {
        // Bytes of the row being tried are kept for a second reading, while
        // there is room for them.
        keep = fBitPos - static_cast<int64_t>(fConsumed - fKeepFrom);
        if (fRawLength - (keep >> 3) >= static_cast<int64_t>(fRaw.size())) {
            fKeeping = false;
            keep = fBitPos;
        }
    }
    const int32_t firstUnread = static_cast<int32_t>(keep >> 3);
    if (firstUnread > 0) {
        std::memmove(fRaw.data(), fRaw.data() + firstUnread, static_cast<size_t>(fRawLength - firstUnread));
        fRawLength -= firstUnread;
        fBitPos -= static_cast<int64_t>(firstUnread) * 8;
    }
    const int32_t room = static_cast<int32_t>(fRaw.size()) - fRawLength;
    if (room <= 0) return;
    const int32_t got = fSource->Read(fScratch, room);
    if (got <= 0) {
        fSourceEnded = true;
        fScratch.Clear();
        return;
    }
    const int32_t n = std::min(got, std::min(room, fScratch.Length()));
    std::memcpy(fRaw.data() + fRawLength, fScratch.Data(), static_cast<size_t>(n));
    fRawLength += n;
}

uint32_t GCCITTFaxRowDecoder::Peek(int32_t bits) {
    // Up to 25 bits; bits past the end of the data read as zero.
    Ensure(bits);
    const int64_t byte = fBitPos >> 3;
    uint32_t v = 0;
    for (int64_t i = 0; i < 4; ++i) {
        v <<= 8;
        if (byte + i < fRawLength) v |= fRaw[static_cast<size_t>(byte + i)];
    }
    return (v << (fBitPos & 7)) >> (32 - bits);
}

void GCCITTFaxRowDecoder::Consume(int64_t bits) {
    fBitPos += bits;
    fConsumed += static_cast<uint64_t>(bits);
}

int32_t GCCITTFaxRowDecoder::LeadingZeros(int32_t limit, bool& ended) {
    ended = false;
    Ensure(limit + 1);
    const int64_t left = BitsLeft();
    const int32_t available = static_cast<int32_t>(std::min<int64_t>(left, limit + 1));
    if (available == 0) {
        ended = true;
        return 0;
    }
    const uint32_t bits = Peek(available);
    for (int32_t i = 0; i < available; ++i) {
        if ((bits >> (available - 1 - i)) & 1u) return i;
        if (i + 1 == limit) return limit;
    }
    ended = true;
    return available;
}

int32_t GCCITTFaxRowDecoder::BitAt(int32_t offset) {
    if (!Ensure(offset + 1)) return -1;
    const int64_t bit = fBitPos + offset;
    return (fRaw[static_cast<size_t>(bit >> 3)] >> (7 - (bit & 7))) & 1;
}

bool GCCITTFaxRowDecoder::SkipZerosAndOne() {
    for (;;) {
        if (!Ensure(1)) return false;
        if ((fBitPos & 7) == 0 && BitsLeft() >= 8 && fRaw[static_cast<size_t>(fBitPos >> 3)] == 0) {
            Consume(8);
            continue;
        }
        const bool one = Peek(1) != 0;
        Consume(1);
        if (one) return true;
    }
}

bool GCCITTFaxRowDecoder::SkipToEOL() {
    for (;;) {
        bool ended = false;
        const int32_t zeros = LeadingZeros(kEOLZeros, ended);
        if (ended) {
            Consume(BitsLeft());
            return false;
        }
        if (zeros >= kEOLZeros) return SkipZerosAndOne();
        Consume(zeros + 1);
    }
}
