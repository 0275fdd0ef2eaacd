// Segment cursors, vertex iterators and segment walkers over exact cut
// chains: the points of a cursor by direction, the step to the previous
// segment across chains, bands above, below and around a chain, windowed
// walks and box queries against brute-force scans, contour walks and the
// perimeter, and a broken ring that ends in an exception instead of a hang.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "TChainWalk.h"
#include "TException.h"
#include "TPointMeasure.h"

namespace {

using namespace GeoMapper;
using ADT::TBigInt;
using ADT::TRational;
using ADT::TRatPoint;

TOpaqueElementAttribute gCWOpaque;

// An ascending input chain of n points with y rising by 10 and x wandering.
struct WalkArray {
    // The x values lie between -100 and 99, and a fixed seed gives the same shape on each run.
    // Closing the path adds a descending edge of two points, so n has to be above 2 for the point
    // count to single out the ascending chain.
    explicit WalkArray(int n, uint32_t seed = 1) {
        std::mt19937 rng(seed);
        Input::TPath* p = stack.GetRoot()->AddElement(&gCWOpaque);
        p->MoveTo(0, 0);
        for (int i = 1; i < n; ++i) p->LineTo(int(rng() % 200) - 100, 10 * i);
        stack.body->Finish();
        // The path also holds the closing edge, so the wanted chain is picked by its number of
        // points.
        for (const Input::TInputChain* c = p->firstChain; c; c = c->nextInPath)
            if (c->count == n) chain = c;
    }
    Input::TStack stack;
    const Input::TInputChain* chain = nullptr;
};

// Cuts a chain out of input vertices first to last, with optional exact points before and after
// them. Vertex index 0 is kept for the explicit start, input vertex first has index 1, and an
// explicit end comes after the last input vertex. Without a start the valid indices therefore
// begin at 1.
TRatCutChain* Finished(TChainList& list, const Input::TInputChain* array, int first, int last,
                       const TRatPoint* start = nullptr, const TRatPoint* end = nullptr) {
    TRatCutChain* c = list.NewWholeRatChain(array, 0);
    c->SetStart(start, first);
    c->SetEnd(end, last);
    return c;
}

// Runs the iterator to its end, so it has to be set up again before each further call.
std::vector<int> Indices(TChainVertexIterator& it) {
    std::vector<int> out;
    TPointRef p;
    int k;
    while (it.Next(p, k)) out.push_back(k);
    return out;
}

TEST(GMChainWalk, CursorPointsFollowTheDirection) {
    WalkArray a(5);
    TChainList list;
    // Points are homogeneous, x and y over a common weight, so this is (1/2, 9/2). The chain then
    // has vertices 0 to 3: the start and input vertices 1, 2 and 3.
    const TRatPoint s(TBigInt(1), TBigInt(9), TBigInt(2));
    TRatCutChain* c = Finished(list, a.chain, 1, 3, &s);
    TPointRef first, second;
    // Segment 0 runs from the explicit start to input vertex 1. Walking up, the start is its first
    // point; walking down, the same segment ends there, so it is the second.
    ASSERT_TRUE(TSegmentCursor(c, 0, true).FirstPoint(first));
    EXPECT_EQ(first.exact, c->start);
    ASSERT_TRUE(TSegmentCursor(c, 0, false).SecondPoint(second));
    EXPECT_EQ(second.exact, c->start);
    EXPECT_FALSE(TSegmentCursor(c, 3, true).FirstPoint(first));  // past the last segment
    EXPECT_FALSE(TSegmentCursor(nullptr, 0, true).IsValid());
    // The supporting input segment gives the direction of a segment with
    // an explicit end.
    ADT::TBigInt dx, dy;
    ASSERT_TRUE(TSegmentCursor(c, 0, true).Direction(dx, dy));
    // The expected direction is that of the whole input segment 0 to 1, with dy 10, although the
    // cut segment begins at height 9/2. Walking down negates it.
    EXPECT_EQ(dx, TBigInt(a.chain->points[1].x - a.chain->points[0].x));
    EXPECT_EQ(dy, TBigInt(10));
    ASSERT_TRUE(TSegmentCursor(c, 0, false).Direction(dx, dy));
    EXPECT_EQ(dy, TBigInt(-10));
    // Side of points: right of the walk is +1.
    const ADT::TIntPoint farRight{1000, 15}, farLeft{-1000, 15};
    // Segment 1 spans y 10 to 20, so points at y 15 lie level with its middle, and x of 1000 or
    // -1000 is far outside the input's range. Turning the walk round turns the sign.
    EXPECT_EQ(TSegmentCursor(c, 1, true).SideOfPoint(TPointRef{&farRight, nullptr}), 1);
    EXPECT_EQ(TSegmentCursor(c, 1, false).SideOfPoint(TPointRef{&farRight, nullptr}), -1);
    EXPECT_EQ(TSegmentCursor(c, 1, true).SideOfPoint(TPointRef{&farLeft, nullptr}), -1);
    EXPECT_TRUE(TSegmentCursor(c, 0, true).Contains(s));
}

TEST(GMChainWalk, PreviousSegmentCrossesToThePreviousChain) {
    WalkArray a(8);
    TChainList list;
    TRatCutChain* c = Finished(list, a.chain, 3, 6);
    TRatCutChain* before = Finished(list, a.chain, 0, 3);
    c->side[1].previous = before;
    c->side[1].flags = TChainSide::kPreviousSide;  // on before's side 1
    TSegmentCursor out;
    TPointRef f, s;
    // Within a chain the step just lowers the index, from 2 to 1. Index 1 is the first segment
    // here, as there is no explicit start, so the next step has to follow the previous link of
    // side 1 onto the last segment of before.
    ASSERT_TRUE(TSegmentCursor(c, 2, true).PreviousSegment(out, f, s));
    EXPECT_EQ(out.chain, c);
    EXPECT_EQ(out.k, 1);
    ASSERT_TRUE(TSegmentCursor(c, 1, true).PreviousSegment(out, f, s));
    EXPECT_EQ(out.chain, before);
    EXPECT_EQ(out.k, before->LastVertexIndex() - 1);
    EXPECT_EQ(out.d, 1);
    // The second point of the segment found is the shared input vertex 3, where c begins.
    EXPECT_EQ(s.integer, &a.chain->points[3]);
    // A one-segment chain closing on itself comes back to the same segment.
    TRatCutChain* loop = Finished(list, a.chain, 0, 1);
    // The previous link leads back to the very segment the cursor stands on, which is reported as
    // no previous segment, the same as a missing link.
    loop->side[1].previous = loop;
    loop->side[1].flags = TChainSide::kPreviousSide;
    EXPECT_FALSE(TSegmentCursor(loop, 1, true).PreviousSegment(out, f, s));
    TRatCutChain* alone = Finished(list, a.chain, 0, 2);
    EXPECT_FALSE(TSegmentCursor(alone, 1, true).PreviousSegment(out, f, s));
}

TEST(GMChainWalk, BandsAboveBelowAndAroundAChain) {
    WalkArray a(10);
    TChainList list;
    const TRatPoint s(TBigInt(0), TBigInt(25), TBigInt(1)), e(TBigInt(0), TBigInt(75), TBigInt(1));
    TRatCutChain* c = Finished(list, a.chain, 3, 7, &s, &e);  // vertices 0..6, y 25, 30..70, 75
    TChainVertexIterator it;
    it.SetUp(c, true);
    EXPECT_EQ(Indices(it), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // With these flags the walk down leaves out the vertex it would begin with, 6, and still
    // reaches 0.
    it.SetUp(c, false, false, true);
    EXPECT_EQ(Indices(it), (std::vector<int>{5, 4, 3, 2, 1, 0}));
    // A band beyond either end still yields one segment, the nearest, rather than nothing.
    it.SetUpWindow(c, true, 1000, 2000);
    EXPECT_EQ(Indices(it), (std::vector<int>{5, 6}));  // just the last segment
    it.SetUpWindow(c, true, -2000, -1000);
    EXPECT_EQ(Indices(it), (std::vector<int>{0, 1}));  // just the first
    it.SetUpWindow(c, true, -2000, 2000);
    EXPECT_EQ(Indices(it), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // The range is widened to whole segments: y 45 lies between vertices 2 (40) and 3 (50), y 52
    // between 3 and 4 (60), so the walk down gives 4, 3, 2.
    it.SetUpWindow(c, false, 45, 52);
    EXPECT_EQ(Indices(it), (std::vector<int>{4, 3, 2}));
    // A band of zero height exactly on vertex 3 touches the segments on both sides of it, so
    // vertices 2 to 4 are needed. The bounds lo and hi are exclusive, one beyond that range at
    // each end.
    it.SetUpWindow(c, true, 50, 50);
    EXPECT_EQ(Indices(it), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(it.lo, 1);
    EXPECT_EQ(it.hi, 5);
}

// Windowed vertex ranges and walks hold every segment that meets the band
// (and the window), by a scan of all segments.
TEST(GMChainWalk, SeededWindowedWalksAgainstScans) {
    WalkArray a(60, 7);
    std::mt19937 rng(267);
    for (int round = 0; round < 3000; ++round) {
        TChainList list;
        const int first = int(rng() % 30), last = first + 1 + int(rng() % 28);
        // An explicit start needs an input vertex before first to lie on a supporting segment, so
        // it is ruled out when first is 0.
        const bool withStart = first > 0 && rng() % 2, withEnd = last + 1 < 60 && rng() % 2;
        // Explicit ends halfway along the supporting input segments.
        const ADT::TIntPoint& p0 = a.chain->points[first > 0 ? first - 1 : 0];
        const ADT::TIntPoint& p1 = a.chain->points[first];
        const ADT::TIntPoint& q0 = a.chain->points[last];
        const ADT::TIntPoint& q1 = a.chain->points[last + 1 < 60 ? last + 1 : last];
        // Adding the two end points and using weight 2 gives the exact midpoint, with no rounding
        // when a sum is odd.
        const TRatPoint s(TBigInt(p0.x) + TBigInt(p1.x), TBigInt(p0.y) + TBigInt(p1.y), TBigInt(2));
        const TRatPoint e(TBigInt(q0.x) + TBigInt(q1.x), TBigInt(q0.y) + TBigInt(q1.y), TBigInt(2));
        TRatCutChain* c = Finished(list, a.chain, first, last, withStart ? &s : nullptr, withEnd ? &e : nullptr);
        // The bands begin between -50 and 649 while the input spans y 0 to 590, so some miss the
        // chain or hang over an end. Both kinds of window may also have zero size.
        const int y0 = int(rng() % 700) - 50, y1 = y0 + int(rng() % 120);
        const int x0 = int(rng() % 240) - 120, x1 = x0 + int(rng() % 100);
        std::set<int> wanted, wantedInBox;
        for (int k = c->FirstValidIndex(); k < c->LastVertexIndex(); ++k) {
            const TPointRef u = c->Vertex(k), v = c->Vertex(k + 1);
            // Since u is below v, the segment meets the closed band unless it ends under y0 or
            // begins over y1; touching counts.
            const bool meetsBand = CompareY(v, y0) >= 0 && CompareY(u, y1) <= 0;
            if (meetsBand) wanted.insert(k);
            // A segment is ruled out sideways only when both ends lie beyond the same edge of the
            // window. A slanted one that merely passes a corner is still wanted.
            const bool bothLeft = CompareX(u, x0) < 0 && CompareX(v, x0) < 0;
            const bool bothRight = CompareX(u, x1) > 0 && CompareX(v, x1) > 0;
            if (meetsBand && !bothLeft && !bothRight) wantedInBox.insert(k);
        }
        for (bool d : {true, false}) {
            TChainVertexIterator it;
            it.SetUpWindow(c, d, y0, y1);
            std::vector<int> got = Indices(it);
            ASSERT_FALSE(got.empty());
            // The vertices have to come without gaps or repeats, since each neighbouring pair
            // stands for one walked segment.
            for (size_t i = 1; i < got.size(); ++i) ASSERT_EQ(got[i], got[i - 1] + (d ? 1 : -1));
            std::set<int> walked;
            // A segment is named by its lower vertex, so the smaller index of the pair serves both
            // directions.
            for (size_t i = 1; i < got.size(); ++i) walked.insert(std::min(got[i], got[i - 1]));
            // The walk may give more segments than wanted but must not miss one, so this tests
            // inclusion, not equality.
            for (int k : wanted) ASSERT_TRUE(walked.count(k)) << round << " segment " << k;
            TChainSegmentWalker w(c, d);
            w.SetWindow(x0, x1, y0, y1);
            w.Restart();
            TPointRef f, g;
            TSegmentCursor cursor;
            std::set<int> inBox;
            while (w.Next(f, g, cursor)) {
                ASSERT_TRUE(cursor.IsValid());
                // The cursor's k is the lower vertex index when walking down as well, so it
                // compares directly with the scanned numbers.
                inBox.insert(cursor.k);
            }
            for (int k : wantedInBox) ASSERT_TRUE(inBox.count(k)) << round << " segment " << k;
        }
    }
}

TEST(GMChainWalk, SeededBoxQueriesAgainstScans) {
    WalkArray a(200, 3);
    std::mt19937 rng(268);
    TChainList list;
    std::vector<TRatCutChain*> chains;
    for (int i = 0; i < 400; ++i) {
        const int first = int(rng() % 190);
        chains.push_back(Finished(list, a.chain, first, first + 1 + int(rng() % 9)));
    }
    for (int round = 0; round < 300; ++round) {
        // Every third round moves a chain that is already in the list, so the queries also test
        // that the boxes follow changed ends. The start has to be set first, because the new end
        // is counted from c->first.
        if (round % 3 == 0) {
            TRatCutChain* c = chains[rng() % chains.size()];
            c->SetStart(nullptr, int(rng() % 190));
            c->SetEnd(nullptr, std::min(199, c->first + 1 + int(rng() % 9)));
        }
        ADT::TIntBox w;
        w.xMin = int(rng() % 240) - 120;
        w.xMax = w.xMin + int(rng() % 60);
        w.yMin = int(rng() % 2000);
        w.yMax = w.yMin + int(rng() % 300);
        std::set<TCutChain*> want, got;
        for (TCutChain* c : chains) {
            ADT::TIntBox b;
            ASSERT_TRUE(c->GetBox(b));
            // Boxes that merely touch count as overlapping, as in a closed window.
            if (b.xMin <= w.xMax && w.xMin <= b.xMax && b.yMin <= w.yMax && w.yMin <= b.yMax) want.insert(c);
        }
        ADT::TBoxTree* q = list.BeginQuery(w);
        while (TCutChain* c = list.NextHit(q)) got.insert(c);
        list.EndQuery(q);
        // Equality also rules out hits whose box misses the window. Collecting into sets makes the
        // order of the hits irrelevant.
        ASSERT_EQ(got, want) << round;
    }
}

// A square of four chains around a closed region, each walked on side 1.
struct Square {
    Square() {
        Input::TPath* p = stack.GetRoot()->AddElement(&gCWOpaque);
        p->MoveTo(0, 0);
        p->LineTo(0, 10);
        stack.body->Finish();
        array = p->firstChain;  // (0, 0), (0, 10)
        // Start and end of each edge as x, y, x, y, counter-clockwise: bottom, right, top, left.
        // Each end is the next row's start, so the ring closes.
        const int32_t xs[4][4] = {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}};
        for (int i = 0; i < 4; ++i) {
            const TRatPoint s(TBigInt(xs[i][0]), TBigInt(xs[i][1]), TBigInt(1));
            const TRatPoint e(TBigInt(xs[i][2]), TBigInt(xs[i][3]), TBigInt(1));
            // With no input chain behind it, the cut chain consists of its two explicit points, a
            // single segment from index 0 to 1. Side 1 walks it from start to end, even for the
            // left edge, which runs down.
            TRatCutChain* c = list.NewWholeRatChain(nullptr, 0);
            c->SetStart(&s, 0);
            c->SetEnd(&e, 0);
            chains[i] = c;
        }
        for (int i = 0; i < 4; ++i) {
            chains[i]->side[1].next = chains[(i + 1) % 4];
            // Adding 3 modulo 4 steps one back without a negative index: chain 0 gets chain 3 as
            // its previous.
            chains[i]->side[1].previous = chains[(i + 3) % 4];
            // Both side bits are set because each neighbour is entered on its side 1 too; clear
            // bits would lead onto side 0, whose links are not filled in.
            chains[i]->side[1].flags = TChainSide::kNextSide | TChainSide::kPreviousSide | TChainSide::kContourValid;
            chains[i]->side[1].contour = &node;
        }
        node.kind = TContourNode::kClosedRegion;
        node.head = chains[0];
        node.headSide = 1;
    }
    Input::TStack stack;
    const Input::TInputChain* array;
    TChainList list;
    TRatCutChain* chains[4];
    TContourNode node;
};

TEST(GMChainWalk, ContourWalksAndPerimeter) {
    Square sq;
    TContourChainIterator it(&sq.node);
    TCutChain* c;
    int side;
    std::vector<TCutChain*> seen;
    while (it.Next(c, side)) seen.push_back(c);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], sq.chains[0]);
    // Four edges of length 10.
    EXPECT_NEAR(double(Perimeter(&sq.node)), 40.0, 1e-9);
    TRegionSegmentWalker region(&sq.node, true);
    TPointRef f, s;
    TSegmentCursor cursor;
    int segments = 0;
    while (region.Next(f, s, cursor)) ++segments;
    EXPECT_EQ(segments, 4);
    // An open contour ends at its first chain without a next link.
    sq.node.kind = TContourNode::kOpenRegion;
    // The walk gives chains 0, 1 and 2 and stops at the missing link. For an open contour this is
    // a regular end.
    sq.chains[2]->side[1].next = nullptr;
    TContourChainIterator open(&sq.node);
    seen.clear();
    while (open.Next(c, side)) seen.push_back(c);
    EXPECT_EQ(seen.size(), 3u);
    // A hole node gives an empty region walk.
    TContourNode hole;
    // The hole has a usable head, so the empty walk is due to its kind and not to missing chains.
    hole.kind = TContourNode::kClosedHole;
    hole.head = sq.chains[0];
    TRegionSegmentWalker none(&hole, true);
    EXPECT_FALSE(none.Next(f, s, cursor));
}

TEST(GMChainWalk, BrokenRingEndsInAnException) {
    Square sq;
    // The third chain's next link turns back to the second: the walk never
    // comes back to the head.
    sq.chains[2]->side[1].next = sq.chains[1];
    TContourChainIterator it(&sq.node);
    TCutChain* c;
    int side;
    // The walk goes 0, 1, 2, 1, 2 and so on without meeting chain 0 again. The loop body is empty,
    // so the exception has to come from Next itself.
    EXPECT_THROW(
        {
            while (it.Next(c, side)) {
            }
        },
        ADT::TAccessException);
    EXPECT_THROW(Perimeter(&sq.node), ADT::TAccessException);
}

TEST(GMChainWalk, CursorParametersAndSupport) {
    WalkArray a(5);
    TChainList list;
    // A start a quarter along the first input segment.
    const ADT::TIntPoint& p0 = a.chain->points[0];
    const ADT::TIntPoint& p1 = a.chain->points[1];
    const TRatPoint s(TBigInt(3 * p0.x + p1.x), TBigInt(3 * p0.y + p1.y), TBigInt(4));
    TRatCutChain* c = Finished(list, a.chain, 1, 3, &s);
    const TSegmentCursor cursor(c, 0, true);
    ADT::TIntSegment seg;
    const TRatPoint* e1 = nullptr;
    const TRatPoint* e2 = nullptr;
    // The segment returned is the whole input segment from p0 to p1, and e1 gives the exact point
    // where the chain cuts into it. The other end is an input vertex, so e2 stays null. For
    // segment 1 both ends are input vertices and both pointers are expected plain.
    ASSERT_TRUE(cursor.AsIntSegmentWithSupport(seg, e1, e2));
    EXPECT_EQ(seg.x, p0.x);
    EXPECT_EQ(seg.dy, p1.y - p0.y);
    EXPECT_EQ(e1, c->start);
    EXPECT_EQ(e2, nullptr);
    ASSERT_TRUE(TSegmentCursor(c, 1, true).AsIntSegmentWithSupport(seg, e1, e2));
    EXPECT_EQ(e1, nullptr);
    EXPECT_EQ(seg.y, p1.y);
    // 0 at the first point, 1 at the second, and back.
    EXPECT_EQ(TRational::Compare(cursor.ProjectionParameter(s), TRational()), 0);
    const TRatPoint v1(p1);
    EXPECT_EQ(TRational::Compare(cursor.ProjectionParameter(v1), TRational(TBigInt(1), TBigInt(1))), 0);
    const TRational half(TBigInt(1), TBigInt(2));
    const TRatPoint mid = cursor.PointAt(half);
    // Halfway from (3 p0 + p1) / 4 to p1 is (3 p0 + 5 p1) / 8. In y, with p0 at 0 and p1 at 10,
    // that is midway between 2.5 and 10, namely 6.25.
    EXPECT_TRUE(mid == TRatPoint(TBigInt(3 * p0.x + 5 * p1.x), TBigInt(3 * p0.y + 5 * p1.y), TBigInt(8)));
    EXPECT_EQ(TRational::Compare(cursor.ProjectionParameter(mid), half), 0);
    // A horizontal crossing at the segment's middle height.
    const TRatPoint l = TRatPoint::FromRationals(TRational(TBigInt(-1000), TBigInt(1)), mid.YValue());
    const TRatPoint r = TRatPoint::FromRationals(TRational(TBigInt(1000), TBigInt(1)), mid.YValue());
    TRational t;
    // The horizontal reaches from x -1000 to 1000 and so spans all the input's x values. The
    // parameter returned belongs to the cursor's segment, hence one half again.
    ASSERT_EQ(cursor.Intersect(ADT::TRatSegment(l, r), t), 1);
    EXPECT_EQ(TRational::Compare(t, half), 0);
    // A cursor without a chain answers with neutral values: no crossing, and a default point.
    EXPECT_EQ(TSegmentCursor(nullptr, 0, true).Intersect(ADT::TRatSegment(l, r), t), 0);
    EXPECT_TRUE(TSegmentCursor(nullptr, 0, true).PointAt(half) == TRatPoint());
}

TEST(GMChainWalk, PointsBeyondThirtyTwoBitsAreRefused) {
    WalkArray a(3);
    TChainList list;
    TRatCutChain* c = list.NewWholeRatChain(a.chain, 0);
    c->SetStart(nullptr, 0);
    // The x value is 2 to the 40th, too large for 32 bits, while y is small. The refusal goes by
    // coordinate: FloorX throws on this point and FloorY still gives 40.
    const TRatPoint far(TBigInt(TBigInt::Value("1099511627776")), TBigInt(40), TBigInt(1));
    EXPECT_THROW(c->SetEnd(&far, 1), ADT::TAccessException);
    EXPECT_THROW(FloorX(TPointRef{nullptr, &far}), ADT::TAccessException);
    EXPECT_EQ(FloorY(TPointRef{nullptr, &far}), 40);
}

}  // namespace
