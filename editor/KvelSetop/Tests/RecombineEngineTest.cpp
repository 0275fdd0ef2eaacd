#include <gtest/gtest.h>

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

#include "DBMeasures.h"
#include "DBPathCursor.h"
#include "DBPaths.h"
#include "KvelDB.h"
#include "Recombine.h"
#include "SetopOperations.h"
#include "RecombineTestSupport.h"
#include "StatusReporting.h"

namespace {

using setoptest::Polygon;

using namespace KvelSetop;
using setoptest::Paths;
using setoptest::Square;

// Even-odd of all inputs: every edge crossed flips the label's parity.
class ParityCallBack : public CRecombine::ICallBack {
public:
    explicit ParityCallBack(std::vector<KvelDB::Path*> inputs) : fInputs(std::move(inputs)) {
        std::stable_sort(fInputs.begin(), fInputs.end(), [](KvelDB::Path* a, KvelDB::Path* b) { return Top(a) < Top(b); });
    }
    ~ParityCallBack() override {
        for (KvelDB::List* g : groups) KvelDB::objdel(g);
    }
    static int32_t Top(const KvelDB::Path* p) {
        int32_t top, bottom, left, right;
        KvelDB::getbox(p, &top, &bottom, &left, &right);
        return top;
    }
    void SetRecombine(CRecombine* engine) override {
        fEngine = engine;
        ++setCalls;
    }
    int32_t GetKind() override { return kind; }
    // Edges walked against their path's direction carry their operand + 100.
    int32_t ReverseValue(int32_t operand) override { return reverseOffset + operand; }
    bool IsPartner(bool, int32_t, bool, int32_t) override { return true; }
    int32_t OutsideLabel() override { return 0; }
    // Every new region is reached across one edge; the region between two
    // collinear edges across both.
    int32_t CrossLabel(int32_t label, int32_t crossed, int32_t, int32_t, int32_t, int32_t, int32_t) override {
        ++crosses;
        return Crossed(Unmarked(label), crossed);
    }
    // The region between two collinear edges is reached by crossing both;
    // with marked touches it is reached by crossing the one edge and keeps
    // the fill of the side it is reached from, marked.
    int32_t TouchLabel(int32_t label, int32_t crossed, int32_t other, int32_t, int32_t, int32_t, int32_t) override {
        ++touches;
        if (markTouches) {
            const int32_t reached = Crossed(Unmarked(label), crossed);
            return PlainFill(reached) != FillOf(label) ? reached + kTouchMark : reached;
        }
        return winding ? label + Turn(crossed) + Turn(other) : label ^ Bit(crossed) ^ Bit(other);
    }
    int32_t SplitLabel(int32_t label) override { return label; }
    void ReleaseLabel(int32_t) override {}
    int32_t FillOf(int32_t label) override {
        if (markTouches && label != Unmarked(label)) return 1 - PlainFill(Unmarked(label));
        return PlainFill(label);
    }
    int32_t PlainFill(int32_t label) const { return fillOf ? fillOf(label) : (winding ? label != 0 : label & 1); }
    int32_t Crossed(int32_t label, int32_t crossed) const { return winding ? label + Turn(crossed) : label ^ Bit(crossed); }
    // Marked labels carry an offset far above any winding number or
    // operand bit.
    static constexpr int32_t kTouchMark = 1 << 28;
    int32_t Unmarked(int32_t label) const { return markTouches && label > kTouchMark / 2 ? label - kTouchMark : label; }
    bool markTouches = false;
    int32_t EdgeClass(int32_t, int32_t edgeValue, int32_t) override {
        ++edgeClassCalls;
        return classByValue ? 1 + edgeValue : 7;
    }
    void TakeOutput(KvelDB::List* group, int32_t fill, bool uniform) override {
        if (throwOnOutput) {
            KvelDB::objdel(group);
            throw std::runtime_error("output refused");
        }
        groups.push_back(group);
        fills.push_back(fill);
        uniforms.push_back(uniform);
        if (stopOnOutput) fEngine->Stop(true);
    }
    bool NextInput(const KvelDB::Path** path, int32_t* first, int32_t* last, int32_t* top, int32_t* operand) override {
        if (fNext == fInputs.size()) return false;
        KvelDB::Path* p = fInputs[fNext];
        *path = p;
        *first = 0;
        *last = static_cast<int32_t>(KvelDB::patcountrc(p, 1.0)) - 1;
        *top = Top(p);
        *operand = static_cast<int32_t>(fNext++);
        return true;
    }
    bool CheckLabels(const std::vector<CSegment*>&) override { return true; }

