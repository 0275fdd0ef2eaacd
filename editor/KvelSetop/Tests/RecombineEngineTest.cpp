#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "DBMeasures.h"
#include "DBPathCursor.h"
#include "DBPaths.h"
#include "KvelDB.h"
#include "Recombine.h"
#include "RecombineTestSupport.h"
#include "StatusReporting.h"

namespace {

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
    int32_t GetKind() override { return 0; }
    int32_t ReverseValue(int32_t operand) override { return operand; }
    bool IsPartner(bool, int32_t, bool, int32_t) override { return true; }
    int32_t OutsideLabel() override { return 0; }
    // Every new region is reached across one edge; the region between two
    // collinear edges across both.
    int32_t CrossLabel(int32_t label, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override { return label ^ 1; }
    // The region between two collinear edges is reached by crossing both.
    int32_t TouchLabel(int32_t label, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {
        ++touches;
        return label;
    }
    int32_t SplitLabel(int32_t label) override { return label; }
    void ReleaseLabel(int32_t) override {}
    int32_t FillOf(int32_t label) override { return label & 1; }
    int32_t EdgeClass(int32_t, int32_t, int32_t) override { return 0; }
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
    bool throwOnOutput = false;
    bool stopOnOutput = false;

private:
    CRecombine* fEngine = nullptr;
    std::vector<KvelDB::Path*> fInputs;
    size_t fNext = 0;
};

KvelDB::Path* Polygon(const std::vector<std::pair<int32_t, int32_t>>& points, bool close = true) {
    KvelDB::Path* path = KvelDB::patnew(points[0].first, points[0].second);
    for (size_t i = 1; i < points.size(); ++i) KvelDB::patlin(path, points[i].first, points[i].second);
    if (close)
        KvelDB::patclose(path);
    else
        KvelDB::patend(path);
    return path;
}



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
        for (int i = 0; i < 300; ++i) in.paths.push_back(Square(0, 0, 100));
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
        const int teeth = 3000;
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
}  // namespace
