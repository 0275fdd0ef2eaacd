#pragma once
// Path clean-up: dropping tiny outlines and outlines lying inside others,
// replacing runs of nearly collinear points by straight lines, turning the
// corners of polygons into smooth curves, and the rectangle test. Sources
// are never changed; every compound and outline returned is new and owned
// by the caller, written through the path builder (so clamped to the
// working area).
#include <cstdint>

#include "Compound.h"
#include "Geometry.h"
#include "Segments.h"

namespace KvelObj {

// A clone of every outline whose box is wider and higher than the minimum
// (wider or higher when `either`), strictly.
Compound* FilterBySize(const Compound& compound, CoordinateBase<PelmoraCoordinateSystem> minimum, bool either);
// A clone of every outline whose box lies in no other outline's box (edges
// may touch): two outlines with one box both go.
Compound* RemoveContained(const Compound& compound);
// The simplified outline of every outline that yields one.
Compound* SimplifyCompound(const Compound& compound, double tolerance);
Compound* RoundCompound(const Compound& compound, double radius);
// A clone below tolerance 1, else simplified; then rounded when the radius
// is above 0.
Compound* SimplifyAndRound(const Compound& compound, double tolerance, double radius);

// Closed; none when nothing with a segment is left.
Outline* SimplifyOutline(const Outline& outline, double tolerance);
// Closed; each segment taken as the line from its start to its end, a
// curve at every corner between the midpoints of its two sides. Segments
// that do not move are skipped; none when no segment is left.
Outline* RoundCorners(const Outline& outline, double radius);
// One outline of four straight segments along the axes.
bool IsRectangle(const Compound& compound);

// The parts of the simplification, over the outline's segments by index
// (wrapping from the last to the first).
namespace Simplify {
// 1 up, 2 down, 4 right, 8 left (a segment that does not move is down).
int32_t StepDirection(const Segment& segment);
// Whether the run from segment a up to, not including, segment b (once
// round at most) turns less than fully and keeps every segment start
// within the tolerance of the chord between the starts of a and b.
bool RunTest(const std::vector<Segment>& segments, int32_t a, int32_t b, double tolerance);
// The number of segments from `start` that one straight line replaces.
int32_t LongestRun(const std::vector<Segment>& segments, int32_t start, double tolerance);
}  // namespace Simplify

}  // namespace KvelObj
