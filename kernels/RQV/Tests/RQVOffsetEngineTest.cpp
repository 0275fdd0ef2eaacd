// The meeting sweep's contacts and whole runs of the offset engine:
// meetings between facing fronts, none beyond twice the distance or for a
// vertex on the facing line, the owner table of a run, refused parameters,
// an empty input, a tracer's step count and degenerate input that ends.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "RQVInputEngine.h"
#include "RQVMeetingSweep.h"
#include "TException.h"

namespace RQVOffsetEngineTest {

using ADT::TDoublePoint;
using ADT::TIntPoint;

// The data member is what a run reads and fills: build a TInput, feed it, then hand data to a
// TOffsetResult. Outline and Feed only append, so a second call adds to the outlines already
// there.
struct TInput {
    RQV::TEngineData data;
    explicit TInput(double distance, double tolerance = 2) {
        data.distance = distance;
        data.tolerance = tolerance;
        // The cap has to come before the cast, since converting a double outside the int32_t range
        // is undefined. 4.2 becomes 5, while the 1e308 of the hostile test becomes 1000000000 and
        // leaves the refusal to the engine.
        data.roundedDistance = static_cast<int32_t>(std::ceil(std::fmin(distance, 1e9)));
    }
    // The owner is set once before MoveTo, so the whole outline belongs to it. p must not be
    // empty, because p[0] is read unchecked. The last point may repeat the first, as Square's
    // does, or leave the final edge to Close, as the frame does.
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
        // The input engine writes into data, which must outlive it. owners needs an entry for each
        // outline, and the cut comes last so that it sees the outlines and the frame together.
        RQV::TInputEngine in(data);
        for (size_t i = 0; i < outlines.size(); ++i) Outline(in, outlines[i], owners[i]);
        Outline(in, {{-frame, -frame}, {frame, -frame}, {frame, frame}, {-frame, frame}}, 0);
        in.ClipToWorkingBox(data.distance);
    }
};

// Five points come back, the last repeating the first: Square(0, 0, 100) runs (0,0), (0,100),
// (100,100), (100,0), (0,0). Callers that loop over LineTo thus draw four edges and leave Close no
// gap to bridge.
std::vector<TIntPoint> Square(int32_t x, int32_t y, int32_t side) {
    // Clockwise: the front grows outward.
    return {{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}, {x, y}};
}

// Reads the queue without taking anything out; its entries are numbered from 1, and a null queue
// counts as no meetings. The circles are copies, but their pointers still lead into the engine's
// front, so the engine must outlive the result.
std::vector<RQV::TCircle> Meetings(RQV::TWavefrontEngine& engine) {
    std::vector<RQV::TCircle> out;
    if (!engine.circleQueue) return out;
    for (int32_t i = 1; i <= engine.circleQueue->Count(); ++i) {
        const RQV::TCircle* c = static_cast<const RQV::TCircle*>(engine.circleQueue->At(i)->key);
        if (c->kind == 1) out.push_back(*c);
    }
    return out;
}

// Members are initialised in the order they are declared, and each needs the ones above it: the
// engine and the result take input.data, and the events take the result and the engine. Reordering
// them would hand out references to members not yet built.
struct TSweepRun {
    TInput input;
    RQV::TWavefrontEngine engine{input.data};
    RQV::TOffsetResult result{input.data, RQV::TEmptyResult()};
    RQV::TEventRun events{result, engine};
    explicit TSweepRun(double distance) : input(distance) {}
    // Runs the first stages by hand in place of the full TOffsetResult constructor and stops after
    // the meeting sweep, so that Meetings can look at the queue the sweep leaves behind. Input
    // must be fed before this call.
    void Sweep() {
        engine.BuildInitialWavefront();
        RQV::LayInitialGraph(result, engine);
        RQV::MeetingSweep(events);
    }
};

TEST(RQVMeetingSweepTest, TriangleApexFacingASquaresEdgeMeetsMidway) {
    // The apex (50, 120) lies 20 above the square's top edge y = 100.
    TSweepRun run(15);
    // Both outlines turn clockwise, so their fronts run towards each other across the gap of 20.
    // Each covers 10 before they touch at (50, 110), which is below the distance of 15 and so must
    // be found.
    run.input.Feed({Square(0, 0, 100), {{50, 120}, {20, 160}, {80, 160}, {50, 120}}}, {1, 2});
    run.Sweep();
    auto m = Meetings(run.engine);
    bool found = false;
    for (const RQV::TCircle& c : m)
        if (std::fabs(c.radius - 10) < 1e-9 && std::fabs(c.centre.x - 50) < 1e-9 && std::fabs(c.centre.y - 110) < 1e-9)
            found = true;
    EXPECT_TRUE(found) << m.size();
    for (const RQV::TCircle& c : m) {
        // The link has to hold both ways: the circle knows its first front element, and that
        // element's corner carries the circle's index. The assertion stops the test before a null
        // corner is read.
        ASSERT_NE(c.first->corner, nullptr);
        EXPECT_EQ(c.first->corner->kind, 3);
        EXPECT_EQ(c.first->corner->meeting, c.index);
    }
}

