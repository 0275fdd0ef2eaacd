/*
 * Turns painted sub-paths into horizontal and vertical bars, pairs crossing bars and looks for
 * sets of four or eight crosses that agree in length, position and paint. The order of calls
 * matters: search regions are set after Reset and before CollectBars, since bars outside them are
 * dropped, and a Find method follows. That method sorts the bars, lets BuildCrosses file the
 * crosses by region, and nests loops over the regions, testing a new cross against those already
 * chosen. Crosses point into the bar lists, while matches hold copies. Limits on bars, crosses and
 * combinations bound the work.
 */
#include "GORegistrationMarksSupport.h"

#include <algorithm>
#include <cmath>

#include "GNumerics.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GPathBuffer.h"

namespace {

typedef GORegistrationMarksSupport::Point Point;
typedef GORegistrationMarksSupport::Bar Bar;
typedef GORegistrationMarksSupport::Segment Segment;

// How far a coordinate may stray for a line to count as horizontal or
// vertical, and for the corners of a rectangle to match.
constexpr double kGORegStraight = 0.002;

bool GORegFinite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Points are row vectors, as in PDF: with a = d = 2, e = 10 and the rest 0, the point (3, 4) goes
// to (16, 8).
Point GORegMap(const GMatrixBase<double>& m, const Point& p) {
    return Point(m.a * p.x + m.c * p.y + m.e, m.b * p.x + m.d * p.y + m.f);
}

// The bar takes the path's own stroke and fill flags, not the way it qualified, so a path painted
// both ways is turned down later by GORegPaintAlike.
Bar GORegBar(const GOPath* path, int32_t sub, const Point& a, const Point& b, double halfWidth) {
    return Bar::Make(path, sub, 0, a, b, path->IsStroked(), path->IsFilled(), halfWidth);
}

bool GORegNear(double a, double b, double tolerance) {
    return GIsEqualDouble(a, b, tolerance, GGetEngineTolerance().relative);
}

// Counts the combinations looked at; false once the bound is passed.
struct GORegBudget {
    // One counter serves all the nested loops of a search, so it bounds their product and not just
    // a single loop.
    int64_t used = 0;
    bool Spend() { return ++used <= GORegistrationMarksSupport::kMaxCombinations; }
};

}  // namespace

GORegistrationMarksSupport::Bar GORegistrationMarksSupport::Bar::Make(const GOPath* path, int32_t subPath,
                                                                      int32_t segment, const Point& a,
                                                                      const Point& b, bool stroked, bool filled,
                                                                      double halfWidth) {
    Bar bar;
    bar.path = path;
    bar.subPath = subPath;
    bar.segment = segment;
    // Ends are ordered whichever way the line was drawn, so x0 and y0 are the lower ones;
    // BuildCrosses relies on that in its strict comparisons.
    bar.x0 = std::min(a.x, b.x);
    bar.x1 = std::max(a.x, b.x);
    bar.y0 = std::min(a.y, b.y);
    bar.y1 = std::max(a.y, b.y);
    bar.stroked = stroked;
    bar.filled = filled;
    bar.halfWidth = halfWidth;
    return bar;
}

GORegistrationMarksSupport::Rect GORegistrationMarksSupport::Match::PartBox(int32_t part) const {
    // Part k owns bars 2k and 2k + 1, as GORegPut stores them: part 3 unites bars 6 and 7.
    Rect box = bars[2 * part].PaintedBox();
    const Rect other = bars[2 * part + 1].PaintedBox();
    box.left = std::min(box.left, other.left);
    box.bottom = std::min(box.bottom, other.bottom);
    box.right = std::max(box.right, other.right);
    box.top = std::max(box.top, other.top);
    return box;
}

