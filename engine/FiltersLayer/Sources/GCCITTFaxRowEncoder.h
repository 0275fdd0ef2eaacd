#pragma once
// Row-level fax encoder: codes 1-bit rows by Group 3 (one- or
// two-dimensional) or Group 4 fax coding and appends the bits to an output
// buffer, most significant bit first.
#include <cstdint>
#include <vector>

#include "GNonCopyable.h"

class GBuffer;

class GCCITTFaxRowEncoder : private GNonCopyable {
public:
    // k < 0: Group 4; 0: Group 3 one-dimensional; > 0: Group 3 with one
    // one-dimensional row followed by at most k - 1 two-dimensional rows.
    // endOfLine: an end-of-line code precedes each row (Group 3). byteAlign:
    // with end-of-line codes, fill bits make each code end on a byte
    // boundary; without them, each row starts on one. The output is
    // borrowed.
    GCCITTFaxRowEncoder(GBuffer& output, int32_t k, bool endOfLine, bool byteAlign, int32_t columns);

    // Codes one row of (columns + 7) / 8 bytes; blackIs1 tells which bit value
    // is black. Bits past the last column are ignored.
    void EncodeRow(const uint8_t* row, bool blackIs1);
    // Ends the data: the end-of-block sequence when asked for (six end-of-line
    // codes for Group 3, two for Group 4), then zero bits up to the next byte.
    void Finish(bool endOfBlock);

private:
    void Put(uint32_t bits, int32_t length);
    void PutCode(uint16_t bits, uint8_t length) { Put(bits, length); }
    void PutRun(bool black, int32_t run);
    void PutEOL(bool alignEnd);
    void AlignToByte();
    void Encode1D();
    void Encode2D();

    GBuffer* fOutput;
    int32_t fK;
    bool fEndOfLine;
    bool fByteAlign;
    int32_t fColumns;
    int32_t fRowsSince1D;  // two-dimensional rows since the last one-dimensional row

    uint32_t fBits;       // pending bits, right-aligned
    int32_t fBitCount;    // 0 to 7 between calls
    int64_t fTotalBits;   // bits written so far

    // Changing elements of the row being coded and of the row before it,
    // followed by sentinels at the column count.
    std::vector<int32_t> fCurrent;
    int32_t fCurrentCount;
    std::vector<int32_t> fReference;
    int32_t fReferenceCount;
};
