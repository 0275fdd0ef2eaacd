#pragma once
// The metadata streams of a font: where they may sit (the font dictionary,
// its descriptor, the descriptor's program, and the same of a composite
// font's descendant) and what each holds.
#include <cstdint>
#include <vector>

class GADict;
class GBuffer;
class GOFontResource;

namespace GOVFontMetadata {

enum State : int32_t {
    kNone = 0,      // no Metadata entry
    kSound = 1,     // an unfiltered, well-formed XMP packet
    kFiltered = 2,  // a well-formed XMP packet behind filters
    kBroken = 3,    // no stream, data that cannot be read, or no XMP
};

// The dictionaries that may carry a Metadata entry.
void Holders(GOFontResource* font, std::vector<GADict>& out);
// The state of a holder's metadata; `packet` receives the decoded bytes of
// a sound or filtered packet.
int32_t Read(const GADict& holder, GBuffer& packet);

}  // namespace GOVFontMetadata