// Segments come out already mapped through `m`. A coordinate found not to be finite makes the
// result false though the list is still filled; CollectBar then drops the sub-path.
bool GORegistrationMarksSupport::ReadSegments(const GOSubPath& sub, const GMatrixBase<double>& m,
                                              std::vector<Segment>& out, bool& closed) {
    out.clear();
    closed = false;
    Point start, current;
    bool finite = true;
    auto line = [&](const Point& to) {
        Segment s;
        s.p0 = current;
        s.c1 = current;
        s.c2 = to;
        s.p1 = to;
        out.push_back(s);
        current = to;
    };
    GPathBuffer::Iterator it(sub.GetPathData());
    while (it.Next()) {
        switch (it.Kind()) {
            case GPathBuffer::kMoveTo:
                start = current = GORegMap(m, it.Point(0));
                finite = finite && GORegFinite(current);
                break;
            case GPathBuffer::kLineTo: {
                const Point to = GORegMap(m, it.Point(0));
                finite = finite && GORegFinite(to);
                line(to);
                break;
            }
            case GPathBuffer::kCurveTo:
            case GPathBuffer::kCurveV:
            case GPathBuffer::kCurveY: {
                Segment s;
                s.curve = true;
                s.p0 = current;
                if (it.Kind() == GPathBuffer::kCurveTo) {
                    s.c1 = GORegMap(m, it.Point(0));
                    s.c2 = GORegMap(m, it.Point(1));
                    s.p1 = GORegMap(m, it.Point(2));
                } else if (it.Kind() == GPathBuffer::kCurveV) {
                    // The V form has no first control point of its own: the current point stands
                    // in for it. In the Y form the end point doubles as the second one.
                    s.c1 = current;
                    s.c2 = GORegMap(m, it.Point(0));
                    s.p1 = GORegMap(m, it.Point(1));
                } else {
                    s.c1 = GORegMap(m, it.Point(0));
                    s.p1 = GORegMap(m, it.Point(1));
                    s.c2 = s.p1;
                }
                finite = finite && GORegFinite(s.c1) && GORegFinite(s.c2) && GORegFinite(s.p1);
                out.push_back(s);
                current = s.p1;
                break;
            }
            case GPathBuffer::kRect: {
                const double x = it.Operand(0), y = it.Operand(1), w = it.Operand(2), h = it.Operand(3);
                start = current = GORegMap(m, Point(x, y));
                finite = finite && GORegFinite(current) && std::isfinite(w) && std::isfinite(h);
                // Three sides are listed and the fourth is implied by `closed`, so a rectangle
                // operator looks like a move, three lines and a close; CollectBar counts on
                // exactly three.
                line(GORegMap(m, Point(x + w, y)));
                line(GORegMap(m, Point(x + w, y + h)));
                line(GORegMap(m, Point(x, y + h)));
                closed = true;
                current = start;
                break;
            }
            case GPathBuffer::kClose:
                closed = true;
                current = start;
                break;
            default: break;
        }
    }
    if (!closed && !out.empty() && out.back().p1.x == out.front().p0.x && out.back().p1.y == out.front().p0.y)
        closed = true;
    return finite;
}

GORegistrationMarksSupport::GORegistrationMarksSupport() : GOMarkColors(true) {}


GORegistrationMarksSupport::~GORegistrationMarksSupport() = default;

// Drops the regions as well, so they have to be set again before bars are collected; the colour
// settings stay.
void GORegistrationMarksSupport::Reset() {
    fHorizontal.clear();
    fVertical.clear();
    fRegions.clear();
}

void GORegistrationMarksSupport::SetCustomColor(bool enabled, const GOColorSpec& color) {
    // Switching on without a colour space counts as off, so the flag is never set without a colour
    // to compare with.
    if (enabled && color.HasColorSpace()) {
        fDetectCustom = true;
        fCustomColor = color;
    } else {
        fDetectCustom = false;
        fCustomColor = GOColorSpec();
    }
}

bool GORegistrationMarksSupport::IsRegistrationColor(const GOColorSpec& color) const { return IsMarkColor(color); }

