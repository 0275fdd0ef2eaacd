/*
 * Keeps a list of preferred directions about a centre and turns a point onto the nearest one.
 * AddAngles has to fill the list before Snap can move anything; Snap then tries each angle and
 * measures how far the turn carries the point. TransformRotatedRectangle stands apart and shares
 * no state with the snapper.
 */
#include "AngleSnapper.h"

#include <cmath>
#include <stdexcept>

namespace KvelObj {

void AngleSnapper::AddAngles(double start, double step) {
    if (!std::isfinite(start)) throw std::invalid_argument("The first angle is not finite");
    if (!std::isfinite(step) || !(step > 0)) throw std::invalid_argument("The angle step is not finite and positive");
    const double full = 2 * M_PI;
    const double limit = start + full;
    // Counting comes before storing, so a rejected step leaves fAngles untouched. Start 0 with
    // step pi/2 counts four, as 4 * step equals the limit.
    int64_t count = 0;
    // A step too small to move the value past the limit never ends.
    while (start + static_cast<double>(count) * step < limit)
        if (++count > kMaxAngles) throw std::invalid_argument("The angle step gives too many angles");
    for (int64_t k = 0; k < count; ++k) {
        double angle = std::fmod(start + static_cast<double>(k) * step, full);
        // fmod keeps its dividend's sign: -pi/2 becomes 3 pi/2 here.
        if (angle < 0) angle += full;
        fAngles.push_back(angle);
    }
}

AngleSnapResult AngleSnapper::Snap(const Point& p, const CoordinateBase<PelmoraCoordinateSystem>& tolerance,
                                   const DistanceFunction& distance) const {
    const double a0 = std::atan2(static_cast<double>(static_cast<int64_t>(p.y) - fCentre.y),
                                 static_cast<double>(static_cast<int64_t>(p.x) - fCentre.x));
    int32_t best = INT32_MAX;
    AngleSnapResult result{a0, p};
    for (const double theta : fAngles) {
        Transformation about = Transformation::Translation(fCentre.x, fCentre.y);
        about *= Rotation(theta - a0);
        about *= Transformation(1, 0, 0, 1, -static_cast<double>(fCentre.x), -static_cast<double>(fCentre.y));
        const Point q = about.Apply(p);
        const int32_t e = distance(q, p);
        // Strict, so the earlier of two equally near angles wins.
        if (e < best && e < tolerance) {
            best = e;
            result = AngleSnapResult{theta, q};
        }
    }
    return result;
}

RotatedRectangle TransformRotatedRectangle(const RotatedRectangle& r, const Transformation& t) {
    const double angle = r.GetAngle() + std::atan2(t.b, t.a);
    // u takes the corners into the frame turned back by the new angle.
    Transformation u = Rotation(-angle);
    u *= t;
    const Point a = u.Apply(r.AnchorPoint(Anchor::kTopLeft));
    const Point b = u.Apply(r.AnchorPoint(Anchor::kBottomRight));
    return RotatedRectangle(Rectangle::FromPoints(a, b), angle);
}

}  // namespace KvelObj
