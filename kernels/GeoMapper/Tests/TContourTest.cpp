// Contour nodes: where holes and regions hang for each kind of parent
// candidate, open and closed kinds, the node helpers, assigning a node to
// a cycle (a broken ring ends in an exception), and the contour box.
#include <gtest/gtest.h>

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
            TChainSide& r = chains[i]->side[sides[i]];
            r.next = chains[(i + 1) % 4];
            r.previous = chains[(i + 3) % 4];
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
    TRatCutChain* free = ring.list.NewWholeRatChain(nullptr, 0);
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
    EXPECT_EQ(root->firstChild, hole2);
    EXPECT_EQ(hole2->nextSibling, hole);
    // A region made under a region hangs under that region's parent.
    TContourNode* inner = NewContourNode(nodes, ring.chains[2], 0, 1, hole, nullptr);
    EXPECT_EQ(inner->kind, TContourNode::kClosedRegion);
    EXPECT_EQ(inner->parent, hole);
    TContourNode* sibling = NewContourNode(nodes, ring.chains[3], 0, 1, inner, nullptr);
    EXPECT_EQ(sibling->parent, hole);
    EXPECT_EQ(hole->firstChild, sibling);
    TContourNode* top = NewContourNode(nodes, free, 1, 1, nullptr, nullptr);
    EXPECT_EQ(top->parent, nullptr);
    EXPECT_EQ(top->kind, TContourNode::kOpenRegion);
    TContourNode* bare = NewContourNode(nodes, free, 1, 0, nullptr, nullptr);
    EXPECT_EQ(bare->kind, 0);
    EXPECT_EQ(bare->head, free);
    // Helpers.
    root->fill = reinterpret_cast<TFill*>(&builder);
    EXPECT_EQ(RegionFill(*hole), root->fill);
    EXPECT_EQ(RegionFill(*root), root->fill);
    EXPECT_EQ(Container(hole), hole);
    EXPECT_EQ(Container(inner), hole);
    EXPECT_EQ(Container(root), nullptr);
    EXPECT_TRUE(IsClosed(*hole));
    EXPECT_FALSE(IsClosed(*root));
    EXPECT_EQ(MapOwner(inner), &builder);
    MoveChildren(hole, hole2);
    EXPECT_EQ(hole->firstChild, nullptr);
    EXPECT_EQ(inner->parent, hole2);
    EXPECT_EQ(sibling->parent, hole2);
    UnlinkFromParent(hole2);
    EXPECT_EQ(root->firstChild, hole);
    EXPECT_EQ(hole->previousSibling, nullptr);
    for (TContourNode* n : {root, hole, hole2, inner, sibling, top, bare}) FreeContourNode(nodes, n);
}

TEST(GMContour, CycleAssignmentAndBox) {
    ADT::TFixedSizeAllocator nodes(sizeof(TContourNode), 256);
    Ring ring;
    TContourNode* region = NewContourNode(nodes, ring.chains[0], 1, 1, nullptr, nullptr);
    AssignCycle(region, ring.chains[2], 0);
    const int sides[4] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ring.chains[i]->side[sides[i]].contour, region);
        EXPECT_NE(ring.chains[i]->side[sides[i]].flags & TChainSide::kContourValid, 0);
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
    open.head = ring.chains[0];
    EXPECT_FALSE(ContourBox(open, box));
    // A ring that never comes back to where the walk started.
    ring.chains[3]->side[0].next = ring.chains[1];
    EXPECT_THROW(AssignCycle(region, ring.chains[0], 1), ADT::TAccessException);
    FreeContourNode(nodes, region);
}

}  // namespace
