#pragma once
// The order of the second sweep's active list: items that the sweep line
// crosses, left to right, compared at the current sweep position with
// exact tie-breaks by direction above and below the line; the probe items
// that stand for the vertical line x = d - 1/2 of a grid point (d, e); and
// the first sweep's segment of an input chain. Every decision is exact.
#include <cstdint>
#include <iosfwd>

#include "TCutChain.h"
#include "TRatPoint.h"
#include "TRational.h"

namespace GeoMapper {

// The first sweep's segment: from point index to index + 1 of an input
// chain.
struct TSegment {
    const Input::TInputChain* chain = nullptr;
    int32_t index = 0;

    const ADT::TIntPoint& Start() const { return chain->points[index]; }
    const ADT::TIntPoint& End() const { return chain->points[index + 1]; }
    // Both vertical, both horizontal, or equal dx/dy; a segment of zero
    // length is parallel to every segment.
    bool IsParallel(const TSegment& other) const;
};

// "(x,y)-(x,y)" and an end of line.
std::ostream& operator<<(std::ostream& out, const TSegment& s);

// An item of the second sweep's active list: segment k of an exact chain,
// or a probe (d, e).
struct TSegment2 {
    static TSegment2 Segment(TRatCutChain* chain, int32_t k);
    static TSegment2 Probe(int32_t d, int32_t e);

    bool IsProbe() const { return kind != 0; }
    // Whether a segment item and a probe item meet: the segment must pass
    // the column of d, leftward when called on the probe, rightward when
    // called on the segment, crossing x = d - 1/2 at or above the probe's
    // corner (d - 1/2, e - 1/2). Gives the crossing on that line, the
    // segment's direction scaled to x = -1, and 1 (on the probe) or -1.
    bool CrossProbe(const TSegment2& other, ADT::TRatPoint& first, ADT::TRatPoint& second, int32_t& code) const;

    uint8_t kind = 0;
    TRatCutChain* chain = nullptr;
    int32_t k = 0;
    int32_t d = 0;
    int32_t e = 0;
};

class TSweep2Position {
public:
    // For phases -9 and 9 the sweep line is the half-integer line below or
    // above the event's row (its y rounded, halves upward).
    void Set(const TPointRef& eventPoint, const ADT::TRatPoint* auxiliaryPoint, int32_t phaseCode);

    // Where the segment meets the sweep line.
    ADT::TRational XAt(const ADT::TRatSegment& s) const;
    // Twice that for an integer segment, in exact integers.
    ADT::TRational DoubledXAt(const ADT::TIntPoint& p0, const ADT::TIntPoint& p1) const;
    int32_t Compare(const TSegment2& a, const TSegment2& b) const;
    int32_t CompareProbe(const TSegment2& probe, const TSegment2& segment) const;
    int32_t CompareExact(const ADT::TRatSegment& a, const ADT::TRatSegment& b) const;
    int32_t CompareProbeExact(const TSegment2& probe, const ADT::TRatSegment& s) const;
    // d - 1/2 for a probe, XAt for a segment.
    ADT::TRational TraceValue(const TSegment2& item) const;

    TPointRef event;
    const ADT::TRatPoint* auxiliary = nullptr;
    uint8_t integer = 1;
    int32_t halfLine = 0;
    int32_t phase = 0;

private:
    ADT::TRational DoubledEventX() const;
};

}  // namespace GeoMapper
