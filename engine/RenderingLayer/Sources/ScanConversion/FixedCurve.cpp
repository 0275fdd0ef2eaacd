#include "FixedCurve.h"

#include <algorithm>
#include <cstdlib>

namespace VOZOrivu {
namespace Private {

namespace {

constexpr int64_t kLeastFlatness = 8;
// Differences halve at every level, so 2^33-unit extents reach a unit
// after 34 levels; the bound only guards against rounding that keeps a
// tiny curve from ever looking flat.
constexpr int kDepthBound = 48;

struct Point {
    int64_t x;
    int64_t y;
};

struct Flattener {
    void* sink;
    FixedLineCallback line;
    int64_t flatness;
    bool inRows;
    int64_t top;     // first kept row's top, in units
    int64_t bottom;  // end row's top, in units

    int64_t Half(int64_t v) const { return inRows ? v / 2 : v >> 1; }
    int64_t Quarter(int64_t v) const { return inRows ? v / 4 : v >> 2; }

    static int32_t Narrow(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

    // The pieces join points of the curve's own subdivision, within a few
    // units of its control points' hull; the clamp only keeps rounding at
    // the ends of the 32-bit range from wrapping.
    bool Emit(Point from, Point to) const {
        return line(sink, FixedSegment{Narrow(from.x), Narrow(from.y), Narrow(to.x), Narrow(to.y)});
    }

    // Distances of the inner points from the chord along its minor axis,
    // with the overshoot beyond the ends along its major axis. `major`
    // and `minor` select the components.
    template <class Major, class Minor>
    bool Flat(Point d1, Point d2, Point d3, Point c, bool topLevel, bool& chordAtOnce, Major major,
              Minor minor) const {
        int64_t m;
        int64_t l;
        if (minor(c) == 0) {
            m = std::llabs(minor(d1));
            l = std::llabs(minor(d3));
            if (std::llabs(major(c)) <= 1 && !topLevel) {
                chordAtOnce = true;
                return true;
            }
        } else {
            const double k = static_cast<double>(minor(c)) / static_cast<double>(major(c));
            const int64_t off1 = minor(d1) - static_cast<int64_t>(k * static_cast<double>(major(d1)));
            const int64_t off2 = minor(d2) - static_cast<int64_t>(k * static_cast<double>(major(d2)));
            m = std::llabs(off1);
            l = std::llabs(off1 + off2);
        }
        int64_t h;
        if (major(c) > 0) {
            m = std::max(m, -major(d1));
            h = -major(d3);
        } else {
            m = std::max(m, major(d1));
            h = major(d3);
        }
        return m < flatness && std::max(l, h) < flatness;
    }

    bool Run(Point p0, Point d1, Point d2, Point d3, Point p3, bool topLevel, int depth) const {
        if (inRows) {
            const int64_t y1 = p0.y + d1.y;
            const int64_t y2 = y1 + d2.y;
            if ((p0.y < top && y1 < top && y2 < top && p3.y < top) ||
                (p0.y > bottom && y1 > bottom && y2 > bottom && p3.y > bottom)) {
                return true;
            }
        }
        const Point c{p3.x - p0.x, p3.y - p0.y};
        bool chordAtOnce = false;
        const bool flat =
            std::llabs(c.y) < std::llabs(c.x)
                ? Flat(d1, d2, d3, c, topLevel, chordAtOnce, [](Point p) { return p.x; }, [](Point p) { return p.y; })
                : Flat(d1, d2, d3, c, topLevel, chordAtOnce, [](Point p) { return p.y; }, [](Point p) { return p.x; });
        if (flat || depth >= kDepthBound) return Emit(p0, p3);

        // de Casteljau at one half on the differences.
        const Point a1{Half(d1.x), Half(d1.y)};
        const Point a2{Quarter(d1.x + d2.x), Quarter(d1.y + d2.y)};
        const Point mid{Quarter(d2.x + Half(d1.x + d3.x)), Quarter(d2.y + Half(d1.y + d3.y))};
        const Point b2{Quarter(d2.x + d3.x), Quarter(d2.y + d3.y)};
        const Point b3{Half(d3.x), Half(d3.y)};
        // The halves meet at the end of the first half's differences; the
        // second half ends at p3 itself, so rounding in the halving never
        // opens a gap between the pieces and the rest of the outline.
        const Point m{p0.x + a1.x + a2.x + mid.x, p0.y + a1.y + a2.y + mid.y};
        return Run(p0, a1, a2, mid, m, false, depth + 1) && Run(m, mid, b2, b3, p3, false, depth + 1);
    }
};

bool Flatten(void* sink, const FixedSegment& firstHalf, const FixedSegment& secondHalf, FixedLineCallback line,
             int32_t flatness, bool inRows, int64_t top, int64_t bottom) {
    const Point p0{firstHalf.x0, firstHalf.y0};
    const Point p1{firstHalf.x1, firstHalf.y1};
    const Point p2{secondHalf.x0, secondHalf.y0};
    const Point p3{secondHalf.x1, secondHalf.y1};
    const Flattener flattener{sink, line, std::max<int64_t>(flatness, kLeastFlatness), inRows, top, bottom};
    return flattener.Run(p0, {p1.x - p0.x, p1.y - p0.y}, {p2.x - p1.x, p2.y - p1.y}, {p3.x - p2.x, p3.y - p2.y}, p3,
                         true, 0);
}

}  // namespace

bool FlattenCurveFixed(void* sink, const FixedSegment& firstHalf, const FixedSegment& secondHalf,
                       FixedLineCallback line, int32_t flatness) {
    return Flatten(sink, firstHalf, secondHalf, line, flatness, false, 0, 0);
}

bool FlattenCurveFixedInRows(void* sink, const FixedSegment& firstHalf, const FixedSegment& secondHalf,
                             FixedLineCallback line, int32_t flatness, int32_t firstRow, int32_t endRow) {
    return Flatten(sink, firstHalf, secondHalf, line, flatness, true, int64_t{firstRow} * kFixedOne,
                   int64_t{endRow} * kFixedOne);
}

}  // namespace Private
}  // namespace VOZOrivu
