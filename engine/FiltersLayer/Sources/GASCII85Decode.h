#pragma once
// ASCII85Decode: groups of five characters "!" to "u" give four bytes, "z"
// stands for four zero bytes, white space is skipped and "~>" ends the data.
// A final group of 2 to 4 characters gives 1 to 3 bytes.
//
// Read raises GSimpleException 2452 for a character outside the alphabet,
// "z" inside a group, "~" followed by anything but ">" and a group above
// 4,294,967,295; 2453 for a final group of a single character.
#include <cstdint>

#include "GBuffer.h"
#include "GStepFilter.h"

class GASCII85Decode : public GStepFilter {
public:
    // Borrows the source, which must outlive the filter.
    explicit GASCII85Decode(GInStream& source);
    // Takes ownership of a heap-allocated source (deleted with the filter).
    explicit GASCII85Decode(GInStream* source);

    // A filter over a clone of the source in the same state; null when the
    // source cannot be cloned.
    GInStream* Clone() override;

private:
    // Appends the bytes of the next group.
    void Step(GBuffer& out) override;
};
