#pragma once
// LZWDecode: variable-width codes (9 to 12 bits, most significant bit
// first), 256 clears the table and 257 ends the data. With EarlyChange (the
// PDF default) the code width grows one code early. A full table (4,096
// entries) keeps 12-bit codes and adds no entries until a clear code comes.
// The decoder's whole state lives in the object: decoding allocates nothing
// per code, and a string that does not fit into the caller's buffer waits in
// a fixed overflow area.
#include <cstdint>

#include "GBuffer.h"
#include "GFilterInStream.h"

class GLZWDecode : public GFilterInStream {
public:
    // Borrows the source, which must outlive the filter.
    GLZWDecode(GInStream& source, bool earlyChange);
    // Takes ownership of a heap-allocated source (deleted with the filter).
    GLZWDecode(GInStream* source, bool earlyChange);

    // A filter over a clone of the source with a copy of the whole decoding
    // state; null when the source cannot be cloned.
    GInStream* Clone() override;
    // Raises GSimpleException 2452 for data of fewer than two bytes, a first
    // code after the start or a clear code above 257, and a code above the
    // next free code. Data without the end-of-data code ends where its bytes
    // end.
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override;

private:
    static const int32_t kTableSize = 4096;

    struct Entry {
        int16_t prefix;  // -1: none
        uint8_t last;
        int16_t length;
        uint8_t first;
    };

    void CopyStateFrom(const GLZWDecode& other);
    int32_t NextCode();
    void ResetState();
    void Start();
    // Back to 9-bit codes and an empty table above 257; the next code must be
    // a single byte, a clear code or the end.
    void ClearTable();
    // Writes the string of code, the part beyond the caller's room into the
    // overflow area.
    void WriteString(int32_t code);

    ByteReader fInput;

    uint8_t fOverflow[kTableSize];
    int32_t fOverflowPos;
    int32_t fOverflowLength;  // bytes still waiting in the overflow area

    // The current Read: where its bytes go, how many were written and wanted.
    uint8_t* fOut;
    int32_t fProduced;
    int32_t fWanted;

    bool fStarted;
    int16_t fPrevious;  // -1: the next code is the first after a clear
    bool fEnded;

    Entry fTable[kTableSize];
    int32_t fNextCode;
    bool fEarlyChange;

    uint32_t fBitBuffer;
    uint8_t fBitCount;
    uint8_t fCodeWidth;
    int32_t fGrowthPoint;  // the table count at which the code width grows
};
