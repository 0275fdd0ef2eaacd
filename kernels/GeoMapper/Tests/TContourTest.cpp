// Contour nodes: where holes and regions hang for each kind of parent
// candidate, open and closed kinds, the node helpers, assigning a node to
// a cycle (a broken ring ends in an exception), and the contour box.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "TContour.h"
#include "TException.h"

namespace {

using namespace GeoMapper;
using ADT::TBigInt;
using ADT::TRatPoint;

// Four exact chains around the square (0, 0)-(10, 10), stored ascending
// as the sweeps make them: the bottom and the right walked on side 1 (up
// their order), the top and the left on side 0.
struct Ring {
    // The array order is also the walking order, counterclockwise: bottom to (10, 0), right to
    // (10, 10), then the top and the left against their stored direction back to (0, 0).
    Ring() {
        const int32_t xs[4][4] = {{0, 0, 10, 0}, {10, 0, 10, 10}, {0, 10, 10, 10}, {0, 0, 0, 10}};
        for (int i = 0; i < 4; ++i) {
            const TRatPoint s(TBigInt(xs[i][0]), TBigInt(xs[i][1]), TBigInt(1));
            const TRatPoint e(TBigInt(xs[i][2]), TBigInt(xs[i][3]), TBigInt(1));
            chains[i] = list.NewWholeRatChain(nullptr, 0);
            chains[i]->SetStart(&s, 0);
            chains[i]->SetEnd(&e, 0);
        }
        const int sides[4] = {1, 1, 0, 0};
        for (int i = 0; i < 4; ++i) {
            // Just the walked side of each chain is linked here; the opposite side keeps what
            // NewWholeRatChain gave it.
            TChainSide& r = chains[i]->side[sides[i]];
            r.next = chains[(i + 1) % 4];
            // Adding 3 modulo 4 steps back by one without going negative: for chain 0 it gives
            // chain 3, the left side.
            r.previous = chains[(i + 3) % 4];
            // A link names a chain, and the flag bits name which side of it the walk enters or
            // came from. Chain 1, the right, gets kPreviousSide since chain 0 is walked on side 1,
            // but no kNextSide since chain 2 is walked on side 0.
            r.flags = uint8_t((sides[(i + 1) % 4] ? TChainSide::kNextSide : 0) |
                              (sides[(i + 3) % 4] ? TChainSide::kPreviousSide : 0));
        }
    }
    TChainList list;
    TRatCutChain* chains[4];
};

TEST(GMContour, NodesHangWhereTheirKindSays) {
    ADT::TFixedSizeAllocator nodes(sizeof(TContourNode), 256);
    Ring ring;
    int builder = 0;
    // This chain gets no end points and no links, and the nodes headed by it are expected to be
    // open, unlike those on the finished ring chains.
    TRatCutChain* free = ring.list.NewWholeRatChain(nullptr, 0);
    // With no parent candidate, the last argument becomes the parent. It is then not a contour
    // node, which is what kRoot records.
    TContourNode* root = NewContourNode(nodes, free, 0, 1, nullptr, &builder);
    EXPECT_EQ(root->kind, TContourNode::kOpenRegion);
    EXPECT_EQ(root->flags & TContourNode::kRoot, TContourNode::kRoot);
    EXPECT_EQ(root->parent, &builder);
    EXPECT_EQ(MapOwner(root), &builder);
    TContourNode* hole = NewContourNode(nodes, ring.chains[0], 1, -1, root, nullptr);
    EXPECT_EQ(hole->kind, TContourNode::kClosedHole);
    EXPECT_EQ(hole->parent, root);
    EXPECT_EQ(root->firstChild, hole);
    // A hole made under a hole hangs under that hole's region.
    TContourNode* hole2 = NewContourNode(nodes, ring.chains[1], 1, -1, hole, nullptr);
    EXPECT_EQ(hole2->parent, root);
    // New children go in at the front of the list, so the older hole becomes the next sibling.
    EXPECT_EQ(root->firstChild, hole2);
    EXPECT_EQ(hole2->nextSibling, hole);
    // A region made under a region hangs under that region's parent.
    TContourNode* inner = NewContourNode(nodes, ring.chains[2], 0, 1, hole, nullptr);
    // Region under hole is the direct case: kinds alternate down the tree, so the candidate itself
    // becomes the parent.
    EXPECT_EQ(inner->kind, TContourNode::kClosedRegion);
    EXPECT_EQ(inner->parent, hole);
    TContourNode* sibling = NewContourNode(nodes, ring.chains[3], 0, 1, inner, nullptr);
    EXPECT_EQ(sibling->parent, hole);
    EXPECT_EQ(hole->firstChild, sibling);
    TContourNode* top = NewContourNode(nodes, free, 1, 1, nullptr, nullptr);
    EXPECT_EQ(top->parent, nullptr);
    EXPECT_EQ(top->kind, TContourNode::kOpenRegion);
    // A kind of 0 stays 0 although the chain is the same open one that gave kOpenRegion above; the
    // head is still stored.
    TContourNode* bare = NewContourNode(nodes, free, 1, 0, nullptr, nullptr);
    EXPECT_EQ(bare->kind, 0);
    EXPECT_EQ(bare->head, free);
    // Helpers.
    root->fill = reinterpret_cast<TFill*>(&builder);
    // A hole takes its fill from the region it hangs under. The pointer is just an address to
    // compare here, so its cast type does not matter.
    EXPECT_EQ(RegionFill(*hole), root->fill);
    EXPECT_EQ(RegionFill(*root), root->fill);
    EXPECT_EQ(Container(hole), hole);
    EXPECT_EQ(Container(inner), hole);
    // The root's parent is the builder and not a node, so the answer has to be null rather than
    // that pointer.
    EXPECT_EQ(Container(root), nullptr);
    EXPECT_TRUE(IsClosed(*hole));
    EXPECT_FALSE(IsClosed(*root));
    // The owner is found through the ancestors: inner, hole, root, and then the root's parent.
    EXPECT_EQ(MapOwner(inner), &builder);
    // Both children must get the new parent, and the old parent's list must end up empty, or the
    // two nodes would share children.
    MoveChildren(hole, hole2);
    EXPECT_EQ(hole->firstChild, nullptr);
    EXPECT_EQ(inner->parent, hole2);
    EXPECT_EQ(sibling->parent, hole2);
    // hole2 is at the front of the root's list, so removing it must move firstChild on to hole and
    // clear hole's back link.
    UnlinkFromParent(hole2);
    EXPECT_EQ(root->firstChild, hole);
    EXPECT_EQ(hole->previousSibling, nullptr);
    for (TContourNode* n : {root, hole, hole2, inner, sibling, top, bare}) FreeContourNode(nodes, n);
}

TEST(GMContour, CycleAssignmentAndBox) {
    ADT::TFixedSizeAllocator nodes(sizeof(TContourNode), 256);
    Ring ring;
    TContourNode* region = NewContourNode(nodes, ring.chains[0], 1, 1, nullptr, nullptr);
    // The walk starts at the top, not at the node's head, and must still reach all four chains
    // through the links.
    AssignCycle(region, ring.chains[2], 0);
    const int sides[4] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ring.chains[i]->side[sides[i]].contour, region);
        EXPECT_NE(ring.chains[i]->side[sides[i]].flags & TChainSide::kContourValid, 0);
        // The side facing away from the region belongs to another contour, so the walk must leave
        // it alone.
        EXPECT_EQ(ring.chains[i]->side[1 - sides[i]].contour, nullptr);
    }
    ADT::TIntBox box;
    ASSERT_TRUE(ContourBox(*region, box));
    EXPECT_EQ(box.xMin, 0);
    EXPECT_EQ(box.xMax, 10);
    EXPECT_EQ(box.yMin, 0);
    EXPECT_EQ(box.yMax, 10);
    TContourNode open;
    open.kind = TContourNode::kOpenRegion;
    // The head sits on a complete ring, so it is the open kind that makes ContourBox refuse.
    open.head = ring.chains[0];
    EXPECT_FALSE(ContourBox(open, box));
    // A ring that never comes back to where the walk started.
    ring.chains[3]->side[0].next = ring.chains[1];
    // The walk now goes 0, 1, 2, 3, 1, 2, 3 and so on without meeting chain 0 again, so a plain
    // loop waiting for its start would never end.
    EXPECT_THROW(AssignCycle(region, ring.chains[0], 1), ADT::TAccessException);
    FreeContourNode(nodes, region);
}

}  // namespace