    std::vector<KvelDB::List*> groups;
    std::vector<int32_t> fills;
    std::vector<bool> uniforms;
    int setCalls = 0;
    int touches = 0;
    int crosses = 0;
    int edgeClassCalls = 0;
    int32_t kind = 0;
    int32_t reverseOffset = 0;
    // Classes 1 + edge value in place of the single class 7.
    bool classByValue = false;
    std::function<int32_t(int32_t)> fillOf;
    // Labels with a bit per operand in place of one parity bit.
    bool bitPerOperand = false;
    int32_t Bit(int32_t edgeValue) const { return bitPerOperand ? 1 << (edgeValue % 100) : 1; }
    // Winding numbers in place of parity (non-zero fill): an edge walked
    // against its path's direction counts -1 (its value carries the offset
    // 2^24 rather than 100). Touches are marked, as the set operations'
    // winding labels are: the sum over both edges of a touch would count
    // the middle one of three coincident edges twice.
    bool winding = false;
    static constexpr int32_t kWindingReverse = 1 << 24;
    int32_t Turn(int32_t edgeValue) const { return edgeValue >= kWindingReverse ? -1 : 1; }
    void UseWinding() {
        winding = true;
        reverseOffset = kWindingReverse;
        markTouches = true;
    }
    bool throwOnOutput = false;
    bool stopOnOutput = false;

private:
    CRecombine* fEngine = nullptr;
    std::vector<KvelDB::Path*> fInputs;
    size_t fNext = 0;
};



double Area(const KvelDB::Path* p) { return std::fabs(KvelDB::patarea(p)); }

struct Inputs {
    std::vector<KvelDB::Path*> paths;
    ~Inputs() {
        for (KvelDB::Path* p : paths) KvelDB::objdel(p);
    }
};

TEST(RecombineEngine, SquareGivesOneFigureWithItsOutline) {
    Inputs in{{Square(0, 0, 100)}};
    ParityCallBack callBack(in.paths);
    EXPECT_EQ(CRecombine::Recombine(&callBack, -1), 0);
    EXPECT_EQ(callBack.setCalls, 2);
    ASSERT_EQ(callBack.groups.size(), 1u);
    EXPECT_EQ(callBack.fills[0], 1);
    EXPECT_TRUE(callBack.uniforms[0]);
    const std::vector<KvelDB::Path*> out = Paths(callBack.groups[0]);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->flags & KvelDB::kOpen, 0u);
    EXPECT_DOUBLE_EQ(Area(out[0]), 10000.0);
    int32_t top, bottom, left, right;
    KvelDB::getbox(out[0], &top, &bottom, &left, &right);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 100);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 100);
}

TEST(RecombineEngine, OpenInputSetsTheFlagAndAnEndWithoutPartnerFails) {
    Inputs in{{Polygon({{0, 0}, {100, 50}}, false)}};
    ParityCallBack callBack(in.paths);
    CRecombine engine;
    EXPECT_NE(engine.Run(&callBack, -1), 0);
    EXPECT_TRUE(engine.OpenInput());
    EXPECT_EQ(engine.Kind(), 6);
    EXPECT_EQ(callBack.setCalls, 2);
}

TEST(RecombineEngine, SquaresSharingAnEdgeTouchAndComeOutAsOneContour) {
    Inputs in{{Square(0, 0, 100), Square(0, 100, 100)}};
    ParityCallBack callBack(in.paths);
    EXPECT_EQ(CRecombine::Recombine(&callBack, -1), 0);
    EXPECT_GT(callBack.touches, 0);
    ASSERT_EQ(callBack.groups.size(), 1u);
    const std::vector<KvelDB::Path*> out = Paths(callBack.groups[0]);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_DOUBLE_EQ(Area(out[0]), 20000.0);
}

TEST(RecombineEngine, SquareInsideASquareReachesTheOutputInOneGroup) {
    Inputs in{{Square(0, 0, 100), Square(30, 30, 40)}};
    ParityCallBack callBack(in.paths);
    EXPECT_EQ(CRecombine::Recombine(&callBack, -1), 0);
    ASSERT_EQ(callBack.groups.size(), 1u);
    const std::vector<KvelDB::Path*> out = Paths(callBack.groups[0]);
    ASSERT_EQ(out.size(), 2u);
    std::vector<double> areas = {Area(out[0]), Area(out[1])};
    std::sort(areas.begin(), areas.end());
    EXPECT_DOUBLE_EQ(areas[0], 1600.0);
    EXPECT_DOUBLE_EQ(areas[1], 10000.0);
}

// A figure one row tall keeps its tip whether the tip is an input vertex or
// a crossing that falls on the grid: only a tip rounded from a crossing
// between rows is moved down to the row below.
TEST(RecombineEngine, FiguresOneRowTallKeepTheirTips) {
    struct Case {
        std::vector<std::vector<std::pair<int32_t, int32_t>>> rings;
        double area;
    };
    const std::vector<Case> cases = {
        {{{{0, 5}, {1, 4}, {1, 6}}}, 1.0},
        {{{{0, 5}, {1, 6}, {1, 4}}}, 1.0},
        {{{{10, 0}, {10, 8}, {11, 9}, {11, -1}}}, 9.0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        Inputs in;
        for (const auto& ring : cases[i].rings) in.paths.push_back(Polygon(ring));
        ParityCallBack callBack(in.paths);
        EXPECT_EQ(CRecombine::Recombine(&callBack, -1), 0) << i;
        double area = 0;
        for (KvelDB::List* g : callBack.groups)
            for (KvelDB::Path* p : Paths(g)) area += Area(p);
        EXPECT_DOUBLE_EQ(area, cases[i].area) << i;
        EXPECT_EQ(callBack.groups.size(), 1u) << i;
    }
}

// A square with a grid of square holes is one figure of many contours:
// every contour comes out once, in one group.
TEST(RecombineEngine, AFigureOfManyContoursComesOutWhole) {
    Inputs in{{Square(-20, -20, 100 * 60 + 40)}};
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 60; ++j) in.paths.push_back(Square(i * 100, j * 100, 60));
    ParityCallBack callBack(in.paths);
    EXPECT_EQ(CRecombine::Recombine(&callBack, -1), 0);
    ASSERT_EQ(callBack.groups.size(), 1u);
    const std::vector<KvelDB::Path*> out = Paths(callBack.groups[0]);
    ASSERT_EQ(out.size(), 3601u);
    double area = 0;
    for (KvelDB::Path* p : out) area += Area(p);
    EXPECT_DOUBLE_EQ(area, 6040.0 * 6040.0 + 3600.0 * 3600.0);
}

