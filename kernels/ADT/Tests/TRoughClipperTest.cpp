// The rough clipper: inside contours unchanged, contours around the box
// becoming its corners in the same turning direction, contours beside it
// vanishing, clamped axis-parallel exits and dropped tags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "TException.h"
#include "TRoughClipper.h"

namespace {

using ADT::TIntBox;
using ADT::TIntPoint;

class RCRecorder : public ADT::TIntPointContourEngine {
public:
    using ADT::TIntPointContourEngine::CurveTo;
    using ADT::TIntPointContourEngine::LineTo;
    using ADT::TIntPointContourEngine::MoveTo;
    using ADT::TIntPointContourEngine::SetDirection;

    void SetOpen(bool flag) override { Add(std::string("O") + (flag ? "1" : "0")); }
    void EndOpen() override { Add("E"); }
    void Close() override { Add("Z"); }
    void SetSegmentTag(int32_t tag, bool flag) override { Add("T" + std::to_string(tag) + (flag ? ",1" : ",0")); }
    void MoveTo(const TIntPoint& p) override { Add("M" + Pt(p)); }
    void LineTo(const TIntPoint& p) override { Add("L" + Pt(p)); }
    void SetDirection(const TIntPoint& v) override { Add("D" + Pt(v)); }
    void CurveTo(const TIntPoint& a, const TIntPoint& b, const TIntPoint& p) override {
        Add("C" + Pt(a) + ";" + Pt(b) + ";" + Pt(p));
    }
    std::string text;

private:
    static std::string Pt(const TIntPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    void Add(const std::string& s) { text += (text.empty() ? "" : " ") + s; }
};

TIntPoint RCP(int32_t x, int32_t y) {
    TIntPoint p;
    p.x = x;
    p.y = y;
    return p;
}

TIntBox Box10() {
    TIntBox b;
    b.xMin = 0;
    b.xMax = 10;
    b.yMin = 0;
    b.yMax = 10;
    return b;
}

// A closed polygon through the clipper over the box (0..10, 0..10).
std::string ClipPolygon(const std::vector<TIntPoint>& points, bool withBox = true) {
    RCRecorder r;
    const TIntBox b = Box10();
    ADT::TRoughClipper c(&r, withBox ? &b : nullptr);
    c.MoveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i) c.LineTo(points[i]);
    c.Close();
    return r.text;
}

TEST(TRoughClipperTest, RegionCodes) {
    RCRecorder r;
    ADT::TRoughClipper c(&r, Box10());
    EXPECT_EQ(c.Region(RCP(0, 10)), 0);
    EXPECT_EQ(c.Region(RCP(5, -1)), 1);
    EXPECT_EQ(c.Region(RCP(5, 11)), 2);
    EXPECT_EQ(c.Region(RCP(-1, 5)), 4);
    EXPECT_EQ(c.Region(RCP(11, 5)), 8);
    EXPECT_EQ(c.Region(RCP(11, 11)), 10);
    EXPECT_EQ(c.Region(RCP(-1, -1)), 5);
    EXPECT_THROW(ADT::TRoughClipper(nullptr, Box10()), ADT::TAccessException);
    EXPECT_THROW(ADT::TRoughClipper(&r, Box10(), 0), ADT::TAccessException);
}

TEST(TRoughClipperTest, PolygonCases) {
    struct Case {
        const char* name;
        std::vector<TIntPoint> points;
        const char* expected;
    };
    const Case cases[] = {
        {"inside", {RCP(1, 1), RCP(9, 1), RCP(9, 9), RCP(1, 9)}, "O0 M1,1 L9,1 L9,9 L1,9 L1,1 Z"},
        // Clockwise through above, right, below and left.
        {"around clockwise", {RCP(-5, 15), RCP(15, 15), RCP(15, -5), RCP(-5, -5)}, "O0 M10,10 L10,0 L0,0 L0,10 Z"},
        {"around counter-clockwise",
         {RCP(-5, -5), RCP(15, -5), RCP(15, 15), RCP(-5, 15)},
         "O0 M10,0 L10,10 L0,10 L0,0 Z"},
        {"beside the box", {RCP(20, 1), RCP(30, 1), RCP(30, 9), RCP(20, 9)}, ""},
        {"above, spanning", {RCP(-5, 20), RCP(15, 20), RCP(15, 30), RCP(-5, 30)}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ClipPolygon(c.points), c.expected) << c.name;
    EXPECT_EQ(ClipPolygon(cases[1].points, false), "M-5,15 L15,15 L15,-5 L-5,-5 Z");
    // Without a box an open contour still reaches the next engine as open.
    RCRecorder r;
    ADT::TRoughClipper c(&r, nullptr);
    c.SetOpen(true);
    c.MoveTo(RCP(50, 50));
    c.SetSegmentTag(2, false);
    c.CurveTo(RCP(1, 1), RCP(2, 2), RCP(60, 60));
    c.SetDirection(RCP(1, 0));
    c.EndOpen();
    EXPECT_EQ(r.text, "O1 M50,50 T2,0 C1,1;2,2;60,60 D1,0 E");
}

TEST(TRoughClipperTest, HorizontalExitClampsDiagonalKeepsEnd) {
    RCRecorder r;
    ADT::TRoughClipper c(&r, Box10());
    c.SetOpen(true);
    c.MoveTo(RCP(5, 5));
    c.LineTo(RCP(50, 5));
    c.EndOpen();
    EXPECT_EQ(r.text, "O1 M5,5 L10,5 E");

    RCRecorder s;
    ADT::TRoughClipper d(&s, Box10());
    d.SetOpen(true);
    d.MoveTo(RCP(5, 5));
    d.LineTo(RCP(50, 7));
    d.EndOpen();
    EXPECT_EQ(s.text, "O1 M5,5 L50,7 E");
}

TEST(TRoughClipperTest, TagOfDroppedSegmentIsNotSent) {
    RCRecorder r;
    ADT::TRoughClipper c(&r, Box10());
    c.SetOpen(true);
    c.MoveTo(RCP(5, 5));
    c.SetSegmentTag(3, false);
    c.LineTo(RCP(6, 6));
    c.LineTo(RCP(20, 30));
    c.SetSegmentTag(4, false);
    c.LineTo(RCP(40, 30));
    c.SetDirection(RCP(1, 0));
    c.LineTo(RCP(7, 7));
    c.SetDirection(RCP(0, 1));
    c.EndOpen();
    // The tag of (20, 30) -> (40, 30) goes with its dropped segment; the
    // direction is passed only at the inside point.
    EXPECT_EQ(r.text, "O1 M5,5 T3,0 L6,6 L20,30 L40,30 L7,7 D0,1 E");
}

TEST(TRoughClipperTest, CurvesPassOrDrop) {
    RCRecorder r;
    ADT::TRoughClipper c(&r, Box10());
    c.MoveTo(RCP(5, 5));
    c.CurveTo(RCP(5, 20), RCP(20, 20), RCP(20, 5));
    c.SetSegmentTag(9, true);
    c.CurveTo(RCP(30, 5), RCP(30, 8), RCP(40, 8));
    c.Close();
    EXPECT_EQ(r.text, "O0 M5,5 C5,20;20,20;20,5 L40,8 L5,5 Z");
}

}  // namespace

namespace {

// Collects the closed contours it receives as point lists.
class RCPolygons : public ADT::TIntPointContourEngine {
public:
    using ADT::TIntPointContourEngine::CurveTo;
    using ADT::TIntPointContourEngine::LineTo;
    using ADT::TIntPointContourEngine::MoveTo;