TEST(RQVMeetingSweepTest, SquaresFartherApartThanTwiceTheDistanceDoNotMeet) {
    TSweepRun run(10);
    // The first square ends at x = 100 and the second begins at 121, a gap of 21. Two fronts that
    // travel 10 each close only 20 of it, so this lies just one unit past the limit.
    run.input.Feed({Square(0, 0, 100), Square(121, 0, 100)}, {1, 2});
    run.Sweep();
    EXPECT_TRUE(Meetings(run.engine).empty());
}

TEST(RQVMeetingSweepTest, VertexOnTheFacingLineMakesNoContact) {
    RQV::TEngineData data;
    RQV::TWavefrontEngine engine(data);
    RQV::TOffsetResult result(data, RQV::TEmptyResult());
    RQV::TEventRun events(result, engine);
    // The front is put together by hand from four elements on the stack, so MeetingTest is tried
    // alone, without the sweep that would choose the pair.
    RQV::TFrontElement v, s, before, after;
    s.segment = data.NewSegment({0, 0}, {100, 0});
    v.segment = data.NewSegment({50, -10}, {50, 0});  // its end point on s's line
    v.side = 1;
    for (RQV::TFrontElement* e : {&v, &s}) {
        e->next = &after;
        e->previous = &before;
    }
    // The neighbours borrow s's segment so that no element of this small front is left without
    // one.
    before.segment = after.segment = s.segment;
    EXPECT_FALSE(RQV::MeetingTest(events, &v, &before, &s, &before));
    // The queue is still null, which shows that the contact was turned down before anything was
    // queued, not queued and then dropped.
    EXPECT_EQ(engine.circleQueue, nullptr);
}

TEST(RQVOffsetEngineTest, RefusedParametersAndAnEmptyInput) {
    // Zero is refused along with negative, infinite and NaN values. Each data object changes one
    // parameter and keeps the default of the other; the run on untouched defaults below succeeds,
    // so a throw here can only come from the changed value.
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
    // Both fields start at 1 so that the check for 0 proves the lookup writes the record even when
    // it returns false.
    RQV::TAreaOwnerMaxDistance out{1, 1};
    EXPECT_FALSE(RQV::OwnerDistance(result, 1, &out));
    EXPECT_EQ(out.distance, 0);
    EXPECT_FALSE(RQV::OwnerDistance(result, 0, &out));  // no table: no lookup
}

// Only Begin, Step and End leave a trace; the drawing calls are ignored. Begin overwrites the
// announced count while Step adds to its own, so one tracer should serve one run.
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
        // The negative angle makes the ring clockwise, as in Square, so the front grows outward.
        // At radius 1000 neighbouring points are about 63 apart, so cutting off the fractions
        // cannot merge two of them.
        for (int i = 0; i < 100; ++i) p.push_back(TIntPoint{int32_t(1000 * std::cos(-2 * M_PI * i / 100)),
                                                             int32_t(1000 * std::sin(-2 * M_PI * i / 100))});
        p.push_back(p[0]);
        input.Outline(in, p, 1);
    }
    // The 101 points give 100 LineTo calls, so this also shows that Close adds no segment to a
    // ring that is already back at its start. The step count expected below rests on this number.
    ASSERT_EQ(input.data.inputSegments.NextIndex(), 100u);
    TCountingTracer tracer;
    // The whole run happens inside the TOffsetResult constructor, so a tracer attached after it
    // would be told nothing.
    input.data.tracer = &tracer;
    RQV::TOffsetResult result(input.data);
    EXPECT_EQ(tracer.steps, 300u);
    EXPECT_TRUE(tracer.ended);
    EXPECT_GT(tracer.stepped, 0u);

    RQV::TEngineData empty;
    TCountingTracer other;
    empty.tracer = &other;
    RQV::TOffsetResult none(empty);
    // An input without segments still announces 100 steps, so the count is not simply proportional
    // to the segments.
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
    // A run with areas has an owner table, and asking it for owner 0 throws. The empty run in the
    // parameter test has no table, and there the same question just returns false.
    EXPECT_THROW(RQV::OwnerDistance(result, 0, &rec), ADT::TAccessException);
}

