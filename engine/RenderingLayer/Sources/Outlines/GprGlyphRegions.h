#pragma once
// The fill regions of glyphs, kept from rendering to rendering. Filled text
// stands on whole pixels, so every copy of a glyph at one size is the same
// outline moved by whole pixels, and the scan converter, which works in
// fixed point with a whole number of units per pixel, gives the same
// pixels moved by as much: a glyph is scan-converted once and its other
// copies take its region, moved.
//
// An outline is kept by its points relative to the pixel corner below and
// left of its box, compared exactly; an outline whose points do not move
// there exactly (a rounding in the subtraction), one beyond the converter's
// coordinate limit, or one reaching past the rows of the bounds is
// converted as it stands. The outlines kept stand for themselves, not for
// a font or a page, so every rendering of a thread shares them: a glyph
// moved into another power-of-two range of coordinates rounds differently
// and is another outline, so the pages of one font keep a few of each.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Outline.h"
#include "RessImpl.h"
#include "ScanParams.h"

class GprGlyphRegions {
public:
    // The regions of the renderings of the calling thread.
    static GprGlyphRegions& OfThisThread();

    // What ScanConvertOutline(outline, bounds, params) gives.
    VOZOrivu::Private::RessHandle FillRegion(const VOZOrivu::Private::Outline& outline,
                                             const VOZOrivu::Private::RessRect& bounds,
                                             const VOZOrivu::ScanParams& params);

    // The outlines kept (for tests).
    size_t KeptCount() const { return fCount; }

private:
    struct Entry {
        VOZOrivu::Private::Outline outline;
        int32_t kind = 0;
        float flatness = 0;
        VOZOrivu::Private::RessHandle region;
    };
    // Kept outlines are dropped all at once when this many are kept, or
    // when they hold this many points (a few megabytes): a page of text
    // uses a few hundred glyphs.
    static constexpr size_t kMaxKept = 4096;
    static constexpr size_t kMaxKeptPoints = size_t(1) << 18;

    std::unordered_map<uint64_t, std::vector<Entry>> fKept;
    size_t fCount = 0;
    size_t fPoints = 0;
};
