// Places where two fills meet: elements, lists, lengths and sampling, and
// the boundary walkers against a walk around each vertex of seeded maps of
// overlapping rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "TCollapsion.h"
#include "TException.h"
#include "TrapperTestSupport.h"

namespace {

using namespace Trapper;
using traptest::RectMap;

using TKey = std::pair<uint32_t, int32_t>;  // head chain serial, end

// Reduces a half-edge to plain values, so that walks which hold separate copies of the same
// boundary can be compared with ==. It reads through made, which must not be null.
TKey KeyOf(const TBoundary& b, int32_t end) { return {b.made->serial, end}; }

// The straight boundary of a map from p to q.
bool FindBoundary(const RectMap& map, ADT::TIntPoint p, ADT::TIntPoint q, TBoundary& out) {
    // The out parameter is written only on success, so callers assert the result before they use
    // it.
    for (const TBoundary& b : map.Boundaries()) {
        // Comparing the run's own length with the straight distance rejects a bent run that
        // happens to join the same two points.
        if (std::fabs(GeoMapper::RunLength(b) - std::hypot(double(q.x) - p.x, double(q.y) - p.y)) > 1e-9) continue;
        const ADT::TIntPoint a = BoundaryEnd(b, 0), c = BoundaryEnd(b, 1);
        // Either orientation is accepted, so a caller that cares which end lies where has to ask
        // BoundaryEnd afterwards.
        if ((a.x == p.x && a.y == p.y && c.x == q.x && c.y == q.y) ||
            (a.x == q.x && a.y == q.y && c.x == p.x && c.y == p.y)) {
            out = b;
            return true;
        }
    }
    return false;
}

TEST(TrapCollapsion, LengthsOfSinglePlaces) {
    EXPECT_NEAR(GeoMapper::MolerMorrison(3, 4), 5.0, 1e-12);
    EXPECT_EQ(GeoMapper::MolerMorrison(0, 0), 0.0);
    RectMap map({{0, 0, 100, 100}, {100, 0, 200, 100}});
    TBoundary shared;
    ASSERT_TRUE(FindBoundary(map, {100, 0}, {100, 100}, shared));
    TCollapsionList proximity(TCollapsion::Proximity(shared, 0, shared, 1));
    // A place without a shared edge has no edge length, but each place adds 1 to the weighted
    // length, so a list of bare meetings still has something to divide.
    EXPECT_EQ(proximity.GetEdgeLength(), 0.0);
    EXPECT_EQ(proximity.GetWeightedLength(), 1.0);
    TCollapsionList edge(TCollapsion::Boundary(shared, 1));
    EXPECT_NEAR(edge.GetEdgeLength(), 100.0, 1e-9);
    // The edge gives 100 and the single place gives 1, hence 101.
    EXPECT_NEAR(edge.GetWeightedLength(), 101.0, 1e-9);
    // The measures follow an append.
    edge.Append(TCollapsion::FillPair(nullptr, nullptr));
    // A fill pair brings no edge, only its count: 100 + 2 places = 102.
    EXPECT_NEAR(edge.GetWeightedLength(), 102.0, 1e-9);
    TPointArray points;
    // Two even samples fall in the middles of two equal halves of the edge, at 25 and 75 of 100.
    // The fill pair appended above has no edge and does not shift them.
    edge.SampleEvenly(2, points);
    ASSERT_EQ(points.Count(), 2);
    const ADT::TIntPoint start = BoundaryEnd(shared, 0);
    // The map decides which way the chain runs, so the expected order is taken from its start: a
    // start at y = 0 gives 25 then 75, a start at y = 100 gives 75 then 25.
    const int32_t y0 = start.y == 0 ? 25 : 75, y1 = 100 - y0;
    EXPECT_EQ(points[0].x, 100);
    EXPECT_EQ(points[0].y, y0);
    EXPECT_EQ(points[1].x, 100);
    EXPECT_EQ(points[1].y, y1);
    edge.SampleEvenly(0, points);
    // The array held two points before this call, so a count of zero shows that SampleEvenly
    // replaces the contents of its output.
    EXPECT_EQ(points.Count(), 0);
    // Walked the other way the samples come back reversed.
    TCollapsionList back(TCollapsion::Boundary(shared, 0));
    back.SampleEvenly(2, points);
    ASSERT_EQ(points.Count(), 2);
    EXPECT_EQ(points[0].y, y1);
}

TEST(TrapCollapsion, FillsRegionsSameAndReversal) {
    RectMap map({{0, 0, 100, 100}, {100, 0, 200, 100}});
    TBoundary shared;
    ASSERT_TRUE(FindBoundary(map, {100, 0}, {100, 100}, shared));
    const TFillRef left = map.FillAt(50, 50), right = map.FillAt(150, 50);
    const TCollapsion one = TCollapsion::Boundary(shared, 1), zero = TCollapsion::Boundary(shared, 0);
    // Which fill comes first depends on the direction of the chain, so both orders are accepted
    // here and only their relation to the other side is fixed below.
    EXPECT_TRUE((one.GetFirstFill() == left && one.GetSecondFill() == right) ||
                (one.GetFirstFill() == right && one.GetSecondFill() == left));
    // Taking the same boundary from side 0 swaps the two fills.
    EXPECT_EQ(zero.GetFirstFill(), one.GetSecondFill());
    EXPECT_EQ(one.GetFirstRegion().node, map.At(one.GetFirstFill() == left ? 50 : 150, 50).node);
    TSpan span;
    ASSERT_TRUE(one.GetSpan(span));
    // The span for a side ends at the boundary end with the same number, here end 1.
    EXPECT_EQ(span.end.x, BoundaryEnd(shared, 1).x);
    EXPECT_EQ(span.end.y, BoundaryEnd(shared, 1).y);
    const TCollapsion pair = TCollapsion::FillPair(left, right);
    // A fill pair names two fills without saying where they meet, so it yields neither a span nor
    // valid regions.
    EXPECT_FALSE(pair.GetSpan(span));
    EXPECT_FALSE(pair.GetFirstRegion().IsValid());
    EXPECT_TRUE(TCollapsion().IsEmpty());
    EXPECT_FALSE(pair.IsEmpty());
    // Each place differs from its own reversal, as the loop requires: the fills are distinct and
    // the proximity uses two different sides. A place symmetric in both halves could not pass the
    // first IsSame check.
    const TCollapsion places[] = {pair, one, TCollapsion::Proximity(shared, 0, shared, 1)};
    for (const TCollapsion& c : places) {
        TCollapsion once, twice;
        // Passing true copies the place with its two halves swapped; doing it twice must give back
        // the original.
        once.CopyFrom(c, true);
        EXPECT_FALSE(once.IsSame(c));
        twice.CopyFrom(once, true);
        EXPECT_TRUE(twice.IsSame(c));
        EXPECT_EQ(once.GetFirstFill(), c.GetSecondFill());
    }
    TCollapsionList list(one);
    // Contains also accepts the reversal of a stored place: the list holds side 1 and is asked for
    // side 0.
    EXPECT_TRUE(list.Contains(zero));
    list.Append(TCollapsion::Proximity(shared, 0, shared, 1));
    EXPECT_TRUE(list.Contains(TCollapsion::Proximity(shared, 1, shared, 0)));
    // Reversal swaps the halves but keeps each half's side, so (0, 1) matches (1, 0) and not (0,
    // 0).
    EXPECT_FALSE(list.Contains(TCollapsion::Proximity(shared, 0, shared, 0)));
    EXPECT_FALSE(list.Contains(pair));
    TCollapsionList::TCursor cursor(list);
    TCollapsion c;
    int n = 0;
    while (cursor.Next(c)) ++n;
    EXPECT_EQ(n, 2);
    EXPECT_THROW(list.Next(nullptr), ADT::TAccessException);
}

TEST(TrapCollapsion, CopiesShareOnlyASharedAllocator) {
    // The allocator's block size has to be that of a list node, and it is declared before the
    // lists so that it is destroyed after them.
    ADT::TFixedSizeAllocator shared(sizeof(TCollapsionList::Node), 16);
    TCollapsionList withShared(TCollapsion(), &shared);
    TCollapsionList copy(withShared);
    EXPECT_EQ(copy.GetAllocator(), &shared);
    EXPECT_FALSE(copy.OwnsAllocator());
    // The braces matter: with TCollapsion() as the sole argument this line would declare a
    // function instead of a list.
    TCollapsionList own(TCollapsion{});
    TCollapsionList ownCopy(own);
    EXPECT_TRUE(ownCopy.OwnsAllocator());
    // A list that owns its allocator must not lend it to a copy, because the copy could outlive
    // it. The copy gets one of its own.
    EXPECT_NE(ownCopy.GetAllocator(), own.GetAllocator());
    // The empty place the list was built from counts as an element and is copied too.
    EXPECT_EQ(ownCopy.Count(), 1);
}

TEST(TrapCollapsion, SampleAtOffsetsAcrossTheChain) {
    int checked = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        RectMap map(traptest::RandomBoxes(seed, 5));
        for (const TBoundary& b : map.Boundaries()) {
            for (int32_t side : {0, 1}) {
                TCollapsionList list(TCollapsion::Boundary(b, side));
                // Fractions run along the weighted length of the list; 0.0 and 1.0 test the two
                // ends, where the chain has no neighbour on one side.
                const double fractions[] = {0.0, 0.1, 0.37, 0.5, 0.9, 1.0};
                TPointArray chain, first, second;
                list.SampleAt(6, fractions, &chain, 10.0, &first, &second);
                ASSERT_EQ(chain.Count(), 6);
                ASSERT_EQ(first.Count(), 6);
                ASSERT_EQ(second.Count(), 6);
                for (int32_t i = 0; i < 6; ++i) {
                    const double d1 = std::hypot(first[i].x - chain[i].x, first[i].y - chain[i].y);
                    const double d2 = std::hypot(second[i].x - chain[i].x, second[i].y - chain[i].y);
                    // The side points are asked for at distance 10; the tolerance of 1 leaves room
                    // for rounding to whole units.
                    EXPECT_NEAR(d1, 10.0, 1.0);
                    EXPECT_NEAR(d2, 10.0, 1.0);
                }
                // Away from the boundary's corners the side points lie in
                // the place's regions (rectangle edges are 100 units
                // apart).
                for (int32_t i = 0; i < 6; ++i) {
                    // Finds the distance from the sample to the closest vertex of the run. Within
                    // 15 units of a corner an offset of 10 may already cross another edge, so such
                    // samples are skipped.
                    GeoMapper::TRunPointWalk walk(b, true);
                    ADT::TIntPoint v;
                    double nearest = 1e300;
                    while (walk.Next(v)) nearest = std::min(nearest, std::hypot(v.x - chain[i].x, v.y - chain[i].y));
                    if (nearest < 15) continue;
                    ++checked;
                    // The first array must lie on the side of the first region and the second
                    // array on the other; swapped outputs would fail here even though the
                    // distances above are right.
                    EXPECT_EQ(map.At(first[i].x, first[i].y).node, list.Head()->value.GetFirstRegion().node);
                    EXPECT_EQ(map.At(second[i].x, second[i].y).node, list.Head()->value.GetSecondRegion().node);
                }
                // Appended, optional outputs.
                list.SampleAt(1, fractions + 3, &chain, 10.0, nullptr, nullptr);
                // One sample at fraction 0.5 joins the six already there, so SampleAt adds to its
                // output where SampleEvenly replaces it. The side arrays may be null.
                EXPECT_EQ(chain.Count(), 7);
            }
        }
    }
    // Keeps the region checks from passing merely because nearly all samples were skipped as too
    // close to a corner.
    EXPECT_GT(checked, 100);
}

