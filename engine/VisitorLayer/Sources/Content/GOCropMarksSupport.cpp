/*
 * Finds the crop marks of a page by looking for four corners, each made of a horizontal and a
 * vertical bar, that together frame a rectangle. CollectMarks takes the paths in a mark colour,
 * first noting circles and then turning thin strokes or fills into bars, which FileBar sorts into
 * buckets by length. FindCandidates searches each bucket for eight bars that fit together and
 * orders the finds by area, and SelectResult picks one box or an outer and inner pair from that
 * order. The calls must come in this sequence, with the tolerance set beforehand, because buckets,
 * circles, candidates and counters are shared members that live until Reset.
 */
#include "GOCropMarksSupport.h"

#include <algorithm>
#include <cmath>

#include "GMatrixBase.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GPointBase.h"
#include "GTable.h"

namespace {

typedef GPointBase<double> Point;
typedef GOCropMarksSupport::Bar Bar;

// How far a coordinate may stray for a line to count as horizontal or
// vertical, and for corners of a rectangle to match.
constexpr double kGOCropStraight = 0.002;
constexpr double kGOCropMinLength = 8;
constexpr double kGOCropMaxLength = 40;
constexpr double kGOCropMinWidth = 0.1;
constexpr double kGOCropMaxWidth = 2;
// A circle's points lie this close to its radius.
constexpr double kGOCropCircleSlack = 1;

typedef GORegistrationMarksSupport::Segment GOCropSegment;

bool GOCropSegments(const GOSubPath& sub, const GMatrixBase<double>& m, std::vector<GOCropSegment>& out,
                    bool& closed) {
    return GORegistrationMarksSupport::ReadSegments(sub, m, out, closed);
}

bool GOCropInRect(const GRectBase<double>& r, const Point& p) {
    return r.left <= p.x && p.x <= r.right && r.bottom <= p.y && p.y <= r.top;
}

// Both limits are included and apply in page space, as the bars are read through the full matrix:
// 8 and 40 pass, 7.9 does not.
bool GOCropMarkLength(double length) { return length >= kGOCropMinLength && length <= kGOCropMaxLength; }

Bar GOCropBar(const GOPath* path, int32_t sub, int32_t segment, const Point& a, const Point& b, bool stroked,
              bool filled) {
    return Bar::Make(path, sub, segment, a, b, stroked, filled, 0);
}

// Bars of one frame must be painted the same way, so a stroked bar never pairs with one that is
// only filled.
bool GOCropSamePaint(const Bar& a, const Bar& b) { return a.stroked == b.stroked && a.filled == b.filled; }

// The four corners, by where the bars lie from the corner point.
enum GOCropCorner { kGOCropBottomLeft, kGOCropBottomRight, kGOCropTopLeft, kGOCropTopRight };

}  // namespace

// Compares position by position, which is enough because SearchBucket stores the eight bars in a
// fixed corner order.
bool GOCropMarksSupport::Candidate::SameAs(const Candidate& other) const {
    for (int i = 0; i < 8; ++i)
        if (!bars[i].SameBar(other.bars[i])) return false;
    return true;
}

GOCropMarksSupport::GOCropMarksSupport() : GOMarkColors(false) {}

// Only the settings are copied. Bars, circles and candidates belong to the page the other object
// collected, so the copy starts without them.
GOCropMarksSupport::GOCropMarksSupport(const GOCropMarksSupport& other)
    : GOMarkColors(other),
      fTolerance(other.fTolerance),
      fBucketWidth(other.fBucketWidth),
      fMaxOffset(other.fMaxOffset),
      fAllowCrossing(other.fAllowCrossing),
      fSearchRect(other.fSearchRect) {}

GOCropMarksSupport& GOCropMarksSupport::operator=(const GOCropMarksSupport& other) {
    if (this != &other) {
        GOCropMarksSupport copy(other);
        GOMarkColors::operator=(copy);
        fTolerance = copy.fTolerance;
        fBucketWidth = copy.fBucketWidth;
        fMaxOffset = copy.fMaxOffset;
        fAllowCrossing = copy.fAllowCrossing;
        fSearchRect = copy.fSearchRect;
        // What was collected under the old settings no longer fits the new ones, above all buckets
        // filed with another width.
        Reset();
    }
    return *this;
}

