#pragma once
// The circle solvers of the offset engine: the centre and radius of a
// circle touching lines from their left side, centred on rays, passing
// through grid points or with its top at a height. Values are doubles;
// every sign or zero that picks a case is exact. Each construction accepts
// a radius only within -s <= r and (u < 0 or r <= u); a failed one writes
// nothing to its outputs.
#include <cstdint>

#include "RQVIntSegment.h"
#include "TIntGeometry.h"
#include "TIntSegment.h"

namespace RQV {

// a X + b Y + c r = k; a and b are integers (exact for the sign tests).
struct TRow {
    int64_t a = 0;
    int64_t b = 0;
    double c = 0;
    double k = 0;
};

// Tangent to the segment's line from its left; centre on a ray's line; top
// of the circle at height h; centre on the vertical x = p; centre on the
// perpendicular bisector of P and Q.
TRow TangentRow(const RQV::TIntSegment& line);
TRow RayRow(const ADT::TIntSegment& ray);
TRow HeightRow(double h);
TRow VerticalRow(double p);
TRow BisectorRow(const ADT::TIntPoint& p, const ADT::TIntPoint& q);

bool SolveRows(const TRow rows[3], double s, double u, double& radius, ADT::TDoublePoint& centre);
// kinds[i] is 1 for a row whose c is the length of (a, b), 0 for c = 0.
bool SolveRowsThroughPoint(const TRow rows[2], const int32_t kinds[2], const ADT::TDoublePoint& p, double s,
                           double u, bool clamp, double& radius, ADT::TDoublePoint& centre);
bool LineCircle(const ADT::TDoublePoint& point, const ADT::TDoublePoint& direction, const ADT::TDoublePoint& centre,
                double radius, bool clamp, ADT::TDoublePoint& first, ADT::TDoublePoint& second);

using TSeg = RQV::TIntSegment;
using TPt = ADT::TIntPoint;
using TDPt = ADT::TDoublePoint;

bool ThreeLines(const TSeg& l1, const TSeg& l2, const TSeg& l3, double s, double u, double& r, TDPt& c);
bool OneLineTwoRays(const TSeg& line, const TSeg& ray2, const TSeg& ray3, double s, double u, double& r, TDPt& c);
bool TwoLinesOneRay(const TSeg& l1, const TSeg& ray, const TSeg& l3, double s, double u, double& r, TDPt& c);
bool LineRayHeight(const TSeg& line, const TSeg& ray, double h, double s, double u, double& r, TDPt& c);
bool TwoLinesHeight(const TSeg& l1, const TSeg& l2, double h, double s, double u, double& r, TDPt& c);
bool LineTopPoint(const TSeg& line, const TPt& top, double s, double u, double& r, TDPt& c);
bool PointRayLine(const TPt& p, const TSeg& ray, const TSeg& line, double s, double u, double& r, TDPt& c);
bool LineRayPoint(const TSeg& line, const TSeg& ray, const TPt& p, double s, double u, double& r, TDPt& c);
bool TwoLinesPoint(const TSeg& l1, const TSeg& l2, const TPt& p, double s, double u, double& r, TDPt& c);
bool LineTwoPoints(const TSeg& line, const TPt& p, const TPt& q, double s, double u, double& r, TDPt& c);
bool PointRayHeight(const TPt& p, const TSeg& ray, double h, double s, double u, double& r, TDPt& c);
bool TopPointPoint(const TPt& top, const TPt& p, double s, double u, double& r, TDPt& c);
bool LineHeightPoint(const TSeg& line, double h, const TPt& p, double s, double u, double& r, TDPt& c);
bool HeightLinePoint(double h, const TSeg& line, const TPt& p, double s, double u, double& r, TDPt& c);
bool HeightTwoPoints(double h, const TPt& p, const TPt& q, double s, double u, double& r, TDPt& c);
bool PointTwoRays(const TPt& p, const TSeg& ray1, const TSeg& ray2, double s, double u, double& r, TDPt& c);
bool PointRayPoint(const TPt& p, const TSeg& ray, const TPt& q, double s, double u, double& r, TDPt& c);
bool ThreePoints(const TPt& p, const TPt& q, const TPt& r3, double s, double u, double& r, TDPt& c);

}  // namespace RQV
