/*
 * Produces cleaned copies of compounds: outlines dropped by size or containment, runs of points
 * straightened, corners rounded. The outline-level functions first flatten an outline into a
 * vector of segments, because they index it and wrap from its end to its start. Simplification
 * walks that vector in runs: SimplifyOutline asks LongestRun how far one line may go, and
 * LongestRun tries successive end points with RunTest. When both stages are wanted, rounding works
 * on the simplified copy.
 */
#include "OutlineCleanup.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "PathBuilder.h"

namespace KvelObj {

namespace {

std::vector<Segment> SegmentsOf(const Outline& outline) {
    std::vector<Segment> out;
    for (SegmentIterator it = SegmentIterator::begin(&outline); !it.AtEnd(); ++it) out.push_back(*it);
    return out;
}

// Every outline the filter keeps, cloned, in iterator order.
template <class Keep>
Compound* CloneWhere(const Compound& compound, Keep keep) {
    std::unique_ptr<Compound> result(new Compound());
    for (Outline* o : compound)
        if (keep(o)) result->Append(o->Clone());
    return result.release();
}

template <class Make>
Compound* MapOutlines(const Compound& compound, Make make) {
    std::unique_ptr<Compound> result(new Compound());
    for (Outline* o : compound)
        if (Outline* made = make(*o)) result->Append(made);
    return result.release();
}

bool Within(const Rectangle& inner, const Rectangle& outer) {
    return inner.x.value >= outer.x.value && inner.y.value >= outer.y.value && inner.Right() <= outer.Right() &&
           inner.Top() <= outer.Top();
}

// The bounds may come in either order, which RunTest needs because a chord can run leftwards or
// downwards: Clamp(12, 10, 2) gives 10.
double Clamp(double v, double a, double b) { return std::min(std::max(v, std::min(a, b)), std::max(a, b)); }

// Clamped while still a double, since converting a value outside the int32_t range is undefined.
// Fractions are cut toward zero, so -2.7 gives -2.
int32_t TruncateToCoordinate(double v) {
    return static_cast<int32_t>(std::trunc(Clamp(v, PathBuilder::kAreaLow, PathBuilder::kAreaHigh)));
}

Outline* Closed(PathBuilder& builder) { return AsOutline(builder.Close()); }

}  // namespace

namespace Simplify {

// Horizontal movement wins: a segment going 1 right and 50 up counts as right. Each value is a
// separate bit so that RunTest can collect them in a mask.
int32_t StepDirection(const Segment& segment) {
    const Point& p0 = segment.p0;
    const Point& p3 = segment.p3;
    if (p3.x.value != p0.x.value) return p3.x.value > p0.x.value ? 4 : 8;
    return p3.y.value > p0.y.value ? 1 : 2;
}

bool RunTest(const std::vector<Segment>& segments, int32_t a, int32_t b, double tolerance) {
    const int32_t n = static_cast<int32_t>(segments.size());
    const double px = segments[a].p0.x, py = segments[a].p0.y;
    const double qx = segments[b].p0.x, qy = segments[b].p0.y;
    // Coinciding ends, which include a == b, leave no chord and would make the divisor below zero.
    if (px == qx && py == qy) return false;
    const double dx = qx - px, dy = qy - py;
    int32_t mask = 0;
    int32_t ends = 0;
    for (int32_t j = a; j != b;) {
        mask |= StepDirection(segments[j]);
        if (mask == 15) return false;
        const double sx = segments[j].p0.x, sy = segments[j].p0.y;
        // The x of the start's perpendicular foot on the chord, held between the chord's ends. For
        // a chord from (0, 0) to (10, 10) and a start at (4, 6) it is (400 + 600 + 0) / 200 = 5; y
        // follows as 5, so each axis is off by 1.
        const double x = Clamp((sx * dx * dx + (sy - py) * dx * dy + px * dy * dy) / (dx * dx + dy * dy), px, qx);
        if (std::fabs(x - sx) > tolerance) return false;
        // A vertical chord has no slope to divide by. The tolerance applies to each axis
        // separately, not to the distance.
        const double y = dx != 0 ? py + (x - px) * dy / dx : Clamp(sy, py, qy);
        if (std::fabs(y - sy) > tolerance) return false;
        if (++j == n) {
            if (++ends == 2) break;
            j = 0;
        }
    }
    return true;
}

int32_t LongestRun(const std::vector<Segment>& segments, int32_t start, double tolerance) {
    const int32_t n = static_cast<int32_t>(segments.size());
    int32_t result = 1;
    int32_t accepted = 1;
    if (n == 0) return result;
    int32_t c = (start + 2) % n;
    // i ends at n - 2 at the latest, so c never comes back round to start; the limit of 99 bounds
    // the cost of a call.
    for (int32_t i = 1; i < n - 1 && i <= 99; ++i) {
        if (RunTest(segments, start, c, tolerance)) {
            result = i;
            accepted = i;
        } else if (i > 15 && i > (3 * accepted) / 2) {
            // One failure does not end the search, because a farther end may pass again. With 12
            // accepted last, the limit is 3 * 12 / 2 = 18, so a failure at 19 stops it.
            break;
        }
        c = (c + 1) % n;
    }
    return result;
}

}  // namespace Simplify

Compound* FilterBySize(const Compound& compound, CoordinateBase<PelmoraCoordinateSystem> minimum, bool either) {
    const int64_t m = minimum.value;
    return CloneWhere(compound, [m, either](const Outline* o) {
        const Rectangle r = GetBoundingRectangle(o);
        const bool wide = r.width.value > m, high = r.height.value > m;
        return either ? (wide || high) : (wide && high);
    });
}

Compound* RemoveContained(const Compound& compound) {
    std::vector<std::pair<const Outline*, Rectangle>> boxes;
    for (const Outline* o : compound) boxes.emplace_back(o, GetBoundingRectangle(o));
    // Sorted by area, largest first: a box lies only in boxes at least as
    // large, so each search stops at the first smaller one.
    std::vector<size_t> order(boxes.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto area = [&boxes](size_t i) {
        return double(boxes[i].second.width.value) * double(boxes[i].second.height.value);
    };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return area(a) > area(b); });
    std::vector<bool> contained(boxes.size(), false);
    for (size_t ii = 0; ii < order.size(); ++ii) {
        const size_t i = order[ii];
        // Boxes of equal area stay in the search, which is how two identical boxes each find the
        // other; j != i keeps a box from matching itself.
        for (size_t jj = 0; jj < order.size() && area(order[jj]) >= area(i); ++jj) {
            const size_t j = order[jj];
            if (j != i && Within(boxes[i].second, boxes[j].second)) {
                contained[i] = true;
                break;
            }
        }
    }
    std::unique_ptr<Compound> result(new Compound());
    // Goes by the source order, not the sorted one, so the survivors keep their relative order.
    for (size_t i = 0; i < boxes.size(); ++i)
        if (!contained[i]) result->Append(boxes[i].first->Clone());
    return result.release();
}