namespace {

// Random polygons (self-intersecting too) through the input stack, their
// chains made into one closed contour of exact chains, against an even-odd
// scan with exact boundary detection at random points, at vertices and at
// points on edges.
TEST(GMContour, SeededPointInContourAgainstScan) {
    // The fixed seed gives the same polygons in each run, so a reported round can be reproduced.
    std::mt19937 rng(205);
    int inside = 0, boundary = 0, checked = 0;
    for (int round = 0; round < 300; ++round) {
        TOpaqueElementAttribute attribute;
        Input::TStack stack;
        Input::TPath* path = stack.GetRoot()->AddElement(&attribute);
        std::vector<ADT::TIntPoint> poly;
        const int n = 3 + int(rng() % 8);
        for (int i = 0; i < n; ++i) {
            // Coordinates are even, from -40 to 40, which makes edge midpoints whole numbers. The
            // braces also fix the order of the draws, x before y.
            ADT::TIntPoint q{2 * (int(rng() % 41) - 20), 2 * (int(rng() % 41) - 20)};
            // Repeated points would make zero-length edges; the test after the loop does the same
            // for the closing edge from last to first.
            if (!poly.empty() && q.x == poly.back().x && q.y == poly.back().y) continue;
            poly.push_back(q);
        }
        if (poly.size() < 3 || (poly.front().x == poly.back().x && poly.front().y == poly.back().y)) continue;
        path->MoveTo(poly[0]);
        for (size_t i = 1; i < poly.size(); ++i) path->LineTo(poly[i]);
        stack.body->Finish();
        TChainList list;
        std::vector<TRatCutChain*> cut;
        std::vector<int> sides;
        const Input::TInputChain* first = path->firstChain;
        const Input::TInputChain* x = first;
        // The input chains form a circle, so the end test comes after the body; tested first, it
        // would stop at once.
        do {
            TRatCutChain* c = list.NewWholeRatChain(x, 0);
            // Null points with indices 0 and count - 1 make the cut chain span the whole input
            // chain, using its own vertices as ends.
            c->SetStart(nullptr, 0);
            c->SetEnd(nullptr, x->count - 1);
            cut.push_back(c);
            // The polygon walk goes up an ascending chain on side 1 and down any other on side 0.
            sides.push_back(x->IsAscending() ? 1 : 0);
            x = x->next;
        } while (x != first);
        for (size_t i = 0; i < cut.size(); ++i) {
            const size_t j = (i + 1) % cut.size();
            TChainSide& out = cut[i]->side[sides[i]];
            TChainSide& in = cut[j]->side[sides[j]];
            out.next = cut[j];
            // A side's two flag bits are written in different rounds of this loop, so each write
            // clears and sets its own bit and keeps the other.
            out.flags = uint8_t((out.flags & ~TChainSide::kNextSide) | (sides[j] ? TChainSide::kNextSide : 0));
            in.previous = cut[i];
            in.flags = uint8_t((in.flags & ~TChainSide::kPreviousSide) | (sides[i] ? TChainSide::kPreviousSide : 0));
        }
        // A plain local node is enough: the kind, the head and its side are filled in directly.
        TContourNode node;
        node.kind = TContourNode::kClosedRegion;
        node.head = cut[0];
        node.headSide = uint8_t(sides[0]);
        std::vector<ADT::TIntPoint> probes;
        // Probes run from -50 to 50, wider than the polygon's range, so some fall clearly outside.
        for (int i = 0; i < 30; ++i) probes.push_back({int(rng() % 101) - 50, int(rng() % 101) - 50});
        for (size_t i = 0; i < poly.size(); ++i) {
            const ADT::TIntPoint& a = poly[i];
            const ADT::TIntPoint& b = poly[(i + 1) % poly.size()];
            probes.push_back(a);
            probes.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});  // even coordinates: on the edge
        }
        for (const ADT::TIntPoint& q : probes) {
            bool onEdge = false, odd = false;
            for (size_t i = 0; i < poly.size(); ++i) {
                const ADT::TIntPoint& a = poly[i];
                const ADT::TIntPoint& b = poly[(i + 1) % poly.size()];
                const int64_t cross = int64_t(b.x - a.x) * (q.y - a.y) - int64_t(q.x - a.x) * (b.y - a.y);
                // A zero cross product only puts q on the edge's infinite line; the box test
                // limits that to the segment.
                if (cross == 0 && std::min(a.x, b.x) <= q.x && q.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= q.y &&
                    q.y <= std::max(a.y, b.y))
                    onEdge = true;
                // An end at exactly q's height counts as not above it. A vertex the boundary
                // passes through is thus counted once, and horizontal edges drop out, so b.y - a.y
                // is nonzero below.
                if ((a.y > q.y) != (b.y > q.y)) {
                    // The crossing's x against q.x, exactly.
                    const int64_t num = int64_t(q.y - a.y) * (b.x - a.x) + int64_t(a.x - q.x) * (b.y - a.y);
                    if ((b.y > a.y) ? num < 0 : num > 0) odd = !odd;  // crossing left of q
                }
            }
            // The boundary goes first because the parity of a point on an edge means nothing.
            const int32_t want = onEdge ? 0 : (odd ? 1 : -1);
            ASSERT_EQ(PointInContour(node, TPointRef{&q, nullptr}), want)
                << "round " << round << " point " << q.x << "," << q.y;
            ++checked;
            inside += want == 1;
            boundary += want == 0;
        }
    }
    // These floors keep the test from passing on outside points alone. The boundary one follows
    // from the probes: a triangle already adds 6 edge points to 30 random ones, which is a sixth.
    EXPECT_GT(inside, checked / 20);
    EXPECT_GT(boundary, checked / 10);
}

}  // namespace