TEST(TrapCollapsion, SampleAtProximityAndFillPairs) {
    RectMap map({{0, 0, 100, 100}, {100, 100, 200, 200}});
    // The two squares meet at (100, 100) only.
    std::vector<TBoundary> at;
    for (const TBoundary& b : map.Boundaries())
        for (int32_t e : {0, 1}) {
            const ADT::TIntPoint p = BoundaryEnd(b, e);
            if (p.x == 100 && p.y == 100) at.push_back(b);
        }
    ASSERT_GE(at.size(), 2u);
    TCollapsionList list(TCollapsion::FillPair(nullptr, nullptr));
    const TBoundary& b = at[0];
    // The proximity must be given the end that lies on the shared corner, whichever way the chain
    // runs.
    const int32_t side = BoundaryEnd(b, 1).x == 100 && BoundaryEnd(b, 1).y == 100 ? 1 : 0;
    list.Append(TCollapsion::Proximity(b, side, b, side));
    // Neither place has an edge, so each weighs 1. Fraction 0.25 lands at 0.5, inside the fill
    // pair, and 0.75 lands at 1.5, inside the proximity.
    EXPECT_EQ(list.GetWeightedLength(), 2.0);
    const double fractions[] = {0.25, 0.75};
    TPointArray chain, first, second;
    list.SampleAt(2, fractions, &chain, 10.0, &first, &second);
    ASSERT_EQ(chain.Count(), 2);
    // A fill pair has no position, and its samples come out at the origin.
    EXPECT_EQ(chain[0].x, 0);
    EXPECT_EQ(first[0].y, 0);
    EXPECT_EQ(chain[1].x, 100);
    EXPECT_EQ(chain[1].y, 100);
    ADT::TIntPoint corner;
    // At a bare corner there is no edge to step away from, so the side point is the one
    // CornerOffset computes for the same end and distance.
    ASSERT_TRUE(CornerOffset(b, side, 10.0, corner));
    EXPECT_EQ(first[1].x, corner.x);
    EXPECT_EQ(first[1].y, corner.y);
    EXPECT_NEAR(std::hypot(corner.x - 100, corner.y - 100), 10.0, 1.0);
}

