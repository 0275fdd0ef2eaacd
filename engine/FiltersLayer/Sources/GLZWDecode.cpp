/*
 * Expands LZW data into bytes, with codes of 9 to 12 bits taken from the highest bit down. Read is
 * the driver: it hands out bytes left from the call before, then takes codes from NextCode, adds a
 * table entry for each code that follows another, and has WriteString spell the string out. Table,
 * bit buffer and leftover bytes live on between calls, so decoding resumes anywhere, while the
 * output pointer and its counts hold for a single Read. Start must run before the first code and
 * again after ResetState.
 */
#include "GLZWDecode.h"

#include <cstring>
#include <memory>

#include "GException.h"

namespace {

const int32_t kLZWInvalidData = 2452;
const int32_t kLZWPieceSize = 2048;
const int32_t kClear = 256;
const int32_t kEndOfData = 257;
const int32_t kFirstFree = 258;
const int32_t kMaxWidth = 12;

}  // namespace

GLZWDecode::GLZWDecode(GInStream& source, bool earlyChange)
    : GFilterInStream(source), fInput(kLZWPieceSize), fEarlyChange(earlyChange) {
    for (Entry& e : fTable) e = Entry{-1, 0, 0, 0};
    ResetState();
}

GLZWDecode::GLZWDecode(GInStream* source, bool earlyChange)
    : GFilterInStream(source), fInput(kLZWPieceSize), fEarlyChange(earlyChange) {
    for (Entry& e : fTable) e = Entry{-1, 0, 0, 0};
    ResetState();
}

void GLZWDecode::CopyStateFrom(const GLZWDecode& other) {
    fInput = other.fInput;
    std::memcpy(fOverflow, other.fOverflow, sizeof(fOverflow));
    fOverflowPos = other.fOverflowPos;
    fOverflowLength = other.fOverflowLength;
    // The output pointer belongs to a Read in progress on the other object, so it is not carried
    // over.
    fOut = nullptr;
    fProduced = fWanted = 0;
    fStarted = other.fStarted;
    fPrevious = other.fPrevious;
    fEnded = other.fEnded;
    std::memcpy(fTable, other.fTable, sizeof(fTable));
    fNextCode = other.fNextCode;
    fEarlyChange = other.fEarlyChange;
    fBitBuffer = other.fBitBuffer;
    fBitCount = other.fBitCount;
    fCodeWidth = other.fCodeWidth;
    fGrowthPoint = other.fGrowthPoint;
}

GInStream* GLZWDecode::Clone() {
    // The owner frees the new filter if copying the state throws.
    std::unique_ptr<GLZWDecode> copy(NewOverSourceClone<GLZWDecode>(fEarlyChange));
    if (!copy) return nullptr;
    copy->CopyStateFrom(*this);
    return copy.release();
}

int32_t GLZWDecode::NextCode() {
    while (fBitCount < fCodeWidth) {
        uint8_t b = 0;
        // Bits left over at the end of the data are no code: the data ends.
        if (!fInput.Next(Source(), b)) return kEndOfData;
        fBitBuffer = (fBitBuffer << 8) | b;
        fBitCount = static_cast<uint8_t>(fBitCount + 8);
    }
    fBitCount = static_cast<uint8_t>(fBitCount - fCodeWidth);
    // Older bits remain above fBitCount and are masked off. From 0x80 0x0B a 9-bit code is 0x800B
    // >> 7 = 256, a clear, and 7 bits stay for the next code.
    return static_cast<int32_t>((fBitBuffer >> fBitCount) & ((1u << fCodeWidth) - 1));
}

void GLZWDecode::Start() {
    uint8_t b0 = 0;
    uint8_t b1 = 0;
    if (!fInput.Next(Source(), b0) || !fInput.Next(Source(), b1)) throw GSimpleException(kLZWInvalidData);
    fBitBuffer = (uint32_t(b0) << 8) | b1;
    fBitCount = 16;
    // Only the single-byte strings are filled in. Entries from 258 up may hold old values, since
    // Read refuses codes beyond fNextCode and writes that entry before using it.
    for (int32_t i = 0; i < 256; ++i) fTable[i] = Entry{-1, uint8_t(i), 1, uint8_t(i)};
    fStarted = true;
    ClearTable();
}

void GLZWDecode::ClearTable() {
    fCodeWidth = 9;
    // With early change the width grows one entry sooner, at 511 instead of 512.
    fGrowthPoint = 512 - (fEarlyChange ? 1 : 0);
    fNextCode = kFirstFree;
    fPrevious = -1;
}

