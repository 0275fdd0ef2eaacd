#pragma once
// Walks an outline element by element through a table of callbacks: the
// scan converter's edge builders, the hairline collector and the stroker
// all consume outlines this way. One walker hands out fixed-point
// coordinates, the other keeps doubles.
#include <cstdint>

#include "FixedPoint.h"

namespace VOZOrivu {
namespace Private {

class Outline;

template <class Segment>
struct OutlineCallbacksOf {
    using Line = bool (*)(void* sink, const Segment& segment);

    // Before the first segment of each subpath.
    bool (*beginSubpath)(void* sink);
    // A segment from the current point to the new one.
    Line line;
    // A cubic curve: {current point, first control point} and {second
    // control point, end point}, with the line callback below for its
    // pieces and the flatness in units.
    bool (*curve)(void* sink, const Segment& firstHalf, const Segment& secondHalf, Line pieces, int32_t flatness);
    Line curveLine;
    // The segment from the current point back to the subpath's start.
    Line close;
};

using OutlineCallbacks = OutlineCallbacksOf<FixedSegment>;
using OutlineCallbacksDouble = OutlineCallbacksOf<DoubleSegment>;

// With closeOpen, a subpath left open is closed (at the next move and at
// the end). False as soon as a callback returns false; the fixed-point
// walk also fails on a coordinate that is no number or too large for 32
// bits of units, and both fail on a curve cut short by the end of the
// outline.
bool WalkOutlineFixed(const Outline& outline, bool closeOpen, double flatness, const OutlineCallbacks& callbacks,
                      void* sink);
bool WalkOutline(const Outline& outline, bool closeOpen, double flatness, const OutlineCallbacksDouble& callbacks,
                 void* sink);

}  // namespace Private
}  // namespace VOZOrivu