TEST(RQVOffsetEngineTest, RunsOnTwoThreadsKeepTheirOwnSweepRecords) {
    // Each run's sweep records and their counts belong to its context.
    auto run = [](size_t* areas, int32_t* uses) {
        // The lambda reports through its pointers and leaves the checks to the main thread. The
        // area count is that of the last round, while the uses are summed over all twenty, with
        // 100 added for a boundary allocator that is still set after a run.
        for (int k = 0; k < 20; ++k) {
            TInput input(15);
            input.Feed({Square(0, 0, 100), {{50, 120}, {20, 160}, {80, 160}, {50, 120}}}, {1, 2});
            RQV::TOffsetResult result(input.data);
            size_t n = 0;
            for (auto* a = result.areas; a; a = a->next) ++n;
            *areas = n;
            *uses += input.data.activeListUses + input.data.eventQueueUses + (input.data.boundaryAllocator ? 100 : 0);
        }
    };
    // Each thread writes only its own pair, and the main thread reads the pairs after both joins,
    // so no lock is needed.
    size_t a1 = 0, a2 = 0;
    int32_t u1 = 0, u2 = 0;
    std::thread t1(run, &a1, &u1), t2(run, &a2, &u2);
    t1.join();
    t2.join();
    EXPECT_GT(a1, 0u);
    EXPECT_EQ(a1, a2);
    EXPECT_EQ(u1, 0);
    EXPECT_EQ(u2, 0);
}

TEST(RQVOffsetEngineHostileTest, DegenerateInputEndsBoundedOrRefused) {
    // At distance 6 two fronts can bridge a gap of up to 12. In the last case the squares in the
    // row are 10 apart, so their fronts meet, while the 2 by 2 square lies wholly inside the first
    // one.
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
            // Owners count from 1 because Feed gives 0 to the frame.
            for (size_t k = 0; k < cases[i].size(); ++k) owners.push_back(uint32_t(k + 1));
            input.Feed(cases[i], owners);
            // None of these reaches the bound on events handled.
            EXPECT_NO_THROW(RQV::TOffsetResult result(input.data)) << i << " mode " << mode;
        }
    }
    // 10^5 tiny segments around a circle: a bounded run whose zone is the
    // ring around it.
    {
        TInput input(4);
        {
            RQV::TInputEngine in(input.data);
            std::vector<TIntPoint> p;
            for (int i = 0; i < 100000; ++i) {
                const double a = -2 * M_PI * i / 100000;
                // The circumference is about 100531 units, so a step is about one grid unit long
                // and rounding shapes the segments as much as the circle does. No frame and no cut
                // are used here.
                p.push_back(TIntPoint{int32_t(std::lround(16000 * std::cos(a))), int32_t(std::lround(16000 * std::sin(a)))});
            }
            p.push_back(p[0]);
            input.Outline(in, p, 1);
        }
        RQV::TOffsetResult result(input.data);
        RQV::TAreaOwnerMaxDistance rec;
        ASSERT_TRUE(RQV::OwnerDistance(result, 1, &rec));
        EXPECT_EQ(rec.flag, 1);
    }
    // A distance beyond the grid is refused by the cut to the working box
    // and by the run itself.
    TInput huge(1e308);
    // Unlike the infinite value in the parameter test, 1e308 is finite, so a check for finite
    // numbers alone would let it pass. The two refusals are tried one after the other on the same
    // data.
    RQV::TInputEngine in(huge.data);
    huge.Outline(in, Square(0, 0, 10), 1);
    EXPECT_THROW(in.ClipToWorkingBox(1e308), ADT::TAccessException);
    EXPECT_THROW(RQV::TOffsetResult result(huge.data), ADT::TAccessException);
}

}  // namespace RQVOffsetEngineTest