// Points beyond the sweep's sentinels (the 32-bit limits that an offset by
// a huge distance clamps to) would be inserted outside them: the run ends
// with a counted failure and the engine stays usable.
TEST(RecombineEngine, PointsBeyondTheSentinelsAreACountedFailure) {
    const int32_t big = 2147483647, row = (1 << 30) - 1;
    const std::vector<std::vector<std::pair<int32_t, int32_t>>> rings = {
        {{-row, -big}, {-row, big}, {row, big}, {row, -big}},
        {{0, 0}, {0, big}, {100, big}, {100, 0}},
        {{0, -big}, {0, 100}, {100, 100}, {100, -big}},
        {{-row, 0}, {-row, 100}, {100, 100}, {100, 0}},
        {{0, 0}, {0, 100}, {row, 100}, {row, 0}},
        {{0, 0}, {0, 800000001}, {100, 800000001}, {100, 0}},
    };
    CRecombine engine;
    for (size_t i = 0; i < rings.size(); ++i) {
        Inputs in{{Polygon(rings[i]), Square(0, 0, 100)}};
        ParityCallBack callBack(in.paths);
        EXPECT_GE(engine.Run(&callBack, -1), 1) << i;
        Inputs fine{{Square(0, 0, 100)}};
        ParityCallBack again(fine.paths);
        EXPECT_EQ(engine.Run(&again, -1), 0) << i;
        ASSERT_EQ(again.groups.size(), 1u) << i;
        EXPECT_DOUBLE_EQ(Area(Paths(again.groups[0])[0]), 10000.0) << i;
    }
    // The sentinels' inner edge itself is still inside.
    Inputs edge{{Polygon({{0, 0}, {0, 800000000}, {100, 800000000}, {100, 0}})}};
    ParityCallBack callBack(edge.paths);
    EXPECT_EQ(engine.Run(&callBack, -1), 0);
    EXPECT_EQ(callBack.groups.size(), 1u);
}

TEST(RecombineEngine, CircleOfFourCubicsComesBackAsFourCubics) {
    const int32_t r = 2000000, c = 2000000, R = 1000000, k = 552300;
    KvelDB::Path* circle = KvelDB::patnew(r - R, c);
    KvelDB::patcur(circle, r - R, c + k, r - k, c + R, r, c + R);
    KvelDB::patcur(circle, r + k, c + R, r + R, c + k, r + R, c);
    KvelDB::patcur(circle, r + R, c - k, r + k, c - R, r, c - R);
    KvelDB::patcur(circle, r - k, c - R, r - R, c - k, r - R, c);
    KvelDB::patclose(circle);
    Inputs in{{circle}};
    ParityCallBack callBack(in.paths);
    EXPECT_EQ(CRecombine::Recombine(&callBack, -1), 0);
    ASSERT_EQ(callBack.groups.size(), 1u);
    const std::vector<KvelDB::Path*> out = Paths(callBack.groups[0]);
    ASSERT_EQ(out.size(), 1u);
    KvelDB::PathCursor cursor;
    KvelDB::pcstart(cursor, out[0], false, -1, 1.0);
    int32_t flag = 0, r1, c1, r2, c2, r3, c3, curves = 0, lines = 0;
    while (KvelDB::pcelem(cursor, &flag, &r1, &c1, &r2, &c2, &r3, &c3) == 0) (flag == 1 ? curves : lines)++;
    EXPECT_EQ(curves, 4);
    EXPECT_NEAR(Area(out[0]), Area(circle), Area(circle) * 1e-4);
}

TEST(RecombineEngine, TinyCurveComesBackStraight) {
    KvelDB::Path* p = KvelDB::patnew(0, 0);
    KvelDB::patlin(p, 0, 100);
    KvelDB::patlin(p, 100, 100);
    KvelDB::patcur(p, 101, 99, 102, 98, 103, 97);
    KvelDB::patlin(p, 100, 0);
    KvelDB::patclose(p);
    Inputs in{{p}};
    ParityCallBack callBack(in.paths);
    EXPECT_EQ(CRecombine::Recombine(&callBack, -1), 0);
    ASSERT_EQ(callBack.groups.size(), 1u);
    KvelDB::PathCursor cursor;
    KvelDB::pcstart(cursor, Paths(callBack.groups[0])[0], false, -1, 1.0);
    int32_t flag = 0, r1, c1, r2, c2, r3, c3;
    while (KvelDB::pcelem(cursor, &flag, &r1, &c1, &r2, &c2, &r3, &c3) == 0) EXPECT_EQ(flag, 0);
}

TEST(RecombineEngine, LimitOfOneCutsFiguresAtTheNextVertexRow) {
    auto make = [] { return Polygon({{0, 50}, {20, 100}, {50, 90}, {80, 100}, {100, 50}, {80, 0}, {50, 10}, {20, 0}}); };
    Inputs whole{{make()}};
    ParityCallBack one(whole.paths);
    EXPECT_EQ(CRecombine::Recombine(&one, 9999999), 0);
    ASSERT_EQ(one.groups.size(), 1u);
    Inputs cut{{make()}};
    ParityCallBack many(cut.paths);
    EXPECT_EQ(CRecombine::Recombine(&many, 1), 0);
    EXPECT_GT(many.groups.size(), 2u);
    double area = 0;
    for (KvelDB::List* g : many.groups)
        for (KvelDB::Path* p : Paths(g)) area += Area(p);
    EXPECT_DOUBLE_EQ(area, Area(Paths(one.groups[0])[0]));
}

