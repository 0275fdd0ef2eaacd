#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "CubicCurve.h"
#include "DBPathCursor.h"
#include "DBPaths.h"
#include "KvelDB.h"
#include "Recombine.h"
#include "RecombineTestSupport.h"
#include "RecombineOutput.h"
#include "RingCrossing.h"

namespace {

using namespace KvelSetop;
using setoptest::Paths;
using setoptest::Square;

// Builds figures by hand from an engine's stores, as the sweep leaves them.
class FigureBuilder {
public:
    FigureBuilder() {
        fEngine.MakeStoresReady();
        fFigure = fEngine.Figures().Take();
    }

    CChain* Chain(int32_t chainClass, int32_t row, int32_t column) {
        CChain* chain = fEngine.Chains().Take();
        chain->chainClass = chainClass;
        chain->currentRow = row;
        chain->currentColumn = column;
        if (fFigure->lastChain == nullptr)
            fFigure->firstChain = chain;
        else
            fFigure->lastChain->nextInFigure = chain;
        fFigure->lastChain = chain;
        return chain;
    }

    void Line(CChain* chain, int32_t row, int32_t column) { Add(chain, row, column, nullptr, 0, 0); }

    // A piece of `curve` (column, row per control point) from the chain's
    // current point, parameters t0 to t1.
    void Curve(CChain* chain, int32_t row, int32_t column, const double curve[8], double t0, double t1) {
        Add(chain, row, column, curve, t0, t1);
    }

    // Two chains that start and end together (a boundary pair).
    static void Pair(CChain* a, CChain* b) {
        a->startLink = b;
        b->startLink = a;
        a->endLink = b;
        b->endLink = a;
    }

    CFigure* Figure() { return fFigure; }
    CRecombine& Engine() { return fEngine; }

private:
    void Add(CChain* chain, int32_t row, int32_t column, const double* curve, double t0, double t1) {
        CEdge* edge = fEngine.Edges().Take();
        edge->row0 = chain->currentRow;
        edge->column0 = chain->currentColumn;
        edge->row1 = row;
        edge->column1 = column;
        if (curve != nullptr) {
            edge->curve = 1;
            std::copy(curve, curve + 8, edge->sourceCurve);
            edge->t0 = t0;
            edge->t1 = t1;
        }
        edge->older = chain->lastEdge;
        if (chain->lastEdge != nullptr) chain->lastEdge->newer = edge;
        if (chain->firstEdge == nullptr) chain->firstEdge = edge;
        chain->lastEdge = edge;
        chain->currentRow = row;
        chain->currentColumn = column;
    }

    CRecombine fEngine;
    CFigure* fFigure = nullptr;
};

struct Element {
    int32_t flag;
    int32_t r1, c1, r2, c2, r3, c3;
};

std::vector<Element> Elements(const KvelDB::Path* path) {
    std::vector<Element> out;
    KvelDB::PathCursor cursor;
    KvelDB::pcstart(cursor, path, false, -1, 1.0);
    Element e{};
    while (KvelDB::pcelem(cursor, &e.flag, &e.r1, &e.c1, &e.r2, &e.c2, &e.r3, &e.c3) == 0) out.push_back(e);
    return out;
}


TEST(RecombineOutput, SquareRingBecomesOneClosedContour) {
    FigureBuilder b;
    CChain* left = b.Chain(1, 0, 0);
    b.Line(left, 10, 0);
    CChain* right = b.Chain(1, 0, 0);
    b.Line(right, 0, 10);
    b.Line(right, 10, 10);
    b.Line(right, 10, 0);
    FigureBuilder::Pair(left, right);
    const ContourGroup g = BuildContourGroup(*b.Figure());
    ASSERT_NE(g.group, nullptr);
    EXPECT_TRUE(g.uniform);
    EXPECT_EQ(g.fill, 1);
    const std::vector<KvelDB::Path*> paths = Paths(g.group);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0]->flags & KvelDB::kOpen, 0u);
    EXPECT_EQ(KvelDB::attr(paths[0]), 1);
    EXPECT_EQ(KvelDB::patcount(paths[0], 1.0), 5);
    int32_t top, bottom, l, r;
    KvelDB::getbox(paths[0], &top, &bottom, &l, &r);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 10);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(r, 10);
    KvelDB::objdel(g.group);
}