namespace RQVOffsetEngineTest {

// Collects what DrawOwner emits. MoveTo starts a ring and LineTo extends the last one, so a LineTo
// without an earlier MoveTo would reach into an empty vector. Close adds no point: Inside and
// RingsArea join last to first themselves, and a repeated first point only gives them an edge of
// length zero. One open chain sets open for the whole collection.
class TRings : public ADT::TIntPointVectorContourEngine {
public:
    using ADT::TIntPointVectorContourEngine::LineTo;
    using ADT::TIntPointVectorContourEngine::MoveTo;
    void MoveTo(const TIntPoint& p) override { rings.push_back({p}); }
    void LineTo(const TIntPoint& p) override { rings.back().push_back(p); }
    void Close() override {}
    void EndOpen() override { open = true; }
    // Even-odd over every ring.
    bool Inside(double x, double y) const {
        bool in = false;
        // The flag is carried across the rings and not reset for each, so a point inside an outer
        // ring and also inside a hole is flipped twice and counts as outside.
        for (const auto& r : rings)
            for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
                const double xi = r[i].x, yi = r[i].y, xj = r[j].x, yj = r[j].y;
                // The half-open comparison counts a vertex shared by two edges once when the
                // outline passes through it. It also skips horizontal edges, so yj - yi is not
                // zero in the division. For the edge (0,0) to (10,10) and the point (2,5) the
                // crossing is at x = 5, right of the point, so the flag flips.
                if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
            }
        return in;
    }
    std::vector<std::vector<TIntPoint>> rings;
    bool open = false;
};

// Projects the point on the line and clamps the parameter to the segment. For (0,0) to (10,0) and
// the point (13,4), t is 1.3 and becomes 1, so the distance is measured to (10,0) and is 5. A
// segment of length zero takes t = 0 and acts as a point.
double SegmentDistance(const TIntPoint& a, const TIntPoint& b, double x, double y) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
    t = std::fmax(0, std::fmin(1, t));
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

// Random clockwise star-shaped polygons with an owner per edge.
struct TPolygon {
    std::vector<TIntPoint> points;
    std::vector<uint32_t> owners;
};

TPolygon Star(std::mt19937& random, int32_t cx, int32_t cy, int32_t size) {
    std::uniform_int_distribution<int32_t> count(3, 9), owner(1, 3);
    std::uniform_real_distribution<double> radius(0.4, 1.0), jitter(-0.3, 0.3);
    TPolygon p;
    const int n = count(random);
    for (int i = 0; i < n; ++i) {
        // Jitter moves a point at most 0.3 of a step from the middle of its slot, so neighbours
        // stay at least 0.4 of a step apart in angle and keep their order. With n = 4 the steps
        // are 90 degrees and the gaps at least 36.
        const double a = -2 * M_PI * (i + 0.5 + jitter(random)) / n;
        const double r = size * radius(random);
        p.points.push_back(TIntPoint{cx + int32_t(std::lround(r * std::cos(a))), cy + int32_t(std::lround(r * std::sin(a)))});
        p.owners.push_back(owner(random));
    }
    return p;
}

// The owner pieces of the input: the edge from point i to i + 1 has the
// owner of i + 1; split (variant bit 2), its second half has the owner of
// i + 2.
struct TPiece {
    TIntPoint from, to;
    uint32_t owner;
};

std::vector<TPiece> Pieces(const std::vector<TPolygon>& polygons, int variant) {
    std::vector<TPiece> out;
    for (const TPolygon& p : polygons) {
        const size_t n = p.points.size();
        for (size_t i = 0; i < n; ++i) {
            const TIntPoint& a = p.points[i];
            const TIntPoint& b = p.points[(i + 1) % n];
            // ZoneOracle's feed computes the split point with the same integer division, so both
            // agree on it to the unit. Changing the rounding in one place only would shift the
            // expected zones against the input.
            const TIntPoint m{(a.x + b.x) / 2, (a.y + b.y) / 2};
            // With owners 1, 2, 3 and i = 0 the first half goes to owner 2 and the second to owner
            // 3. Without the split the whole edge goes to owner 2.
            out.push_back({a, variant & 4 ? m : b, p.owners[(i + 1) % n]});
            if (variant & 4) out.push_back({m, b, p.owners[(i + 2) % n]});
        }
    }
    return out;
}

// Uses the same clamped projection as SegmentDistance but returns the point itself, so that
// OnZoneBorder can tell whether two pieces are nearest at the same place or at different ones.
TDoublePoint NearestOn(const TPiece& s, double x, double y) {
    const double dx = s.to.x - s.from.x, dy = s.to.y - s.from.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - s.from.x) * dx + (y - s.from.y) * dy) / len2 : 0;
    t = std::fmax(0, std::fmin(1, t));
    return TDoublePoint{s.from.x + t * dx, s.from.y + t * dy};
}

