#pragma once
// ASCIIHex encoding: each byte of the source as two lowercase hexadecimal
// digits, high digit first, on one line without white space, optionally
// followed by the end marker ">". The source is read until it reports its
// end, however it cuts its data into reads.
#include <cstdint>

#include "GFilterInStream.h"

class GHexEncode : public GFilterInStream {
public:
    // Borrows the source, which must outlive the filter.
    GHexEncode(GInStream& source, bool writeEndMarker);
    // Takes ownership of a heap-allocated source (deleted with the filter).
    GHexEncode(GInStream* source, bool writeEndMarker);

    // A filter over a clone of the source in the same state; null when the
    // source cannot be cloned.
    GInStream* Clone() override;
    // Never delivers more than max characters: a low digit that does not fit
    // comes first at the next Read.
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override;

private:
    // The low digit of the last byte when max left no room for it; 0 for
    // none.
    char fHeldBack;
    bool fEnded;
    bool fWriteEndMarker;
};
