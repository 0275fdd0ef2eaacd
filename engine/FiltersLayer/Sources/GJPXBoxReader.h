#pragma once
// Reads the box structure of a JP2/JPX file: top-level boxes from a source
// stream, then the sub-boxes of a super box from its contents. All numbers
// are big-endian. Every read of a value checks that it lies inside the box
// (or sub-box) being read, else GSimpleException 2453.
//
// Box lengths come from the file: a length below the box header raises 2452,
// a length past the data 2453; contents are read as the data arrives, so a
// declared length never allocates more than the source really holds.
#include <cstdint>

#include "GBuffer.h"

class GInStream;

class GJPXBoxReader {
public:
    // Borrows the source, which must outlive the reader.
    explicit GJPXBoxReader(GInStream& source);
    ~GJPXBoxReader();

    GJPXBoxReader(const GJPXBoxReader&) = delete;
    GJPXBoxReader& operator=(const GJPXBoxReader&) = delete;

    // Reads the next top-level box whole and returns its type, or 0 when no
    // box is left. The reads below then work on its contents. With a required
    // type, a box of any other type is not read: its type is returned and
    // the reader ends there.
    uint32_t NextBox(uint32_t requiredType = 0);
    // Moves to the next sub-box of the current top-level box and returns its
    // type, or 0 when none is left. The reads below then work on the
    // sub-box's contents.
    uint32_t NextSubBox();

    uint8_t ReadByte();
    uint16_t ReadUInt16();
    uint32_t ReadUInt32();
    uint64_t ReadUInt64();
    // Replaces out with the next n bytes.
    void ReadBytes(GBuffer& out, int32_t n);
    // Steps over up to n bytes, never past the end of the (sub-)box.
    void Skip(int32_t n);
    // Bytes left in the box or sub-box being read.
    int32_t Remaining() const { return fEnd - fPosition; }
    // The whole contents of the box or sub-box being read.
    int32_t ContentsLength() const { return fEnd - fStart; }

    uint32_t GetBoxType() const { return fBoxType; }
    // The contents of the current top-level box.
    const GBuffer& GetContents() const { return fContents; }
    // Hands the contents of the current top-level box over (the reader's
    // copy becomes empty).
    void TakeContents(GBuffer& out);

    static constexpr uint32_t MakeType(char a, char b, char c, char d) {
        return (static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
               (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
               (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) | static_cast<uint32_t>(static_cast<uint8_t>(d));
    }

private:
    // Appends exactly n bytes of the source to fContents; 2453 when fewer come.
    void ReadContents(int64_t n);
    // Appends everything the source still has.
    void ReadToEnd();
    // Fills `bytes` with up to n bytes of the source; returns the count.
    int32_t ReadHeaderBytes(uint8_t* bytes, int32_t n);
    const uint8_t* Take(int32_t n);

    GInStream* fSource;
    GBuffer fContents;
    // Read position, start and end of the box or sub-box being read, as
    // offsets into fContents.
    int32_t fPosition;
    int32_t fStart;
    int32_t fEnd;
    int32_t fNextSubBox;
    uint32_t fBoxType;
    bool fLastBox;
};
