// The meeting sweep's contacts and whole runs of the offset engine:
// meetings between facing fronts, none beyond twice the distance or for a
// vertex on the facing line, the owner table of a run, refused parameters,
// an empty input, a tracer's step count and degenerate input that ends.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "RQVInputEngine.h"
#include "RQVMeetingSweep.h"
#include "TException.h"

namespace RQVOffsetEngineTest {

using ADT::TDoublePoint;
using ADT::TIntPoint;

struct TInput {
    RQV::TEngineData data;
    explicit TInput(double distance, double tolerance = 2) {
        data.distance = distance;
        data.tolerance = tolerance;
        data.roundedDistance = static_cast<int32_t>(std::ceil(std::fmin(distance, 1e9)));
    }
    void Outline(RQV::TInputEngine& in, const std::vector<TIntPoint>& p, uint32_t owner) {
        in.SetOwner(owner);
        in.MoveTo(p[0]);
        for (size_t i = 1; i < p.size(); ++i) in.LineTo(p[i]);
        in.Close();
    }
    // The outlines, a counter-clockwise frame of owner 0 around them, and
    // the cut to the working box.
    void Feed(const std::vector<std::vector<TIntPoint>>& outlines, const std::vector<uint32_t>& owners,
              int32_t frame = 1000) {
        RQV::TInputEngine in(data);
        for (size_t i = 0; i < outlines.size(); ++i) Outline(in, outlines[i], owners[i]);
        Outline(in, {{-frame, -frame}, {frame, -frame}, {frame, frame}, {-frame, frame}}, 0);
        in.ClipToWorkingBox(data.distance);
    }
};

std::vector<TIntPoint> Square(int32_t x, int32_t y, int32_t side) {
    // Clockwise: the front grows outward.
    return {{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}, {x, y}};
}

std::vector<RQV::TCircle> Meetings(RQV::TWavefrontEngine& engine) {
    std::vector<RQV::TCircle> out;
    if (!engine.circleQueue) return out;
    for (int32_t i = 1; i <= engine.circleQueue->Count(); ++i) {
        const RQV::TCircle* c = static_cast<const RQV::TCircle*>(engine.circleQueue->At(i)->key);
        if (c->kind == 1) out.push_back(*c);
    }
    return out;
}

struct TSweepRun {
    TInput input;
    RQV::TWavefrontEngine engine{input.data};
    RQV::TOffsetResult result{input.data, RQV::TEmptyResult()};
    RQV::TEventRun events{result, engine};
    explicit TSweepRun(double distance) : input(distance) {}
    void Sweep() {
        engine.BuildInitialWavefront();
        RQV::LayInitialGraph(result, engine);
        RQV::MeetingSweep(events);
    }
};

TEST(RQVMeetingSweepTest, TriangleApexFacingASquaresEdgeMeetsMidway) {
    // The apex (50, 120) lies 20 above the square's top edge y = 100.
    TSweepRun run(15);
    run.input.Feed({Square(0, 0, 100), {{50, 120}, {20, 160}, {80, 160}, {50, 120}}}, {1, 2});
    run.Sweep();
    auto m = Meetings(run.engine);
    bool found = false;
    for (const RQV::TCircle& c : m)
        if (std::fabs(c.radius - 10) < 1e-9 && std::fabs(c.centre.x - 50) < 1e-9 && std::fabs(c.centre.y - 110) < 1e-9)
            found = true;
    EXPECT_TRUE(found) << m.size();
    for (const RQV::TCircle& c : m) {
        ASSERT_NE(c.first->corner, nullptr);
        EXPECT_EQ(c.first->corner->kind, 3);
        EXPECT_EQ(c.first->corner->meeting, c.index);
    }
}

TEST(RQVMeetingSweepTest, SquaresFartherApartThanTwiceTheDistanceDoNotMeet) {
    TSweepRun run(10);
    run.input.Feed({Square(0, 0, 100), Square(121, 0, 100)}, {1, 2});
    run.Sweep();
    EXPECT_TRUE(Meetings(run.engine).empty());
}

TEST(RQVMeetingSweepTest, VertexOnTheFacingLineMakesNoContact) {
    RQV::TEngineData data;
    RQV::TWavefrontEngine engine(data);
    RQV::TOffsetResult result(data, RQV::TEmptyResult());
    RQV::TEventRun events(result, engine);
    RQV::TFrontElement v, s, before, after;
    s.segment = data.NewSegment({0, 0}, {100, 0});
    v.segment = data.NewSegment({50, -10}, {50, 0});  // its end point on s's line
    v.side = 1;
    for (RQV::TFrontElement* e : {&v, &s}) {
        e->next = &after;
        e->previous = &before;
    }
    before.segment = after.segment = s.segment;
    EXPECT_FALSE(RQV::MeetingTest(events, &v, &before, &s, &before));
    EXPECT_EQ(engine.circleQueue, nullptr);
}

TEST(RQVOffsetEngineTest, RefusedParametersAndAnEmptyInput) {
    for (double bad : {0.0, -1.0, double(NAN), double(INFINITY)}) {
        RQV::TEngineData d1;
        d1.distance = bad;
        EXPECT_THROW(RQV::TOffsetResult r(d1), ADT::TAccessException);
        RQV::TEngineData d2;
        d2.tolerance = bad;
        EXPECT_THROW(RQV::TOffsetResult r(d2), ADT::TAccessException);
    }
    RQV::TEngineData data;
    RQV::TOffsetResult result(data);
    EXPECT_EQ(result.areas, nullptr);
    RQV::TAreaOwnerMaxDistance out{1, 1};
    EXPECT_FALSE(RQV::OwnerDistance(result, 1, &out));
    EXPECT_EQ(out.distance, 0);
    EXPECT_FALSE(RQV::OwnerDistance(result, 0, &out));  // no table: no lookup
}

class TCountingTracer : public RQV::TEngineTracer {
public:
    void Begin(uint32_t n) override { steps = n; }
    void MarkPoint(const TIntPoint&) override {}
    void MarkSegment(const TIntPoint&, const TIntPoint&) override {}
    void MarkCircle(const TDoublePoint&, double) override {}
    void DrawLine(const TIntPoint&, const TIntPoint&) override {}
    void End() override { ended = true; }
    void Step() override { ++stepped; }
    uint32_t steps = 0;
    uint32_t stepped = 0;
    bool ended = false;
};

TEST(RQVOffsetEngineTest, TracerIsToldItsSteps) {
    TInput input(5);
    {
        RQV::TInputEngine in(input.data);
        std::vector<TIntPoint> p;
        for (int i = 0; i < 100; ++i) p.push_back(TIntPoint{int32_t(1000 * std::cos(-2 * M_PI * i / 100)),
                                                             int32_t(1000 * std::sin(-2 * M_PI * i / 100))});
        p.push_back(p[0]);
        input.Outline(in, p, 1);
    }
    ASSERT_EQ(input.data.inputSegments.NextIndex(), 100u);
    TCountingTracer tracer;
    input.data.tracer = &tracer;
    RQV::TOffsetResult result(input.data);
    EXPECT_EQ(tracer.steps, 300u);
    EXPECT_TRUE(tracer.ended);
    EXPECT_GT(tracer.stepped, 0u);

    RQV::TEngineData empty;
    TCountingTracer other;
    empty.tracer = &other;
    RQV::TOffsetResult none(empty);
    EXPECT_EQ(other.steps, 100u);
}

TEST(RQVOffsetEngineTest, SquareZoneReachesTheDistance) {
    TInput input(5);
    input.Feed({Square(0, 0, 100)}, {1});
    RQV::TOffsetResult result(input.data);
    RQV::TAreaOwnerMaxDistance rec;
    ASSERT_TRUE(RQV::OwnerDistance(result, 1, &rec));
    EXPECT_EQ(rec.distance, 5);
    EXPECT_EQ(rec.flag, 1);
    EXPECT_THROW(RQV::OwnerDistance(result, 0, &rec), ADT::TAccessException);
}

TEST(RQVOffsetEngineHostileTest, DegenerateInputEndsBoundedOrRefused) {
    std::vector<std::vector<std::vector<TIntPoint>>> cases = {
        {{{0, 0}, {10, 0}, {20, 0}, {0, 0}}},                                // all on one line
        {Square(0, 0, 10), Square(0, 0, 10)},                                // duplicates
        {Square(0, 0, 10), Square(10, 10, 10)},                              // touching at a vertex
        {{{0, 0}, {0, 0}, {5, 5}, {5, 5}, {0, 0}}},                          // zero-length segments
        {Square(0, 0, 10), Square(3, 3, 2), Square(20, 0, 10), Square(40, 0, 1)},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        for (int32_t mode : {0, 1}) {
            TInput input(6);
            input.data.mode = mode;
            std::vector<uint32_t> owners;
            for (size_t k = 0; k < cases[i].size(); ++k) owners.push_back(uint32_t(k + 1));
            input.Feed(cases[i], owners);
            try {
                RQV::TOffsetResult result(input.data);
                (void)result;
            } catch (const ADT::TAccessException&) {
            }
        }
    }
    // A distance beyond the grid is refused by the cut to the working box
    // and by the run itself.
    TInput huge(1e308);
    RQV::TInputEngine in(huge.data);
    huge.Outline(in, Square(0, 0, 10), 1);
    EXPECT_THROW(in.ClipToWorkingBox(1e308), ADT::TAccessException);
    EXPECT_THROW(RQV::TOffsetResult result(huge.data), ADT::TAccessException);
}

}  // namespace RQVOffsetEngineTest
