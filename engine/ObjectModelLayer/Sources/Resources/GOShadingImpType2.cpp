/*
 * Colours a point by projecting it on the axis between two points and turning the resulting
 * parameter into a colour through the base class helpers. Load caches the axis, the parameter
 * range and the extend flags once; GetCoords reads the dictionary anew at each call, and GetExtent
 * combines its result with the cached flags.
 */
#include "GOShadingImpType2.h"

#include <cmath>
#include <limits>

#include "GAArray.h"
#include "GADict.h"
#include "GAValueUtilities.h"
#include "GName.h"
#include "GNumerics.h"
#include "GOColorValue.h"

namespace {

// The key is built at the first call, so it does not depend on the initialisation order of static
// objects in other translation units.
const GName& ShadingType2KeyCoords() {
    static const GName key("Coords");
    return key;
}

}  // namespace

GOShadingImpType2::GOShadingImpType2(const GAObject& object)
    : GOShadingImp(object),
      fX0(0),
      fY0(0),
      fX1(0),
      fY1(0),
      fT0(0),
      fT1(1),
      fExtendStart(false),
      fExtendEnd(false),
      fLoaded(false) {
    const GADict check(object);
    (void)check;
}

void GOShadingImpType2::Load() {
    if (fLoaded) return;
    GADict dict;
    GetDict(dict);
    LoadBackground();
    GPointBase<double> start, end;
    GetCoords(start, end);
    bool extendStart, extendEnd;
    double t0, t1;
    ReadAxisEntries(dict, extendStart, extendEnd, t0, t1);
    LoadFunctions();
    // The axis members are set after the last call that may throw, so a failed Load can be
    // repeated.
    fX0 = start.x;
    fY0 = start.y;
    fX1 = end.x;
    fY1 = end.y;
    fExtendStart = extendStart;
    fExtendEnd = extendEnd;
    fT0 = t0;
    fT1 = t1;
    fLoaded = true;
}

void GOShadingImpType2::GetCoords(GPointBase<double>& start, GPointBase<double>& end) const {
    GADict dict;
    GetDict(dict);
    GAArray coords;
    dict.GetArray(coords, ShadingType2KeyCoords());
    start = GPointBase<double>(GetArrayNumber(coords, 0), GetArrayNumber(coords, 1));
    end = GPointBase<double>(GetArrayNumber(coords, 2), GetArrayNumber(coords, 3));
}

void GOShadingImpType2::GetDomain(GTable<double>& out) {
    GOShadingImp::GetDomain(out);
    if (out.IsEmpty()) {
        out.Append(0);
        out.Append(1);
    }
}

void GOShadingImpType2::GetUsedComponents(GTable<char>& out, bool withBackground) {
    Load();
    // With both ends extended no point lies beyond an end of an axis that has length, so the
    // background is not counted.
    FindUsedComponents(out, withBackground && !(fExtendStart && fExtendEnd));
}

bool GOShadingImpType2::GetExtent(GRectBase<double>& out) {
    Load();
    GPointBase<double> start, end;
    GetCoords(start, end);
    const GEngineTolerance tolerance = GGetEngineTolerance();
    const bool sameX = GIsEqualDouble(start.x, end.x, tolerance.tolerance, tolerance.relative);
    const bool sameY = GIsEqualDouble(start.y, end.y, tolerance.tolerance, tolerance.relative);
    const double inf = std::numeric_limits<double>::infinity();
    if (sameX && sameY) return false;
    // The colour bands of a slanted axis run obliquely without end, so no upright rectangle bounds
    // them.
    if (!sameX && !sameY) return false;
    if (fExtendStart && fExtendEnd) return false;
    // The bounded coordinate runs along the axis.
    const double a0 = sameX ? start.y : start.x;
    const double a1 = sameX ? end.y : end.x;
    double low = -inf, high = inf;
    // An end that is not extended gives one bound, and the direction of the axis decides which.
    // For a vertical axis from y = 10 to y = 4 with the start extended, only the end counts: low
    // becomes 4 and high stays infinite.
    if (!fExtendStart) {
        if (a0 >= a1) {
            high = a0;
        } else {
            low = a0;
        }
    }
    if (!fExtendEnd) {
        if (a0 < a1) {
            high = a1;
        } else {
            low = a1;
        }
    }
    out = sameX ? GRectBase<double>(-inf, low, inf, high) : GRectBase<double>(low, -inf, high, inf);
    return true;
}

bool GOShadingImpType2::GetColorAtPoint(const GPointBase<double>& point, GOColorNValue& color, bool extend) {
    Load();
    GRectBase<double> box;
    GetBBox(box);
    if (!box.IsInfinite() &&
        (point.x < box.left || point.x > box.right || point.y < box.bottom || point.y > box.top)) {
        return false;
    }
    const double dx = fX1 - fX0;
    const double dy = fY1 - fY0;
    // This is the squared length; dividing the dot product by it gives 0 at the start and 1 at the
    // end without a square root.
    const double length = dx * dx + dy * dy;
    // An axis without length gives no parameter: every point is outside.
    if (!(length > 0.0) || !std::isfinite(length)) return ColorOutside(color);
    // For an axis from (0, 0) to (10, 0), the point (4, 7) gives 40 / 100 = 0.4; its distance from
    // the axis has no effect.
    double s = ((point.x - fX0) * dx + (point.y - fY0) * dy) / length;
    if (!AdmitAxisParameter(s, fExtendStart || extend, fExtendEnd || extend)) return ColorOutside(color);
    return ColorAtAxisParameter(s, fT0, fT1, color);
}
