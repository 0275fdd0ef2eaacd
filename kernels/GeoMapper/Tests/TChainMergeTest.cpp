// Merging chains that fold back along each other: refused and unchanged
// junctions, a chain running over three vertices of a longer segment (it is
// consumed, the other cut at its last vertex), a zero-width face of two
// identical chains (freed, the merged chain dissolved between equal
// outsides), and a star of collinear chains repeated while merges happen.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TChainMerge.h"
#include "TContour.h"
#include "TException.h"

namespace {

using namespace GeoMapper;
using ADT::TIntPoint;

struct CMFixture {
    CMFixture() {
        outside = NewContourNode(nodes, nullptr, 0, 1, nullptr, this);
        outside->kind = TContourNode::kClosedRegion;
        outside->fill = FillA();
    }
    ~CMFixture() {
        while (list.firstChain) list.Destroy(list.firstChain);
    }
    static TFill* FillA() { return reinterpret_cast<TFill*>(uintptr_t(0x1000)); }
    static TFill* FillB() { return reinterpret_cast<TFill*>(uintptr_t(0x2000)); }
    const Input::TInputChain* Input(std::vector<TIntPoint> pts) {
        points.push_back(std::unique_ptr<TIntPoint[]>(new TIntPoint[pts.size()]));
        for (size_t i = 0; i < pts.size(); ++i) points.back()[i] = pts[i];
        chains.push_back(std::unique_ptr<Input::TInputChain>(new Input::TInputChain()));
        Input::TInputChain* c = chains.back().get();
        c->points = points.back().get();
        c->count = uint16_t(pts.size());
        c->flags = Input::TInputChain::kAscending;
        c->serial = uint32_t(chains.size() + 2);
        return c;
    }
    // An ascending chain over input points, or a segment of two explicit
    // points.
    TCutChain* Chain(std::vector<TIntPoint> pts) {
        if (pts.size() == 2) return list.NewIntChain(nullptr, &pts[0], 0, &pts[1], 0, TCutChain::kFinished, 0, true);
        const Input::TInputChain* in = Input(pts);
        return list.NewIntChain(in, nullptr, 0, nullptr, int32_t(pts.size()) - 1, TCutChain::kFinished, 0, false);
    }
    // Links a loop of (chain, side) in order; the node made gets the fill.
    TContourNode* Loop(const std::vector<std::pair<TCutChain*, int32_t>>& loop, int32_t orientation, TContourNode* hint,
                       TFill* fill) {
        TContourNode* node = nullptr;
        for (size_t i = 0; i < loop.size(); ++i) {
            const auto& a = loop[i];
            const auto& b = loop[(i + 1) % loop.size()];
            node = LinkChains(nodes, a.first, a.second, b.first, b.second, orientation, hint);
        }
        if (fill) node->fill = fill;
        return node;
    }
    // Every link agrees both ways.
    void Check() {
        for (const TCutChain* c = list.firstChain; c; c = c->next)
            for (int s = 0; s < 2; ++s) {
                const TChainSide& r = c->side[s];
                ASSERT_NE(r.next, nullptr);
                ASSERT_NE(r.previous, nullptr);
                EXPECT_EQ(r.next->side[r.NextSide()].previous, c);
                EXPECT_EQ(r.next->side[r.NextSide()].PreviousSide(), s);
                EXPECT_EQ(r.previous->side[r.PreviousSide()].next, c);
                EXPECT_EQ(r.previous->side[r.PreviousSide()].NextSide(), s);
                EXPECT_TRUE(r.flags & TChainSide::kContourValid);
            }
    }
    ADT::TFixedSizeAllocator nodes{sizeof(TContourNode), 256};
    TChainList list;
    TContourNode* outside;
    std::vector<std::unique_ptr<TIntPoint[]>> points;
    std::vector<std::unique_ptr<Input::TInputChain>> chains;
};

// A chain over three vertices of another's single segment: the face
// between them (with E and G above) keeps its other chains.
struct CMThreeOver : CMFixture {
    CMThreeOver() {
        a = Chain({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
        b = Chain({{0, 0}, {6, 6}});
        e = Chain({{3, 3}, {3, 9}});
        g = Chain({{6, 6}, {3, 9}});
        face = Loop({{a, 0}, {b, 1}, {g, 1}, {e, 0}}, 1, nullptr, FillB());
        hole = Loop({{a, 1}, {e, 1}, {g, 0}, {b, 0}}, -1, outside, nullptr);
    }
    TCutChain *a, *b, *e, *g;
    TContourNode *face, *hole;
};

TEST(GMChainMerge, RefusedAndUnchangedJunctionsChangeNothing) {
    CMThreeOver m;
    TCutChain* j = m.a;
    int32_t s = 0;
    EXPECT_EQ(MergeOverlappingChains(3, m.nodes, j, s), TMergeResult::kUnknownMode);
    // Mode 2: A and B leave (0, 0) to different points.
    EXPECT_EQ(MergeOverlappingChains(2, m.nodes, j, s), TMergeResult::kUnchanged);
    // Mode 1 at the top junction of E and G: they meet there, leaving
    // different ways.
    TCutChain* top = m.e;
    int32_t side = 0;
    EXPECT_EQ(MergeOverlappingChains(1, m.nodes, top, side), TMergeResult::kUnchanged);
    TCutChain* none = nullptr;
    EXPECT_EQ(MergeOverlappingChains(1, m.nodes, none, side), TMergeResult::kNotQualified);
    EXPECT_EQ(m.list.chainCount, 4);
    m.Check();
}

TEST(GMChainMerge, AChainOverThreeVerticesIsConsumedAndTheOtherCutAtItsLastVertex) {
    CMThreeOver m;
    TCutChain* j = m.a;
    int32_t s = 0;
    ASSERT_EQ(MergeOverlappingChains(1, m.nodes, j, s), TMergeResult::kMerged);
    // The merged stretch had the outside on both sides: it is gone, and
    // the face is the triangle of E, G and what is left of B.
    EXPECT_EQ(j, nullptr);
    EXPECT_EQ(m.list.chainCount, 3);
    m.Check();
    bool cutAtThree = false;
    for (const TCutChain* c = m.list.firstChain; c; c = c->next) {
        const TIntPoint& start = *c->Vertex(c->FirstValidIndex()).integer;
        const TIntPoint& end = *c->Vertex(c->LastVertexIndex()).integer;
        if (start.x == 3 && start.y == 3 && end.x == 6 && end.y == 6) cutAtThree = true;
        for (int side = 0; side < 2; ++side) {
            const TContourNode* n = c->side[side].contour;
            EXPECT_TRUE(n == m.face || n == m.hole);
        }
    }
    EXPECT_TRUE(cutAtThree);
}

TEST(GMChainMerge, TwoIdenticalChainsLoseTheirZeroWidthFace) {
    CMFixture m;
    TCutChain* a = m.Chain({{0, 0}, {2, 4}, {5, 9}});
    TCutChain* b = m.Chain({{0, 0}, {2, 4}, {5, 9}});
    // A zero-width face between them, inside a hole of a region whose fill
    // differs from the outside's on the other side: here both outsides are
    // the hole, so the merged chain is dissolved too.
    m.Loop({{a, 0}, {b, 1}}, 1, nullptr, CMFixture::FillB());
    m.Loop({{a, 1}, {b, 0}}, -1, m.outside, nullptr);
    TCutChain* j = a;
    int32_t s = 0;
    ASSERT_EQ(MergeOverlappingChains(2, m.nodes, j, s), TMergeResult::kMerged);
    EXPECT_EQ(m.list.chainCount, 0);
    EXPECT_EQ(m.outside->firstChild, nullptr);
    EXPECT_EQ(m.nodes.GetBytesInUse(), int64_t(sizeof(TContourNode)));
}

TEST(GMChainMerge, AStarOfCollinearChainsEndsAfterFinitelyManyMerges) {
    // Chains fanning out of (0, 0) in pairs along the same rays, each pair
    // a zero-width face; merging at the junctions while merges happen ends.
    CMFixture m;
    std::vector<TCutChain*> made;
    const TIntPoint ends[4] = {{10, 10}, {-10, 10}, {0, 10}, {8, 10}};
    std::vector<std::pair<TCutChain*, int32_t>> outer;
    for (const TIntPoint& end : ends) {
        TCutChain* p = m.Chain({{0, 0}, end});
        TCutChain* q = m.Chain({{0, 0}, {end.x / 2, end.y / 2}, end});
        m.Loop({{p, 0}, {q, 1}}, 1, nullptr, CMFixture::FillB());
        made.push_back(p);
        made.push_back(q);
    }
    int32_t merges = 0;
    for (TCutChain* c : made) {
        TCutChain* j = c;
        int32_t s = 0;
        bool alive = false;
        for (TCutChain* l = m.list.firstChain; l; l = l->next) alive |= l == c;
        while (alive && j && MergeOverlappingChains(1, m.nodes, j, s) == TMergeResult::kMerged) {
            ASSERT_LT(++merges, 100);
        }
    }
    EXPECT_EQ(merges, 4);
    EXPECT_EQ(m.list.chainCount, 4);
}

}  // namespace