// The four quarter curves of a circle, as (column, row) control points,
// clockwise from the top.
struct Circle {
    double q[4][8];
    explicit Circle(double row, double column, double radius) {
        const double k = std::round(0.5523 * radius);
        const double pts[4][8] = {
            {column, row - radius, column + k, row - radius, column + radius, row - k, column + radius, row},
            {column + radius, row, column + radius, row + k, column + k, row + radius, column, row + radius},
            {column, row + radius, column - k, row + radius, column - radius, row + k, column - radius, row},
            {column - radius, row, column - radius, row - k, column - k, row - radius, column, row - radius}};
        std::copy(&pts[0][0], &pts[0][0] + 32, &q[0][0]);
    }
    static KvelDB::CubicCurve AsCurve(const double c[8]) {
        KvelDB::CubicCurve curve{};
        for (int i = 0; i < 4; ++i) curve.v[2 * i] = c[2 * i + 1], curve.v[2 * i + 1] = c[2 * i];
        return curve;
    }
};

// Flattened pieces of one curve into a chain, walking t from `from` to `to`.
void Flatten(FigureBuilder& b, CChain* chain, const double curve[8], double from, double to, int steps) {
    const KvelDB::CubicCurve c = Circle::AsCurve(curve);
    for (int i = 1; i <= steps; ++i) {
        const double t0 = from + (to - from) * (i - 1) / steps;
        const double t1 = from + (to - from) * i / steps;
        const KvelDB::CubicPoint p = KvelDB::cubat(c, t1);
        b.Curve(chain, static_cast<int32_t>(std::lround(p.first)), static_cast<int32_t>(std::lround(p.second)), curve, t0, t1);
    }
}

TEST(RecombineOutput, CircleOfFourCubicsComesBackAsFourCubics) {
    const Circle circle(2000000, 2000000, 1000000);
    FigureBuilder b;
    // Right side, top to bottom, along the curves' own direction.
    CChain* right = b.Chain(1, 1000000, 2000000);
    Flatten(b, right, circle.q[0], 0.0, 1.0, 40);
    Flatten(b, right, circle.q[1], 0.0, 1.0, 40);
    // Left side, top to bottom, against them.
    CChain* left = b.Chain(1, 1000000, 2000000);
    Flatten(b, left, circle.q[3], 1.0, 0.0, 40);
    Flatten(b, left, circle.q[2], 1.0, 0.0, 40);
    FigureBuilder::Pair(right, left);
    const ContourGroup g = BuildContourGroup(*b.Figure());
    ASSERT_NE(g.group, nullptr);
    const std::vector<KvelDB::Path*> paths = Paths(g.group);
    ASSERT_EQ(paths.size(), 1u);
    const std::vector<Element> elements = Elements(paths[0]);
    int curves = 0;
    for (const Element& e : elements) curves += e.flag == 1;
    EXPECT_EQ(curves, 4);
    // Each piece is its source curve again (controls truncated to integers).
    for (const Element& e : elements) {
        if (e.flag != 1) continue;
        bool matched = false;
        for (const auto& q : circle.q)
            matched |= std::abs(e.r1 - q[3]) <= 1 && std::abs(e.c1 - q[2]) <= 1 && std::abs(e.r2 - q[5]) <= 1 &&
                       std::abs(e.c2 - q[4]) <= 1 && e.r3 == q[7] && e.c3 == q[6];
        EXPECT_TRUE(matched) << e.r1 << "," << e.c1 << " " << e.r2 << "," << e.c2 << " " << e.r3 << "," << e.c3;
    }
    KvelDB::objdel(g.group);
}

