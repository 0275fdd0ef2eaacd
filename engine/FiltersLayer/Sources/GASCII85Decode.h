#pragma once
// ASCII85Decode: groups of five characters "!" to "u" give four bytes, "z"
// stands for four zero bytes, white space is skipped and "~>" ends the data.
// A final group of 2 to 4 characters gives 1 to 3 bytes.
#include <cstdint>

#include "GBuffer.h"
#include "GInStream.h"

class GASCII85Decode : public GInStream {
public:
    // Borrows the source, which must outlive the filter.
    explicit GASCII85Decode(GInStream& source);
    // Takes ownership of a heap-allocated source (deleted with the filter).
    explicit GASCII85Decode(GInStream* source);
    ~GASCII85Decode() override;

    // A filter over a clone of the source in the same state; null when the
    // source cannot be cloned.
    GInStream* Clone() override;
    // Raises GSimpleException 2452 for a character outside the alphabet, "z"
    // inside a group, "~" followed by anything but ">" and a group above
    // 4,294,967,295; 2453 for a final group of a single character.
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override;

private:
    bool NextChar(uint8_t& c);
    // Appends the bytes of the next group; sets fEnded at the end of the data.
    void DecodeGroup(GBuffer& out);

    GInStream* fSource;
    bool fOwnsSource;
    GBuffer fPending;  // decoded bytes beyond the caller's max
    bool fEnded;
    GBuffer fInput;    // the last piece read from the source
    int32_t fInputPos;
};