// The half-edges ending at a vertex in the order of their directions
// there, counter-clockwise.
std::vector<std::pair<TBoundary, int32_t>> AroundVertex(const std::vector<TBoundary>& all, ADT::TIntPoint p) {
    std::vector<std::pair<double, std::pair<TBoundary, int32_t>>> found;
    for (const TBoundary& b : all) {
        // A closed run has no end that meets other boundaries, so it takes no place in the order
        // around a vertex.
        if (b.closed) continue;
        for (int32_t e : {0, 1}) {
            const ADT::TIntPoint q = BoundaryEnd(b, e);
            if (q.x != p.x || q.y != p.y) continue;
            // The walk is started from end e, so its first point is the vertex itself and the
            // second gives the direction in which the run leaves. A run with both ends at p is
            // entered twice, once for each end.
            GeoMapper::TRunPointWalk walk(b, e == 0);
            ADT::TIntPoint first, next;
            walk.Next(first);
            walk.Next(next);
            found.push_back({std::atan2(double(next.y) - p.y, double(next.x) - p.x), {b, e}});
        }
    }
    // Angles from atan2 grow counter-clockwise from -pi to pi, so ascending order is one full turn
    // around the vertex.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<TBoundary, int32_t>> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
}

// The walk the walkers make, on the geometric order around each vertex:
// `turn` is the rotation (+1 or -1) that stepping mode 0 takes.
struct ModelStepper {
    std::vector<std::pair<TBoundary, int32_t>> ring;
    // Slots in the ring: start is the boundary the walk sets out from, end is the last slot it may
    // return, and direction is +1 or -1.
    int start = 0, current = 0, end = 0, direction = 1;
    bool active = false;
    // Puts the stepper on b's slot at the vertex of the given side. The first `ahead` results are
    // dropped and the walk stops `back` slots short of a full turn. In a ring of four with start 0
    // and dir 1, ahead 0 and back 2 yield slots 1 and 2, while ahead 1 and back 1 yield 2 and 3.
    // The boundary must be open and belong to `all`, or it has no slot in the ring.
    void Start(const std::vector<TBoundary>& all, const TBoundary& b, int32_t side, int dir, int ahead, int back) {
        ring = AroundVertex(all, BoundaryEnd(b, side));
        active = false;
        for (size_t i = 0; i < ring.size(); ++i)
            if (SameBoundary(ring[i].first, b) && ring[i].second == side) start = int(i);
        const int d = int(ring.size());
        direction = dir;
        current = start;
        // In C++ the remainder of a negative number is negative, so d is added before the second
        // modulo: start 0, back 2, d 4 gives -2, then 2.
        end = ((start - back * dir) % d + d) % d;
        active = true;
        for (int i = 0; i < ahead; ++i) {
            std::pair<TBoundary, int32_t> ignored;
            if (!Next(ignored)) return;
        }
    }
    bool Next(std::pair<TBoundary, int32_t>& out) {
        if (!active) return false;
        const int d = int(ring.size());
        current = ((current + direction) % d + d) % d;
        // Coming back to the start ends the walk without a result, which also covers vertices with
        // so few boundaries that the end slot coincides with the start.
        if (current == start) {
            active = false;
            return false;
        }
        // The end slot itself is still returned; only the call after it fails.
        if (current == end) active = false;
        out = ring[current];
        return true;
    }
};