namespace {

// Squares of exact chains at (x0, y0) with side n, stored ascending and
// linked as a closed contour.
struct Squares {
    // The walk is counterclockwise for holes as well as regions; just the kind tells them apart.
    // The node gets no parent, so a test must link it itself.
    TContourNode* Square(int x0, int y0, int n, int kind) {
        const int32_t xs[4][4] = {{x0, y0, x0 + n, y0}, {x0 + n, y0, x0 + n, y0 + n}, {x0, y0 + n, x0 + n, y0 + n},
                                  {x0, y0, x0, y0 + n}};
        TRatCutChain* c[4];
        for (int i = 0; i < 4; ++i) {
            const TRatPoint s(TBigInt(xs[i][0]), TBigInt(xs[i][1]), TBigInt(1));
            const TRatPoint e(TBigInt(xs[i][2]), TBigInt(xs[i][3]), TBigInt(1));
            c[i] = list.NewWholeRatChain(nullptr, 0);
            c[i]->SetStart(&s, 0);
            c[i]->SetEnd(&e, 0);
        }
        const int sides[4] = {1, 1, 0, 0};
        for (int i = 0; i < 4; ++i) {
            TChainSide& r = c[i]->side[sides[i]];
            r.next = c[(i + 1) % 4];
            r.previous = c[(i + 3) % 4];
            r.flags = uint8_t((sides[(i + 1) % 4] ? TChainSide::kNextSide : 0) |
                              (sides[(i + 3) % 4] ? TChainSide::kPreviousSide : 0));
        }
        TContourNode* node = NewContourNode(nodes, c[0], 1, kind, nullptr, nullptr);
        made.push_back(node);
        return node;
    }
    ~Squares() {
        // The destructor body runs before the members are destroyed, so the allocator and the
        // chains still exist here.
        for (TContourNode* n : made) FreeContourNode(nodes, n);
    }
    ADT::TFixedSizeAllocator nodes{sizeof(TContourNode), 256};
    TChainList list;
    std::vector<TContourNode*> made;
};

TEST(GMContour, HolesMoveIntoTheNewRegionThatHoldsThem) {
    for (int holes : {3, 4}) {
        SCOPED_TRACE(holes);
        Squares sq;
        TContourNode* region = sq.Square(0, 0, 100, 1);
        std::vector<TContourNode*> h;
        for (int i = 0; i < holes; ++i) {
            // Holes span x from 5 to 15, 25 to 35, 45 to 55 and, with four, 65 to 75, all with y
            // from 5 to 15.
            TContourNode* hole = sq.Square(5 + 20 * i, 5, 10, -1);
            LinkUnder(hole, region);
            h.push_back(hole);
        }
        // The new region covers the first two holes only.
        TContourNode* split = sq.Square(1, 1, 38, 1);
        // The new square ends at x = 39, between the second and third hole. With three holes one
        // stays behind and the result is false; with four, two stay and it is true.
        EXPECT_EQ(RedistributeHoles(region, split, nullptr), holes > 3);
        EXPECT_EQ(h[0]->parent, split);
        EXPECT_EQ(h[1]->parent, split);
        EXPECT_EQ(h[2]->parent, region);
        // The parent pointers alone would not show a broken sibling list, so the children are also
        // counted by walking it.
        int under = 0;
        for (TContourNode* n = split->firstChild; n; n = n->nextSibling) ++under;
        EXPECT_EQ(under, 2);
    }
}

}  // namespace