// Flattened pieces of a (column, row) curve into a chain at the given
// parameters, each end rounded as the sweep rounds it.
void Pieces(FigureBuilder& b, CChain* chain, const double curve[8], const std::vector<double>& ts) {
    const KvelDB::CubicCurve c = Circle::AsCurve(curve);
    for (size_t i = 1; i < ts.size(); ++i) {
        const KvelDB::CubicPoint p = KvelDB::cubat(c, ts[i]);
        b.Curve(chain, static_cast<int32_t>(std::lround(p.first)), static_cast<int32_t>(std::lround(p.second)), curve,
                ts[i - 1], ts[i]);
    }
}

std::vector<double> Steps(double from, double to, int n) {
    std::vector<double> ts;
    for (int i = 0; i <= n; ++i) ts.push_back(from + (to - from) * i / n);
    return ts;
}

TEST(RecombineOutput, CurveSpanningTheRingStartStaysWhole) {
    // An arch from (100, 0) over row 0 to (100, 200), closed along row 100;
    // the sweep starts both sides at the arch's top, halfway along it.
    const double arch[8] = {0, 100, 0, 0, 200, 0, 200, 100};
    FigureBuilder b;
    CChain* right = b.Chain(1, 25, 100);
    Pieces(b, right, arch, Steps(0.5, 1.0, 12));
    b.Line(right, 100, 100);
    CChain* left = b.Chain(1, 25, 100);
    Pieces(b, left, arch, Steps(0.5, 0.0, 12));
    b.Line(left, 100, 100);
    FigureBuilder::Pair(right, left);
    const ContourGroup g = BuildContourGroup(*b.Figure());
    ASSERT_NE(g.group, nullptr);
    const std::vector<Element> elements = Elements(Paths(g.group)[0]);
    std::vector<Element> curves;
    for (const Element& e : elements)
        if (e.flag == 1) curves.push_back(e);
    ASSERT_EQ(curves.size(), 1u);
    const Element& whole = curves[0];
    // The whole arch in one direction or the other.
    const bool forward = whole.r3 == 100 && whole.c3 == 200 && whole.r1 == 0 && whole.c1 == 0;
    const bool backward = whole.r3 == 100 && whole.c3 == 0 && whole.r1 == 0 && whole.c1 == 200;
    EXPECT_TRUE(forward || backward) << whole.r1 << "," << whole.c1 << " " << whole.r3 << "," << whole.c3;
    KvelDB::objdel(g.group);
}

TEST(RecombineOutput, CurveEndsSnapToTheirControlPointsOnAStraightRow) {
    // The curve starts at (0, 8) and ends at (50, 50); the sweep met its
    // first vertex at (0, 10) after a straight piece along row 0, and left
    // it at (50, 48) for a straight piece along row 50.
    const double curve[8] = {8, 0, 40, 0, 30, 50, 50, 50};
    FigureBuilder b;
    CChain* a = b.Chain(1, 0, 0);
    b.Line(a, 0, 10);
    std::vector<double> ts = Steps(0.02, 0.97, 19);
    Pieces(b, a, curve, ts);
    ASSERT_EQ(a->currentRow, 50);
    ASSERT_EQ(a->currentColumn, 48);
    b.Line(a, 50, 60);
    b.Line(a, 60, 60);
    CChain* c = b.Chain(1, 0, 0);
    b.Line(c, 60, 0);
    b.Line(c, 60, 60);
    FigureBuilder::Pair(a, c);
    const ContourGroup g = BuildContourGroup(*b.Figure());
    ASSERT_NE(g.group, nullptr);
    const std::vector<Element> elements = Elements(Paths(g.group)[0]);
    bool lineToStart = false, wholeCurve = false, lineFromEnd = false;
    for (size_t i = 0; i < elements.size(); ++i) {
        const Element& e = elements[i];
        if (e.flag == 0 && e.r3 == 0 && e.c3 == 8) lineToStart = true;
        if (e.flag == 0 && e.r3 == 0 && e.c3 == 10) ADD_FAILURE() << "the flattened first vertex was kept";
        if (e.flag == 1)
            wholeCurve = e.r1 == 0 && e.c1 == 40 && e.r2 == 50 && e.c2 == 30 && e.r3 == 50 && e.c3 == 50;
        if (e.flag == 0 && e.r3 == 50 && e.c3 == 60 && i > 0 && elements[i - 1].flag == 1) lineFromEnd = true;
    }
    EXPECT_TRUE(lineToStart);
    EXPECT_TRUE(wholeCurve);
    EXPECT_TRUE(lineFromEnd);
    KvelDB::objdel(g.group);
}