// Lists the half-edges a walker should report for one end of s. A main stepper turns around that
// end, and each boundary it passes that is shorter than the limit starts a secondary stepper
// around its far end. The neighbours of s in the ring are never reported themselves, though their
// far ends are still walked.
std::vector<TKey> ModelWalk(const std::vector<TBoundary>& all, const TBoundary& s, int32_t side, double limit,
                            bool backward, int turn) {
    std::vector<TKey> out;
    if (s.closed) return out;
    const ADT::TIntPoint p = BoundaryEnd(s, side);
    ModelStepper main, secondary;
    auto spawn = [&](const std::pair<TBoundary, int32_t>& r) {
        secondary.active = false;
        if (!(limit > 0)) return;
        const ADT::TIntPoint q = BoundaryEnd(r.first, 1 - r.second);
        // A boundary that returns to the starting point would repeat the main walk, so it starts
        // nothing. The length test is strict: a run of 100 needs a limit above 100.
        if ((q.x == p.x && q.y == p.y) || !(GeoMapper::RunLength(r.first) < limit)) return;
        if (!backward)
            secondary.Start(all, r.first, 1 - r.second, turn, 1, 1);
        else
            secondary.Start(all, r.first, 1 - r.second, -turn, 0, 2);
    };
    std::pair<TBoundary, int32_t> r, kept;
    // With four boundaries, s in slot 0 and turn 1, the forward stepper yields slots 1 and 2 and
    // the backward one 2 and 3. Both walks report only slot 2: the forward one swallows its first
    // result below, the backward one never reports its last.
    main.Start(all, s, side, turn, backward ? 1 : 0, backward ? 1 : 2);
    bool haveKept = false;
    if (main.Next(r)) {
        spawn(r);
        kept = r;
        haveKept = backward;
    }
    for (int guard = 0; guard < 100000; ++guard) {
        // The secondary is drained before the main stepper moves, because the next spawn
        // overwrites it.
        if (secondary.active && secondary.Next(r)) {
            out.push_back(KeyOf(r.first, r.second));
            continue;
        }
        if (!backward) {
            if (!main.Next(r)) break;
            // Forward, a boundary is reported before those found at its far end.
            spawn(r);
            out.push_back(KeyOf(r.first, r.second));
            continue;
        }
        if (!haveKept) break;
        // Backward, each boundary is held for one step, so those at its far end are reported
        // before it. The last one held is dropped when the main stepper runs out.
        const auto previous = kept;
        if (!main.Next(r)) break;
        spawn(r);
        kept = r;
        out.push_back(KeyOf(previous.first, previous.second));
    }
    return out;
}

