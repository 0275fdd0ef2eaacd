#pragma once
// Where the front's neighbouring elements meet at a distance, the circle
// of two elements whose top is on the sweep line, and the circle with a
// given top touching one site; each reduced to one circle solver.
#include <cstdint>

#include "RQVFront.h"
#include "TIntSegment.h"

namespace RQV {

// The corner between p and its next element at distance x. The radius
// output is always x and the point output is first (0, 0).
bool FrontCorner(const TFrontElement* p, double x, double& radius, ADT::TDoublePoint& point);
bool SweepBreakpoint(const TFrontElement& a, const TFrontElement& b, const RQV::TIntSegment* ray, double h, double s,
                     double u, double& radius, ADT::TDoublePoint& centre);
// The circle touching the sites of three consecutive elements a, b, c with
// its centre on each given ray (any may be null).
bool ThreeSiteCircle(const TFrontElement& a, const TFrontElement& b, const TFrontElement& c,
                     const RQV::TIntSegment* rayAB, const RQV::TIntSegment* rayBC, const RQV::TIntSegment* rayCA,
                     double s, double u, double& radius, ADT::TDoublePoint& centre);
// The circle whose top is T touching the site's line (a segment front) or
// its end point (an end-point front).
bool TopCircle(const ADT::TIntPoint& top, const TFrontElement& site, double s, double u, double& radius,
               ADT::TDoublePoint& centre);

}  // namespace RQV