// Whether (x, y) lies on the border of the zone of owner o: o is among the
// nearest owners and the point is either as near to another owner or has
// two distinct nearest input points (the meeting line of two parts of one
// owner). -1 for a point too near the input or beyond the band to judge.
int OnZoneBorder(const std::vector<TPiece>& pieces, uint32_t o, double x, double y, double distance, double tol) {
    // The large start values stand for no piece seen. An owner without pieces keeps own at 1e300
    // and is turned down below, and with a single owner other stays there, which leaves the
    // decision to the test for two nearest points.
    double best = 1e300, own = 1e300, other = 1e300;
    for (const TPiece& s : pieces) {
        const double d = SegmentDistance(s.from, s.to, x, y);
        best = std::fmin(best, d);
        double& mine = s.owner == o ? own : other;
        mine = std::fmin(mine, d);
    }
    // With distance 30 and tolerance 2, only points whose nearest input is between 4 and 32 away
    // are judged.
    if (best < 2 * tol || best > distance + tol) return -1;
    if (own > best + tol) return 0;
    if (other <= best + tol) return 1;
    // Two nearest points of the owner's own pieces, apart by more than the
    // slack allows along one circle of radius best.
    std::vector<TDoublePoint> near;
    for (const TPiece& s : pieces)
        if (SegmentDistance(s.from, s.to, x, y) <= best + tol) near.push_back(NearestOn(s, x, y));
    // Two pieces that share a vertex both give that vertex as their nearest point. Their distance
    // is then 0, so a plain corner is not taken for a meeting line.
    for (size_t i = 0; i < near.size(); ++i)
        for (size_t j = i + 1; j < near.size(); ++j)
            if (std::hypot(near[i].x - near[j].x, near[i].y - near[j].y) > 2 * tol) return 1;
    return 0;
}

// The counters are added to and not reset, so the caller has to start them at zero.
void ZoneOracle(int variant, int& checked, int& wrong, int& failedRuns, int& chainChecked, int& chainWrong);

TEST(RQVZoneOracleTest, SamplePointsLieInTheZoneOfTheirNearestSegment) {
    // Variants 4 and 5 are left out: without bit 1 every owner is 1, so a split edge would only
    // get two halves of the same owner.
    for (int variant : {0, 1, 2, 3, 6, 7}) {
        int checked = 0, wrong = 0, failedRuns = 0, chainChecked = 0, chainWrong = 0;
        ZoneOracle(variant, checked, wrong, failedRuns, chainChecked, chainWrong);
        // A minimum of samples keeps the next check from passing simply because every point was
        // skipped.
        EXPECT_GT(checked, 500) << variant;
        EXPECT_EQ(wrong, 0) << "variant " << variant << " of " << checked << ", runs refused " << failedRuns;
        EXPECT_EQ(failedRuns, 0);
        // One owner on one star rarely turns far enough for a spoke: only
        // the other variants are sure to draw chains.
        if (variant != 0) {
            EXPECT_GT(chainChecked, 100) << variant;
        }
        EXPECT_EQ(chainWrong, 0) << "mode 1 variant " << variant << " of " << chainChecked;
    }
}

// Sums the signed shoelace terms, so clockwise rings count as negative and rings of opposite turn
// cancel. Square(0, 0, 100) gives -20000 / 2 = -10000, which is why ZoneOracle compares the
// absolute total. The casts keep the products out of int32_t arithmetic.
double RingsArea(const TRings& r) {
    double a = 0;
    for (const auto& ring : r.rings)
        for (size_t i = 0; i < ring.size(); ++i) {
            const TIntPoint& u = ring[i];
            const TIntPoint& v = ring[(i + 1) % ring.size()];
            a += double(u.x) * v.y - double(v.x) * u.y;
        }
    return a / 2;
}