// Collects what the real walker reports and checks that each place is a proximity whose first half
// is still the half-edge the walk started from.
std::vector<TKey> RealWalk(const TBoundary& s, int32_t side, double limit, bool backward) {
    std::vector<TKey> out;
    std::unique_ptr<TBoundaryWalker> walker;
    if (backward)
        walker.reset(new TBackwardWalker(s, side, limit));
    else
        walker.reset(new TForwardWalker(s, side, limit));
    TCollapsion c;
    while (walker->Next(c)) {
        EXPECT_EQ(c.kind, TCollapsion::kProximity);
        EXPECT_TRUE(SameBoundary(c.first, s));
        EXPECT_EQ(c.firstSide, side);
        out.push_back(KeyOf(c.second, c.secondSide));
        // Bounds the walk so that a walker that fails to stop gives a failed comparison instead of
        // a hanging test.
        if (out.size() > 10000) break;
    }
    return out;
}

TEST(TrapWalkers, AgreeWithAWalkAroundEachVertex) {
    int walks = 0, matchPlus = 0, matchMinus = 0, nonEmpty = 0, secondaries = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        RectMap map(traptest::RandomBoxes(seed, 7, 6));
        std::vector<TBoundary> all;
        GeoMapper::TGraph::TBoundaryIterator it(*map.graph);
        while (it.Next()) all.push_back(GeoMapper::MakeRun(it.currentChain));
        for (const TBoundary& b : map.Boundaries())
            for (int32_t side : {0, 1})
                for (double limit : {0.0, 150.0, 1e9})
                    for (bool backward : {false, true}) {
                        // Limit 0 switches secondaries off, 150 admits only boundaries shorter
                        // than that, and 1e9 is there to let long ones through.
                        const std::vector<TKey> real = RealWalk(b, side, limit, backward);
                        ++walks;
                        if (!real.empty()) ++nonEmpty;
                        if (limit == 0) {
                            // Without secondaries the two walkers agree.
                            EXPECT_EQ(real, RealWalk(b, side, 0.0, !backward));
                        } else if (real.size() > RealWalk(b, side, 0.0, backward).size()) {
                            ++secondaries;
                        }
                        // The model is run with both rotations, since the test does not presume
                        // which way mode 0 turns. Short or empty walks can match both, so the two
                        // counts may overlap.
                        if (real == ModelWalk(all, b, side, limit, backward, 1)) ++matchPlus;
                        if (real == ModelWalk(all, b, side, limit, backward, -1)) ++matchMinus;
                    }
    }
    // One rotation explains every walk.
    EXPECT_TRUE(matchPlus == walks || matchMinus == walks) << walks << " " << matchPlus << " " << matchMinus;
    // These floors make sure that the agreement was tested on walks with results and on walks that
    // secondaries made longer.
    EXPECT_GT(nonEmpty, walks / 10);
    EXPECT_GT(secondaries, 0);
}