void GLZWDecode::WriteString(int32_t code) {
    const int32_t length = fTable[code].length;
    const int32_t room = fWanted - fProduced;
    // A string that does not fit is built in fOverflow, as it can only be written from its end.
    // With length 5 and room for 2, two bytes go out and three wait at position 2. Read empties
    // the overflow before it decodes further, so nothing waiting is overwritten.
    uint8_t* target = length <= room ? fOut + fProduced : fOverflow;
    // Backwards from the last byte; the length bounds the walk.
    int32_t c = code;
    for (int32_t i = length - 1; i >= 0; --i) {
        target[i] = fTable[c].last;
        c = fTable[c].prefix;
    }
    if (length <= room) {
        fProduced += length;
    } else {
        std::memcpy(fOut + fProduced, fOverflow, static_cast<size_t>(room));
        fProduced += room;
        fOverflowPos = room;
        fOverflowLength = length - room;
    }
}

int32_t GLZWDecode::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (fEnded) return -1;
    if (max <= 0) return 0;
    PrepareOutput(out, max);
    fOut = out.Data();
    fProduced = 0;
    fWanted = max;

    if (!fStarted) Start();

    if (fOverflowLength > 0) {
        const int32_t n = fOverflowLength < max ? fOverflowLength : max;
        std::memcpy(fOut, fOverflow + fOverflowPos, static_cast<size_t>(n));
        fOverflowPos += n;
        fOverflowLength -= n;
        fProduced = n;
    }

    const int32_t earlyChange = fEarlyChange ? 1 : 0;
    while (fProduced < fWanted && !fEnded) {
        const int32_t code = NextCode();
        if (code == kEndOfData) {
            fEnded = true;
            break;
        }
        if (code == kClear) {
            ClearTable();
            continue;
        }
        if (fPrevious < 0) {
            // The first code after the start or a clear is a single byte.
            if (code > kEndOfData) throw GSimpleException(kLZWInvalidData);
            fOut[fProduced++] = static_cast<uint8_t>(code);
            fPrevious = static_cast<int16_t>(code);
            continue;
        }
        const int32_t n = fNextCode;
        // A code equal to n names the entry about to be made. After 97, code 258 with n at 258
        // gives entry 258 the prefix 97 and last byte 97, two bytes in all.
        if (code > n) throw GSimpleException(kLZWInvalidData);
        // Once the table is full, codes are still decoded but add no entries until a clear.
        if (n < kTableSize) {
            Entry& entry = fTable[n];
            const Entry& previous = fTable[fPrevious];
            entry.prefix = fPrevious;
            // The code's own string (code == n) begins like the previous one.
            entry.last = code < n ? fTable[code].first : previous.first;
            entry.length = static_cast<int16_t>(previous.length + 1);
            entry.first = previous.first;
            fNextCode = n + 1;
            if (fNextCode == fGrowthPoint && fGrowthPoint != kTableSize - earlyChange &&
                fCodeWidth < kMaxWidth) {
                ++fCodeWidth;
                // The thresholds run 511, 1023, 2047 with early change and 512, 1024, 2048
                // without, switching to 10, 11 and 12 bits.
                fGrowthPoint = earlyChange + 2 * fGrowthPoint;
            }
        }
        WriteString(code);
        fPrevious = static_cast<int16_t>(code);
    }

    out.SetLength(fProduced);
    fOut = nullptr;
    const int32_t produced = fProduced;
    fProduced = fWanted = 0;
    // The loop ends with nothing produced only at the end of data. If bytes came before the end,
    // they are returned first and the next Read gives -1.
    return produced > 0 ? produced : -1;
}

void GLZWDecode::Rewind() {
    // The source and the buffered input have to go back together, or bytes read ahead earlier
    // would come before the first ones.
    Source().Rewind();
    ResetState();
}

void GLZWDecode::ResetState() {
    fInput.Reset();
    fOverflowPos = fOverflowLength = 0;
    fOut = nullptr;
    fProduced = fWanted = 0;
    // Clearing fStarted makes the next Read call Start, which refills the bit buffer and the
    // single-byte entries; the table needs no reset here.
    fStarted = fEnded = false;
    fPrevious = -1;
    fNextCode = kFirstFree;
    fBitBuffer = 0;
    fBitCount = 0;
    fCodeWidth = 9;
    fGrowthPoint = 512 - (fEarlyChange ? 1 : 0);
}
