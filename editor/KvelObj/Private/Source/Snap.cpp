/*
 * Finds the translation that brings moving particles onto static ones. Each search reduces
 * particles to a kind and coordinates, compares static with moving pairs, keeps the smallest gap
 * and turns it into a shift. BestSnap and AxisSnap first move the particles by the given
 * transformation and put the shift after it; NextSnap starts from where they stand. All three end
 * in Finish, which tests the original particles again under the chosen transformation, so the
 * reported matches come from Touches and not from the pair that won.
 */
#include "Snap.h"

#include <cmath>
#include <cstdlib>
#include <set>

namespace KvelObj {

namespace {

// The record of a search without a candidate; a gap must be strictly below it to count.
constexpr int64_t kNothing = INT32_MAX;

// Particles of kind kOther take no part in choosing a shift, but Finish still tests them and may
// report them.
enum class Kind { kPoint, kHorizontal, kVertical, kOther };

// A particle's kind and values: the y of a point or horizontal line, the x
// of a point or vertical line.
struct Values {
    Kind kind = Kind::kOther;
    int32_t x = 0;
    int32_t y = 0;
};

Values ValuesOf(const Particle& particle) {
    if (const auto* p = dynamic_cast<const PointParticle*>(&particle))
        return {Kind::kPoint, p->GetPoint().x, p->GetPoint().y};
    if (const auto* h = dynamic_cast<const XLineParticle*>(&particle)) return {Kind::kHorizontal, 0, h->GetY()};
    if (const auto* v = dynamic_cast<const YLineParticle*>(&particle)) return {Kind::kVertical, v->GetX(), 0};
    return {};
}

bool HasY(Kind k) { return k == Kind::kPoint || k == Kind::kHorizontal; }
bool HasX(Kind k) { return k == Kind::kPoint || k == Kind::kVertical; }
// The cells that compare y values, and those that compare x values, but
// for the point pair.
bool ComparesY(Kind s, Kind m) { return HasY(s) && HasY(m) && (s == Kind::kHorizontal || m == Kind::kHorizontal); }
// Two points are left out because BestSnap measures them by distance; AxisSnap and NextSnap let
// them in through their own pair test.
bool ComparesX(Kind s, Kind m) { return HasX(s) && HasX(m) && (s == Kind::kVertical || m == Kind::kVertical); }

Transformation Shift(int64_t dx, int64_t dy) {
    return Transformation(1, 0, 0, 1, static_cast<double>(dx), static_cast<double>(dy));
}

// q applied after t.
Transformation After(const Transformation& q, const Transformation& t) {
    Transformation composed = q;
    composed *= t;
    return composed;
}

// The 64-bit parameters keep the difference of two 32-bit coordinates from overflowing.
int64_t Gap(int64_t a, int64_t b) { return std::llabs(a - b); }

// Matches can include particles that did not decide the shift, and can exist even when the search
// found no correction.
SnapResult Finish(const ParticleList& statics, const ParticleList& moving, const Transformation& f) {
    SnapResult result;
    result.transformation = f;
    std::pair<ParticleList, ParticleList> kept = KeepTouchingParticles(statics, moving, f);
    result.staticParticles = std::move(kept.first);
    result.movingParticles = std::move(kept.second);
    return result;
}

}  // namespace

std::pair<ParticleList, ParticleList> KeepTouchingParticles(const ParticleList& statics, const ParticleList& moving,
                                                            const Transformation& t) {
    // The images are made once, outside the pair loop. images[k] belongs to moving[k], which lets
    // the test use the image while the result keeps the original.
    std::vector<ParticlePointer> images;
    images.reserve(moving.size());
    for (const ParticlePointer& m : moving) images.push_back(m->Transform(t));
    // A particle can touch several others; the sets keep it once.
    std::set<ParticlePointer> keptStatics, keptMoving;
    for (const ParticlePointer& s : statics)
        for (size_t k = 0; k < moving.size(); ++k)
            if (Touches(*s, *images[k])) {
                keptStatics.insert(s);
                keptMoving.insert(moving[k]);
            }
    return {ParticleList(keptStatics.begin(), keptStatics.end()), ParticleList(keptMoving.begin(), keptMoving.end())};
}

// Keeps three separate records over the pairs: the nearest two points, the smallest y gap and the
// smallest x gap. The y and x winners may come from different pairs, and together they can pull
// the particles to a crossing of two lines.
SnapResult BestSnap(const ParticleList& statics, const ParticleList& moving, const Transformation& t,
                    const CoordinateBase<PelmoraCoordinateSystem>& tolerance) {
    // Every moving particle moved by t once: a point as such, a horizontal
    // line through (0, y), a vertical line through (x, 0).
    std::vector<Values> moved;
    moved.reserve(moving.size());
    for (const ParticlePointer& m : moving) {
        Values v = ValuesOf(*m);
        if (v.kind == Kind::kPoint) {
            const Point p = t.Apply(Point(v.x, v.y));
            v.x = p.x;
            v.y = p.y;
        } else if (v.kind == Kind::kHorizontal) {
            v.y = t.Apply(Point(0, v.y)).y;
        } else if (v.kind == Kind::kVertical) {
            v.x = t.Apply(Point(v.x, 0)).x;
        }
        moved.push_back(v);
    }
    int64_t bestPoint = kNothing, bestY = kNothing, bestX = kNothing;
    Transformation pointCorrection, yCorrection, xCorrection;
    for (const ParticlePointer& sp : statics) {
        const Values s = ValuesOf(*sp);
        for (const Values& m : moved) {
            if (s.kind == Kind::kPoint && m.kind == Kind::kPoint) {
                const int64_t d = Distance(Point(s.x, s.y), Point(m.x, m.y));
                // Both comparisons are strict: a gap equal to the tolerance does not snap, and
                // among equal gaps the earlier pair stays. With a tolerance of 10, a distance of 9
                // counts and 10 does not.
                if (d < tolerance && d < bestPoint) {
                    bestPoint = d;
                    // Measured from the moved position to the static one, so it has to be applied
                    // after t.
                    pointCorrection = Shift(static_cast<int64_t>(s.x) - m.x, static_cast<int64_t>(s.y) - m.y);
                }
                // Point pairs leave the axis records alone.
                continue;
            }
            if (ComparesY(s.kind, m.kind)) {
                const int64_t d = Gap(m.y, s.y);
                if (d < tolerance && d < bestY) {
                    bestY = d;
                    yCorrection = Shift(0, static_cast<int64_t>(s.y) - m.y);
                }
            } else if (ComparesX(s.kind, m.kind)) {
                const int64_t d = Gap(m.x, s.x);
                if (d < tolerance && d < bestX) {
                    bestX = d;
                    xCorrection = Shift(static_cast<int64_t>(s.x) - m.x, 0);
                }
            }
        }
    }
    // The point correction when it is nearer than either axis's; otherwise
    // both axis corrections (a missing one is the identity).
    Transformation f = t;
    // Beating one axis is enough: with a point at 5, a y gap of 3 and no x match, 5 is below the
    // empty x record and the point wins. With no record set, f stays t.
    if (bestPoint < bestY || bestPoint < bestX)
        f = After(pointCorrection, t);
    else if (bestY < kNothing || bestX < kNothing)
        f = After(yCorrection, After(xCorrection, t));
    return Finish(statics, moving, f);
}

// Works on one axis only: the smaller part of the translation is dropped before the gaps are
// measured, and it stays dropped when nothing snaps.
SnapResult AxisSnap(const ParticleList& statics, const ParticleList& moving, const Transformation& t,
                    const CoordinateBase<PelmoraCoordinateSystem>& tolerance) {
    // By size, not sign: a translation of (30, -4) is horizontal and becomes (30, 0). Equal sizes
    // count as vertical.
    const bool horizontal = std::fabs(t.ty) < std::fabs(t.tx);
    Transformation reduced = t;
    if (horizontal)
        reduced.ty = 0;
    else
        reduced.tx = 0;
    // Every moving value goes as the point (x, 0) or (0, y).
    std::vector<Values> moved;
    moved.reserve(moving.size());
    for (const ParticlePointer& m : moving) {
        Values v = ValuesOf(*m);
        // Just the coordinate along the axis is moved; the other keeps its old value, which the
        // loop below doesn't read.
        if (horizontal && HasX(v.kind)) v.x = reduced.Apply(Point(v.x, 0)).x;
        if (!horizontal && HasY(v.kind)) v.y = reduced.Apply(Point(0, v.y)).y;
        moved.push_back(v);
    }
    int64_t best = kNothing;
    Transformation f = reduced;
    for (const ParticlePointer& sp : statics) {
        const Values s = ValuesOf(*sp);
        for (const Values& m : moved) {
            // Two points are compared by the one coordinate alone, so they can line up while still
            // apart on the other axis. Whether they are reported is then left to Touches.
            const bool pair = s.kind == Kind::kPoint && m.kind == Kind::kPoint;
            if (horizontal && (pair || ComparesX(s.kind, m.kind))) {
                const int64_t d = Gap(m.x, s.x);
                if (d < tolerance && d < best) {
                    best = d;
                    // The shift follows the reduced transformation, since the gaps were measured
                    // after it.
                    f = After(Shift(static_cast<int64_t>(s.x) - m.x, 0), reduced);
                }
            } else if (!horizontal && (pair || ComparesY(s.kind, m.kind))) {
                const int64_t d = Gap(m.y, s.y);
                if (d < tolerance && d < best) {
                    best = d;
                    f = After(Shift(0, static_cast<int64_t>(s.y) - m.y), reduced);
                }
            }
        }
    }
    return Finish(statics, moving, f);
}

// Takes no tolerance: the nearest static position strictly ahead wins, however far. Other
// directions skip the search and, like a search that finds nothing, report what touches without a
// move.
SnapResult NextSnap(const ParticleList& statics, const ParticleList& moving, int32_t direction) {
    const bool alongY = direction == 1 || direction == 3;
    const bool alongX = direction == 0 || direction == 2;
    // True towards larger coordinates, so it covers right as well as up.
    const bool up = direction == 1 || direction == 2;
    // 0 can stand for no record yet because accepted gaps are at least 2.
    int64_t record = 0;
    Transformation f;
    if (alongX || alongY) {
        for (const ParticlePointer& sp : statics) {
            const Values s = ValuesOf(*sp);
            for (const ParticlePointer& mp : moving) {
                const Values m = ValuesOf(*mp);
                const bool pair = s.kind == Kind::kPoint && m.kind == Kind::kPoint;
                if (!(pair || (alongY ? ComparesY(s.kind, m.kind) : ComparesX(s.kind, m.kind)))) continue;
                const int64_t sv = alongY ? s.y : s.x, mv = alongY ? m.y : m.x;
                // Positions level with the particle or behind it are no target, so a repeated step
                // moves on instead of staying on the line just reached.
                if (up ? !(sv > mv) : !(sv < mv)) continue;
                const int64_t gap = up ? sv - mv : mv - sv;
                // A position one unit ahead is passed over: from x = 100 to the right, with
                // statics at 101 and 140, the shift is 40.
                if (gap == 1) continue;
                if (record == 0 || gap < record) {
                    record = gap;
                    // Gaps are positive in both senses, so the sign returns here: from y = 50 down
                    // to 20 the gap is 30 and the shift -30.
                    const int64_t signedGap = up ? gap : -gap;
                    f = alongY ? Shift(0, signedGap) : Shift(signedGap, 0);
                }
            }
        }
    }
    return Finish(statics, moving, f);
}

}  // namespace KvelObj