// Edges belong to the region; with no regions set, no point qualifies.
bool GORegistrationMarksSupport::InSearchRegion(double x, double y) const {
    for (const Rect& r : fRegions)
        if (r.left <= x && x <= r.right && r.bottom <= y && y <= r.top) return true;
    return false;
}

bool GORegistrationMarksSupport::QualifyPath(const GOVPathRecord& entry, bool& stroked) const {
    const GOPath* path = entry.path;
    stroked = false;
    if (!path) return false;
    GMatrixBase<double> m;
    path->GetMatrix(m);
    m.Concat(entry.matrix);
    // The root of the determinant is the mean scale of the matrix: a 0.25 line under a scale of 2
    // both ways has determinant 4 and measures 0.5.
    const double width = path->GetLineWidth() * std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    if (path->IsStroked() && IsMarkLineWidth(width) && path->GetDashArray().Count() == 0 &&
        path->GetDashPhase() == 0 && IsRegistrationColor(path->GetStrokeColor())) {
        stroked = true;
        return true;
    }
    // A path whose stroke fails a test can still pass by its fill; `stroked` then stays false and
    // CollectBar expects an outline, not a line.
    return path->IsFilled() && IsRegistrationColor(path->GetFillColor());
}

void GORegistrationMarksSupport::CollectBars(const GTable<GOVPathRecord>& paths) {
    for (int32_t i = 0; i < paths.Count(); ++i) {
        bool stroked = false;
        if (!QualifyPath(paths[i], stroked)) continue;
        for (int32_t s = 0; s < paths[i].path->GetSubPathCount(); ++s) {
            if (static_cast<int32_t>(fHorizontal.size() + fVertical.size()) >= kMaxBars) return;
            CollectBar(paths[i], s, stroked);
        }
    }
}

bool GORegistrationMarksSupport::CollectBar(const GOVPathRecord& entry, int32_t index, bool stroked) {
    const GOPath* path = entry.path;
    const GOSubPath* sub = path ? path->GetSubPath(index) : nullptr;
    if (!sub) return false;
    GMatrixBase<double> m;
    path->GetMatrix(m);
    m.Concat(entry.matrix);
    std::vector<Segment> segments;
    bool closed = false;
    if (!ReadSegments(*sub, m, segments, closed)) return false;
    if (stroked) {
        if (segments.size() != 1 || !segments[0].Straight()) return false;
        const Point a = segments[0].p0, b = segments[0].p1;
        if (!InSearchRegion(a.x, a.y) || !InSearchRegion(b.x, b.y)) return false;
        const double half = path->GetLineWidth() * std::sqrt(std::fabs(m.a * m.d - m.b * m.c)) / 2;
        if (std::fabs(b.y - a.y) < kGORegStraight && IsMarkLength(std::fabs(b.x - a.x))) {
            fHorizontal.push_back(GORegBar(path, index, a, b, half));
            return true;
        }
        if (std::fabs(b.x - a.x) < kGORegStraight && IsMarkLength(std::fabs(b.y - a.y))) {
            fVertical.push_back(GORegBar(path, index, a, b, half));
            return true;
        }
        return false;
    }
    // Whether the outline is closed is not asked: filling closes it anyway, and the fourth side is
    // checked through the corners.
    if (segments.size() != 3) return false;
    for (const Segment& g : segments)
        if (!g.Straight()) return false;
    Point c[4] = {segments[0].p0, segments[0].p1, segments[1].p1, segments[2].p1};
    auto near = [](double p, double q) { return std::fabs(p - q) < kGORegStraight; };
    // If the first side runs vertically, exchanging the two neighbours of c[0] walks the corners
    // the other way round, so that c[0] to c[1] is the horizontal side from here on.
    if (!near(c[0].y, c[1].y)) std::swap(c[1], c[3]);
    if (!near(c[0].y, c[1].y) || !near(c[1].x, c[2].x) || !near(c[2].y, c[3].y) || !near(c[3].x, c[0].x))
        return false;
    const double w = std::fabs(c[1].x - c[0].x), h = std::fabs(c[3].y - c[0].y);
    if (w > h) {
        if (!(h < 1) || !IsMarkLength(w) || !InSearchRegion(c[0].x, c[0].y) || !InSearchRegion(c[1].x, c[1].y))
            return false;
        // The outline shrinks to its centre line and half its thickness: a rectangle 18 wide and
        // 0.25 high from y = 100 becomes a bar at y = 100.125 with half width 0.125.
        const double y = (c[0].y + c[3].y) / 2;
        fHorizontal.push_back(GORegBar(path, index, Point(c[0].x, y), Point(c[1].x, y), h / 2));
        return true;
    }
    if (!(w < 1) || !IsMarkLength(h) || !InSearchRegion(c[0].x, c[0].y) || !InSearchRegion(c[3].x, c[3].y))
        return false;
    const double x = (c[0].x + c[1].x) / 2;
    fVertical.push_back(GORegBar(path, index, Point(x, c[0].y), Point(x, c[3].y), w / 2));
    return true;
}