// The area that an independent offset adds around the polygons: round
// joins within half the tolerance, less the polygons themselves.
double ClipperBand(const std::vector<std::vector<TIntPoint>>& polygons, double distance, double tolerance) {
    // Clipper works on integers, so the finer grid keeps its rounding small next to the tolerance.
    // Lengths grow by 1024 and areas by its square, which the return value divides out again.
    const double scale = 1024;
    ClipperLib::Paths in;
    for (const auto& p : polygons) {
        ClipperLib::Path path;
        for (const TIntPoint& v : p) path.emplace_back(ClipperLib::cInt(v.x * scale), ClipperLib::cInt(v.y * scale));
        in.push_back(path);
    }
    ClipperLib::Clipper u;
    u.AddPaths(in, ClipperLib::ptSubject, true);
    ClipperLib::Paths merged;
    // Merging first makes overlapping polygons count once. Otherwise their common part would be
    // subtracted twice from the grown area below.
    u.Execute(ClipperLib::ctUnion, merged, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    // The first argument is the miter limit, which round joins do not use. The second is how far
    // an arc may stray from the true circle: tolerance 2 gives 1024 scaled units, or one input
    // unit.
    ClipperLib::ClipperOffset offset(2, tolerance / 2 * scale);
    offset.AddPaths(merged, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths grown;
    offset.Execute(grown, distance * scale);
    double a = 0;
    for (const auto& p : grown) a += ClipperLib::Area(p);
    for (const auto& p : merged) a -= ClipperLib::Area(p);
    return std::fabs(a) / (scale * scale);
}

// Variant bit 0: two polygons; bit 1: owners per edge (else one owner);
// bit 2: each edge split at its middle into two owner pieces.
void ZoneOracle(int variant, int& checked, int& wrong, int& failedRuns, int& chainChecked, int& chainWrong) {
    // A fixed seed per variant makes a failure repeatable with the same standard library. Shapes
    // and sample points draw from one stream, so an added, removed or reordered draw changes the
    // shapes that follow.
    std::mt19937 random(160 + variant);
    for (int run = 0; run < 60; ++run) {
        std::vector<TPolygon> polygons;
        polygons.push_back(Star(random, 0, 0, 100));
        // The first star reaches at most 100 from the origin, and the second, of size 80, is
        // centred between x = 150 and 209. The pair may therefore overlap, lie close enough for
        // their fronts to meet, or stay apart.
        if (variant & 1) polygons.push_back(Star(random, 150 + int32_t(random() % 60), int32_t(random() % 80), 80));
        if (!(variant & 2))
            for (TPolygon& p : polygons) p.owners.assign(p.owners.size(), 1);
        auto feed = [&](TInput& input) {
            RQV::TInputEngine in(input.data);
            for (const TPolygon& p : polygons) {
                in.SetOwner(p.owners[0]);
                in.MoveTo(p.points[0]);
                // The loop goes one past the last point on purpose. That extra pass draws nothing
                // and only sets the owner of point 0 for the edge back to the start, which Close
                // or the split block below then draws.
                for (size_t i = 1; i <= p.points.size(); ++i) {
                    in.SetOwner(p.owners[i % p.owners.size()]);
                    if (i < p.points.size()) {
                        if (variant & 4) {
                            // The first half keeps the edge's owner; the
                            // second takes the next one through a split point.
                            const TIntPoint& a = p.points[i - 1];
                            const TIntPoint& b = p.points[i];
                            in.LineTo(TIntPoint{(a.x + b.x) / 2, (a.y + b.y) / 2});
                            // Here i is the end of the edge, whereas in Pieces it is the start, so
                            // i + 1 names the same owner as i + 2 does there.
                            in.SetOwner(p.owners[(i + 1) % p.owners.size()]);
                            in.SetSplitFlag(1);
                        }
                        in.LineTo(p.points[i]);
                    }
                }
                // Close could draw the last edge only in one piece, so its two halves are laid by
                // hand. The ring is then already back at its first point when Close is called.
                if (variant & 4) {
                    const TIntPoint& a = p.points.back();
                    const TIntPoint& b = p.points[0];
                    in.SetOwner(p.owners[0]);
                    in.LineTo(TIntPoint{(a.x + b.x) / 2, (a.y + b.y) / 2});
                    in.SetOwner(p.owners[1 % p.owners.size()]);
                    in.SetSplitFlag(1);
                    in.LineTo(b);
                }
                in.SetOwner(p.owners[0]);
                in.Close();
            }
            in.SetOwner(0);
            in.MoveTo(TIntPoint{-2000, -2000});
            in.LineTo(TIntPoint{2000, -2000});
            in.LineTo(TIntPoint{2000, 2000});
            in.LineTo(TIntPoint{-2000, 2000});
            in.Close();
            in.ClipToWorkingBox(input.data.distance);
        };
        TInput input(30);
        feed(input);
        const std::vector<TPiece> pieces = Pieces(polygons, variant);
        for (int pruning : {0, 1}) {
            // Mode 1 lays nothing along the input and adds no final front:
            // an owner's areas are the open chains of the spokes and
            // meeting lines around its zone, so each point of them lies on
            // that zone's border.
            TInput other(30);
            // Each run gets data of its own, set up and fed afresh for both pruning settings, so
            // nothing from one run can reach the next.
            other.data.mode = 1;
            other.data.pruning = pruning;
            feed(other);
            RQV::TOffsetResult r1(other.data);
            for (uint32_t o = 1; o <= 3; ++o) {
                TRings chains;
                RQV::DrawOwner(r1, chains, o);
                for (const auto& chain : chains.rings)
                    for (size_t i = 0; i < chain.size(); ++i) {
                        const TIntPoint& a = chain[i];
                        // A chain is open, so its last point is paired with itself and not with
                        // the first one. Wrapping round would test points on a closing line that
                        // the engine did not draw.
                        const TIntPoint& b = chain[i + 1 < chain.size() ? i + 1 : i];
                        for (double t : {0.0, 0.5}) {
                            const double x = a.x + t * (b.x - a.x), y = a.y + t * (b.y - a.y);
                            const int verdict = OnZoneBorder(pieces, o, x, y, other.data.distance, other.data.tolerance);
                            if (verdict < 0) continue;
                            ++chainChecked;
                            if (verdict == 0) {
                                // The count runs on over all runs of a variant, so only its first
                                // wrong point is printed.
                                if (getenv("RQV_ORACLE_TRACE") && chainWrong == 0)
                                    std::cerr << "mode 1 variant " << variant << " run " << run << " pruning " << pruning
                                              << " owner " << o << " point " << x << "," << y << "\n";
                                ++chainWrong;
                            }
                        }
                    }
            }
        }
        std::unique_ptr<RQV::TOffsetResult> result;
        try {
            result.reset(new RQV::TOffsetResult(input.data));
        } catch (const ADT::TAccessException&) {
            // A refused run skips its 400 sample points as well. Their random draws are skipped
            // with them, so the later shapes of this variant differ from those of a sequence
            // without a refusal.
            ++failedRuns;
            continue;
        }
        // Indexed directly by owner; entry 0 stays empty, since Star deals out owners 1 to 3 only.
        TRings zones[4];
        double total = 0, perimeter = 0;
        for (uint32_t o = 1; o <= 3; ++o) {
            RQV::DrawOwner(*result, zones[o], o);
            EXPECT_FALSE(zones[o].open) << variant << " " << run;
            total += RingsArea(zones[o]);
        }
        std::vector<std::vector<TIntPoint>> shapes;
        for (const TPolygon& p : polygons) {
            shapes.push_back(p.points);
            for (size_t i = 0; i < p.points.size(); ++i) {
                const TIntPoint& a = p.points[i];
                const TIntPoint& b = p.points[(i + 1) % p.points.size()];
                perimeter += std::hypot(double(b.x) - a.x, double(b.y) - a.y);
            }
        }
        // An owner's flag is set exactly when its outline reaches the
        // distance: the final front's points lie there, up to the grid.
        for (uint32_t o = 1; o <= 3; ++o) {
            if (zones[o].rings.empty()) continue;
            // Takes the largest, over the outline's points, of the distance to the nearest input
            // edge. With distance 30 a farthest point at 29 or more must go with a set flag, and a
            // nearer one with a clear flag.
            double farthest = 0;
            for (const auto& ring : zones[o].rings)
                for (const TIntPoint& q : ring) {
                    double nearest = 1e300;
                    for (const auto& shape : shapes)
                        for (size_t i = 0; i < shape.size(); ++i)
                            nearest = std::fmin(nearest, SegmentDistance(shape[i], shape[(i + 1) % shape.size()], q.x, q.y));
                    farthest = std::fmax(farthest, nearest);
                }
            RQV::TAreaOwnerMaxDistance rec;
            RQV::OwnerDistance(*result, o, &rec);
            EXPECT_EQ(rec.flag != 0, farthest >= input.data.distance - 1) << variant << " " << run << " " << o;
        }
        const double band = ClipperBand(shapes, input.data.distance, input.data.tolerance);
        // The zones of all owners are summed, so a gap between neighbours lowers the total and an
        // overlap raises it. The slack is a strip one tolerance wide along the input: a perimeter
        // of 500 with tolerance 2 allows 1000.
        EXPECT_NEAR(std::fabs(total), band, perimeter * input.data.tolerance) << variant << " " << run;
        std::uniform_real_distribution<double> px(-150, 300), py(-150, 150);
        for (int k = 0; k < 400; ++k) {
            const double x = px(random), y = py(random);
            double best = 1e300, second = 1e300;
            uint32_t owner = 0;
            bool inside = false;
            for (const TPolygon& p : polygons) {
                TRings shape;
                shape.rings.push_back(p.points);
                inside = inside || shape.Inside(x, y);
            }
            for (const TPiece& piece : pieces) {
                const double d = SegmentDistance(piece.from, piece.to, x, y);
                const uint32_t o = piece.owner;
                if (d < best) {
                    // second holds the nearest distance of an owner other than the current one, so
                    // the old best moves there only when the owner changes. Distances 10 for owner
                    // 1, 6 for owner 2 and 8 for owner 1 end with best 6, owner 2 and second 8.
                    if (o != owner) second = best;
                    best = d;
                    owner = o;
                } else if (o != owner && d < second) {
                    second = d;
                }
            }
            const double tol = input.data.tolerance;
            // Samples that the tolerance could tip either way are dropped. With distance 30 and
            // tolerance 2, best must lie between 2 and 28 and the next owner at least 4 farther
            // away. With a single owner second stays at 1e300 and excludes nothing.
            if (inside || best < tol || best > input.data.distance - tol || second < best + 2 * tol) continue;
            ++checked;
            if (!zones[owner].Inside(x, y)) {
                if (getenv("RQV_ORACLE_TRACE") && wrong == 0) {
                    std::cerr << "variant " << variant << " run " << run << " point " << x << "," << y << " owner " << owner << "\n";
                    for (const TPolygon& p : polygons) {
                        for (size_t i = 0; i < p.points.size(); ++i) std::cerr << p.points[i].x << "," << p.points[i].y << "/" << p.owners[i] << " ";
                        std::cerr << "\n";
                    }
                    for (const auto& r : zones[owner].rings) {
                        std::cerr << "ring:";
                        for (auto& q : r) std::cerr << " " << q.x << "," << q.y;
                        std::cerr << "\n";
                    }
                }
                ++wrong;
            }
        }
    }
}

}  // namespace RQVOffsetEngineTest

namespace RQVOffsetEngineTest {

TEST(RQVZoneOracleTest, ModeOneDrawsTheOpenSpokesAroundAZone) {
    // A clockwise square with an owner per edge: mode 1 lays nothing along
    // the input and no final front, so each owner gets the two spokes that
    // part its zone from its neighbours', from the corner out along the
    // diagonal to the front at the distance, each an open chain.
    for (int pruning : {0, 1}) {
        TInput input(30);
        input.data.mode = 1;
        input.data.pruning = pruning;
        {
            RQV::TInputEngine in(input.data);
            const std::vector<TIntPoint> p = Square(0, 0, 100);
            in.SetOwner(1);
            in.MoveTo(p[0]);
            for (size_t i = 1; i < p.size(); ++i) {
                // The edge that ends at p[i] gets owner i, so owner 1 has the left side from (0,0)
                // to (0,100) and owner 4 the bottom one back to the start.
                in.SetOwner(uint32_t(i));
                in.LineTo(p[i]);
            }
            in.Close();
            input.Outline(in, {{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}}, 0);
            in.ClipToWorkingBox(30);
        }
        RQV::TOffsetResult result(input.data);
        // A spoke of length 30 along the diagonal moves 30 / sqrt(2) = 21.2 on each axis, which
        // rounds to 21. The one at (0,0) therefore ends at (-21, -21).
        const int32_t r = int32_t(std::lround(30 / std::sqrt(2.0)));
        const TIntPoint corner[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
        const TIntPoint out[4] = {{-r, -r}, {-r, 100 + r}, {100 + r, 100 + r}, {100 + r, -r}};
        for (uint32_t o = 1; o <= 4; ++o) {
            TRings chains;
            RQV::DrawOwner(result, chains, o);
            EXPECT_TRUE(chains.open) << o;
            ASSERT_EQ(chains.rings.size(), 2u) << o;
            // Owner o has the edge from corner o - 1 to corner o % 4.
            for (int k : {int(o) - 1, int(o) % 4}) {
                bool found = false;
                auto same = [](const TIntPoint& a, const TIntPoint& b) { return a.x == b.x && a.y == b.y; };
                for (const auto& c : chains.rings) {
                    // The size is asserted because both points are read next. The comparison
                    // accepts a chain in either direction, from the corner outward or from the
                    // front back in.
                    ASSERT_EQ(c.size(), 2u);
                    found = found || (same(c[0], corner[k]) && same(c[1], out[k])) || (same(c[1], corner[k]) && same(c[0], out[k]));
                }
                EXPECT_TRUE(found) << "owner " << o << " corner " << k << " pruning " << pruning;
            }
        }
    }
}

}  // namespace RQVOffsetEngineTest