TEST(RecombineOutput, TinyCurveWithinFourUnitsComesBackStraight) {
    const double tiny[8] = {0, 0, 1, 1, 2, 2, 3, 3};
    FigureBuilder b;
    CChain* left = b.Chain(1, 0, 0);
    b.Curve(left, 2, 1, tiny, 0.0, 0.5);
    b.Curve(left, 3, 3, tiny, 0.5, 1.0);
    b.Line(left, 100, 3);
    CChain* right = b.Chain(1, 0, 0);
    b.Line(right, 0, 100);
    b.Line(right, 100, 100);
    b.Line(right, 100, 3);
    FigureBuilder::Pair(left, right);
    const ContourGroup g = BuildContourGroup(*b.Figure());
    ASSERT_NE(g.group, nullptr);
    const std::vector<Element> elements = Elements(Paths(g.group)[0]);
    for (const Element& e : elements) EXPECT_EQ(e.flag, 0);
    bool reachesEnd = false;
    for (const Element& e : elements) reachesEnd |= e.r3 == 3 && e.c3 == 3;
    EXPECT_TRUE(reachesEnd);
    KvelDB::objdel(g.group);
}

TEST(RecombineOutput, ContoursOfTwoClassesAreNotUniform) {
    FigureBuilder b;
    CChain* a1 = b.Chain(1, 0, 0);
    b.Line(a1, 10, 0);
    CChain* a2 = b.Chain(1, 0, 0);
    b.Line(a2, 0, 10);
    b.Line(a2, 10, 10);
    b.Line(a2, 10, 0);
    FigureBuilder::Pair(a1, a2);
    CChain* c1 = b.Chain(2, 20, 20);
    b.Line(c1, 30, 20);
    CChain* c2 = b.Chain(2, 20, 20);
    b.Line(c2, 20, 30);
    b.Line(c2, 30, 30);
    b.Line(c2, 30, 20);
    FigureBuilder::Pair(c1, c2);
    const ContourGroup g = BuildContourGroup(*b.Figure());
    ASSERT_NE(g.group, nullptr);
    EXPECT_EQ(Paths(g.group).size(), 2u);
    EXPECT_EQ(g.fill, 0);
    EXPECT_FALSE(g.uniform);
    EXPECT_EQ(KvelDB::attr(Paths(g.group)[1]), 2);
    KvelDB::objdel(g.group);
}