TEST(RecombineEngine, StopWithFailureEndsAfterTheCurrentEvent) {
    Inputs in{{Square(0, 0, 10), Square(100, 0, 10)}};
    ParityCallBack callBack(in.paths);
    callBack.stopOnOutput = true;
    EXPECT_NE(CRecombine::Recombine(&callBack, -1), 0);
    EXPECT_EQ(callBack.groups.size(), 1u);
}

TEST(RecombineEngine, ExceptionFromTheOutputLeavesTheEngineReusable) {
    Inputs in{{Square(0, 0, 10)}};
    CRecombine engine;
    {
        ParityCallBack callBack(in.paths);
        callBack.throwOnOutput = true;
        EXPECT_THROW(engine.Run(&callBack, -1), std::runtime_error);
        EXPECT_EQ(callBack.setCalls, 2);
        EXPECT_EQ(engine.Kind(), 6);
        EXPECT_TRUE(engine.Queue().IsEmpty());
    }
    ParityCallBack again(in.paths);
    EXPECT_EQ(engine.Run(&again, -1), 0);
    EXPECT_EQ(again.groups.size(), 1u);
}

class CountingReporter : public KvelSys::StatusReporting {};

TEST(RecombineEngine, ProgressEndsAtItsMaximum) {
    std::vector<std::pair<int32_t, int32_t>> points;
    for (int i = 0; i < 400; ++i) points.push_back({i * 10, (i % 2) * 50});
    points.push_back({4000, 500});
    points.push_back({0, 500});
    Inputs in{{Polygon(points)}};
    ParityCallBack callBack(in.paths);
    CountingReporter reporter;
    EXPECT_EQ(CRecombine::RecombineWithProgress(&callBack, -1, &reporter, 0, 4000), 0);
    EXPECT_FALSE(reporter.IsRunning());
    EXPECT_FLOAT_EQ(reporter.Current().value, 4001.0f);
    ASSERT_EQ(callBack.groups.size(), 1u);
}

// Degenerate input ends with a result or a counted failure, never a hang.
TEST(RecombineEngine, HostileInputsEndWithAResultOrACountedFailure) {
    {
        // Many tiny segments in one path: a fine zigzag round a circle.
        std::vector<std::pair<int32_t, int32_t>> points;
        const int n = 200000;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / n;
            const double r = 5000000 + (i % 2) * 3;
            points.push_back({static_cast<int32_t>(std::lround(r * std::sin(a))), static_cast<int32_t>(std::lround(r * std::cos(a)))});
        }
        Inputs in{{Polygon(points)}};
        ParityCallBack callBack(in.paths);
        const int32_t result = CRecombine::Recombine(&callBack, -1);
        EXPECT_TRUE(result != 0 || callBack.groups.size() >= 1u);
    }
    {
        // Identical squares stacked: even-odd of an even count is empty.
        Inputs in;
        for (int i = 0; i < 400; ++i) in.paths.push_back(Square(0, 0, 100));
        ParityCallBack callBack(in.paths);
        const int32_t result = CRecombine::Recombine(&callBack, -1);
        if (result == 0) {
            double area = 0;
            for (KvelDB::List* g : callBack.groups)
                for (KvelDB::Path* p : Paths(g)) area += Area(p);
            EXPECT_DOUBLE_EQ(area, 0.0);
        }
    }
    {
        // A comb: teeth hanging from one row.
        std::vector<std::pair<int32_t, int32_t>> points{{0, 0}};
        const int teeth = 100000;
        for (int i = 0; i < teeth; ++i) {
            points.push_back({0, i * 20 + 10});
            points.push_back({100, i * 20 + 10});
            points.push_back({100, i * 20 + 20});
        }
        points.push_back({0, teeth * 20 + 10});
        points.push_back({-50, teeth * 20 + 10});
        points.push_back({-50, 0});
        Inputs in{{Polygon(points)}};
        ParityCallBack callBack(in.paths);
        const int32_t result = CRecombine::Recombine(&callBack, -1);
        EXPECT_TRUE(result != 0 || callBack.groups.size() == 1u) << result;
    }
}

double OutputArea(const ParityCallBack& callBack) {
    double area = 0;
    for (KvelDB::List* g : callBack.groups)
        for (KvelDB::Path* p : Paths(g)) area += Area(p);
    return area;
}

// A stack of `count` copies of one polygon: the run succeeds with one copy
// for an odd count and nothing for an even one (with winding numbers one
// copy whatever the count). The touches it took; the crossing labels asked
// for with `crosses`.
int ExpectStackOfOneCopyOrNothing(const std::vector<std::pair<int32_t, int32_t>>& shape, int count, bool winding = false,
                                  int* crosses = nullptr) {
    Inputs in;
    for (int i = 0; i < count; ++i) in.paths.push_back(Polygon(shape));
    const double single = Area(in.paths[0]);
    ParityCallBack callBack(in.paths);
    if (winding) callBack.UseWinding();
    EXPECT_EQ(CRecombine::Recombine(&callBack, -1), 0) << count << " " << winding;
    EXPECT_DOUBLE_EQ(OutputArea(callBack), count % 2 || winding ? single : 0.0) << count << " " << winding;
    if (crosses != nullptr) *crosses = callBack.crosses;
    return callBack.touches;
}