// Has to run before BuildCrosses: the binary search there needs the vertical bars by rising x0,
// and its crosses point into both lists, so a later sort would put other bars behind them.
void GORegistrationMarksSupport::SortBars() {
    std::sort(fHorizontal.begin(), fHorizontal.end(), [](const Bar& a, const Bar& b) { return a.y0 < b.y0; });
    std::sort(fVertical.begin(), fVertical.end(), [](const Bar& a, const Bar& b) { return a.x0 < b.x0; });
}

bool GORegistrationMarksSupport::BuildCrosses(bool centred, std::vector<std::vector<Cross>>& byRegion) {
    byRegion.assign(fRegions.size(), std::vector<Cross>());
    int64_t tests = 0;
    size_t crosses = 0;
    for (const Bar& h : fHorizontal) {
        // Vertical bars strictly between the ends of the horizontal one.
        auto from = std::upper_bound(fVertical.begin(), fVertical.end(), h.x0,
                                     [](double x, const Bar& b) { return x < b.x0; });
        for (auto it = from; it != fVertical.end() && it->x0 < h.x1; ++it) {
            if (++tests > kMaxCrossTests) return false;
            const Bar& v = *it;
            if (!(v.y0 < h.y0 && h.y0 < v.y1)) continue;
            // Both midpoints must agree within 0.002: a horizontal bar from 0 to 18 at y 9 takes a
            // vertical one at x 9 from 0 to 18.
            if (centred && !(std::fabs(v.x0 - (h.x0 + h.x1) / 2) < kGORegStraight &&
                             std::fabs(h.y0 - (v.y0 + v.y1) / 2) < kGORegStraight))
                continue;
            bool placed = false;
            for (size_t k = 0; k < fRegions.size(); ++k) {
                const Rect& r = fRegions[k];
                // The left end of the horizontal bar decides the region. Regions that overlap
                // there all receive the cross, which still counts once against the limit.
                if (r.left <= h.x0 && h.x0 <= r.right && r.bottom <= h.y0 && h.y0 <= r.top) {
                    byRegion[k].push_back(Cross{&h, &v});
                    placed = true;
                }
            }
            if (placed && ++crosses > kMaxCrosses) return false;
        }
    }
    return true;
}

