// The trap builder over maps of rectangles: the call's order, the regions
// its bands cover in the trap maps it hands over, checked with Clipper
// against the regions they spread into.
#include <gtest/gtest.h>

#include <clipper.hpp>
#include <cmath>
#include <map>
#include <random>
#include <set>

#include "OffsetEngine.h"
#include "TException.h"
#include "TLightnessFunctor.h"
#include "TPointLocator.h"
#include "TRuleTable.h"
#include "TTrapBuilder.h"
#include "TrapMapOracle.h"
#include "TrapperTestSupport.h"

namespace {
namespace builder {

using namespace Trapper;
using namespace trapmaps;
namespace CL = ClipperLib;

class TBTProgress : public GeoMapper::TProgress {
public:
    void Begin(int32_t total) override { totals.push_back(total); }
    void Step() override {}
    void End() override {}
    std::vector<int32_t> totals;
};

TAction TBTTrap(int32_t direction, int32_t distance, int32_t corners = 2, int32_t caps = 1) {
    TAction a;
    a.flags |= TAction::kTrap | TAction::kValid;
    a.SetDirection(direction);
    a.SetCode(TAction::kCornersShift, corners);
    a.SetCode(TAction::kEndCapsShift, caps);
    a.distance = distance;
    return a;
}

// A map of rectangles, one decision for every pair of fills (or only for
// the fills at two points, in that order), the builder run over it.
struct BuilderRun {
    BuilderRun(const std::vector<traptest::Box>& boxes, const TAction& decision) : map(boxes) {
        functor = new TConstantRuleFunctor(decision);
        rules.reset(TRuleTable::MakeBuilder(&db, false, functor, 0));
        rules->AddRule(nullptr, nullptr, 0)->AddVariant(functor)->AddEmptyPlace();
    }
    BuilderRun(const std::vector<traptest::Box>& boxes, const TAction& decision, ADT::TIntPoint from,
               ADT::TIntPoint to)
        : map(boxes) {
        rules.reset(new TRuleTable(&db, false, nullptr, 0));
        rules->AddRule(map.FillAt(from.x, from.y), map.FillAt(to.x, to.y), 0)
            ->AddVariant(new TConstantRuleFunctor(decision))
            ->AddEmptyPlace();
    }
    void Run() { TTrapBuilder(db, *rules, parameters, 0); }
    // The trap area in the receiving fill's regions, against them.
    void ExpectInside() { TBTExpectInside(db, *map.graph); }
    double AreaIn(int32_t x, int32_t y) {
        auto it = db.traps.find(map.FillAt(x, y));
        return it == db.traps.end() ? 0.0 : TBTArea(TBTUnion(it->second));
    }
    traptest::RectMap map;
    TrapMapDataBase db{map.graph.get()};
    TRuleFunctor* functor;
    std::unique_ptr<TRuleTable> rules;
    TEngineParameters parameters;
};

TEST(TrapBuilder, MapWithoutRunsDrawsNothing) {
    BuilderRun run({}, TBTTrap(2, 20));
    TBTProgress progress;
    run.db.progress = &progress;
    run.Run();
    EXPECT_EQ(progress.firstTotal, 0);
    EXPECT_EQ(run.db.maps, 0);
    EXPECT_EQ(run.db.log.front(), "GetGraph 0");
}

TEST(TrapBuilder, BandsLieInTheRegionTheyAreSpreadInto) {
    struct Case {
        int32_t direction, distance, corners, caps, truncation;
        double left, right;  // trap area in the left and right square
    };
    // Squares of 1000 side by side; the band runs along the 1000 long
    // shared edge. Cut on the centre, the square's sides next to the edge
    // take back the corners of the band beyond their bisectors.
    const Case cases[] = {
        {2, 20, 2, 1, 1, -1, 20000},     {1, 20, 2, 1, 1, 20000, -1},    {3, 400, 2, 1, 1, 200000, 200000},
        {2, 50, 1, 2, 1, -1, 50000},     {2, 50, 3, 3, 1, -1, 50000},    {4, 100, 2, 3, 1, 50000, 50000},
        {3, 400, 2, 1, 2, 160000, 160000}, {2, 20, 1, 2, 2, -1, 19600},
    };
    for (const Case& k : cases) {
        TAction decision = TBTTrap(k.direction, k.distance, k.corners, k.caps);
        decision.SetCode(TAction::kTruncationShift, k.truncation);
        BuilderRun run({{0, 0, 1000, 1000}, {1000, 0, 2000, 1000}}, decision, {500, 500}, {1500, 500});
        run.Run();
        ASSERT_GE(run.db.maps, 1) << k.direction;
        run.ExpectInside();
        const double slack = 2.0 * (2000 + 2 * k.distance);
        for (auto [x, want] : {std::pair<int32_t, double>{500, k.left}, {1500, k.right}}) {
            const double got = run.AreaIn(x, 500);
            if (want < 0)
                EXPECT_EQ(got, 0.0) << k.direction << " at " << x;
            else
                EXPECT_NEAR(got, want, slack) << k.direction << " at " << x;
        }
    }
}

TEST(TrapBuilder, WideningStopsBeyondNineTimesTheReach) {
    // a spreads into the strip b and would go on into c beyond it. The
    // reach of 20 with mitered corners is 90: boundaries up to 810 from
    // the span count.
    struct Case {
        int32_t gap;
        bool added;
    };
    for (const Case& k : {Case{10, true}, Case{800, true}, Case{820, false}, Case{2000, false}}) {
        const int32_t x = 1000 + k.gap;
        BuilderRun run({{0, 0, 1000, 1000}, {1000, 0, x, 1000}, {x, 0, x + 1000, 1000}}, TBTTrap(2, 20), {500, 500},
                       {1000 + k.gap / 2, 500});
        const TFillRef a = run.map.FillAt(500, 500), c = run.map.FillAt(x + 500, 500);
        run.rules->AddRule(a, c, 0)->AddVariant(new TConstantRuleFunctor(TBTTrap(2, 20)))->AddEmptyPlace();
        const TTrapBuilder b(run.db, *run.rules, run.parameters, 0);
        run.ExpectInside();
        const std::vector<TFillRef>& joined = b.JoinedFills();
        EXPECT_EQ(std::find(joined.begin(), joined.end(), c) != joined.end(), k.added) << k.gap;
        // The band goes on into c where c lies within its width.
        if (k.gap == 10) EXPECT_NEAR(run.AreaIn(x + 500, 500), 10000, 2100);
    }
}

TEST(TrapBuilder, PullbackBands) {
    // A pullback of 30 units into the right square, clipped as the mode
    // says: to the region, to the region at the ends of a span, or not.
    for (int32_t mode : {2, 1, 0}) {
        TAction pull;
        pull.SetPullback(true);
        pull.SetDirection(2);
        pull.pullbackDistance = 30;
        pull.pullbackInk = 1;
        BuilderRun run({{0, 0, 1000, 1000}, {1000, 0, 2000, 1000}}, pull, {500, 500}, {1500, 500});
        run.parameters.pullbackClipMode = mode;
        run.Run();
        ASSERT_EQ(run.db.maps, 1) << mode;
        run.ExpectInside();
        EXPECT_NEAR(run.AreaIn(1500, 500), mode ? 30000 : 0, 2100) << mode;
        EXPECT_EQ(run.AreaIn(500, 500), 0.0) << mode;
    }
}

TEST(TrapBuilder, JoinsAndMiterLimits) {
    TEngineParameters p;
    p.miterLimit = 3.0;
    struct Case {
        int32_t corners;
        float limit;
        int32_t join;
        double used;
    };
    const Case cases[] = {{1, 2.0f, Offset::TEngine::kRound, -1.0},
                          {3, 2.0f, Offset::TEngine::kBevel, -1.0},
                          {2, 2.0f, Offset::TEngine::kClippedMiter, 2.0},
                          {2, 0.05f, Offset::TEngine::kClippedMiter, 3.0}};
    for (const Case& k : cases) {
        TAction a = TBTTrap(2, 10, k.corners);
        a.miterLimit = k.limit;
        double limit = 0;
        EXPECT_EQ(TrapJoin(a, p, limit), k.join) << k.corners;
        EXPECT_DOUBLE_EQ(limit, k.used) << k.corners << " " << k.limit;
    }
}

TEST(TrapBuilder, ContextOfTangentialEnds) {
    // capExtension 4 and w 200: a context 1000 long gives its 500 units
    // next to the span, one 10,000 long 800.
    EXPECT_DOUBLE_EQ(ContextLength(1000, 4, 200), 500);
    EXPECT_DOUBLE_EQ(ContextLength(10000, 4, 200), 800);
    for (int32_t side : {1000, 10000}) {
        traptest::RectMap map({{0, 0, side, side}, {side, 0, 2 * side, side}});
        TBoundary shared;
        for (const TBoundary& b : map.Boundaries())
            if (BoundaryFill(b, 0) != map.graph->UnboundedFill() && BoundaryFill(b, 1) != map.graph->UnboundedFill())
                shared = b;
        ASSERT_TRUE(shared.valid);
        const TCollapsion place = TCollapsion::Boundary(shared, 1);
        const double length = ContextLength(GeoMapper::RunLength(shared), 4, 200);
        for (bool followsEnd : {true, false}) {
            const std::vector<ADT::TDoublePoint> part = ContextPart(place, followsEnd, length);
            ASSERT_GE(part.size(), 2u);
            // Next to the span: from the place's start after an end, up to
            // its end before a start.
            const ADT::TIntPoint at = BoundaryEnd(shared, followsEnd ? 0 : 1);
            const ADT::TDoublePoint& near = followsEnd ? part.front() : part.back();
            const ADT::TDoublePoint& far = followsEnd ? part.back() : part.front();
            EXPECT_EQ(near.x, at.x);
            EXPECT_EQ(near.y, at.y);
            EXPECT_NEAR(std::hypot(far.x - at.x, far.y - at.y), side == 1000 ? 500 : 800, 1e-9);
        }
    }
}

TEST(TrapBuilder, OneDrawingForAlikeDecisionsAndApartForStrictlyIncompatible) {
    // a below c, b on the right of both: a's outline turns from b to c.
    struct Case {
        uint32_t bitsToC;
        std::vector<int> groups;
    };
    const Case cases[] = {{0, {1}}, {TAction::kReverse, {1, 1}}};
    for (const Case& k : cases) {
        BuilderRun run({{0, 0, 1000, 1000}, {1000, 0, 2000, 2000}, {0, 1000, 1000, 2000}}, TBTTrap(2, 20), {500, 500},
                       {1500, 500});
        run.db.equivalentKinds = true;
        TAction toC = TBTTrap(2, 20);
        toC.flags |= k.bitsToC;
        run.rules->AddRule(run.map.FillAt(500, 500), run.map.FillAt(500, 1500), 0)
            ->AddVariant(new TConstantRuleFunctor(toC))
            ->AddEmptyPlace();
        run.Run();
        EXPECT_EQ(run.db.groupsPerMap, k.groups) << k.bitsToC;
        // Joined, both bands carry the attribute of the first region: the
        // area is checked as a whole, in b and c.
        CL::Paths all;
        for (const auto& entry : run.db.traps) all.insert(all.end(), entry.second.begin(), entry.second.end());
        const CL::Paths bc{{CL::IntPoint(1000, 0), CL::IntPoint(2000, 0), CL::IntPoint(2000, 2000),
                            CL::IntPoint(0, 2000), CL::IntPoint(0, 1000), CL::IntPoint(1000, 1000)}};
        const CL::Paths trap = TBTUnion(all);
        EXPECT_LE(TBTArea(TBTDifference(trap, bc)), TBTPerimeter(trap));
        EXPECT_NEAR(TBTArea(trap), 40000, 4200) << k.bitsToC;
    }
}

TAction TBTCentred(int32_t direction, int32_t distance, int32_t corners = 1) {
    TAction a = TBTTrap(direction, distance, corners, 1);
    a.SetCode(TAction::kTruncationShift, 2);
    return a;
}

CL::IntRect TBTBounds(const CL::Paths& p) {
    CL::Clipper c;
    c.AddPaths(p, CL::ptSubject, true);
    return c.GetBounds();
}

TEST(TrapBuilder, CentreTruncationStopsHalfwayToTheFacingBoundary) {
    struct Case {
        int32_t strip, direction, distance;
        double right, reach;  // area and reach into the right-hand strip
        double left;          // area in the left square
    };
    // a (0..1000) spreads into the strip b beyond x = 1000, which c
    // closes at 1000 + strip. The zone of the trap edge meets the zones of
    // b's other boundaries on the corners' bisectors and halfway across.
    const Case cases[] = {
        {1000, 2, 50, 1000.0 * 50 - 50 * 50, 50, -1},
        {40, 2, 100, 1000.0 * 20 - 20 * 20, 20, -1},
        {1000, 3, 400, 1000.0 * 200 - 200 * 200, 200, 1000.0 * 200 - 200 * 200},
    };
    for (const Case& k : cases) {
        const int32_t x = 1000 + k.strip;
        BuilderRun run({{0, 0, 1000, 1000}, {1000, 0, x, 1000}, {x, 0, x + 1000, 1000}}, TBTCentred(k.direction, k.distance),
                       {500, 500}, {1000 + k.strip / 2, 500});
        run.Run();
        run.ExpectInside();
        const TFillRef b = run.map.FillAt(1000 + k.strip / 2, 500);
        ASSERT_TRUE(run.db.traps.count(b)) << k.strip;
        const CL::Paths right = TBTUnion(run.db.traps[b]);
        const CL::IntRect bounds = TBTBounds(right);
        EXPECT_NEAR(double(bounds.right), 1000 + k.reach, 1.5) << k.strip;
        EXPECT_GE(bounds.left, 999) << k.strip;
        EXPECT_NEAR(TBTArea(right), k.right, 2000 + 4 * k.reach) << k.strip;
        if (k.left > 0) EXPECT_NEAR(run.AreaIn(500, 500), k.left, 2000 + 4 * k.reach) << k.strip;
    }
}

TEST(TrapBuilder, CentreBandsFollowTheContextOfTangentialEnds) {
    // a spreads 50 into b beside it. Tangential ends go on along b's
    // outline beyond the corners for capExtension 4 × 50 = 200 units,
    // which become trap edges too; perpendicular ends stop at the corners'
    // bisectors.
    for (int32_t caps : {3, 1}) {
        TAction a = TBTCentred(2, 50);
        a.SetCode(TAction::kEndCapsShift, caps);
        BuilderRun run({{0, 0, 1000, 1000}, {1000, 0, 2000, 1000}}, a, {500, 500}, {1500, 500});
        run.Run();
        run.ExpectInside();
        const double want = caps == 3 ? 1000.0 * 50 + 2 * 150.0 * 50 : 1000.0 * 50 - 50 * 50;
        EXPECT_NEAR(run.AreaIn(1500, 500), want, 1500) << caps;
        const CL::IntRect bounds = TBTBounds(TBTUnion(run.db.traps[run.map.FillAt(1500, 500)]));
        EXPECT_NEAR(double(bounds.right), caps == 3 ? 1200 : 1050, 2) << caps;
    }
}

TEST(TrapBuilder, CentreBandsStayNearerTheirTrapEdgeThanTheFacingBoundaries) {
    // An L-shaped neighbour b wraps the square a on two sides at a varying
    // gap; sampled points of a's centred trap into b lie no farther from
    // a's edges than from b's other boundaries.
    const std::vector<traptest::Box> boxes{{0, 0, 1000, 1000}, {1000, 0, 1060, 1300}, {0, 1000, 1000, 1130},
                                           {1060, 0, 2000, 1300}, {0, 1130, 1000, 1300}};
    BuilderRun run(boxes, TBTCentred(2, 150), {500, 500}, {1030, 500});
    const TFillRef a = run.map.FillAt(500, 500);
    // b is drawn as two boxes of one fill: the rule for the upper arm.
    run.rules->AddRule(a, run.map.FillAt(500, 1060), 0)
        ->AddVariant(new TConstantRuleFunctor(TBTCentred(2, 150)))
        ->AddEmptyPlace();
    run.Run();
    run.ExpectInside();
    CL::Paths trap;
    for (const auto& entry : run.db.traps)
        if (entry.first != a) trap.insert(trap.end(), entry.second.begin(), entry.second.end());
    trap = TBTUnion(trap);
    ASSERT_GT(TBTArea(trap), 0.0);
    auto segment = [](double px, double py, double ax, double ay, double bx, double by) {
        const double dx = bx - ax, dy = by - ay, l = dx * dx + dy * dy;
        const double t = l > 0 ? std::max(0.0, std::min(1.0, ((px - ax) * dx + (py - ay) * dy) / l)) : 0;
        return std::hypot(px - ax - t * dx, py - ay - t * dy);
    };
    auto inTrap = [&](int32_t x, int32_t y) {
        bool in = false;
        for (const CL::Path& path : trap) in = in != (CL::PointInPolygon(CL::IntPoint(x, y), path) != 0);
        return in;
    };
    // Every 10 units over b's two arms along a: the right arm, then the
    // upper one.
    int inside = 0;
    for (int32_t y = 5; y < 1300; y += 10)
        for (int32_t x = 5; x < 1060; x += 10) {
            if ((x < 1000 && y < 1000) || y > 1130 || !inTrap(x, y)) continue;
            ++inside;
            const double edge = std::min(segment(x, y, 1000, 0, 1000, 1000), segment(x, y, 0, 1000, 1000, 1000));
            const double facing = std::min({segment(x, y, 1060, 0, 1060, 1300), segment(x, y, 1000, 0, 1060, 0),
                                            segment(x, y, 0, 1130, 1000, 1130), segment(x, y, 0, 1000, 0, 1130)});
            EXPECT_LE(edge, facing + 1.5) << x << "," << y;
            EXPECT_LE(edge, 150 + 1.5) << x << "," << y;
        }
    EXPECT_GT(inside, 100);
}

TEST(TrapBuilder, ExtensionsAreDrawnApartMarkingNoTrap) {
    // s below t, r on the right of both: s's span into r ends at the
    // vertex (1000, 1000) with a cut along the boundary and goes on along
    // t's edge with r, which traps the same way.
    for (int32_t caps : {3, 1}) {
        TAction a = TBTTrap(2, 40, 1, caps);
        BuilderRun run({{0, 0, 1000, 1000}, {0, 1000, 1000, 2000}, {1000, 0, 2000, 2000}}, a, {500, 500},
                       {1500, 1000});
        run.rules->AddRule(run.map.FillAt(500, 1500), run.map.FillAt(1500, 1000), 0)
            ->AddVariant(new TConstantRuleFunctor(a))
            ->AddEmptyPlace();
        run.Run();
        run.ExpectInside();
        const CL::Paths marks = TBTUnion(run.db.marks);
        if (caps != 3) {
            EXPECT_EQ(TBTArea(marks), 0.0);
            continue;
        }
        // Each span goes on along the other's edge with r, cut on the
        // centre inside r: s's beyond the vertex, t's before it. Only the
        // far corner of each gives way to r's outline.
        ASSERT_GT(TBTArea(marks), 0.0);
        const CL::IntRect bounds = TBTBounds(marks);
        EXPECT_GE(bounds.left, 999);
        EXPECT_LE(bounds.right, 1041);
        EXPECT_GE(bounds.top, -1);
        EXPECT_LE(bounds.bottom, 2001);
        EXPECT_NEAR(TBTArea(marks), 2 * (1000.0 * 40 - 40 * 40 / 2), 2000);
        EXPECT_LE(TBTArea(TBTDifference(marks, {{CL::IntPoint(1000, 0), CL::IntPoint(2000, 0),
                                                  CL::IntPoint(2000, 2000), CL::IntPoint(1000, 2000)}})),
                  TBTPerimeter(marks));
    }
}

TEST(TrapBuilder, LimitsOfReverseTrapsAreGrownByTwoUnits) {
    // The right square receives; a reverse trap's limit reaches 2 units
    // beyond its outline, mitered at its corners.
    for (bool reverse : {false, true}) {
        TAction a = TBTTrap(2, 20, 2, 1);
        a.SetCode(TAction::kTruncationShift, 1);
        if (reverse) a.flags |= TAction::kReverse;
        BuilderRun run({{0, 0, 1000, 1000}, {1000, 0, 2000, 1000}}, a, {500, 500}, {1500, 500});
        run.Run();
        ASSERT_EQ(run.db.maps, 1) << reverse;
        const double limits = TBTArea(TBTUnion(run.db.limits));
        EXPECT_NEAR(limits, reverse ? 1004.0 * 1004.0 : 1e6, 50) << reverse;
    }
}

// Decides by where the place lies: `high` above the height, else `low`.
class TBTByHeight : public TRuleFunctor {
public:
    TBTByHeight(const TAction& low, const TAction& high, int32_t height) : fLow(low), fHigh(high), fHeight(height) {}
    TAction& Evaluate(TAction& out, TFillRef, TFillRef, const TCollapsionList* edges) override {
        out = fLow;
        TCollapsion place;
        TSpan along;
        if (edges && TCollapsionList::TCursor(*edges).Next(place) && place.GetSpan(along) &&
            int64_t(along.start.y) + along.end.y > 2 * int64_t(fHeight))
            out = fHigh;
        return out;
    }

private:
    TAction fLow, fHigh;
    int32_t fHeight;
};

TEST(TrapBuilder, ARegionReceivingInSeveralWaysDrawsEachGroupInItsShare) {
    // a is one element of two squares on the left of b, 100 apart; its
    // lower edge with b traps 30 wide, its upper one 60. b's record holds
    // two node groups: each draws only its own band, limited to its share
    // of b, the outline between the edges being cut halfway.
    GeoMapper::Input::TStack stack;
    GeoMapper::TOpaqueElementAttribute first, second;
    GeoMapper::Input::TPath* a = stack.GetRoot()->AddElement(&first);
    a->fillRule = 11;
    for (int32_t y : {0, 1100}) {
        a->MoveTo(0, y);
        a->LineTo(1000, y);
        a->LineTo(1000, y + 1000);
        a->LineTo(0, y + 1000);
        a->LineTo(0, y);
    }
    GeoMapper::Input::TPath* b = stack.GetRoot()->AddElement(&second);
    b->fillRule = 11;
    b->MoveTo(1000, 0);
    b->LineTo(2000, 0);
    b->LineTo(2000, 2100);
    b->LineTo(1000, 2100);
    b->LineTo(1000, 0);
    GeoMapper::TGraph graph(stack);
    TrapMapDataBase db(&graph);
    auto at = [&](int32_t x, int32_t y) {
        GeoMapper::TGraph::TRegion r;
        GeoMapper::TGraph::TPointLocator(graph).Locate(ADT::TIntPoint{x, y}, r);
        return r.GetFill();
    };
    ASSERT_EQ(at(500, 500), at(500, 1600));
    TAction low = TBTTrap(2, 30, 1, 1), high = TBTTrap(2, 60, 1, 1);
    for (TAction* x : {&low, &high}) x->SetCode(TAction::kTruncationShift, 1);
    TRuleTable rules(&db, false, nullptr, 0);
    rules.AddRule(at(500, 500), at(1500, 500), 0)->AddVariant(new TBTByHeight(low, high, 1050))->AddEmptyPlace();
    TEngineParameters parameters;
    TTrapBuilder(db, rules, parameters, 0);
    ASSERT_EQ(db.maps, 1);
    EXPECT_EQ(db.groupsPerMap, std::vector<int>{2});
    const CL::Paths trap = TBTUnion(db.traps[at(1500, 500)]);
    EXPECT_NEAR(TBTArea(trap), 30000 + 60000, 2 * 4200);
    const CL::Paths lower{{CL::IntPoint(1000, 0), CL::IntPoint(1100, 0), CL::IntPoint(1100, 1050),
                           CL::IntPoint(1000, 1050)}};
    EXPECT_NEAR(TBTArea(TBTIntersection(trap, lower)), 30000, 2100);
}

TEST(TrapBuilder, AnIslandJoinedToTheRegionAroundItKeepsItsTrap) {
    // a spreads 30 into b; the island c lies in b's hole within the band's
    // width, trapped alike and drawn with b: the limit of the two regions
    // covers c, whose outline is also b's hole.
    BuilderRun run({{0, 0, 1000, 1000}, {1000, 0, 2000, 1000}, {1010, 400, 1020, 600}}, TBTTrap(2, 30, 2, 1),
                   {500, 500}, {1500, 500});
    run.db.equivalentKinds = true;
    run.rules->AddRule(run.map.FillAt(500, 500), run.map.FillAt(1015, 500), 0)
        ->AddVariant(new TConstantRuleFunctor(TBTTrap(2, 30, 2, 1)))
        ->AddEmptyPlace();
    run.parameters.defaultTruncation = 1;
    run.Run();
    run.ExpectInside();
    CL::Paths all;
    for (const auto& entry : run.db.traps) all.insert(all.end(), entry.second.begin(), entry.second.end());
    const CL::Paths island{{CL::IntPoint(1010, 400), CL::IntPoint(1020, 400), CL::IntPoint(1020, 600),
                            CL::IntPoint(1010, 600)}};
    EXPECT_NEAR(TBTArea(TBTIntersection(TBTUnion(all), island)), 2000, 100);
}

TEST(TrapBuilder, CallOrderAndSidesHandledOnce) {
    BuilderRun run({{0, 0, 1000, 1000}, {1000, 0, 2000, 1000}}, TBTTrap(2, 20), {500, 500}, {1500, 500});
    run.Run();
    std::vector<std::string> calls;
    for (const std::string& s : run.db.log)
        if (s != "AcceptsPairGeometry") calls.push_back(s);
    // The one boundary between the squares spreads one way: one fill, one
    // trap map.
    EXPECT_EQ(calls, (std::vector<std::string>{"GetGraph 0", "BeginTraps 0", "BeginFill", "TagElements 0", "EndFill",
                                               "EndTraps", "ReleaseGraph map"}));
}

TEST(TrapBuilder, SeededTintPagesUnderEveryTicketVariant) {
    // Pages of abutting and overlapping boxes whose fills are tints of two
    // to five inks; the lightness functor decides every pair from the
    // tints (traps and pullbacks), the ticket's defaults shape them.
    struct Variant {
        int32_t truncation, corners, caps, direction;
    };
    const Variant variants[] = {{1, 2, 3, 2}, {2, 1, 2, 2}, {1, 3, 1, 3}, {2, 2, 3, 4}, {1, 1, 2, 1}};
    int maps = 0;
    double area = 0;
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        const std::vector<traptest::Box> boxes = traptest::RandomBoxes(seed + 10, 3 + int(seed), 6, 100);
        for (const Variant& v : variants) {
            traptest::RectMap map(boxes);
            TintTrapMapDataBase db(map.graph.get());
            // Every fill of the page, its inks chosen and tinted.
            const int32_t inks = 2 + int32_t(seed % 4);
            GeoMapper::TGraph::TRegionWalk walk(*map.graph, false);
            GeoMapper::TGraph::TRegion region;
            std::mt19937 tint(seed);
            while (walk.Next(region)) {
                const TFillRef fill = region.GetFill();
                if (!fill || fill == map.graph->UnboundedFill() || db.tints.count(fill)) continue;
                traptest::Tints t;
                for (int32_t i = 0; i < inks; ++i) t.v[tint() % 5] = double(10 * (1 + tint() % 10));
                db.tints[fill] = t;
            }
            TLightnessFunctor* functor = new TLightnessFunctor(&db);
            std::unique_ptr<TRuleTable> rules(TRuleTable::MakeBuilder(&db, false, functor, 0));
            rules->AddRule(nullptr, nullptr, 0)->AddVariant(functor)->AddEmptyPlace();
            TEngineParameters p;
            p.trapDistance = 12;
            p.pullbackDistance = 6;
            p.defaultTruncation = v.truncation;
            p.defaultCorners = v.corners;
            p.defaultEndCaps = v.caps;
            p.defaultDirection = v.direction;
            TTrapBuilder(db, *rules, p, 0);
            TBTExpectInside(db, *map.graph, "seed " + std::to_string(seed) + " truncation " +
                                                std::to_string(v.truncation));
            maps += db.maps;
            for (const auto& entry : db.traps) area += TBTArea(TBTUnion(entry.second));
        }
    }
    // The pages trap.
    EXPECT_GE(maps, 15);
    EXPECT_GT(area, 0.0);
}

TEST(TrapBuilder, EdgeBandsCoverTheirOffsetAndStayWithinTheirReach) {
    // Seeded pages where every pair traps both ways, cut on the edge:
    // sampled every 3 units near the edges, a point of the receiving
    // region nearer than the width to an edge between the two fills and
    // farther than the reach from every other boundary is trap; no trap
    // point lies farther than the reach from such an edge.
    struct TBTSegment {
        double ax, ay, bx, by;
        TFillRef f0, f1;
    };
    auto distance = [](const TBTSegment& s, double px, double py) {
        const double dx = s.bx - s.ax, dy = s.by - s.ay, l = dx * dx + dy * dy;
        const double t = l > 0 ? std::max(0.0, std::min(1.0, ((px - s.ax) * dx + (py - s.ay) * dy) / l)) : 0;
        return std::hypot(px - s.ax - t * dx, py - s.ay - t * dy);
    };
    int covered = 0;
    for (uint32_t seed = 21; seed <= 23; ++seed) {
        TAction a = TBTTrap(2, 12, 1, 1);
        a.SetCode(TAction::kTruncationShift, 1);
        BuilderRun run(traptest::RandomBoxes(seed, 4, 6, 100), a);
        run.Run();
        std::vector<TBTSegment> segments;
        for (const TBoundary& b : run.map.Boundaries()) {
            GeoMapper::TRunPointWalk walk(b, true);
            ADT::TIntPoint p, q;
            if (!walk.Next(p)) continue;
            while (walk.Next(q)) {
                segments.push_back({double(p.x), double(p.y), double(q.x), double(q.y), BoundaryFill(b, 0),
                                    BoundaryFill(b, 1)});
                p = q;
            }
        }
        const double w = 12, reach = 12 + 2;
        for (const auto& [key, paths] : run.db.pairs) {
            const auto [s, r] = key;
            const CL::Paths trap = TBTUnion(paths);
            auto inTrap = [&](int32_t x, int32_t y) {
                int winding = 0;
                for (const CL::Path& path : trap) winding += CL::PointInPolygon(CL::IntPoint(x, y), path) != 0;
                return winding % 2 == 1;
            };
            std::vector<const TBTSegment*> edges;
            for (const TBTSegment& g : segments)
                if ((g.f0 == s && g.f1 == r) || (g.f0 == r && g.f1 == s)) edges.push_back(&g);
            if (edges.empty()) continue;
            for (const TBTSegment* e : edges)
                for (double x = std::min(e->ax, e->bx) - 20; x <= std::max(e->ax, e->bx) + 20; x += 3)
                    for (double y = std::min(e->ay, e->by) - 20; y <= std::max(e->ay, e->by) + 20; y += 3) {
                        const int32_t px = int32_t(x), py = int32_t(y);
                        double edge = 1e300, other = 1e300;
                        for (const TBTSegment* f : edges) edge = std::min(edge, distance(*f, px + 0.5, py + 0.5));
                        for (const TBTSegment& g : segments)
                            if (!((g.f0 == s && g.f1 == r) || (g.f0 == r && g.f1 == s)))
                                other = std::min(other, distance(g, px + 0.5, py + 0.5));
                        const bool trapped = inTrap(px, py) || inTrap(px + 1, py + 1);
                        if (trapped) EXPECT_LE(edge, reach) << seed << " at " << px << "," << py;
                        if (edge < w - 2 && other > reach + 2 && run.map.FillAt(px, py) == r &&
                            run.map.FillAt(px + 1, py + 1) == r) {
                            EXPECT_TRUE(trapped) << seed << " at " << px << "," << py;
                            ++covered;
                        }
                    }
        }
    }
    EXPECT_GT(covered, 100);
}

TEST(TrapBuilder, PermutedStackGivesTheSameTraps) {
    // Abutting boxes of seeded sizes: the page is the same in any order.
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> size(50, 300);
    std::vector<int32_t> xs{0}, ys{0};
    for (int i = 0; i < 4; ++i) {
        xs.push_back(xs.back() + size(random));
        ys.push_back(ys.back() + size(random));
    }
    std::vector<traptest::Box> boxes;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if ((i + 2 * j) % 5 != 3) boxes.push_back({xs[i], ys[j], xs[i + 1], ys[j + 1]});
    std::vector<double> areas[2];
    for (int pass = 0; pass < 2; ++pass) {
        if (pass) std::shuffle(boxes.begin(), boxes.end(), random);
        BuilderRun run(boxes, TBTTrap(2, 15));
        run.Run();
        run.ExpectInside();
        for (const auto& [fill, paths] : run.db.traps) areas[pass].push_back(TBTArea(TBTUnion(paths)));
        std::sort(areas[pass].begin(), areas[pass].end());
    }
    ASSERT_FALSE(areas[0].empty());
    ASSERT_EQ(areas[0].size(), areas[1].size());
    for (size_t i = 0; i < areas[0].size(); ++i) EXPECT_NEAR(areas[0][i], areas[1][i], 1e-6) << i;
}

TEST(TrapBuilder, SeededPagesOfSeveralFills) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        for (const TAction& a : {TBTTrap(2, 15), TBTTrap(3, 30, 1, 2), TBTTrap(2, 25, 3, 3)}) {
            BuilderRun run(traptest::RandomBoxes(seed, 2 + int(seed % 5), 8, 100), a);
            run.Run();
            run.ExpectInside();
        }
    }
}