// Squares walked both ways round, a diamond and a triangle.
std::vector<std::vector<std::pair<int32_t, int32_t>>> StackedShapes() {
    return {
        {{0, 0}, {0, 100}, {100, 100}, {100, 0}},
        {{0, 0}, {100, 0}, {100, 100}, {0, 100}},
        {{0, 50}, {100, 100}, {200, 50}, {100, 0}},
        {{0, 0}, {100, 100}, {0, 200}},
    };
}

// Identical contours stacked, many of them: each new one is placed among
// the pieces it shares its vertices with rather than crossed past all of
// them. Even-odd of an odd count is one copy, with no contour doubled back
// over it.
TEST(RecombineEngine, IdenticalStacksComeOutAsOneCopyOrNothing) {
    const std::vector<std::vector<std::pair<int32_t, int32_t>>> shapes = StackedShapes();
    for (size_t k = 0; k < shapes.size(); ++k)
        for (int count : {500, 501}) ExpectStackOfOneCopyOrNothing(shapes[k], count);
}

// Ten thousand identical contours that end in a vertex: the pairs close
// innermost first where they meet their partners, so the pieces are not
// sorted past one another at the bottom (the touches counted stay a few
// per contour rather than growing with the square of the count).
TEST(RecombineEngine, IdenticalStacksEndingInAVertexCloseInnermostFirst) {
    const std::vector<std::vector<std::pair<int32_t, int32_t>>> shapes = {
        {{0, 50}, {100, 100}, {200, 50}, {100, 0}},
        {{0, 0}, {100, 100}, {0, 200}},
    };
    for (size_t k = 0; k < shapes.size(); ++k)
        for (int count : {10000, 10001}) EXPECT_LT(ExpectStackOfOneCopyOrNothing(shapes[k], count), 4 * count) << k << " " << count;
}

// Ten thousand identical squares (and contours ending in a vertex), by
// even-odd and by winding numbers: the innermost pair at the bottom row
// leaves where it stands instead of being sorted past every piece of the
// stack, so the labels asked for stay a few per contour rather than
// growing with the square of the count, and the result is exact under both
// rules.
TEST(RecombineEngine, IdenticalStacksEndInStepsLinearInTheirCount) {
    const std::vector<std::vector<std::pair<int32_t, int32_t>>> shapes = StackedShapes();
    // Contours ending in a vertex by even-odd are the test above.
    for (size_t k = 0; k < shapes.size(); ++k)
        for (bool winding : {false, true}) {
            if (k >= 2 && !winding) continue;
            for (int count : {10000, 10001}) {
                int crosses = 0;
                const int touches = ExpectStackOfOneCopyOrNothing(shapes[k], count, winding, &crosses);
                EXPECT_LT(touches + crosses, 8 * count) << k << " " << winding << " " << count;
            }
        }
}

using SquareRing = std::vector<std::pair<int32_t, int32_t>>;

// The area of the cells of the grid drawn through the rings' corners that
// the rings fill by even-odd (or by winding numbers), exact for rings whose
// sides run along rows and columns: along each band of rows the columns
// where a side crosses it are taken left to right.
double CellArea(const std::vector<SquareRing>& rings, bool winding) {
    std::vector<int32_t> rows;
    for (const SquareRing& ring : rings)
        for (const auto& point : ring) rows.push_back(point.first);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    double area = 0;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        std::vector<std::pair<int32_t, int>> sides;
        for (const SquareRing& ring : rings)
            for (size_t k = 0; k < ring.size(); ++k) {
                const auto& a = ring[k];
                const auto& b = ring[(k + 1) % ring.size()];
                if (a.first == b.first) continue;
                if (a.second != b.second) {
                    ADD_FAILURE() << "a side off the grid's lines";
                    return -1;
                }
                if (std::min(a.first, b.first) <= rows[i] && std::max(a.first, b.first) >= rows[i + 1])
                    sides.push_back({a.second, a.first < b.first ? 1 : -1});
            }
        std::sort(sides.begin(), sides.end());
        int turns = 0;
        for (size_t k = 0; k + 1 < sides.size(); ++k) {
            turns += sides[k].second;
            if (winding ? turns != 0 : (turns & 1) != 0)
                area += double(rows[i + 1] - rows[i]) * (sides[k + 1].first - sides[k].first);
        }
    }
    return area;
}

SquareRing RingPoints(const KvelDB::Path* path) {
    SquareRing ring;
    KvelDB::RecCursor cursor;
    KvelDB::rcstart(cursor, path, false, 0, 1.0);
    int32_t row = 0, column = 0;
    while (KvelDB::rcnext(cursor, &row, &column) >= 0) ring.push_back({row, column});
    return ring;
}

// The contours of the front end's normalisation of `all` (which it takes)
// by a fill rule.
std::vector<SquareRing> NormalisedRings(KvelDB::Sequence* all, int32_t rule) {
    KvelDB::Sequence* result = NormaliseByFillRule(all, rule);
    KvelDB::objdel(all);
    std::vector<SquareRing> rings;
    for (KvelDB::Object* o = result != nullptr ? result->head : nullptr; o != nullptr; o = o->next)
        if (o->flags & KvelDB::kPath) rings.push_back(RingPoints(static_cast<KvelDB::Path*>(o)));
    if (result != nullptr) KvelDB::objdel(result);
    return rings;
}

