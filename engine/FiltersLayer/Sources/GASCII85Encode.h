#pragma once
// ASCII85 encoding: every four bytes of the source as five characters "!" to
// "u" ("z" for four zero bytes), a final group of 1 to 3 bytes as 2 to 4
// characters, then "~>". No line breaks. The source is read until it reports
// its end, however it cuts its data into reads.
#include <cstdint>

#include "GBuffer.h"
#include "GFilterInStream.h"

class GASCII85Encode : public GFilterInStream {
public:
    // Borrows the source, which must outlive the filter.
    explicit GASCII85Encode(GInStream& source);
    // Takes ownership of a heap-allocated source (deleted with the filter).
    explicit GASCII85Encode(GInStream* source);

    // A filter over a clone of the source in the same state; null when the
    // source cannot be cloned.
    GInStream* Clone() override;
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override;

private:
    GBuffer fPending;  // encoded characters not yet delivered
    bool fEnded;       // "~>" has been produced
};