TEST(TrapBuilder, ScaleFactor) {
    for (auto [scale, unscaled] : {std::pair<double, bool>{1.0005, true}, {1.002, false}, {2.0, false}}) {
        BuilderRun run({{0, 0, 1000, 1000}, {1000, 0, 2000, 1000}}, TBTTrap(2, 20), {500, 500}, {1500, 500});
        run.parameters.geometryScale = scale;
        TTrapBuilder b(run.db, *run.rules, run.parameters, 0);
        EXPECT_EQ(b.IsUnscaled(), unscaled) << scale;
        if (!unscaled) EXPECT_DOUBLE_EQ(b.GrowFactor() * b.ShrinkFactor(), 1.0);
        // Scaled or not, the band keeps its width.
        EXPECT_NEAR(run.AreaIn(1500, 500), 20000, 4100) << scale;
    }
}

TEST(TrapBuilder, HostileWidthsAndSlivers) {
    // Widths of 1 and 10^6 units over squares, a 1-unit sliver and boxes
    // that touch at a corner: traps that stay inside, or a kernel
    // exception.
    for (int32_t distance : {1, 1000000}) {
        BuilderRun run({{0, 0, 1000, 1000}, {1000, 0, 2000, 1000}, {2000, 0, 2001, 1000}, {2001, 1000, 3000, 2000}},
                       TBTTrap(2, distance));
        try {
            run.Run();
            EXPECT_GE(run.db.maps, 1);
            run.ExpectInside();
        } catch (const ADT::TException&) {
        }
    }
    // Zero-length and collinear segments in the input outlines.
    BuilderRun run({}, TBTTrap(2, 15));
    GeoMapper::Input::TStack stack;
    GeoMapper::TOpaqueElementAttribute first, second;
    auto draw = [&](GeoMapper::TOpaqueElementAttribute& attribute,
                    std::initializer_list<std::pair<int32_t, int32_t>> points) {
        GeoMapper::Input::TPath* path = stack.GetRoot()->AddElement(&attribute);
        path->fillRule = 11;
        bool started = false;
        for (auto [x, y] : points) {
            if (started)
                path->LineTo(x, y);
            else
                path->MoveTo(x, y);
            started = true;
        }
    };
    draw(first, {{0, 0}, {0, 0}, {500, 0}, {1000, 0}, {1000, 0}, {1000, 1000}, {500, 1000}, {0, 1000}});
    draw(second, {{1000, 0}, {1500, 0}, {2000, 0}, {2000, 1000}, {2000, 1000}, {1000, 1000}, {1000, 500}});
    GeoMapper::TGraph graph(stack);
    TrapMapDataBase db(&graph);
    TTrapBuilder(db, *run.rules, run.parameters, 0);
    EXPECT_GE(db.maps, 1);
}

}  // namespace builder
}  // namespace