// The output contours' points (their holes may be walked either way round,
// so the area they enclose is taken by even-odd).
std::vector<SquareRing> OutputRings(const ParityCallBack& callBack) {
    std::vector<SquareRing> rings;
    for (KvelDB::List* g : callBack.groups)
        for (KvelDB::Path* p : Paths(g)) rings.push_back(RingPoints(p));
    return rings;
}

// Squares nested in one another that all share one corner (so each side
// there lies partly along the sides of all the larger ones): even-odd gives
// every other L-shaped band between them, the signed areas adding up to the
// bands' area, one contour a band where the corner is at the bottom (at the
// top right the bands come out cut in two along a row). Sharing the top
// left corner the run with unmarked touch labels fails, counted, rather
// than giving a wrong result; marked, it gives the bands. By winding
// numbers every corner gives the largest square.
TEST(RecombineEngine, NestedSquaresSharingACornerGiveEveryOtherBand) {
    for (int n : {17, 301})
        for (int corner = 0; corner < 4; ++corner) {
            Inputs in;
            double expected = 0;
            int bands = 0;
            for (int k = 1; k <= n; ++k) {
                const int32_t side = 10 * k;
                in.paths.push_back(Square(corner & 1 ? -side : 0, corner & 2 ? -side : 0, side));
                if ((n - k) % 2 == 0) {
                    expected += double(side) * side - double(side - 10) * (side - 10);
                    ++bands;
                }
            }
            {
                // By winding numbers the squares all fill: the largest one.
                ParityCallBack winding(in.paths);
                winding.UseWinding();
                EXPECT_EQ(CRecombine::Recombine(&winding, -1), 0) << n << " " << corner;
                double area = 0;
                for (KvelDB::List* g : winding.groups)
                    for (KvelDB::Path* p : Paths(g)) area += KvelDB::patarea(p);
                EXPECT_DOUBLE_EQ(area, 100.0 * n * n) << n << " " << corner;
            }
            {
                // With touches marked as the set operations mark them every
                // corner succeeds with the bands' cells (the top left one
                // too, where the labels that take the region between
                // collinear sides for the one beyond both fail: beyond the
                // second of the shared sides they drop the middle one's bit).
                ParityCallBack marked(in.paths);
                marked.markTouches = true;
                EXPECT_EQ(CRecombine::Recombine(&marked, -1), 0) << n << " " << corner;
                std::vector<SquareRing> squares;
                for (KvelDB::Path* p : in.paths) squares.push_back(RingPoints(p));
                const std::vector<SquareRing> out = OutputRings(marked);
                EXPECT_EQ(CellArea(out, false), expected) << n << " " << corner;
                if (corner & 2) {
                    EXPECT_EQ(out.size(), static_cast<size_t>(bands)) << n << " " << corner;
                }
                if (n < 100) {
                    KvelDB::Sequence* all = KvelDB::seqmake();
                    for (const SquareRing& ring : squares) KvelDB::objapp(all, Polygon(ring));
                    EXPECT_EQ(CellArea(NormalisedRings(all, 0), false), expected) << n << " " << corner;
                }
            }
            ParityCallBack callBack(in.paths);
            const int32_t result = CRecombine::Recombine(&callBack, -1);
            if (corner == 0 && result != 0) continue;
            EXPECT_EQ(result, 0) << n << " " << corner;
            double area = 0;
            int contours = 0;
            for (KvelDB::List* g : callBack.groups)
                for (KvelDB::Path* p : Paths(g)) {
                    area += KvelDB::patarea(p);
                    ++contours;
                }
            EXPECT_DOUBLE_EQ(area, expected) << n << " " << corner;
            if (corner & 2)
                EXPECT_EQ(contours, bands) << n << " " << corner;
            else
                EXPECT_GE(contours, bands) << n << " " << corner;
        }
}

// Fans of thin triangles sharing one vertex: hanging from it, standing on
// it, and all round it. Every triangle comes out on its own, whole.
TEST(RecombineEngine, FansThroughOneVertexComeOutWhole) {
    const int n = 10000;
    for (int kind = 0; kind < 3; ++kind) {
        Inputs in;
        double total = 0;
        for (int i = 0; i < n; ++i) {
            const double span = kind == 2 ? 2 * M_PI : M_PI;
            const double a = span * (i + 0.5) / n, b = a + span / n * 0.5;
            const double sign = kind == 1 ? -1.0 : 1.0;
            const auto at = [&](double angle) {
                return std::pair<int32_t, int32_t>{static_cast<int32_t>(std::lround(sign * 1000000 * std::sin(angle))),
                                                   static_cast<int32_t>(std::lround(1000000 * std::cos(angle)))};
            };
            in.paths.push_back(Polygon({{0, 0}, at(a), at(b)}));
            total += Area(in.paths.back());
        }
        ParityCallBack callBack(in.paths);
        EXPECT_EQ(CRecombine::Recombine(&callBack, -1), 0) << kind;
        EXPECT_EQ(callBack.groups.size(), static_cast<size_t>(n)) << kind;
        EXPECT_DOUBLE_EQ(OutputArea(callBack), total) << kind;
    }
}
}  // namespace

