#pragma once
// One piece of a flattened contour, and the contour and contour-set tables
// built from it. A contour stands for the polygon through the first
// segment's start and every segment's end, closed by the edge from the last
// end back to the first start; only the end points count for that polygon,
// so an unflattened curve counts as its chord.
#include <cstdint>

#include "GPointBase.h"
#include "GTable.h"

struct GOPathSegment {
    enum Kind : uint8_t {
        kLine = 0,     // a straight segment that meets the window
        kOutside = 1,  // a straight segment whose box lies outside the window
        kCurve = 2     // a curve left whole (outside the window, or not flattened at all)
    };

    GPointBase<double> start;
    GPointBase<double> end;
    GPointBase<double> control1;  // curves only; zero for lines
    GPointBase<double> control2;
    uint8_t kind;
    // 1 on the first segment of a closed contour and on every segment made
    // from a rectangle.
    uint8_t closed;
};

using GOPathContour = GTable<GOPathSegment>;
using GOPathContourSet = GTable<GOPathContour>;