namespace builderhostile {

using namespace Trapper;

TEST(TrapBuilderHostile, ManyRunsEndBounded) {
    // A checkerboard of 224 x 224 squares drawn as two elements, its
    // squares touching at the corners: every grid edge is a run of its
    // own, some 10^5. Only the pair of a small box laid over one corner
    // traps; every other run side is examined and left.
    const int32_t n = getenv("OV_HOSTILE_N") ? atoi(getenv("OV_HOSTILE_N")) : 224, side = 40;
    GeoMapper::Input::TStack stack;
    GeoMapper::TOpaqueElementAttribute dark, light, spot;
    GeoMapper::Input::TPath* paths[2] = {stack.GetRoot()->AddElement(&dark), stack.GetRoot()->AddElement(&light)};
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            GeoMapper::Input::TPath* path = paths[(i + j) % 2];
            path->fillRule = 11;
            path->MoveTo(i * side, j * side);
            path->LineTo(i * side + side, j * side);
            path->LineTo(i * side + side, j * side + side);
            path->LineTo(i * side, j * side + side);
            path->LineTo(i * side, j * side);
        }
    GeoMapper::Input::TPath* box = stack.GetRoot()->AddElement(&spot);
    box->fillRule = 11;
    box->MoveTo(10, 10);
    box->LineTo(30, 10);
    box->LineTo(30, 30);
    box->LineTo(10, 30);
    box->LineTo(10, 10);
    GeoMapper::TGraph graph(stack);
    size_t runs = 0;
    {
        TMapBoundaries it(graph);
        TBoundary b;
        while (it.Next(b)) ++runs;
    }
    EXPECT_GE(runs, size_t(2) * n * (n - 1));
    trapmaps::TrapMapDataBase db(&graph);
    auto at = [&](int32_t x, int32_t y) {
        GeoMapper::TGraph::TRegion r;
        GeoMapper::TGraph::TPointLocator(graph).Locate(ADT::TIntPoint{x, y}, r);
        return r.GetFill();
    };
    TRuleTable rules(&db, false, nullptr, 0);
    rules.AddRule(at(20, 20), at(5, 5), 0)
        ->AddVariant(new TConstantRuleFunctor(builder::TBTTrap(2, 3)))
        ->AddEmptyPlace();
    TEngineParameters parameters;
    TTrapBuilder(db, rules, parameters, 0);
    // The box spreads 3 units into the square it lies on.
    EXPECT_EQ(db.maps, 1);
    double area = 0;
    for (const auto& entry : db.traps) area += trapmaps::TBTArea(trapmaps::TBTUnion(entry.second));
    EXPECT_NEAR(area, 4 * 20 * 3 + 4 * 9, 40);
}

}  // namespace builderhostile