namespace {

typedef GORegistrationMarksSupport::Match Match;

// The four bars of two crosses paint alike: by their strokes (stroked, not
// filled, equal stroke colours crosswise) or by their fills.
template <typename Cross>
bool GORegPaintAlike(const Cross& a, const Cross& b, bool byStroke) {
    for (const Bar* bar : {a.h, a.v, b.h, b.v})
        if (byStroke ? !(bar->stroked && !bar->filled) : !(bar->filled && !bar->stroked)) return false;
    // Colours are read through the stored path pointers, so the paths must outlive the search.
    auto color = [&](const Bar* bar) -> const GOColorSpec& {
        return byStroke ? bar->path->GetStrokeColor() : bar->path->GetFillColor();
    };
    return color(a.h) == color(b.v) && color(a.v) == color(b.h);
}

template <typename Cross>
bool GORegSameLengths(const Cross& a, const Cross& b, double tolerance) {
    return GORegNear(a.h->Length(), b.h->Length(), tolerance) && GORegNear(a.v->Length(), b.v->Length(), tolerance);
}

template <typename Cross>
void GORegPut(Match& match, int32_t position, const Cross& cross) {
    match.bars[2 * position] = *cross.h;
    match.bars[2 * position + 1] = *cross.v;
}

}  // namespace

void GORegistrationMarksSupport::FindCenterMarks(std::vector<Match>& out) { MatchSideCrosses(true, kGORegStraight, true, out); }

// Unlike the centre marks, these bars need not cross at their middles and are compared with a
// tolerance of 0.1; fStrokedParts picks whether strokes or fills are compared.
void GORegistrationMarksSupport::FindTomboMarks(std::vector<Match>& out) {
    MatchSideCrosses(false, 0.1, fStrokedParts, out);
}

void GORegistrationMarksSupport::MatchSideCrosses(bool centred, double t, bool byStroke, std::vector<Match>& out) {
    out.clear();
    SortBars();
    // The region count also guards the fixed indices 0 to 3 used below, which SideRegions fills as
    // top, left, bottom and right.
    if (fHorizontal.size() < 4 || fVertical.size() < 4 || fRegions.size() < 4) return;
    std::vector<std::vector<Cross>> region;
    if (!BuildCrosses(centred, region)) return;
    GORegBudget budget;
    for (const Cross& top : region[0]) {
        for (const Cross& bottom : region[2]) {
            // Running out of budget discards the matches already found, so the caller gets a
            // complete result or none.
            if (!budget.Spend()) return out.clear();
            if (!GORegSameLengths(top, bottom, t) || !GORegNear(bottom.v->x0, top.v->x0, t) ||
                !GORegPaintAlike(top, bottom, byStroke))
                continue;
            // Midway is measured from the lower end of the top cross's vertical bar to the upper
            // end of the bottom one's: ends at 800 and 0 put the left cross at 400, give or take
            // 2.
            for (const Cross& left : region[1]) {
                if (!budget.Spend()) return out.clear();
                // The top cross turned a quarter, midway between the other two.
                if (!GORegNear(left.v->Length(), top.h->Length(), t) ||
                    !GORegNear(left.h->Length(), top.v->Length(), t) || !GORegPaintAlike(top, left, byStroke) ||
                    !GORegNear(left.h->y0, (top.v->y0 + bottom.v->y1) / 2, 2))
                    continue;
                for (const Cross& right : region[3]) {
                    if (!budget.Spend()) return out.clear();
                    if (!GORegSameLengths(left, right, t) || !GORegPaintAlike(left, right, byStroke) ||
                        !GORegNear(right.h->y0, left.h->y0, t))
                        continue;
                    Match match;
                    match.crossCount = 4;
                    // Stored as bottom, right, left, top, which differs from the region order.
                    GORegPut(match, 0, bottom);
                    GORegPut(match, 1, right);
                    GORegPut(match, 2, left);
                    GORegPut(match, 3, top);
                    out.push_back(match);
                }
            }
        }
    }
}

