/*
 * Fills outlines through a per-thread cache of scan-converted regions. FillRegion moves an outline
 * to the whole-pixel corner of its box, hashes the result and looks for an entry with the same
 * bits; a hit or a fresh conversion is stored relative to that corner and handed out as a copy
 * translated back. Whatever cannot be moved or copied exactly is converted directly and not kept.
 * The map, the entry count and the point count change together.
 */
#include "GprGlyphRegions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "RessImpl_MRess.h"
#include "RessImpl_Rect.h"
#include "ScanConverter.h"

using VOZOrivu::Private::Outline;
using VOZOrivu::Private::OutlineElement;
using VOZOrivu::Private::RessHandle;
using VOZOrivu::Private::RessImpl_MRess;
using VOZOrivu::Private::RessImpl_Rect;
using VOZOrivu::Private::RessRect;

namespace {

// a − b when the difference is exact (Knuth's two-sum leaves no error);
// false otherwise, or when either is not finite.
bool GlyphExactDifference(double a, double b, double& difference) {
    // The error term recovers what rounding lost: 10.25 - 10 gives 0.25 with error 0, while 2^-60
    // - 1 rounds to -1 with error 2^-60 and is refused. This needs strict floating-point
    // evaluation; reassociating the terms would cancel the error to zero.
    if (!std::isfinite(a) || !std::isfinite(b)) return false;
    const double s = a - b;
    const double moved = s - a;
    const double error = (a - (s - moved)) + (-b - moved);
    difference = s;
    return error == 0 && std::isfinite(s);
}

// The outline moved by (−dx, −dy), when every coordinate moves exactly.
bool GlyphMovedOutline(const Outline& outline, double dx, double dy, Outline& moved) {
    moved.elements.resize(outline.elements.size());
    for (size_t i = 0; i < outline.elements.size(); ++i) {
        const OutlineElement& e = outline.elements[i];
        OutlineElement& m = moved.elements[i];
        m.kind = e.kind;
        if (!GlyphExactDifference(e.x, dx, m.x) || !GlyphExactDifference(e.y, dy, m.y)) return false;
    }
    return GlyphExactDifference(outline.x0, dx, moved.x0) && GlyphExactDifference(outline.y0, dy, moved.y0) &&
           GlyphExactDifference(outline.x1, dx, moved.x1) && GlyphExactDifference(outline.y1, dy, moved.y1);
}

// One 64-bit word mixed into the hash.
void GlyphMix(uint64_t& hash, uint64_t word) {
    // Multiplication carries differences only towards the high bits; the shift below brings them
    // back down to the low ones.
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    hash ^= hash >> 29;
}

uint64_t GlyphBits(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

uint64_t GlyphHashOf(const Outline& outline, int32_t kind, float flatness) {
    uint32_t flatBits;
    std::memcpy(&flatBits, &flatness, sizeof flatBits);
    uint64_t hash = 1469598103934665603ull;
    GlyphMix(hash, (static_cast<uint64_t>(static_cast<uint32_t>(kind)) << 32) | flatBits);
    // The count and the first points tell most outlines apart; a match is
    // compared whole.
    GlyphMix(hash, outline.elements.size());
    // The cap bounds the hashing cost of long outlines. Two that differ only after the twelfth
    // element share a hash and are told apart by GlyphSameOutline.
    const size_t hashed = std::min<size_t>(outline.elements.size(), 12);
    for (size_t i = 0; i < hashed; ++i) {
        const OutlineElement& e = outline.elements[i];
        GlyphMix(hash, static_cast<uint64_t>(static_cast<uint32_t>(e.kind)));
        GlyphMix(hash, GlyphBits(e.x));
        GlyphMix(hash, GlyphBits(e.y));
    }
    return hash;
}

// Bit for bit: a zero of the other sign is another outline.
bool GlyphSameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool GlyphSameOutline(const Outline& a, const Outline& b) {
    // The sizes are compared first, so the loop can index both outlines.
    if (a.elements.size() != b.elements.size() || !GlyphSameBits(a.x0, b.x0) || !GlyphSameBits(a.y0, b.y0) ||
        !GlyphSameBits(a.x1, b.x1) || !GlyphSameBits(a.y1, b.y1))
        return false;
    for (size_t i = 0; i < a.elements.size(); ++i) {
        const OutlineElement& p = a.elements[i];
        const OutlineElement& q = b.elements[i];
        if (p.kind != q.kind || !GlyphSameBits(p.x, q.x) || !GlyphSameBits(p.y, q.y)) return false;
    }
    return true;
}

// A new region of the same kind and runs as `region`, moved by (dx, dy);
// none when the region is of a kind that cannot be copied.
bool GlyphMovedRegion(const RessHandle& region, int32_t dx, int32_t dy, RessHandle& moved) {
    moved.reset();
    // An empty handle is a valid result: it is passed on as empty, with success.
    if (!region) return true;
    if (const auto* banded = dynamic_cast<const RessImpl_MRess*>(region.get())) {
        moved = RessHandle::Adopt(new RessImpl_MRess(banded->Edges(), banded->Spans()));
    } else if (dynamic_cast<const RessImpl_Rect*>(region.get())) {
        moved = RessHandle::Adopt(new RessImpl_Rect(region->Box()));
    } else {
        return false;
    }
    // The new region is translated, never the kept one, which must stay relative to its corner for
    // later copies.
    moved->Translate(dx, dy);
    return true;
}

bool GlyphFitsInt(int64_t v) { return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max(); }

}  // namespace

RessHandle GprGlyphRegions::FillRegion(const Outline& outline, const RessRect& bounds,
                                       const VOZOrivu::ScanParams& params) {
    const auto convert = [&] { return VOZOrivu::Private::ScanConvertOutline(outline, bounds, params); };
    // Entries record only the kind and flatness of the parameters. Another parameter that affects
    // a fill would have to join both the hash and the comparison below.
    if (params.IsStroke() || outline.IsEmpty() || outline.ExceedsLimit()) return convert();
    // Rows beyond the bounds are cut by them, which a move would change.
    if (!(outline.y0 >= bounds.y0 && outline.y1 <= bounds.y1)) return convert();
    // Floor, not truncation, keeps the remainder in [0, 1): a left edge at 10.25 moves by 10 to
    // 0.25, and one at -2.75 moves by -3 to 0.25, so both can share an entry.
    const double cornerX = std::floor(outline.x0), cornerY = std::floor(outline.y0);
    const auto dx = static_cast<int64_t>(cornerX), dy = static_cast<int64_t>(cornerY);
    // Computed in 64 bits because the move can leave the int32 range: a bound of 2147483647 with
    // dx = -1 gives 2147483648, and the outline is then converted in place.
    const int64_t movedBounds[4] = {bounds.x0 - dx, bounds.y0 - dy, bounds.x1 - dx, bounds.y1 - dy};
    for (int64_t v : movedBounds)
        if (!GlyphFitsInt(v)) return convert();
    Entry entry;
    if (!GlyphMovedOutline(outline, cornerX, cornerY, entry.outline)) return convert();
    entry.kind = params.kind;
    entry.flatness = params.flatness;
    const uint64_t hash = GlyphHashOf(entry.outline, entry.kind, entry.flatness);
    RessHandle moved;
    auto found = fKept.find(hash);
    if (found != fKept.end()) {
        // Different outlines can share a hash, so each candidate is compared in full before its
        // region is used.
        for (const Entry& kept : found->second) {
            if (kept.kind != entry.kind || !GlyphSameBits(kept.flatness, entry.flatness) ||
                !GlyphSameOutline(kept.outline, entry.outline))
                continue;
            if (GlyphMovedRegion(kept.region, static_cast<int32_t>(dx), static_cast<int32_t>(dy), moved)) return moved;
            return convert();
        }
    }
    const RessRect relative{static_cast<int32_t>(movedBounds[0]), static_cast<int32_t>(movedBounds[1]),
                            static_cast<int32_t>(movedBounds[2]), static_cast<int32_t>(movedBounds[3])};
    entry.region = VOZOrivu::Private::ScanConvertOutline(entry.outline, relative, params);
    // Copying comes before keeping, so a region of a kind that cannot be copied never enters the
    // cache.
    if (!GlyphMovedRegion(entry.region, static_cast<int32_t>(dx), static_cast<int32_t>(dy), moved)) return convert();
    // Tested before adding, so the 4097th outline clears the cache and becomes its only entry. A
    // single outline over the point limit is still kept, until the next insertion clears it.
    if (fCount >= kMaxKept || fPoints + entry.outline.elements.size() > kMaxKeptPoints) {
        fKept.clear();
        fCount = 0;
        fPoints = 0;
    }
    // The points must be counted before the entry is moved from on the next line.
    fPoints += entry.outline.elements.size();
    fKept[hash].push_back(std::move(entry));
    ++fCount;
    return moved;
}

GprGlyphRegions& GprGlyphRegions::OfThisThread() {
    // Each thread builds its own cache on first use, so FillRegion changes it without a lock; the
    // reference must not be used from another thread.
    thread_local GprGlyphRegions regions;
    return regions;
}
