#pragma once
// The search for a cut across a narrow neck of a region of the exact map:
// from a concave corner, the nearest boundary point in front of it within
// the width, kept when the chord stays inside the region and does not
// merely chop off a small bump. Every decision is exact; floating point
// serves only the width comparison and the boundary lengths.
#include <cstdint>

#include "TArray.h"
#include "TChainWalk.h"
#include "TRatPoint.h"

namespace GeoMapper {

struct TNeckCut {
    // The segment that starts at the corner (the start is its first point).
    TSegmentCursor start;
    uint8_t startIsNew = 0;
    // The segment hit; the hit is its first point unless it is new (a foot
    // point inside the segment).
    TSegmentCursor hit;
    uint8_t hitIsNew = 0;
    ADT::TRatPoint hitPoint;
};

// A width for the searches: NaN and w <= 0 give 0 (nothing to do), widths
// beyond the frame's diameter (2^31) that diameter.
double NeckWidth(double w);

// The first concave corner, in region walk order, whose nearest point is
// accepted; the tried cuts are never proposed again.
bool FindNeckCut(const TRatContour* region, double w, int32_t mode, const ADT::TDynArray<ADT::TRatSegment>& tried,
                 TNeckCut& out);

// The nearest boundary point in the wedge in front of corner P (din the
// direction arriving at P, dout the one leaving it) within the window of
// half-size h and below the exact squared-distance limit.
bool NearestPointFromCorner(const TRatContour* region, const TPointRef& p, const ADT::TBigInt& dinX,
                            const ADT::TBigInt& dinY, const ADT::TBigInt& doutX, const ADT::TBigInt& doutY,
                            int64_t h, const ADT::TRational& limit, int32_t mode,
                            const ADT::TDynArray<ADT::TRatSegment>& tried, TSegmentCursor& hit, uint8_t& isNew,
                            ADT::TRatPoint& hitPoint, double& squared);

// Whether the chord A-B lies inside the region, touching its boundary
// only at A and at B.
bool ChordInside(const TRatContour* region, const ADT::TRatPoint& a, const ADT::TRatPoint& b);

// The lengths of the contour's two boundary arcs, A to B and B to A; false
// when either point is not on it.
bool BoundaryArcs(const TContourNode* contour, const TPointRef& a, const TPointRef& b, double& ab, double& ba);

// Mode 1 accepts every cut; otherwise a cut is rejected when exactly one
// arc is shorter than 20 chord lengths (arcs that cannot be measured
// accept).
bool ArcTest(const TContourNode* contour, const TPointRef& a, const TPointRef& b, double chordSquared,
             int32_t mode);

}  // namespace GeoMapper