GOCropMarksSupport::~GOCropMarksSupport() = default;

// The three values must change together. A tolerance of 1 gives a bucket width of 1.002 and lets a
// bar end up to 35 away from its corner. Call this before CollectMarks: FileBar divides by the
// width and SearchBucket compares with it, so a change in between would mix two scales.
void GOCropMarksSupport::SetTolerance(double tolerance) {
    fTolerance = tolerance;
    fBucketWidth = tolerance + 0.002;
    fMaxOffset = tolerance * 10 + 25;
}

void GOCropMarksSupport::SetCustomColor(bool enabled, const GOColorSpec& color) {
    fDetectCustom = enabled;
    // Switching the custom colour off leaves the last one stored.
    if (enabled) fCustomColor = color;
}

// Needed before another page is collected, since CollectMarks adds to what is there. The settings
// stay, and the corner test budget starts afresh.
void GOCropMarksSupport::Reset() {
    fBuckets.clear();
    fCircles.clear();
    fCandidates.clear();
    fBarCount = 0;
    fCornerTests = 0;
}

bool GOCropMarksSupport::IsCropColor(const GOColorSpec& color) const { return IsMarkColor(color); }

void GOCropMarksSupport::CollectMarks(const GTable<GOVPathRecord>& paths) {
    // Every circle of the page is known before the first bar is filed, so
    // that a bar drawn before the target it crosses is dropped too.
    std::vector<int32_t> kept;
    for (int32_t i = 0; i < paths.Count(); ++i) {
        const GOPath* path = paths[i].path;
        if (!path) continue;
        const bool strokedMark = path->IsStroked() && IsCropColor(path->GetStrokeColor());
        const bool filledMark = path->IsFilled() && IsCropColor(path->GetFillColor());
        if (!strokedMark && !filledMark) continue;
        kept.push_back(i);
        CollectCircles(paths[i]);
    }
    for (int32_t i : kept) {
        // The limit counts bars, not paths; the marks filed so far are still searched.
        if (fBarCount >= kMaxBars) break;
        const GOVPathRecord& entry = paths[i];
        const GOPath* path = entry.path;
        const bool strokedMark = path->IsStroked() && IsCropColor(path->GetStrokeColor());
        const bool filledMark = path->IsFilled() && IsCropColor(path->GetFillColor());
        // A stroke of mark width without dashes is judged by its stroke;
        // otherwise a filled path by its fill.
        GMatrixBase<double> m;
        path->GetMatrix(m);
        m.Concat(entry.matrix);
        // The root of the determinant is the mean scale of the matrix, so line widths can be
        // compared in page units. With a matrix that doubles both axes the determinant is 4 and
        // the scale 2, and a line of width 0.5 counts as 1.
        const double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        const double width = path->GetLineWidth() * scale;
        if (strokedMark && width >= kGOCropMinWidth && width <= kGOCropMaxWidth &&
            path->GetDashArray().Count() == 0 && path->GetDashPhase() == 0)
            CollectBars(entry, true);
        else if (filledMark)
            CollectBars(entry, false);
    }
}