Outline* SimplifyOutline(const Outline& outline, double tolerance) {
    const std::vector<Segment> segments = SegmentsOf(outline);
    const int32_t n = static_cast<int32_t>(segments.size());
    if (n == 0) return nullptr;
    PathBuilder builder;
    builder.MoveTo(segments[0].p0);
    int32_t position = 0;
    int32_t consumed = 0;
    for (bool last = false; !last;) {
        int32_t run = Simplify::LongestRun(segments, position, tolerance);
        // The last run is cut so that the runs add up to exactly n, which brings position back to
        // 0 and draws the line to the starting point. With n = 10 and runs of 4, 4 and 5, the
        // third becomes 2.
        if (consumed + run >= n) {
            run = n - consumed;
            last = true;
        }
        if (run > 0) {
            position = (position + run) % n;
            builder.LineTo(segments[position].p0);
        }
        consumed += run;
    }
    std::unique_ptr<Outline> result(Closed(builder));
    if (!result || SegmentCount(result.get()) == 0) return nullptr;
    return result.release();
}

Outline* RoundCorners(const Outline& outline, double radius) {
    std::vector<Segment> segments;
    // A segment that does not move has no direction and half length 0.
    for (const Segment& s : SegmentsOf(outline))
        if (s.p0 != s.p3) segments.push_back(s);
    if (segments.empty()) return nullptr;
    const auto mid = [](const Point& a, const Point& b) {
        return std::pair<double, double>((double(a.x) + double(b.x)) * 0.5, (double(a.y) + double(b.y)) * 0.5);
    };
    // How far a control lies from a side's midpoint (0) towards the corner (1). For h = 100,
    // radius 25 gives 1 and radius 50 about 0.67; radius 80 would give 0.27 and is raised to 0.55.
    const auto factor = [radius](double h) { return std::max((1 - radius / h) * 4 / 3, 0.55); };
    const auto at = [](double x, double y) { return Point(TruncateToCoordinate(x), TruncateToCoordinate(y)); };
    PathBuilder builder;
    const auto start = mid(segments[0].p0, segments[0].p3);
    builder.MoveTo(at(start.first, start.second));
    // Each curve runs from the midpoint of one side to the midpoint of the next. The modulo pairs
    // the last corner with the first side, which brings a closed outline back to its starting
    // midpoint.
    for (size_t i = 0; i < segments.size(); ++i) {
        const Point& a = segments[i].p0;
        const Point& p = segments[i].p3;
        const Point& next = segments[(i + 1) % segments.size()].p3;
        const auto m1 = mid(a, p), m2 = mid(p, next);
        const double px = p.x, py = p.y;
        const double h1 = std::hypot(px - m1.first, py - m1.second);
        const double h2 = std::hypot(m2.first - px, m2.second - py);
        // A corner whose next side comes back to it (an open outline's end
        // on the first side's end) has its control there.
        const double s1 = h1 > 0 ? factor(h1) : 1, s2 = h2 > 0 ? factor(h2) : 1;
        builder.CurveTo(at((1 - s1) * m1.first + s1 * px, (1 - s1) * m1.second + s1 * py),
                        at((1 - s2) * m2.first + s2 * px, (1 - s2) * m2.second + s2 * py), at(m2.first, m2.second));
    }
    return Closed(builder);
}

