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

// Whether the centre p lies in the zone of b's collapse, with k0 the corner
// before a and k1, k2, k3 the corners of a, b, c (any may be null) and x
// the slack. ZoneExcess fails only on the turn test of an end-point b
// between two segment fronts; otherwise excess is the largest distance by
// which p lies beyond a bound it exceeds by more than x, 0 for none.
bool ZoneTest(const TFrontElement& a, const TFrontElement& b, const TFrontElement& c, const TFrontCorner* k0,
              const TFrontCorner* k1, const TFrontCorner* k2, const TFrontCorner* k3, double x,
              const ADT::TDoublePoint& p);
bool ZoneExcess(const TFrontElement& a, const TFrontElement& b, const TFrontElement& c, const TFrontCorner* k0,
                const TFrontCorner* k1, const TFrontCorner* k2, const TFrontCorner* k3, double x,
                const ADT::TDoublePoint& p, double& excess);
// ThreeSiteCircle on the rays of k1 and k2 (and k3's when it is k0, the
// corner closing a cycle of three), then the zone test at slack s. Radius
// -1 and centre (0, 0) when nothing is found.
bool CollapseCircle(const TFrontElement& a, const TFrontElement& b, const TFrontElement& c, const TFrontCorner* k0,
                    const TFrontCorner* k1, const TFrontCorner* k2, const TFrontCorner* k3, double s, double u,
                    double& radius, ADT::TDoublePoint& centre);
bool CollapseCircleExcess(const TFrontElement& a, const TFrontElement& b, const TFrontElement& c,
                          const TFrontCorner* k0, const TFrontCorner* k1, const TFrontCorner* k2,
                          const TFrontCorner* k3, double s, double u, double& radius, ADT::TDoublePoint& centre,
                          double& excess);
// CollapseCircle of e's previous element, e and its next element at the
// context's tolerance and distance; false without both neighbours.
bool ElementCollapse(const TFrontElement& e, const TEngineData& data, double& radius, ADT::TDoublePoint& centre);

}  // namespace RQV