    void MoveTo(const TIntPoint& p) override { contours.push_back({p}); }
    void LineTo(const TIntPoint& p) override { contours.back().push_back(p); }
    void CurveTo(const TIntPoint&, const TIntPoint&, const TIntPoint& p) override { contours.back().push_back(p); }
    std::vector<std::vector<TIntPoint>> contours;
};

// The winding number of the closed polygons about the point (x, y) / 1000;
// false when the point lies on an edge.
bool RCWinding(const std::vector<std::vector<TIntPoint>>& polygons, int64_t x, int64_t y, int32_t& winding) {
    winding = 0;
    for (const std::vector<TIntPoint>& poly : polygons) {
        for (size_t i = 0; i < poly.size(); ++i) {
            const TIntPoint& a = poly[i];
            const TIntPoint& b = poly[(i + 1) % poly.size()];
            const __int128 ax = int64_t(a.x) * 1000 - x, ay = int64_t(a.y) * 1000 - y;
            const __int128 bx = int64_t(b.x) * 1000 - x, by = int64_t(b.y) * 1000 - y;
            const __int128 cross = ax * by - ay * bx;
            if (cross == 0 && ax * bx <= 0 && ay * by <= 0) return false;
            if (ay <= 0 && by > 0 && cross > 0) ++winding;
            if (ay > 0 && by <= 0 && cross < 0) --winding;
        }
    }
    return true;
}

// The seeded case `round`: a box and a polygon of one of six shapes
// (random, convex, spiked, axis-parallel with collinear runs and repeated
// vertices, a spiral around the box, small near the box) at a scale of 4,
// 100 or 2^28 units.
void RCRandomCase(std::mt19937_64& rng, int32_t round, TIntBox& box, std::vector<TIntPoint>& poly) {
    auto uniform = [&](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
    const int64_t scales[] = {4, 100, int64_t(1) << 28};
    {
        const int64_t s = scales[round % 3];
        const int64_t w = std::max<int64_t>(1, uniform(1, s / 2));
        const int64_t h = std::max<int64_t>(1, uniform(1, s / 2));
        box.xMin = int32_t(uniform(-s / 2, s / 2 - w));
        box.yMin = int32_t(uniform(-s / 2, s / 2 - h));
        box.xMax = int32_t(box.xMin + w);
        box.yMax = int32_t(box.yMin + h);
        poly.clear();
        const int32_t shape = round % 6;
        const int32_t n = int32_t(uniform(3, 24));
        auto clampPoint = [&](double x, double y) {
            const double limit = double(s);
            return RCP(int32_t(std::llround(std::max(-limit, std::min(limit, x)))),
                       int32_t(std::llround(std::max(-limit, std::min(limit, y)))));
        };
        const double cx = (box.xMin + box.xMax) / 2.0, cy = (box.yMin + box.yMax) / 2.0;
        for (int32_t i = 0; i < n; ++i) {
            const double angle = 2 * M_PI * i / n;
            switch (shape) {
                case 0:  // random
                    poly.push_back(RCP(int32_t(uniform(-s, s)), int32_t(uniform(-s, s))));
                    break;
                case 1: {  // convex about the box centre
                    const double r = s * 0.6;
                    poly.push_back(clampPoint(cx + r * std::cos(angle), cy + r * std::sin(angle)));
                    break;
                }
                case 2: {  // star with spikes
                    const double r = (i % 2) ? s * 0.05 : s * 0.9;
                    poly.push_back(clampPoint(cx + r * std::cos(angle), cy + r * std::sin(angle)));
                    break;
                }
                case 3:  // axis-parallel steps with collinear runs and repeats
                    if (poly.empty()) poly.push_back(RCP(int32_t(uniform(-s, s)), int32_t(uniform(-s, s))));
                    {
                        TIntPoint q = poly.back();
                        if (i % 2)
                            q.x = int32_t(uniform(-s, s));
                        else
                            q.y = int32_t(uniform(-s, s));
                        poly.push_back(q);
                        if (uniform(0, 3) == 0) poly.push_back(q);
                    }
                    break;
                case 4: {  // spiral around the box, several turns
                    const double turn = 6 * M_PI * i / n;
                    const double r = s * (0.3 + 0.6 * i / n);
                    poly.push_back(clampPoint(cx + r * std::cos(turn), cy + r * std::sin(turn)));
                    break;
                }
                default:  // small polygon near or inside the box
                    poly.push_back(RCP(int32_t(uniform(box.xMin - w, box.xMax + w)),
                                       int32_t(uniform(box.yMin - h, box.yMax + h))));
                    break;
            }
        }
    }
}

// Seeded polygons of every shape beside random boxes: inside its box the
// clipper's output winds about every point as often as its input, so the
// areas under the non-zero and the even-odd rules agree there.
TEST(TRoughClipperTest, WindingInsideBoxIsUnchanged) {
    std::mt19937_64 rng(256);
    auto uniform = [&](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
    int32_t checked = 0;
    for (int32_t round = 0; round < 600; ++round) {
        TIntBox box;
        std::vector<TIntPoint> poly;
        RCRandomCase(rng, round, box, poly);
        const int64_t w = int64_t(box.xMax) - box.xMin, h = int64_t(box.yMax) - box.yMin;
        const int32_t shape = round % 6;
        RCPolygons out;
        ADT::TRoughClipper clipper(&out, box);
        clipper.MoveTo(poly[0]);
        for (size_t i = 1; i < poly.size(); ++i) clipper.LineTo(poly[i]);
        clipper.Close();
        for (int32_t k = 0; k < 40; ++k) {
            const int64_t x = int64_t(box.xMin) * 1000 + uniform(1, w * 1000 - 1);
            const int64_t y = int64_t(box.yMin) * 1000 + uniform(1, h * 1000 - 1);
            int32_t before = 0, after = 0;
            if (!RCWinding({poly}, x, y, before) || !RCWinding(out.contours, x, y, after)) continue;
            ASSERT_EQ(before, after) << "round " << round << " shape " << shape;
            ++checked;
        }
    }
    EXPECT_GT(checked, 20000);
}

}  // namespace

#include <clipper.hpp>

namespace {

ClipperLib::Paths RCPaths(const std::vector<std::vector<TIntPoint>>& polygons) {
    ClipperLib::Paths paths;
    for (const std::vector<TIntPoint>& poly : polygons) {
        paths.emplace_back();
        for (const TIntPoint& p : poly) paths.back().push_back(ClipperLib::IntPoint(p.x, p.y));
    }
    return paths;
}

// The area of the polygons intersected with the box under the fill rule,
// and the number of vertices of that intersection.
double RCAreaInBox(const ClipperLib::Paths& paths, const TIntBox& box, ClipperLib::PolyFillType rule, size_t& vertices) {
    ClipperLib::Path rect = {ClipperLib::IntPoint(box.xMin, box.yMin), ClipperLib::IntPoint(box.xMax, box.yMin),
                             ClipperLib::IntPoint(box.xMax, box.yMax), ClipperLib::IntPoint(box.xMin, box.yMax)};
    ClipperLib::Clipper c;
    c.AddPaths(paths, ClipperLib::ptSubject, true);
    c.AddPath(rect, ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    c.Execute(ClipperLib::ctIntersection, result, rule, ClipperLib::pftNonZero);
    double area = 0;
    for (const ClipperLib::Path& p : result) {
        area += ClipperLib::Area(p);
        vertices += p.size();
    }
    return area;
}

// Against an independent clipper: the input and the rough clipper's output
// intersected with the box have equal areas under the non-zero and the
// even-odd rules. Clipper rounds the crossings it makes to whole units, so
// each vertex of either intersection may move by up to half a unit in each
// coordinate; moving a vertex changes the area by at most that distance
// times its two edges, each no longer than the box's diagonal. The
// tolerance is therefore the vertex count times the diagonal.
TEST(TRoughClipperTest, AreasInBoxAgreeWithClipper) {
    std::mt19937_64 rng(257);
    int32_t exact = 0;
    for (int32_t round = 0; round < 600; ++round) {
        TIntBox box;
        std::vector<TIntPoint> poly;
        RCRandomCase(rng, round, box, poly);
        RCPolygons out;
        ADT::TRoughClipper clipper(&out, box);
        clipper.MoveTo(poly[0]);
        for (size_t i = 1; i < poly.size(); ++i) clipper.LineTo(poly[i]);
        clipper.Close();
        const double diagonal = std::hypot(double(box.xMax) - box.xMin, double(box.yMax) - box.yMin);
        for (ClipperLib::PolyFillType rule : {ClipperLib::pftNonZero, ClipperLib::pftEvenOdd}) {
            size_t vertices = 0;
            const double before = RCAreaInBox(RCPaths({poly}), box, rule, vertices);
            const double after = RCAreaInBox(RCPaths(out.contours), box, rule, vertices);
            ASSERT_NEAR(before, after, double(vertices) * diagonal)
                << "round " << round << " shape " << round % 6 << " rule " << rule;
            if (before == after) ++exact;
        }
    }
    // Most cases involve no rounding at all.
    EXPECT_GT(exact, 600);
}

}  // namespace
