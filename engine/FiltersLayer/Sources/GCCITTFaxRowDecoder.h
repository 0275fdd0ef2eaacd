#pragma once
// Row-level fax decoder: reads Group 3 (one- or two-dimensional) or Group 4
// coded data from a source stream, one row at a time, and tells a good row
// from a damaged one and from the end-of-block sequence.
//
// It keeps a raw-data buffer of fixed size, filled from the source whenever
// the bits it holds run short, and the changing elements (the positions
// where the colour changes) of the row being decoded and of the last good
// row, which is the reference row of two-dimensional coding and what a
// damaged row is replaced by. Memory is bounded by the column count; every
// row consumes at least one bit of input or ends the data, so damaged data
// cannot make it loop.
#include <cstdint>
#include <vector>

#include "GBuffer.h"
#include "GNonCopyable.h"

class GInStream;

class GCCITTFaxRowDecoder : private GNonCopyable {
public:
    enum Result {
        kEndOfData = 0,    // no row: the coded data has ended
        kGoodRow = 1,
        kDamagedRow = -1,  // bad code or data ending inside the row
        kEndOfBlock = -2,  // the end-of-block sequence (RTC or EOFB)
    };

    // k < 0: Group 4; 0: Group 3 one-dimensional; > 0: Group 3 with a tag bit
    // choosing one- or two-dimensional coding per row. byteAlign: each row
    // (Group 3 with end-of-line codes: each end-of-line code) starts after
    // fill bits on a byte boundary. endOfLine (Group 3 only): rows are
    // preceded by end-of-line codes, so after a damaged row decoding resumes
    // at the next one. columns must be from 1 to the caller's limit; the source is
    // borrowed.
    GCCITTFaxRowDecoder(GInStream& source, int32_t k, bool byteAlign, bool endOfLine, int32_t columns,
                        int32_t rawSize);

    // Decodes the next row into `row` ((columns + 7) / 8 bytes, 1 bits black,
    // bits past the last column 0). A good row is the decoded row; for any
    // other result the row holds the last good row (all white before the
    // first one).
    Result DecodeRow(uint8_t* row);

private:
    enum Start { kStartRow, kStartEndOfData, kStartEndOfBlock };

    // preferEOL: with byte alignment but no end-of-line codes declared, an
    // end-of-line code ending on a byte boundary is read as one (choice is
    // then set) instead of stepping over fill bits to the boundary.
    Start StartRow(bool& twoDimensional, bool preferEOL, bool& choice);
    bool EndOfBlockAhead();
    bool EOLEndsOnByteAhead();
    bool Decode1D();
    bool Decode2D();
    // A run of one colour (make-up codes and the terminating code); -1 on a
    // bad code, an end-of-line code or the end of the data.
    int32_t ReadRun(bool black);
    void Push(int32_t position);
    void Render(const std::vector<int32_t>& changes, int32_t count, uint8_t* row) const;

    // Bit reading, most significant bit first.
    int64_t BitsLeft() const { return static_cast<int64_t>(fRawLength) * 8 - fBitPos; }
    bool Ensure(int32_t bits);
    void Refill();
    uint32_t Peek(int32_t bits);
    void Consume(int64_t bits);
    // The bit `offset` bits after the read position, or -1 past the data.
    int32_t BitAt(int32_t offset);
    // The zero bits at the read position, counted up to `limit`; `ended` is
    // set when the data ends before a one bit or the limit.
    int32_t LeadingZeros(int32_t limit, bool& ended);
    // Consumes zero bits and the one bit after them: false when the data ends.
    bool SkipZerosAndOne();
    // Consumes bits up to and including the next end-of-line code.
    bool SkipToEOL();

    GInStream* fSource;
    int32_t fK;
    bool fByteAlign;
    bool fEndOfLine;
    int32_t fColumns;
    int32_t fRowBytes;

    std::vector<uint8_t> fRaw;
    int32_t fRawLength;      // valid bytes in fRaw
    int64_t fBitPos;         // next bit, counted from fRaw[0]
    uint64_t fConsumed;      // bits consumed since the start of the data
    bool fSourceEnded;
    GBuffer fScratch;        // what the source delivers before it joins fRaw

    // Changing elements: ascending positions, the first where white turns
    // black, then alternating; followed by sentinels at fColumns.
    std::vector<int32_t> fCurrent;
    int32_t fCurrentCount;
    std::vector<int32_t> fReference;  // the last good row
    int32_t fReferenceCount;
    bool fResync;            // resume at the next end-of-line code
    bool fRanOut;            // the row failed because the data ended
    bool fKeeping;           // Refill keeps the bytes from fKeepFrom on
    uint64_t fKeepFrom;      // in bits consumed since the start of the data
};