void GORegistrationMarksSupport::FindIllustratorMarks(std::vector<Match>& out) {
    out.clear();
    SortBars();
    // The indices below rely on the order set by SetSearchRegions: above the top edge left and
    // right, left side upper and lower, below the bottom edge left and right, right side upper and
    // lower.
    if (fHorizontal.size() < 8 || fVertical.size() < 8 || fRegions.size() < 8) return;
    std::vector<std::vector<Cross>> region;
    if (!BuildCrosses(true, region)) return;
    const double t = kGORegStraight;
    auto alike = [&](const Cross& a, const Cross& b) {
        // Compared by stroke, so filled bars never complete this kind of match.
        return GORegSameLengths(a, b, t) && GORegPaintAlike(a, b, true);
    };
    GORegBudget budget;
    // The crosses are taken region by region in this order; each step
    // tests the new cross against those taken before it.
    for (const Cross& c0 : region[0])
        for (const Cross& c1 : region[1]) {
            if (!budget.Spend()) return out.clear();
            // Neighbours along an edge must line up: c0 and c1 share a height, c0 and c4 an x.
            // Failing here spares the deeper loops.
            if (!alike(c1, c0) || !GORegNear(c1.h->y0, c0.h->y0, t)) continue;
            for (const Cross& c4 : region[4]) {
                if (!budget.Spend()) return out.clear();
                if (!alike(c4, c0) || !GORegNear(c4.v->x0, c0.v->x0, t)) continue;
                for (const Cross& c5 : region[5]) {
                    if (!budget.Spend()) return out.clear();
                    if (!alike(c5, c4) || !GORegNear(c5.h->y0, c4.h->y0, t) || !alike(c5, c1) ||
                        !GORegNear(c5.v->x0, c1.v->x0, t))
                        continue;
                    for (const Cross& c2 : region[2])
                        for (const Cross& c3 : region[3]) {
                            if (!budget.Spend()) return out.clear();
                            if (!alike(c3, c2) || !GORegNear(c3.h->x0, c2.h->x0, t)) continue;
                            for (const Cross& c6 : region[6]) {
                                if (!budget.Spend()) return out.clear();
                                if (!alike(c6, c2) || !GORegNear(c6.h->y0, c2.h->y0, t)) continue;
                                for (const Cross& c7 : region[7]) {
                                    if (!budget.Spend()) return out.clear();
                                    // The last two tests compare the steps at opposite corners:
                                    // with c0 at (14, 314) and c2 at (-14, 286) both steps are 28,
                                    // so c7 at (214, 14) needs c5 at (186, -14).
                                    if (!alike(c7, c3) || !GORegNear(c7.h->y0, c3.h->y0, t) || !alike(c7, c6) ||
                                        !GORegNear(c7.h->x0, c6.h->x0, t) ||
                                        !GORegNear(c0.h->y0 - c2.h->y0, c7.h->y0 - c5.h->y0, t) ||
                                        !GORegNear(c0.v->x0 - c2.v->x0, c7.v->x0 - c5.v->x0, t))
                                        continue;
                                    Match match;
                                    match.crossCount = 8;
                                    const Cross* order[8] = {&c4, &c6, &c2, &c0, &c5, &c7, &c3, &c1};
                                    for (int32_t k = 0; k < 8; ++k) GORegPut(match, k, *order[k]);
                                    out.push_back(match);
                                }
                            }
                        }
                }
            }
        }
}

// Strips 2s wide, centred on the sides of `t`, reach from 5 inside it to 30 beyond `m`; with left
// 0, right 600 and s 20 the top one spans x 280 to 320. MatchSideCrosses depends on the order in
// which they are added.
void GORegistrationMarksSupport::SideRegions(const Rect& t, const Rect& m, double s) {
    const double cx = (t.left + t.right) / 2, cy = (t.bottom + t.top) / 2;
    fRegions.clear();
    fRegions.emplace_back(cx - s, t.top - 5, cx + s, m.top + 30);
    fRegions.emplace_back(m.left - 30, cy - s, t.left + 5, cy + s);
    fRegions.emplace_back(cx - s, m.bottom - 30, cx + s, t.bottom + 5);
    fRegions.emplace_back(t.right - 5, cy - s, m.right + 30, cy + s);
}
