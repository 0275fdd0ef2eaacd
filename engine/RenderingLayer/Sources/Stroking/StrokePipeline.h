#pragma once
// What the scan converter does for a stroke: a stroke that is thin under
// stroke adjustment becomes a hairline; any other is optionally snapped to
// quarter pixels, cut into dashes and fed to the path stroker, whose
// polygons the converter's path sink fills with the nonzero rule. A single
// axis-parallel line under an axis-aligned matrix becomes a rectangle.
#include <cstdint>

#include "Outline.h"
#include "RenderGeometry.h"
#include "ScanParams.h"

namespace VOZOrivu {
namespace Private {

// The pieces of `outline` (device space) that the dash array and phase of
// `params` leave drawn, as a new device-space outline. Dashing is done in
// user space. A pattern that cannot be drawn (it normalises to nothing, or
// has a negative or non-finite entry), a pattern that would cut more than
// GODashPattern::kMaxPieces pieces, and a matrix without an inverse leave
// the outline as it was: the stroke is solid.
Outline DashOutline(const Outline& outline, const StrokeParams& params, double flatness);

class ScanConverter;
class StrokePath;

// Curves are never halved deeper than this while they are flattened for
// dashing or stroking, whatever their size or the flatness.
constexpr int32_t kMaxStrokeFlattenDepth = 16;

// Whether the stroke goes to the hairline converter: stroke adjustment on
// and a pen at most about a pixel wide in device space.
bool IsThinStroke(const StrokeParams& params);

// The snapped coordinate of stroke adjustment: the middle of the half pixel
// that v lies in, for |v| up to 10^6.
double SnapCoordinate(double v);

// A copy of the outline with stroke adjustment's snapping applied.
Outline SnapOutline(const Outline& outline);

// The stroke of a device-space outline as the converter's result region;
// c0 and c1 are the clip rows. Returns 0, or 3 for lack of memory.
int32_t StrokeOutline(ScanConverter& converter, const Outline& outline, int32_t c0, int32_t c1,
                      const StrokeParams& params, double flatness);

}  // namespace Private
}  // namespace VOZOrivu