bool IsRectangle(const Compound& compound) {
    Compound::iterator it = compound.begin();
    if (it == compound.end()) return false;
    Compound::iterator second = it;
    if (++second != compound.end()) return false;
    std::vector<Point> p;
    for (SegmentIterator s = SegmentIterator::begin(*it); !s.AtEnd() && p.size() <= 4; ++s) {
        if (s->IsCurve()) break;
        p.push_back(s->p0);
    }
    if (p.size() != 4) return false;
    const auto sameX = [&p](int a, int b) { return p[a].x.value == p[b].x.value; };
    const auto sameY = [&p](int a, int b) { return p[a].y.value == p[b].y.value; };
    // The first side may be vertical or horizontal, hence the two patterns.
    return (sameX(0, 1) && sameY(1, 2) && sameX(2, 3) && sameY(3, 0)) ||
           (sameY(0, 1) && sameX(1, 2) && sameY(2, 3) && sameX(3, 0));
}

Compound* SimplifyCompound(const Compound& compound, double tolerance) {
    return MapOutlines(compound, [tolerance](const Outline& o) { return SimplifyOutline(o, tolerance); });
}

Compound* RoundCompound(const Compound& compound, double radius) {
    return MapOutlines(compound, [radius](const Outline& o) { return RoundCorners(o, radius); });
}

Compound* SimplifyAndRound(const Compound& compound, double tolerance, double radius) {
    // The unique_ptr owns the intermediate compound: it is freed after rounding has read it, or
    // handed to the caller when there is no rounding.
    std::unique_ptr<Compound> simplified(tolerance < 1 ? compound.Clone() : SimplifyCompound(compound, tolerance));
    if (radius > 0) return RoundCompound(*simplified, radius);
    return simplified.release();
}

}  // namespace KvelObj
