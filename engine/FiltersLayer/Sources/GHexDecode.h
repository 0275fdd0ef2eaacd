#pragma once
// ASCIIHexDecode: two hexadecimal digits per byte, white space skipped, ">"
// ends the data. It takes from its source exactly the characters it needs for
// the bytes asked of it, so text after the data stays unread in the source.
#include <cstdint>

#include "GFilterInStream.h"

class GHexDecode : public GFilterInStream {
public:
    // Borrows the source, which must outlive the filter.
    explicit GHexDecode(GInStream& source);
    // Takes ownership of a heap-allocated source (deleted with the filter).
    explicit GHexDecode(GInStream* source);

    // A filter over a clone of the source in the same state; null when the
    // source cannot be cloned.
    GInStream* Clone() override;
    // Raises GSimpleException 2452 for a character that is neither a digit,
    // white space nor ">". An odd digit before ">" gets 0 as its low digit; an
    // odd digit at the end of the source without ">" is dropped.
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override;

private:
    bool fEnded;
};