// Notes the box of each closed sub-path that is round. Points are taken along the outline, and all
// of them must lie near one radius around the middle of their box. FileBar later drops the bars
// that run through such a box, as the cross of a registration target does.
void GOCropMarksSupport::CollectCircles(const GOVPathRecord& entry) {
    const GOPath* path = entry.path;
    GMatrixBase<double> own;
    path->GetMatrix(own);
    std::vector<GOCropSegment> segments;
    for (int32_t s = 0; s < path->GetSubPathCount(); ++s) {
        const GOSubPath* sub = path->GetSubPath(s);
        bool closed = false;
        // In the path's own space first; the box goes to page space after.
        if (!sub || !GOCropSegments(*sub, GMatrixBase<double>(), segments, closed)) continue;
        if (segments.size() <= 3 || !closed) continue;
        std::vector<Point> points;
        for (const GOCropSegment& g : segments) {
            if (!g.curve) {
                // The middle of a straight side is tested along with its end, because the corners
                // of a polygon can all lie on a circle while its sides cut inside it.
                points.emplace_back((g.p0.x + g.p1.x) / 2, (g.p0.y + g.p1.y) / 2);
                points.push_back(g.p1);
                continue;
            }
            // Samples the cubic curve at t = 0.25, 0.5, 0.75 and 1. The start is left out, being
            // the end of the segment before it.
            for (int k = 1; k <= 4; ++k) {
                const double t = k / 4.0, u = 1 - t;
                points.emplace_back(u * u * u * g.p0.x + 3 * u * u * t * g.c1.x + 3 * u * t * t * g.c2.x + t * t * t * g.p1.x,
                                    u * u * u * g.p0.y + 3 * u * u * t * g.c1.y + 3 * u * t * t * g.c2.y + t * t * t * g.p1.y);
            }
        }
        Rect box(points[0].x, points[0].y, points[0].x, points[0].y);
        for (const Point& p : points) {
            box.left = std::min(box.left, p.x);
            box.right = std::max(box.right, p.x);
            box.bottom = std::min(box.bottom, p.y);
            box.top = std::max(box.top, p.y);
        }
        const double w = box.right - box.left, h = box.top - box.bottom;
        // Written so that a NaN size is refused along with a flat one.
        if (!(w > 0) || !(h > 0)) continue;
        // The radius is the mean of half the width and half the height. A square of side 20 gets r
        // = 10, but its corners lie 14.14 from the centre, more than the slack of 1, so it is not
        // round.
        const double cx = (box.left + box.right) / 2, cy = (box.bottom + box.top) / 2, r = (w + h) / 4;
        bool round = true;
        for (const Point& p : points)
            if (!(std::fabs(std::hypot(p.x - cx, p.y - cy) - r) <= kGOCropCircleSlack)) round = false;
        if (!round) continue;
        GMatrixBase<double> m = own;
        m.Concat(entry.matrix);
        box.Transform(m);
        if (fCircles.size() < kMaxCircles) fCircles.push_back(box);
    }
}

