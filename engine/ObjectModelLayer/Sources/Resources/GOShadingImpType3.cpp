/*
 * Finds which blended circle passes through a point by solving a quadratic, then colours the point
 * by that circle's parameter. Circles of equal radius are solved for the parameter itself, others
 * for the radius, which is then converted. Both ways leave at most two candidates, ordered from
 * the larger parameter down, and the first one admitted by the extend flags gives the colour. Load
 * caches the circles, range and flags that this needs.
 */
#include "GOShadingImpType3.h"

#include <cmath>
#include <utility>

#include "GAArray.h"
#include "GADict.h"
#include "GAValueUtilities.h"
#include "GName.h"
#include "GNumerics.h"
#include "GOColorValue.h"

GOShadingImpType3::GOShadingImpType3(const GAObject& object)
    : GOShadingImp(object),
      fX0(0),
      fY0(0),
      fR0(0),
      fX1(0),
      fY1(0),
      fR1(0),
      fT0(0),
      fT1(1),
      fExtendStart(false),
      fExtendEnd(false),
      fLoaded(false) {}

void GOShadingImpType3::Load() {
    if (fLoaded) return;
    GADict dict;
    GetDict(dict);
    LoadBackground();
    GPointBase<double> c0, c1;
    double r0, r1;
    GetCoords(c0, r0, c1, r1);
    bool extendStart, extendEnd;
    double t0, t1;
    ReadAxisEntries(dict, extendStart, extendEnd, t0, t1);
    LoadFunctions();
    fX0 = c0.x;
    fY0 = c0.y;
    fR0 = r0;
    fX1 = c1.x;
    fY1 = c1.y;
    fR1 = r1;
    fExtendStart = extendStart;
    fExtendEnd = extendEnd;
    fT0 = t0;
    fT1 = t1;
    fLoaded = true;
}

void GOShadingImpType3::GetCoords(GPointBase<double>& startCentre, double& startRadius, GPointBase<double>& endCentre,
                                  double& endRadius) const {
    static const GName kKeyCoords("Coords");
    GADict dict;
    GetDict(dict);
    GAArray coords;
    dict.GetArray(coords, kKeyCoords);
    // The six numbers are x, y, radius of the start circle and then of the end circle: 0 0 1 5 0 3
    // means radius 1 at (0, 0) and radius 3 at (5, 0).
    startCentre = GPointBase<double>(GetArrayNumber(coords, 0), GetArrayNumber(coords, 1));
    startRadius = GetArrayNumber(coords, 2);
    endCentre = GPointBase<double>(GetArrayNumber(coords, 3), GetArrayNumber(coords, 4));
    endRadius = GetArrayNumber(coords, 5);
}

void GOShadingImpType3::GetExtend(bool& start, bool& end) {
    Load();
    start = fExtendStart;
    end = fExtendEnd;
}

void GOShadingImpType3::GetDomain(GTable<double>& out) {
    GOShadingImp::GetDomain(out);
    if (out.IsEmpty()) {
        out.Append(0);
        out.Append(1);
    }
}

void GOShadingImpType3::GetUsedComponents(GTable<char>& out, bool withBackground) {
    Load();
    FindUsedComponents(out, withBackground && !(fExtendStart && fExtendEnd));
}

bool GOShadingImpType3::GetExtent(GRectBase<double>& out) {
    Load();
    GPointBase<double> c0, c1;
    double r0, r1;
    GetCoords(c0, r0, c1, r1);
    const GEngineTolerance tolerance = GGetEngineTolerance();
    if (GIsEqualDouble(r0, r1, tolerance.tolerance, tolerance.relative)) return false;
    // Extending past the larger circle makes the circles grow without bound. With radii 5 and 2
    // the start is the larger one, so fExtendStart decides.
    if (r0 > r1 ? fExtendStart : fExtendEnd) return false;
    // Centre plus or minus radius changes linearly along the blend, so the circles between the two
    // stay within this box. Radius 1 at (0, 0) and radius 3 at (5, 0) give x from -1 to 8 and y
    // from -3 to 3.
    out = GRectBase<double>(std::fmin(c0.x - r0, c1.x - r1), std::fmin(c0.y - r0, c1.y - r1),
                            std::fmax(c0.x + r0, c1.x + r1), std::fmax(c0.y + r0, c1.y + r1));
    return true;
}

bool GOShadingImpType3::GetColorAtPoint(const GPointBase<double>& point, GOColorNValue& color, bool extend) {
    Load();
    const bool extendStart = fExtendStart || extend;
    const bool extendEnd = fExtendEnd || extend;
    // The candidate parameters of the circles through the point, best first.
    double candidates[2];
    int32_t count = 0;
    // Equal radii need their own branch because the other one divides by the difference of the
    // radii.
    if (fR0 == fR1) {
        const double dx = fX0 - fX1;
        const double dy = fY0 - fY1;
        const double qx = point.x - fX0;
        const double qy = point.y - fY0;
        const double d2 = dx * dx + dy * dy;
        const double inside = qx * qx + qy * qy - fR0 * fR0;
        if (d2 != 0.0) {
            double s1 = 0, s2 = 0;
            // For radius 1 at (0, 0) and (4, 0), the point (2, 0) gives 16s² - 16s + 3 = 0, so s
            // is 0.75 or 0.25 and 0.75 is tried first.
            const int32_t roots = GSolveQuadratic(d2, 2.0 * (qx * dx + qy * dy), inside, s1, s2);
            if (roots > 0) {
                candidates[count++] = roots == 1 ? s1 : std::fmax(s1, s2);
                if (roots == 2) candidates[count++] = std::fmin(s1, s2);
            }
        } else {
            candidates[count++] = inside < 0.0 ? 0.0 : 1.0;
        }
    } else {
        const double dr = fR1 - fR0;
        const double dx = fX0 - fX1;
        const double dy = fY0 - fY1;
        // With u and v the circle equation, multiplied by dr, has the radius as its unknown. For
        // concentric circles of radius 1 and 3, the point (2, 0) has u = 4 and v = 0, which gives
        // -4r² + 16 = 0. The root -2 is dropped as no circle has it, and r = 2 becomes s = (2 - 1)
        // / 2 = 0.5.
        const double u = point.x * dr + fX1 * fR0 - fR1 * fX0;
        const double v = point.y * dr + fY1 * fR0 - fR1 * fY0;
        double r1 = 0, r2 = 0;
        const int32_t roots = GSolveQuadratic(dx * dx + dy * dy - dr * dr, 2.0 * (dx * u + dy * v), u * u + v * v, r1, r2);
        // Every radius solving the equation defines no circle: outside.
        double radii[2];
        int32_t found = 0;
        if (roots >= 1 && r1 >= 0.0) radii[found++] = r1;
        if (roots == 2 && r2 >= 0.0) radii[found++] = r2;
        // The larger parameter first: the larger radius when the circles grow.
        if (found == 2 && ((dr > 0) ? radii[1] > radii[0] : radii[1] < radii[0])) std::swap(radii[0], radii[1]);
        for (int32_t i = 0; i < found; ++i) candidates[count++] = (radii[i] - fR0) / dr;
    }
    for (int32_t i = 0; i < count; ++i) {
        double s = candidates[i];
        if (AdmitAxisParameter(s, extendStart, extendEnd)) return ColorAtAxisParameter(s, fT0, fT1, color);
    }
    return ColorOutside(color);
}