namespace {

using KvelSetop::CRecombine;

struct Contour {
    int32_t cls;
    bool open;
    double area;
};

// Every contour the run handed over, group by group.
std::vector<std::vector<Contour>> Contours(const ParityCallBack& callBack) {
    std::vector<std::vector<Contour>> out;
    for (KvelDB::List* g : callBack.groups) {
        out.emplace_back();
        for (KvelDB::Path* p : Paths(g)) out.back().push_back({KvelDB::attr(p), (p->flags & KvelDB::kOpen) != 0, Area(p)});
    }
    return out;
}

TEST(RecombineEngine, EdgeClassKindsGiveTheirModes) {
    EXPECT_EQ(CRecombine::ModeForKind(2), 3);
    EXPECT_EQ(CRecombine::ModeForKind(4), 2);
    EXPECT_EQ(CRecombine::ModeForKind(5), 2);
    for (int32_t kind : {0, 1, 3, 6, -1}) EXPECT_EQ(CRecombine::ModeForKind(kind), 1) << kind;
}

// With edge classes only, a square of one class is one closed class contour.
TEST(RecombineEngine, EdgeClassOnlyKindsGiveOneRingOfOneClass) {
    for (int32_t kind : {4, 5}) {
        Inputs in{{Square(0, 0, 100)}};
        ParityCallBack callBack(in.paths);
        callBack.kind = kind;
        CRecombine engine;
        EXPECT_EQ(engine.Run(&callBack, -1), 0) << kind;
        EXPECT_EQ(engine.Mode(), 2);
        EXPECT_GT(callBack.edgeClassCalls, 0);
        const auto groups = Contours(callBack);
        ASSERT_EQ(groups.size(), 1u) << kind;
        ASSERT_EQ(groups[0].size(), 1u) << kind;
        EXPECT_EQ(groups[0][0].cls, 7);
        EXPECT_FALSE(groups[0][0].open);
        EXPECT_DOUBLE_EQ(groups[0][0].area, 10000.0);
        EXPECT_EQ(callBack.fills[0], 7);
        EXPECT_TRUE(callBack.uniforms[0]);
    }
}

// The two sides of a square walked in opposite directions get two classes:
// their chains are no partners, so each comes back open, in one group.
TEST(RecombineEngine, EdgeClassChainsOfTwoClassesComeBackOpen) {
    Inputs in{{Square(0, 0, 100)}};
    ParityCallBack callBack(in.paths);
    callBack.kind = 4;
    callBack.reverseOffset = 100;
    callBack.classByValue = true;
    EXPECT_EQ(CRecombine::Recombine(&callBack, -1), 0);
    const auto groups = Contours(callBack);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].size(), 2u);
    std::vector<int32_t> classes;
    for (const Contour& c : groups[0]) {
        EXPECT_TRUE(c.open);
        classes.push_back(c.cls);
    }
    std::sort(classes.begin(), classes.end());
    EXPECT_EQ(classes, (std::vector<int32_t>{1, 101}));
    EXPECT_EQ(callBack.fills[0], 0);
    EXPECT_FALSE(callBack.uniforms[0]);
}
}  // namespace