TEST(TrapWalkers, LimitsAndSkippedStarts) {
    // A plus of four squares around (100, 100), and a fifth square on the
    // right so that the shared edge of length 100 ends at higher degree.
    RectMap map({{0, 0, 100, 100}, {100, 100, 200, 200}, {0, 100, 100, 200}, {100, 0, 200, 100},
                 {200, 0, 300, 100}});
    TBoundary s;
    ASSERT_TRUE(FindBoundary(map, {0, 100}, {100, 100}, s));
    const int32_t side = BoundaryEnd(s, 1).x == 100 ? 1 : 0;
    TCollapsion c;
    // At the centre of the plus one boundary is not next to s: the edge
    // from (100, 100) to (200, 100).
    TForwardWalker plain(s, side, 0.0);
    // Four boundaries meet at the centre. Without s and its two neighbours in the ring, only the
    // one opposite is left.
    ASSERT_TRUE(plain.Next(c));
    EXPECT_FALSE(plain.Next(c));
    const std::vector<TKey> exact = RealWalk(s, side, 100.0, false);
    const std::vector<TKey> longer = RealWalk(s, side, 100.5, false);
    // Boundaries exactly as long as the limit spawn nothing.
    EXPECT_EQ(exact.size(), 1u);
    // All inner edges here are 100 long, so raising the limit to 100.5 is enough to let them start
    // secondaries.
    EXPECT_GT(longer.size(), 1u);
    // A start marked as not examined yields nothing in either direction, whatever the limit. The
    // mark has to be taken off again for the last walk on s.
    SetNotExamined(s, true);
    EXPECT_TRUE(IsNotExamined(s));
    EXPECT_TRUE(RealWalk(s, side, 1e9, false).empty());
    EXPECT_TRUE(RealWalk(s, side, 1e9, true).empty());
    SetNotExamined(s, false);
    EXPECT_FALSE(RealWalk(s, side, 0.0, true).empty());
    // A closed loop meets nothing.
    RectMap loop({{0, 0, 100, 100}});
    // A lone rectangle has no vertex where boundaries meet, so its outline is a single closed run.
    for (const TBoundary& b : loop.Boundaries()) {
        EXPECT_TRUE(b.closed);
        EXPECT_TRUE(RealWalk(b, 1, 1e9, false).empty());
        EXPECT_TRUE(RealWalk(b, 0, 1e9, true).empty());
    }
}

}  // namespace