class CountingOutput : public CRecombine::ICallBack {
public:
    void SetRecombine(CRecombine*) override {}
    int32_t GetKind() override { return 0; }
    int32_t ReverseValue(int32_t o) override { return o; }
    bool IsPartner(bool, int32_t, bool, int32_t) override { return true; }
    int32_t OutsideLabel() override { return 0; }
    int32_t CrossLabel(int32_t l, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { return l; }
    int32_t TouchLabel(int32_t l, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { return l; }
    int32_t SplitLabel(int32_t l) override { return l; }
    void ReleaseLabel(int32_t) override {}
    int32_t FillOf(int32_t l) override { return l; }
    int32_t EdgeClass(int32_t, int32_t, int32_t) override { return 0; }
    void TakeOutput(KvelDB::List* group, int32_t fill, bool uniform) override {
        ++calls;
        lastFill = fill;
        lastUniform = uniform;
        paths = Paths(group).size();
        KvelDB::objdel(group);
    }
    bool NextInput(const KvelDB::Path**, int32_t*, int32_t*, int32_t*, int32_t*) override { return false; }
    bool CheckLabels(const std::vector<CSegment*>&) override { return true; }
    int calls = 0;
    int32_t lastFill = -1;
    bool lastUniform = false;
    size_t paths = 0;
};

TEST(RecombineOutput, SinglePointContoursAreDeletedAndMakeNoOutput) {
    FigureBuilder b;
    CChain* a = b.Chain(1, 5, 5);
    b.Line(a, 5, 5);
    CChain* c = b.Chain(1, 5, 5);
    b.Line(c, 5, 5);
    FigureBuilder::Pair(a, c);
    CountingOutput output;
    EXPECT_TRUE(EmitFigure(b.Figure(), output, b.Engine().Figures(), b.Engine().Chains(), b.Engine().Edges()));
    EXPECT_EQ(output.calls, 0);

    // Beside a real contour the point is dropped but its class still counts.
    FigureBuilder mixed;
    CChain* p1 = mixed.Chain(3, 5, 5);
    mixed.Line(p1, 5, 5);
    CChain* p2 = mixed.Chain(3, 5, 5);
    mixed.Line(p2, 5, 5);
    FigureBuilder::Pair(p1, p2);
    CChain* s1 = mixed.Chain(1, 0, 0);
    mixed.Line(s1, 10, 0);
    CChain* s2 = mixed.Chain(1, 0, 0);
    mixed.Line(s2, 0, 10);
    mixed.Line(s2, 10, 10);
    mixed.Line(s2, 10, 0);
    FigureBuilder::Pair(s1, s2);
    EXPECT_TRUE(EmitFigure(mixed.Figure(), output, mixed.Engine().Figures(), mixed.Engine().Chains(), mixed.Engine().Edges()));
    EXPECT_EQ(output.calls, 1);
    EXPECT_EQ(output.paths, 1u);
    EXPECT_EQ(output.lastFill, 0);
    EXPECT_FALSE(output.lastUniform);
}

TEST(RecombineOutput, ChainsThatDoNotCloseMakeAnOpenPath) {
    FigureBuilder b;
    CChain* a = b.Chain(4, 0, 0);
    b.Line(a, 10, 0);
    CChain* c = b.Chain(4, 10, 0);
    b.Line(c, 10, 10);
    // a is continued by c; the ends are free.
    a->endLink = c;
    c->startLink = a;
    const ContourGroup g = BuildContourGroup(*b.Figure());
    ASSERT_NE(g.group, nullptr);
    const std::vector<KvelDB::Path*> paths = Paths(g.group);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_NE(paths[0]->flags & KvelDB::kOpen, 0u);
    EXPECT_EQ(KvelDB::patcount(paths[0], 1.0), 3);
    KvelDB::objdel(g.group);
}

}  // namespace

namespace {

// A ring of 2^17 + 7 edges: a sawtooth whose every tooth spans all its
// rows, so that a search pairing edges whose rows overlap would have to try
// billions of pairs, and past its end a figure eight whose two edges cross
// at (20, C + 20), higher up than any tooth starts.
TEST(RecombineOutput, LongRingWithOneLateCrossingIsLedThroughIt) {
    constexpr int32_t kTeeth = 1 << 16, kHeight = 1000, c = 2 * kTeeth;
    FigureBuilder b;
    CChain* teeth = b.Chain(1, 0, 0);
    for (int32_t k = 0; k < kTeeth; ++k) {
        b.Line(teeth, kHeight, 2 * k + 1);
        b.Line(teeth, 0, 2 * k + 2);
    }
    b.Line(teeth, 10, c + 10);
    b.Line(teeth, 30, c + 30);
    b.Line(teeth, 30, c + 10);
    b.Line(teeth, 10, c + 30);
    b.Line(teeth, 0, c + 40);
    b.Line(teeth, -10, c + 40);
    b.Line(teeth, -10, 0);
    CChain* back = b.Chain(1, 0, 0);
    b.Line(back, -10, 0);
    FigureBuilder::Pair(teeth, back);
    const ContourGroup g = BuildContourGroup(*b.Figure());
    ASSERT_NE(g.group, nullptr);
    const std::vector<KvelDB::Path*> paths = Paths(g.group);
    ASSERT_EQ(paths.size(), 1u);
    std::vector<std::pair<int32_t, int32_t>> points;
    for (const Element& e : Elements(paths[0])) {
        ASSERT_EQ(e.flag, 0);
        points.emplace_back(e.r3, e.c3);
    }
    // Both crossing edges now pass through the crossing, once each.
    const std::vector<std::pair<int32_t, int32_t>> eight = {{0, c},       {10, c + 10}, {20, c + 20}, {30, c + 30}, {30, c + 10},
                                                            {20, c + 20}, {10, c + 30}, {0, c + 40},  {-10, c + 40}};
    const auto at = std::search(points.begin(), points.end(), eight.begin(), eight.end());
    ASSERT_NE(at, points.end());
    EXPECT_EQ(std::count(points.begin(), points.end(), std::make_pair(20, c + 20)), 2);
    // The ring's 2^17 + 8 vertices, the crossing twice, the close.
    EXPECT_EQ(points.size(), size_t{2 * kTeeth + 11});
    KvelDB::objdel(g.group);
}

// The points of a group's one straight contour, each once in a row, the
// close dropped; empty unless the group is one straight contour.
std::vector<RingPoint> OnlyStraightRingOf(const ContourGroup& g) {
    std::vector<RingPoint> ring;
    if (g.group == nullptr) return ring;
    const std::vector<KvelDB::Path*> paths = Paths(g.group);
    if (paths.size() != 1) return ring;
    for (const Element& e : Elements(paths[0])) {
        if (e.flag != 0) return {};
        if (ring.empty() || ring.back() != RingPoint{e.r3, e.c3}) ring.push_back({e.r3, e.c3});
    }
    while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
    return ring;
}

// A zigzag of 3,000 teeth whose every edge crosses the one straight edge
// leading back along its middle row: all 3,000 crossings are found by one
// sweep and both edges of each are led through it, so the contour touches
// itself at each crossing and crosses itself nowhere.
TEST(RecombineOutput, RingCrossingOneEdgeThousandsOfTimesIsLedThroughEveryCrossing) {
    constexpr int32_t kTeeth = 3000;
    FigureBuilder b;
    CChain* zigzag = b.Chain(1, 5, 0);
    for (int32_t k = 1; k <= kTeeth; ++k) b.Line(zigzag, k % 2 ? -5 : 5, 10 * k);
    b.Line(zigzag, 0, 10 * kTeeth + 10);
    b.Line(zigzag, 0, -10);
    CChain* back = b.Chain(1, 5, 0);
    b.Line(back, 0, -10);
    FigureBuilder::Pair(zigzag, back);
    const ContourGroup g = BuildContourGroup(*b.Figure());
    const std::vector<RingPoint> ring = OnlyStraightRingOf(g);
    if (g.group != nullptr) KvelDB::objdel(g.group);
    // The ring's 3,003 vertices and every crossing twice.
    EXPECT_EQ(ring.size(), size_t{kTeeth + 3 + 2 * kTeeth});
    std::vector<int32_t> onRow;
    for (const RingPoint& p : ring)
        if (p.row == 0 && p.column % 10 == 5) onRow.push_back(p.column);
    std::sort(onRow.begin(), onRow.end());
    ASSERT_EQ(onRow.size(), size_t{2 * kTeeth});
    for (int32_t k = 0; k < kTeeth; ++k) {
        ASSERT_EQ(onRow[2 * k], 10 * k + 5);
        ASSERT_EQ(onRow[2 * k + 1], 10 * k + 5);
    }
    size_t i = 0, j = 0;
    EXPECT_FALSE(SweepRingCrossing(ring, &i, &j));
}

// A star of 101 points, each edge crossing 98 others (4,949 crossings): more
// than its 101 edges and a thousand more mends could free it of, so the
// figure makes no output and is reported as not built; its records go back
// to the stores all the same.
TEST(RecombineOutput, RingCrossingItselfBeyondEveryMendIsACountedFailure) {
    constexpr int kPoints = 101, kStep = 50;
    const auto vertex = [](int k) {
        const double a = 2 * M_PI * (k % kPoints) / kPoints;
        return std::pair<int32_t, int32_t>{int32_t(std::lround(10000 * std::sin(a))), int32_t(std::lround(10000 * std::cos(a)))};
    };
    // The star's chains, the last one leading back to its start.
    const auto build = [&](FigureBuilder& b) {
        const auto first = vertex(0);
        CChain* star = b.Chain(1, first.first, first.second);
        for (int k = 1; k < kPoints; ++k) {
            const auto v = vertex(k * kStep);
            b.Line(star, v.first, v.second);
        }
        CChain* back = b.Chain(1, first.first, first.second);
        const auto last = vertex((kPoints - 1) * kStep);
        b.Line(back, last.first, last.second);
        FigureBuilder::Pair(star, back);
        return back;
    };
    FigureBuilder built;
    build(built);
    EXPECT_THROW(BuildContourGroup(*built.Figure()), Private::RecombineAbort);

    FigureBuilder emitted;
    CChain* back = build(emitted);
    CountingOutput output;
    CFigure* figure = emitted.Figure();
    EXPECT_FALSE(EmitFigure(figure, output, emitted.Engine().Figures(), emitted.Engine().Chains(), emitted.Engine().Edges()));
    EXPECT_EQ(output.calls, 0);
    // Given back last, taken first.
    EXPECT_EQ(emitted.Engine().Chains().Take(), back);
    EXPECT_EQ(emitted.Engine().Figures().Take(), figure);
}

// A six-point ring of a random soup: two of its edges, over 200 units
// long, meet at a tiny angle and cross. Each mend leads both through their
// crossing rounded to the grid, and the rerouted halves cross again a unit
// further along; the ring is free of crossings only after some ninety
// sweeps, each mending the one crossing left.
TEST(RecombineOutput, EdgesMeetingAtATinyAngleAreMendedUntilTheyNoLongerCross) {
    const std::vector<RingPoint> soup = {{535581, 829313}, {535622, 829130}, {535710, 829060},
                                         {535850, 829341}, {535582, 829313}, {535788, 829324}};
    FigureBuilder b;
    CChain* ring = b.Chain(1, soup[0].row, soup[0].column);
    for (size_t k = 1; k < soup.size(); ++k) b.Line(ring, soup[k].row, soup[k].column);
    CChain* back = b.Chain(1, soup[0].row, soup[0].column);
    b.Line(back, soup.back().row, soup.back().column);
    FigureBuilder::Pair(ring, back);
    const ContourGroup g = BuildContourGroup(*b.Figure());
    const std::vector<RingPoint> points = OnlyStraightRingOf(g);
    if (g.group != nullptr) KvelDB::objdel(g.group);
    // Two points a mend.
    EXPECT_GT(points.size(), 6u + 2 * 64);
    size_t i = 0, j = 0;
    EXPECT_FALSE(SweepRingCrossing(points, &i, &j));
}

}  // namespace