namespace {

// Both fill boundaries and edge classes: the fill outline comes in a group
// of its own beside the class contours; class chains of two classes are no
// partners and, in this mode, each closes in a figure of its own.
TEST(RecombineEngine, BothModesGiveTheFillOutlineBesideTheClassContours) {
    struct Case {
        bool classByValue;
        std::vector<std::pair<int32_t, bool>> classContours;  // class, open
    };
    const Case cases[] = {{false, {{7, false}}}, {true, {{1, true}, {101, true}}}};
    for (const Case& c : cases) {
        Inputs in{{Square(0, 0, 100)}};
        ParityCallBack callBack(in.paths);
        callBack.kind = 2;
        callBack.reverseOffset = 100;
        callBack.classByValue = c.classByValue;
        CRecombine engine;
        EXPECT_EQ(engine.Run(&callBack, -1), 0);
        EXPECT_EQ(engine.Mode(), 3);
        const auto groups = Contours(callBack);
        ASSERT_EQ(groups.size(), c.classContours.size() + 1) << c.classByValue;
        std::vector<std::pair<int32_t, bool>> classContours;
        int fillOutlines = 0;
        for (size_t i = 0; i < groups.size(); ++i) {
            ASSERT_EQ(groups[i].size(), 1u);
            EXPECT_TRUE(callBack.uniforms[i]);
            EXPECT_EQ(callBack.fills[i], groups[i][0].cls);
            if (groups[i][0].cls == 1 && !groups[i][0].open) {
                ++fillOutlines;
                EXPECT_DOUBLE_EQ(groups[i][0].area, 10000.0);
            } else {
                classContours.push_back({groups[i][0].cls, groups[i][0].open});
            }
        }
        EXPECT_EQ(fillOutlines, 1);
        std::sort(classContours.begin(), classContours.end());
        EXPECT_EQ(classContours, c.classContours);
    }
}

// Operand 0 the outer square, operand 1 the inner one: the inner square's
// region has fill 2 inside the fill-1 region. The fill-2 outline is a figure
// of its own; the hole it leaves joins the outer outline's figure.
TEST(RecombineEngine, ARegionOfAnotherFillInsideAFigureIsAFigureOfItsOwn) {
    Inputs in{{Square(0, 0, 100), Square(30, 30, 40)}};
    ParityCallBack callBack(in.paths);
    callBack.bitPerOperand = true;
    callBack.fillOf = [](int32_t label) { return label == 0 ? 0 : (label & 2) ? 2 : 1; };
    EXPECT_EQ(CRecombine::Recombine(&callBack, -1), 0);
    const auto groups = Contours(callBack);
    ASSERT_EQ(groups.size(), 2u);
    const size_t inner = groups[0].size() == 1 ? 0 : 1;
    ASSERT_EQ(groups[inner].size(), 1u);
    EXPECT_EQ(callBack.fills[inner], 2);
    EXPECT_EQ(groups[inner][0].cls, 2);
    EXPECT_DOUBLE_EQ(groups[inner][0].area, 1600.0);
    const std::vector<Contour>& outer = groups[1 - inner];
    ASSERT_EQ(outer.size(), 2u);
    EXPECT_EQ(callBack.fills[1 - inner], 1);
    EXPECT_TRUE(callBack.uniforms[1 - inner]);
    std::vector<double> areas;
    for (const Contour& c : outer) {
        EXPECT_EQ(c.cls, 1);
        EXPECT_FALSE(c.open);
        areas.push_back(c.area);
    }
    std::sort(areas.begin(), areas.end());
    EXPECT_EQ(areas, (std::vector<double>{1600.0, 10000.0}));
}
}  // namespace
namespace {

// Pieces of one fill that touch along a stretch of a row: at that row the
// ends of the upper piece pair among themselves before a start may continue
// one, so the upper figure closes along the row and the lower one opens
// there. Their outlines stay apart.
TEST(RecombineEngine, PiecesTouchingAlongARowComeOutApart) {
    const std::vector<std::pair<int32_t, int32_t>> upper{{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    const std::vector<std::vector<std::pair<int32_t, int32_t>>> lowers{
        {{100, 0}, {100, 100}, {200, 100}, {200, 0}}, {{100, 50}, {100, 150}, {200, 150}, {200, 50}}};
    for (const auto& lower : lowers) {
        Inputs in{{Polygon(upper), Polygon(lower)}};
        ParityCallBack callBack(in.paths);
        EXPECT_EQ(CRecombine::Recombine(&callBack, -1), 0);
        const auto groups = Contours(callBack);
        ASSERT_EQ(groups.size(), 2u);
        for (const auto& g : groups) {
            ASSERT_EQ(g.size(), 1u);
            EXPECT_FALSE(g[0].open);
            EXPECT_DOUBLE_EQ(g[0].area, 10000.0);
        }
    }
}
}  // namespace


namespace {

// Squares stacked only in part, by even-odd and by winding numbers: squares
// whose left or right sides share a stretch of one column, copies shifted by
// a few units, and copies of one square mixed with both (some walked the
// other way round). The vertices are on the grid and every side runs along a
// row or a column, so the area of the grid's cells the squares fill is exact
// (Clipper's union differs from it on some of these, where sides walked
// opposite ways lie on one another). With touch labels as the set
// operations make them (the region between collinear sides reached across
// one of them, marked to keep the fill of the side it is reached from) every
// run succeeds with that area; with even-odd labels that take the region
// between collinear sides for the one beyond both, a run gives that area or
// a counted failure. (By winding numbers such labels would count the middle
// one of three coincident sides twice: they would not be the labels of the
// regions, so winding numbers always mark their touches.)
TEST(RecombineEngine, PartlySharedStacksGiveTheFilledCells) {
    std::mt19937 random(261);
    const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    int succeeded = 0;
    for (int round = 0; round < 120; ++round) {
        const int kind = round % 3;
        std::vector<SquareRing> squares;
        const int count = uniform(2, 24);
        for (int i = 0; i < count; ++i) {
            int32_t top = 0, left = 0, side = 100;
            if (kind == 0) {
                side = 10 * uniform(2, 10);
                top = 10 * uniform(0, 5);
                left = uniform(0, 1) ? 0 : -side;
            } else if (kind == 1) {
                top = uniform(0, 3) * 5;
                left = uniform(0, 3) * 5;
            } else if (uniform(0, 1)) {
                side = 10 * uniform(2, 10);
                top = uniform(0, 1) ? 0 : 100 - side;
            }
            SquareRing ring{{top, left}, {top, left + side}, {top + side, left + side}, {top + side, left}};
            if (uniform(0, 3) == 0) std::reverse(ring.begin(), ring.end());
            squares.push_back(ring);
        }
        for (bool winding : {false, true})
            for (bool marked : {true, false}) {
                if (winding && !marked) continue;
                Inputs in;
                for (const SquareRing& ring : squares) in.paths.push_back(Polygon(ring));
                ParityCallBack callBack(in.paths);
                if (winding) callBack.UseWinding();
                callBack.markTouches = marked;
                const int32_t result = CRecombine::Recombine(&callBack, -1);
                if (marked)
                    EXPECT_EQ(result, 0) << round << " " << winding;
                else if (result != 0)
                    continue;
                ++succeeded;
                EXPECT_EQ(CellArea(OutputRings(callBack), false), CellArea(squares, winding))
                    << round << " " << winding << " " << marked;
            }
        // The set operations' own labels, through the front end.
        for (int32_t rule : {0, 1}) {
            KvelDB::Sequence* all = KvelDB::seqmake();
            for (const SquareRing& ring : squares) KvelDB::objapp(all, Polygon(ring));
            EXPECT_EQ(CellArea(NormalisedRings(all, rule), false), CellArea(squares, rule == 1)) << round << " rule " << rule;
        }
    }
    EXPECT_GT(succeeded, 240);
}

}  // namespace