// Reads each sub-path as one of four shapes: a single stroked line, a stroked corner of two lines,
// a filled thin rectangle, or the filled outline of a corner. Any other shape is passed over. The
// limit is tested once per sub-path, so a corner may take the count one past kMaxBars.
void GOCropMarksSupport::CollectBars(const GOVPathRecord& entry, bool stroked) {
    const GOPath* path = entry.path;
    GMatrixBase<double> m;
    path->GetMatrix(m);
    m.Concat(entry.matrix);
    const bool strokes = path->IsStroked(), fills = path->IsFilled();
    std::vector<GOCropSegment> segments;
    for (int32_t s = 0; s < path->GetSubPathCount() && fBarCount < kMaxBars; ++s) {
        const GOSubPath* sub = path->GetSubPath(s);
        bool closed = false;
        if (!sub || !GOCropSegments(*sub, m, segments, closed)) continue;
        auto horizontal = [](const GOCropSegment& g) { return std::fabs(g.p1.y - g.p0.y) < kGOCropStraight; };
        auto vertical = [](const GOCropSegment& g) { return std::fabs(g.p1.x - g.p0.x) < kGOCropStraight; };
        // One end inside the search rectangle is enough, as marks may reach beyond it.
        auto touches = [&](const GOCropSegment& g) {
            return GOCropInRect(fSearchRect, g.p0) || GOCropInRect(fSearchRect, g.p1);
        };
        auto bar = [&](const GOCropSegment& g, int32_t number) {
            FileBar(GOCropBar(path, s, number, g.p0, g.p1, strokes, fills));
        };
        if (stroked && segments.size() == 1) {
            const GOCropSegment& g = segments[0];
            if (!g.Straight() || !touches(g)) continue;
            if ((horizontal(g) && GOCropMarkLength(std::fabs(g.p1.x - g.p0.x))) ||
                (vertical(g) && GOCropMarkLength(std::fabs(g.p1.y - g.p0.y))))
                bar(g, 0);
        } else if (stroked && segments.size() == 2) {
            const GOCropSegment& a = segments[0];
            const GOCropSegment& b = segments[1];
            if (!a.Straight() || !b.Straight() || !touches(a) || !touches(b)) continue;
            // The two lines must stand at a right angle; two in the same direction are no corner.
            const bool hv = horizontal(a) && vertical(b), vh = vertical(a) && horizontal(b);
            if (!hv && !vh) continue;
            // One of the two differences is below 0.002 for a straight line along an axis, so the
            // sum serves as the length in either direction.
            const double la = std::fabs(a.p1.x - a.p0.x) + std::fabs(a.p1.y - a.p0.y);
            const double lb = std::fabs(b.p1.x - b.p0.x) + std::fabs(b.p1.y - b.p0.y);
            if (!GOCropMarkLength(la) || !GOCropMarkLength(lb)) continue;
            bar(a, 0);
            bar(b, 1);
        } else if (!stroked && segments.size() == 3 && closed) {
            // A curved side ends this sub-path only, not the path.
            if (std::any_of(segments.begin(), segments.end(), [](const GOCropSegment& g) { return !g.Straight(); }))
                continue;
            // Three drawn sides and the closing one make four corners. The rectangle may begin
            // with a horizontal side (`flat`) or a vertical one (`tall`).
            const Point c[4] = {segments[0].p0, segments[0].p1, segments[1].p1, segments[2].p1};
            auto near = [](double p, double q) { return std::fabs(p - q) < kGOCropStraight; };
            const bool flat = near(c[0].y, c[1].y) && near(c[1].x, c[2].x) && near(c[2].y, c[3].y) && near(c[3].x, c[0].x);
            const bool tall = near(c[0].x, c[1].x) && near(c[1].y, c[2].y) && near(c[2].x, c[3].x) && near(c[3].y, c[0].y);
            if (!flat && !tall) continue;
            double x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
            for (const Point& p : c) {
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
            const double w = x1 - x0, h = y1 - y0;
            const double longSide = std::max(w, h), shortSide = std::min(w, h);
            if (!GOCropMarkLength(longSide) || !(shortSide > kGOCropMinWidth && shortSide < kGOCropMaxWidth)) continue;
            // A filled rectangle becomes its centre line, which makes it comparable with a stroked
            // bar. Corners (0,0), (20,0), (20,1), (0,1) give a bar from (0,0.5) to (20,0.5).
            if (w >= h)
                FileBar(GOCropBar(path, s, 0, Point(x0, (y0 + y1) / 2), Point(x1, (y0 + y1) / 2), strokes, fills));
            else
                FileBar(GOCropBar(path, s, 0, Point((x0 + x1) / 2, y0), Point((x0 + x1) / 2, y1), strokes, fills));
        } else if (!stroked) {
            CollectOutlineCorner(entry, s, segments);
        }
    }
}

// Recognises a corner mark drawn as one filled outline with six sides, and files its two longest
// sides as bars. For (0,0), (20,0), (20,1), (1,1), (1,20), (0,20) the horizontal sides are 20, 19
// and 1 long and the vertical ones 1, 19 and 20, so the bars run along y = 0 and x = 0. `sides` is
// a copy because the closing side may be added to it.
void GOCropMarksSupport::CollectOutlineCorner(const GOVPathRecord& entry, int32_t index,
                                              std::vector<GOCropSegment> sides) {
    // A filled path closes itself: the way back to the start is a side too.
    if (sides.empty()) return;
    const Point start = sides.front().p0, end = sides.back().p1;
    if (end.x != start.x || end.y != start.y) {
        GOCropSegment back;
        back.p0 = back.c1 = end;
        back.p1 = back.c2 = start;
        sides.push_back(back);
    }
    if (sides.size() != 6) return;
    // Sides alternate between horizontal and vertical (six of them, so the
    // last and the first differ too).
    const GOCropSegment* longest[2] = {nullptr, nullptr};
    double shortest[2] = {-1, -1};
    int previous = -1;
    for (const GOCropSegment& g : sides) {
        if (!g.Straight()) return;
        const double dx = std::fabs(g.p1.x - g.p0.x), dy = std::fabs(g.p1.y - g.p0.y);
        if (dx == 0 && dy == 0) return;
        int direction;
        if (dy < kGOCropStraight)
            direction = 0;
        else if (dx < kGOCropStraight)
            direction = 1;
        else
            return;
        if (direction == previous) return;
        previous = direction;
        const double length = direction == 0 ? dx : dy;
        if (!longest[direction] || length > (direction == 0 ? std::fabs(longest[0]->p1.x - longest[0]->p0.x)
                                                            : std::fabs(longest[1]->p1.y - longest[1]->p0.y)))
            longest[direction] = &g;
        if (shortest[direction] < 0 || length < shortest[direction]) shortest[direction] = length;
    }
    // The shortest side in each direction is the thickness of an arm and must be that of a mark.
    for (double side : shortest)
        if (!(side == 0 || (side > kGOCropMinWidth && side < kGOCropMaxWidth))) return;
    // The two long outer sides are the two bars of the corner.
    const GOCropSegment& h = *longest[0];
    const GOCropSegment& v = *longest[1];
    auto touches = [&](const GOCropSegment& g) {
        return GOCropInRect(fSearchRect, g.p0) || GOCropInRect(fSearchRect, g.p1);
    };
    if (!GOCropMarkLength(std::fabs(h.p1.x - h.p0.x)) || !GOCropMarkLength(std::fabs(v.p1.y - v.p0.y)) ||
        !touches(h) || !touches(v))
        return;
    const GOPath* path = entry.path;
    // Both point into the same vector, so their order is the order in the outline. The side drawn
    // first gets number 0.
    const bool hFirst = &h < &v;
    FileBar(GOCropBar(path, index, hFirst ? 0 : 1, h.p0, h.p1, path->IsStroked(), path->IsFilled()));
    FileBar(GOCropBar(path, index, hFirst ? 1 : 0, v.p0, v.p1, path->IsStroked(), path->IsFilled()));
}

// Drops a bar that runs through a known circle and files the rest by length. Two buckets per bar
// make sure that nearly equal lengths meet even across a boundary. With a width of 1.002, length
// 20 goes to buckets 20 and 21 and length 21 to 21 and 22, so both are in 21.
void GOCropMarksSupport::FileBar(const Bar& bar) {
    const bool horizontal = bar.y1 - bar.y0 < bar.x1 - bar.x0;
    for (const Rect& circle : fCircles) {
        // The bar's line must pass strictly between the edges of the circle's box, while along the
        // bar a mere touch is enough.
        if (horizontal && circle.bottom < bar.y0 && bar.y0 < circle.top && circle.left <= bar.x1 &&
            bar.x0 <= circle.right)
            return;
        if (!horizontal && circle.left < bar.x0 && bar.x0 < circle.right && circle.bottom <= bar.y1 &&
            bar.y0 <= circle.top)
            return;
    }
    const double w = fBucketWidth;
    const double k = std::floor((bar.Length() + w / 2) / w);
    // A length or width that gives infinity or NaN has no bucket, and converting it to an integer
    // would be undefined.
    if (!std::isfinite(k)) return;
    const auto bucket = static_cast<int64_t>(k);
    fBuckets[bucket].push_back(bar);
    fBuckets[bucket + 1].push_back(bar);
    // Counted once although the bar lies in two buckets.
    ++fBarCount;
}

// Collects the candidates of all buckets until the test budget is spent, then puts the largest box
// first. SelectResult relies on that order. The sort is stable, so boxes of equal area keep the
// order in which they were found.
void GOCropMarksSupport::FindCandidates() {
    fCandidates.clear();
    for (const auto& bucket : fBuckets) {
        if (fCornerTests > kMaxCornerTests) break;
        SearchBucket(bucket.second);
    }
    std::stable_sort(fCandidates.begin(), fCandidates.end(), [](const Candidate& a, const Candidate& b) {
        const Rect ra = GetCandidateBox(a), rb = GetCandidateBox(b);
        return (ra.right - ra.left) * (ra.top - ra.bottom) > (rb.right - rb.left) * (rb.top - rb.bottom);
    });
}

// Builds a frame corner by corner: bottom left, bottom right, top left, top right. Each new bar is
// looked up near the coordinates fixed by the earlier ones, and each corner must have the kind and
// nearly the offset of the first. A frame from (100,100) to (300,400) may have bars 20 long that
// end 10 before each corner; all four offsets are then 10.
void GOCropMarksSupport::SearchBucket(const std::vector<Bar>& bucket) {
    if (bucket.size() < 8) return;
    const double w = fBucketWidth, t = fTolerance, g = fMaxOffset;
    // Bars may overlap the corner by this little and still count as ending at it.
    const double least = -(t + 0.002);
    std::vector<Bar> h, v;
    for (const Bar& bar : bucket) {
        if (bar.y1 - bar.y0 < w)
            h.push_back(bar);
        else if (bar.x1 - bar.x0 < w)
            v.push_back(bar);
    }
    // The binary searches below need these orders: horizontal bars by y, vertical bars by x.
    std::sort(h.begin(), h.end(), [](const Bar& a, const Bar& b) { return a.y0 < b.y0; });
    std::sort(v.begin(), v.end(), [](const Bar& a, const Bar& b) { return a.x0 < b.x0; });
    // Index ranges of the sorted tables by coordinate.
    auto hFrom = [&](double y) {
        return std::lower_bound(h.begin(), h.end(), y, [](const Bar& b, double k) { return b.y0 < k; }) - h.begin();
    };
    auto vFrom = [&](double x) {
        return std::lower_bound(v.begin(), v.end(), x, [](const Bar& b, double k) { return b.x0 < k; }) - v.begin();
    };
    const auto hCount = static_cast<std::ptrdiff_t>(h.size()), vCount = static_cast<std::ptrdiff_t>(v.size());

    // Accepts the corner of H and V; its offset and kind come out.
    auto corner = [&](const Bar& hb, const Bar& vb, int which, double& offset, bool& crossing) {
        ++fCornerTests;
        if (!GOCropSamePaint(hb, vb)) return false;
        const bool left = which == kGOCropBottomLeft || which == kGOCropTopLeft;
        const bool bottom = which == kGOCropBottomLeft || which == kGOCropBottomRight;
        const double x = vb.x0, y = hb.y0;
        const double gx = left ? x - hb.x1 : hb.x0 - x;
        const double gy = bottom ? y - vb.y1 : vb.y0 - y;
        const double farX = left ? x - hb.x0 : hb.x1 - x;
        const double farY = bottom ? y - vb.y0 : vb.y1 - y;
        // Both bars of a corner must keep about the same distance from it, whatever the sign.
        if (!(std::fabs(std::fabs(gx) - std::fabs(gy)) < 0.5 + t)) return false;
        if (gx >= least && gy >= least && gx < g && gy < g) {
            crossing = false;
        } else if (gx < least && gy < least && fAllowCrossing && -gx < 0.95 * farX && -gy < 0.95 * farY) {
            crossing = true;
        } else {
            return false;
        }
        offset = (std::fabs(gx) + std::fabs(gy)) / 2;
        return true;
    };

    for (std::ptrdiff_t i1 = 0; i1 < hCount; ++i1) {
        const Bar& h1 = h[i1];
        // The vertical bar may stand anywhere from the outer end of h1 to the largest offset
        // beyond its inner end.
        for (std::ptrdiff_t j1 = vFrom(h1.x0 - w); j1 < vCount && v[j1].x0 <= h1.x1 + g; ++j1) {
            // The budget is shared by all buckets, and it is looked at here only, so the inner
            // loops may run somewhat past it.
            if (fCornerTests > kMaxCornerTests) return;
            const Bar& v1 = v[j1];
            double offset1 = 0;
            bool crossing = false;
            if (!corner(h1, v1, kGOCropBottomLeft, offset1, crossing)) continue;
            // The bottom right bar lies on the line of h1 and wholly to its right.
            for (std::ptrdiff_t i2 = hFrom(h1.y0 - w); i2 < hCount && h[i2].y0 <= h1.y0 + w; ++i2) {
                const Bar& h2 = h[i2];
                if (!(h2.x0 > h1.x1) || !GOCropSamePaint(h2, h1)) continue;
                for (std::ptrdiff_t j2 = vFrom(h2.x0 - g); j2 < vCount && v[j2].x0 <= h2.x1; ++j2) {
                    const Bar& v2 = v[j2];
                    // Two vertical bars almost on one line would give a frame without width.
                    if (std::fabs(v2.x0 - v1.x0) < 0.2) continue;
                    double offset2 = 0;
                    bool crossing2 = false;
                    if (!corner(h2, v2, kGOCropBottomRight, offset2, crossing2) || crossing2 != crossing ||
                        !(std::fabs(offset2 - offset1) < w))
                        continue;
                    // The top left corner stands on the line of v1, above its upper end.
                    for (std::ptrdiff_t j3 = vFrom(v1.x0 - w); j3 < vCount && v[j3].x0 <= v1.x0 + w; ++j3) {
                        const Bar& v3 = v[j3];
                        if (!(v3.y0 > v1.y1)) continue;
                        for (std::ptrdiff_t i3 = hFrom(v3.y0 - g); i3 < hCount && h[i3].y0 <= v3.y1; ++i3) {
                            const Bar& h3 = h[i3];
                            if (std::fabs(h3.y0 - h1.y0) < 0.2 || !GOCropSamePaint(h3, h2)) continue;
                            double offset3 = 0;
                            bool crossing3 = false;
                            if (!corner(h3, v3, kGOCropTopLeft, offset3, crossing3) || crossing3 != crossing ||
                                !(std::fabs(offset3 - offset1) < w))
                                continue;
                            // The last corner has both lines given: h4 must match h3 in y and h2
                            // in its left end, v4 must match v2 in x.
                            for (std::ptrdiff_t i4 = hFrom(h3.y0 - w); i4 < hCount && h[i4].y0 <= h3.y0 + w; ++i4) {
                                const Bar& h4 = h[i4];
                                if (!(std::fabs(h4.x0 - h2.x0) < w) || !GOCropSamePaint(h4, h3)) continue;
                                for (std::ptrdiff_t j4 = vFrom(v2.x0 - w); j4 < vCount && v[j4].x0 <= v2.x0 + w;
                                     ++j4) {
                                    const Bar& v4 = v[j4];
                                    double offset4 = 0;
                                    bool crossing4 = false;
                                    if (!corner(h4, v4, kGOCropTopRight, offset4, crossing4) ||
                                        crossing4 != crossing || !(offset4 >= 0) ||
                                        !(std::fabs(offset4 - offset1) < w))
                                        continue;
                                    if (fCandidates.size() >= kMaxCandidates) return;
                                    Candidate found;
                                    found.crossing = crossing;
                                    const Bar* bars[8] = {&h1, &v1, &h2, &v2, &h3, &v3, &h4, &v4};
                                    for (int k = 0; k < 8; ++k) found.bars[k] = *bars[k];
                                    // Bars of like length share two buckets, so the same eight can
                                    // be found twice; the second find is dropped.
                                    bool known = false;
                                    for (const Candidate& c : fCandidates) known = known || c.SameAs(found);
                                    if (!known) fCandidates.push_back(found);
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

// Two opposite corners are enough: x comes from the vertical bars and y from the horizontal ones,
// at bottom left and top right. Taking the minimum and maximum keeps the edges in order.
GOCropMarksSupport::Rect GOCropMarksSupport::GetCandidateBox(const Candidate& c) {
    const Bar& blH = c.bars[0];
    const Bar& blV = c.bars[1];
    const Bar& trH = c.bars[6];
    const Bar& trV = c.bars[7];
    return Rect(std::min(blV.x0, trV.x0), std::min(blH.y0, trH.y0), std::max(blV.x0, trV.x0),
                std::max(blH.y0, trH.y0));
}

// Returns how many boxes were chosen. With 2 both arguments are set, with 1 only `inner`, with 0
// neither. FindCandidates must have run, since the first candidate is taken as the largest.
int32_t GOCropMarksSupport::SelectResult(Candidate& inner, Candidate& outer) const {
    if (fCandidates.empty()) return 0;
    const Candidate& a = fCandidates[0];
    const Rect box = GetCandidateBox(a);
    for (size_t i = 1; i < fCandidates.size(); ++i) {
        const Candidate& b = fCandidates[i];
        // The inner frame must not be a crossing one, though the outer may be. Because of the
        // order by area, the first that fits is the largest.
        if (b.crossing || !box.Contains(GetCandidateBox(b))) continue;
        bool shared = false;
        // A bar from the same path in the same place means a variant of the outer frame and not a
        // second set of marks.
        for (int k = 0; k < 8; ++k) shared = shared || b.bars[k].path == a.bars[k].path;
        if (shared) continue;
        outer = a;
        inner = b;
        return 2;
    }
    // Crossing bars alone are not taken as crop marks; they count only around an inner frame.
    if (a.crossing) return 0;
    inner = a;
    return 1;
}
