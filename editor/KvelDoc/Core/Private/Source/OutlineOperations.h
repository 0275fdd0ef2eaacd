#pragma once
// Set operations on the compounds of content objects: the region a compound
// covers by the nonzero winding rule, the intersection of two regions and
// the union of several, and the outline of a stroke. The results are
// outlines that mean the same under either fill rule.
#include <cstdint>
#include <vector>

#include "Compound.h"

namespace KvelDoc {

// A new compound (owned by the caller); empty for a compound without area.
KvelObj::Compound* ToNonZeroRegion(const KvelObj::Compound& compound);
// A new compound: a copy of `a` without `b`; empty when the bounds do not
// overlap; a copy of the other when one is an axis-parallel rectangle
// holding the other's bounds; else the even-odd intersection.
KvelObj::Compound* IntersectOutlines(const KvelObj::Compound& a, const KvelObj::Compound* b);
// A new compound: the region a compound covers by the even-odd rule.
KvelObj::Compound* ToEvenOddRegion(const KvelObj::Compound& compound);
// A new compound: the nonzero union of the regions of the compounds.
KvelObj::Compound* UniteOutlines(const std::vector<const KvelObj::Compound*>& compounds);

// The tangents, in the polyline's direction, of the curves it stands for
// at one of its points: of a curve ending there (in), of one starting
// there (out).
struct StrokeTangent {
    double inX = 0, inY = 0, outX = 0, outY = 0;
    bool in = false, out = false;
    // A point inside a curve, where its pieces meet smoothly.
    bool inside = false;
    void Merge(const StrokeTangent& other) {
        if (other.in) {
            inX = other.inX;
            inY = other.inY;
            in = true;
        }
        if (other.out) {
            outX = other.outX;
            outY = other.outY;
            out = true;
        }
    }
    bool Any() const { return in || out || inside; }
};

// An open or closed polyline to stroke, in the editor's coordinates, with
// the tangents at its points (none, or one for each point): its joins and
// caps there take them.
struct StrokePiece {
    std::vector<KvelObj::Point> points;
    bool closed = false;
    std::vector<StrokeTangent> tangents;
};

// Codes of the offsetting: joins 1 round, 2 bevel, 4 miter; caps 1 round,
// 2 projecting square, 0 butt. The precision is the largest deviation of
// round parts, in units.
struct StrokeStyle {
    int64_t halfWidth = 0;
    int32_t join = 4;
    int32_t cap = 0;
    double miterLimit = 4.0;
    double precision = 1.0;
};

// A new compound: the region covered by the pieces stroked with the style,
// its points kept inside the builder's working area.
KvelObj::Compound* SpreadOutlines(const std::vector<StrokePiece>& pieces, const StrokeStyle& style);

}  // namespace KvelDoc