namespace {

// Tallies what a run draws: end points, segments and the summed segment length, all accumulated
// over successive calls.
class CountingListener : public Trapper::TUIListener {
public:
    void DrawPoint(int32_t, const ADT::TIntPoint&) override { ++points; }
    void DrawSegment(int32_t, const Trapper::TSegmentRecord& s) override {
        ++segments;
        length += std::hypot(s.dx, s.dy);
    }
    int points = 0, segments = 0;
    double length = 0;
};

TEST(TrapUIInterface, DrawRunPassesPointsAndSegmentsToAListener) {
    RectMap loop({{0, 0, 100, 100}});
    RectMap two({{0, 0, 100, 100}, {100, 0, 200, 100}});
    auto listener = std::make_shared<CountingListener>();
    Trapper::TUIInterface ui;
    // No listener is set yet. The counts checked below also show that this draw is not delivered
    // later.
    ui.DrawRun(1, &loop.Boundaries()[0], 0, 0);
    ui.SetListener(listener);
    ui.DrawRun(1, &loop.Boundaries()[0], 0, 0);
    // A closed run has no ends to mark, so only its four sides of 100 arrive.
    EXPECT_EQ(listener->points, 0);
    EXPECT_EQ(listener->segments, 4);
    EXPECT_NEAR(listener->length, 400, 1e-9);
    TBoundary shared;
    ASSERT_TRUE(FindBoundary(two, {100, 0}, {100, 100}, shared));
    ui.DrawRun(1, &shared, 0, 0);
    // An open run adds a point for each end and its single segment, which brings the running
    // segment count from 4 to 5.
    EXPECT_EQ(listener->points, 2);
    EXPECT_EQ(listener->segments, 5);
    ui.DrawRun(1, nullptr, 0, 0);
    EXPECT_EQ(listener->segments, 5);
}

}  // namespace
