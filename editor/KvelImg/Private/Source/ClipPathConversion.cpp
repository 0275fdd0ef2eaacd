/*
 * Turns a flat list of clipping path elements into a compound with one outline for each subpath
 * that is closed and that the builder can finish. One builder serves all subpaths, and the open
 * flag tells whether the next line or curve must begin a new one.
 */
#include "ClipPathConversion.h"

#include <cmath>
#include <memory>

#include "Compound.h"
#include "PathBuilder.h"

namespace KvelImg {

namespace {

// Clamped to 32 bits before the conversion, so that a hostile coordinate
// never makes the cast undefined; the builder then clamps to its area.
int32_t ToBuilder(double value) {
    const double scaled = std::trunc(value * 100000.0);
    // Written as a negated comparison so that NaN lands here too and becomes 0. An ordinary 0.25
    // gives 25000.
    if (!(scaled > INT32_MIN)) return std::isnan(scaled) ? 0 : INT32_MIN;
    if (scaled >= INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(scaled);
}

KvelObj::Point BuilderPoint(const ClipPathPoint& p) { return KvelObj::Point(ToBuilder(p.x), ToBuilder(p.y)); }

}  // namespace

KvelObj::Compound* ClipPathToCompound(const std::vector<ClipPathSegment>& segments) {
    if (segments.empty()) return nullptr;
    auto compound = std::make_unique<KvelObj::Compound>();
    KvelObj::PathBuilder builder;
    bool open = false;
    for (const ClipPathSegment& segment : segments) {
        switch (segment.kind) {
            case ClipPathSegment::kLine:
            case ClipPathSegment::kCurve:
                // Only the first element of a subpath has its start used; later ones continue from
                // the builder's current point.
                if (!open) {
                    builder.MoveTo(BuilderPoint(segment.start));
                    open = true;
                }
                if (segment.kind == ClipPathSegment::kLine)
                    builder.LineTo(BuilderPoint(segment.end));
                else
                    builder.CurveTo(BuilderPoint(segment.control1), BuilderPoint(segment.control2),
                                    BuilderPoint(segment.end));
                break;
            case ClipPathSegment::kClose:
                // A close with nothing open is ignored, so repeated closes add no empty outlines.
                if (open) {
                    KvelObj::Outline* outline = KvelObj::AsOutline(builder.Finish());
                    if (outline) compound->Append(outline);
                    open = false;
                }
                break;
            default:
                break;
        }
    }
    // A list without any finished subpath yields an empty compound, not null.
    return compound.release();
}

}  // namespace KvelImg
