// The input stack: chain building (monotone runs, tags, the closing edge,
// the 2048-point cut, chunk splits), ownership and numbering, group flags,
// the trace print, the chain order, and the refusal of points outside the
// frame and of attribute answers outside 0..2.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "GMTestSupport.h"
#include "TException.h"
#include "TInputStack.h"

namespace {

using namespace GeoMapper::Input;
using gmtest::ChainsOf;
using gmtest::PointsOf;
using PV = std::vector<std::pair<int, int>>;

// Draws small shapes through the calls of a stack and checks the chains, numbers, flags and text
// that come out. Most tests take one path: a TStack gives its root group, AddElement adds an
// element and hands back its path, and MoveTo and LineTo draw on that path. Chains and numbers are
// read after body->Finish(), which closes the contour still being drawn and numbers the objects.
// gOpaque is the attribute the tests share; they pass its address, so it stands at namespace scope
// and outlives their stacks.
GeoMapper::TOpaqueElementAttribute gOpaque;

// A LineTo to the current point makes no edge but still uses up the waiting tag, so p's edge to
// (10, 10) is untagged. Path q draws the same edge without the repeat and shows that the tag would
// otherwise arrive. Both have two chains, the edge up and the closing edge down.
TEST(GMInputStack, RepeatedPointDropsPendingTag) {
    TStack s;
    TPath* p = s.GetRoot()->AddElement(&gOpaque);
    p->MoveTo(0, 0);
    p->SetSegmentTag(7, true);
    p->LineTo(0, 0);
    p->LineTo(10, 10);
    TPath* q = s.GetRoot()->AddElement(&gOpaque);
    q->MoveTo(0, 0);
    q->SetSegmentTag(7, true);
    q->LineTo(10, 10);
    s.body->Finish();
    auto pc = ChainsOf(p);
    ASSERT_EQ(pc.size(), 2u);
    // A chain without a tagged edge has no tag array at all, so a null pointer is the normal case
    // here.
    EXPECT_EQ(pc[0]->tags, nullptr);
    EXPECT_EQ(pc[1]->tags, nullptr);
    auto qc = ChainsOf(q);
    ASSERT_EQ(qc.size(), 2u);
    ASSERT_NE(qc[0]->tags, nullptr);
    EXPECT_EQ(qc[0]->Tag(0), 7);
    // The tag belongs to the one edge drawn after it; the closing edge added at the end does not
    // inherit it.
    EXPECT_EQ(qc[1]->Tag(0), 0);
}

TEST(GMInputStack, OpenContourGetsClosingEdgeAndRing) {
    TStack s;
    TPath* p = s.GetRoot()->AddElement(&gOpaque);
    p->SetOpen(true);
    p->MoveTo(0, 0);
    p->LineTo(10, 0);
    p->LineTo(10, 10);
    p->EndOpen();
    s.body->Finish();
    auto c = ChainsOf(p);
    ASSERT_EQ(c.size(), 2u);
    // Chains run upwards by y and, at equal y, by x. The level edge from (0, 0) to (10, 0) runs
    // right and so counts as rising, which keeps it in one chain with the edge to (10, 10).
    EXPECT_EQ(PointsOf(c[0]), (PV{{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_TRUE(c[0]->IsAscending());
    // The closing edge was drawn from (10, 10) down to (0, 0), but points are stored lowest first;
    // the direction survives in IsAscending.
    EXPECT_EQ(PointsOf(c[1]), (PV{{0, 0}, {10, 10}}));
    EXPECT_FALSE(c[1]->IsAscending());
    EXPECT_EQ(c[0]->next, c[1]);
    EXPECT_EQ(c[1]->next, c[0]);
    EXPECT_EQ(c[0]->previous, c[1]);
    EXPECT_EQ(c[0]->path, p);
    EXPECT_EQ(s.body->chainCount, 2);
}

// The repeated (5, 5) adds no edge, and the second contour has just its starting point, so there
// is nothing to close and no chain is made. The path still counts as finished.
TEST(GMInputStack, OnePointContourMakesNoChain) {
    TStack s;
    TPath* p = s.GetRoot()->AddElement(&gOpaque);
    p->MoveTo(5, 5);
    p->LineTo(5, 5);
    p->MoveTo(7, 7);
    s.body->Finish();
    EXPECT_EQ(p->firstChain, nullptr);
    EXPECT_EQ(s.body->chainCount, 0);
    EXPECT_TRUE(p->IsFinished());
}

TEST(GMInputStack, ZigzagGivesOneChainPerMonotoneRun) {
    TStack s;
    TPath* p = s.GetRoot()->AddElement(&gOpaque);
    p->MoveTo(0, 0);
    p->LineTo(10, 10);
    p->LineTo(20, 0);
    p->LineTo(30, 10);
    p->LineTo(40, 0);
    s.body->Finish();
    auto c = ChainsOf(p);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(PointsOf(c[0]), (PV{{0, 0}, {10, 10}}));
    EXPECT_EQ(PointsOf(c[1]), (PV{{20, 0}, {10, 10}}));
    EXPECT_EQ(PointsOf(c[2]), (PV{{20, 0}, {30, 10}}));
    // The last run down goes on along the closing edge, which runs left.
    EXPECT_EQ(PointsOf(c[3]), (PV{{0, 0}, {40, 0}, {30, 10}}));
    // Bit 0 of flags is set for a run drawn upwards and clear for one drawn downwards. Since both
    // are stored lowest point first, this bit is what tells the drawing direction.
    EXPECT_EQ(c[0]->flags & 1, 1);
    EXPECT_EQ(c[1]->flags & 1, 0);
    for (size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i]->next, c[(i + 1) % c.size()]);
}

// With y = i the contour rises without a break, so just the length limit cuts it. Neighbouring
// pieces repeat the point at the cut: they hold points 0 to 2047, 2047 to 4094 and 4094 to 4999,
// which makes 2048, 2048 and 906.
TEST(GMInputStack, RisingContourIsCutAt2048Points) {
    TStack s;
    TPath* p = s.GetRoot()->AddElement(&gOpaque);
    for (int i = 0; i < 5000; ++i) {
        if (i == 0)
            p->MoveTo(0, 0);
        else
            p->LineTo(i % 3, i);
    }
    s.body->Finish();
    auto c = ChainsOf(p);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0]->count, 2048);
    EXPECT_EQ(c[1]->count, 2048);
    EXPECT_EQ(c[2]->count, 906);
    EXPECT_EQ(c[3]->count, 2);
    // The repeated point keeps the outline whole across a cut; without it the edge between two
    // pieces would be lost.
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(c[k + 1]->points[0].x, c[k]->points[c[k]->count - 1].x);
        EXPECT_EQ(c[k + 1]->points[0].y, c[k]->points[c[k]->count - 1].y);
    }
    EXPECT_EQ(c[2]->points[905].y, 4999);
    EXPECT_EQ(PointsOf(c[3]), (PV{{0, 0}, {4999 % 3, 4999}}));
    EXPECT_FALSE(c[3]->IsAscending());
}

// A chain of 10 rising points drawn when the point chunk has `room` free
// slots: it splits at the chunk's end with 7 or more, moves whole with 6 or
// fewer.
TEST(GMInputStack, ChunkSplitAtSevenFreeSlotsMoveAtSix) {
    for (int room : {7, 6}) {
        SCOPED_TRACE(room);
        TStack s;
        TChunkStore& store = s.body->pointStore;
        std::vector<ADT::TIntPoint> filler(TChunkStore::kChunkItems);
        // The fill is measured from FreeSlots, not from the chunk size, because the two frame
        // chains of a new stack already hold six slots.
        store.Store(filler.data(), store.FreeSlots() - room, false);
        ASSERT_EQ(store.FreeSlots(), room);
        TPath* p = s.GetRoot()->AddElement(&gOpaque);
        p->MoveTo(0, 0);
        for (int i = 1; i < 10; ++i) p->LineTo(i, i);
        s.body->Finish();
        auto c = ChainsOf(p);
        // The index kChunkItems - room is the first slot left free by the filler. It is looked up
        // after Finish, when the second chunk exists too and both addresses can be asked for.
        const ADT::TIntPoint* chunk0End =
            static_cast<const ADT::TIntPoint*>(store.At(TChunkStore::kChunkItems - room));
        const ADT::TIntPoint* chunk1 = static_cast<const ADT::TIntPoint*>(store.At(TChunkStore::kChunkItems));
        if (room == 7) {
            // The seven free slots take points 0 to 6. The second piece repeats point 6 and goes
            // on to point 9, hence 4 points starting at y = 6 in the new chunk. The third chain is
            // the closing edge.
            ASSERT_EQ(c.size(), 3u);
            EXPECT_EQ(c[0]->count, 7);
            EXPECT_EQ(c[0]->points, chunk0End);
            EXPECT_EQ(c[1]->count, 4);
            EXPECT_EQ(c[1]->points, chunk1);
            EXPECT_EQ(c[1]->points[0].y, 6);
            EXPECT_EQ(c[2]->count, 2);
        } else {
            ASSERT_EQ(c.size(), 2u);
            EXPECT_EQ(c[0]->count, 10);
            EXPECT_EQ(c[0]->points, chunk1);
            // The skipped rest of the first chunk is zero.
            for (int i = 0; i < room; ++i) {
                EXPECT_EQ(chunk0End[i].x, 0);
                EXPECT_EQ(chunk0End[i].y, 0);
            }
        }
        EXPECT_EQ(store.ChunkCount(), 2);
    }
}

// Store gives the index of the first item it copied, or -1 when it refuses the count. The array
// has three items, so the call with 8193 must be turned down before anything is read from it.
TEST(GMInputStack, ChunkStoreCopiesForwardOrReversed) {
    TChunkStore store(sizeof(int32_t));
    const int32_t items[3] = {1, 2, 3};
    EXPECT_EQ(store.Store(items, 0, false), -1);
    EXPECT_EQ(store.Store(items, 8193, false), -1);
    const int64_t a = store.Store(items, 3, false);
    const int64_t b = store.Store(items, 3, true);
    // The refused calls used no slots: the first real copy starts at 0 and the reversed one
    // follows at 3.
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 3);
    const int32_t* r = static_cast<const int32_t*>(store.At(b));
    EXPECT_EQ(r[0], 3);
    EXPECT_EQ(r[2], 1);
    EXPECT_THROW(store.At(8192), ADT::TAccessException);
}

// The second argument of SetSegmentTag is a flag that all edges of a chain share. Going from tag 5
// to no tag keeps the flag clear and the chain whole; tag 6 sets it and cuts the chain at (0, 20),
// although the line goes on rising.
TEST(GMInputStack, TagFlagChangeStartsNewChain) {
    TStack s;
    TPath* p = s.GetRoot()->AddElement(&gOpaque);
    p->MoveTo(0, 0);
    p->SetSegmentTag(5, false);
    p->LineTo(0, 10);
    p->LineTo(0, 20);
    p->SetSegmentTag(6, true);
    p->LineTo(0, 30);
    p->LineTo(10, 0);
    s.body->Finish();
    auto c = ChainsOf(p);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(PointsOf(c[0]), (PV{{0, 0}, {0, 10}, {0, 20}}));
    EXPECT_EQ(c[0]->Tag(0), 5);
    EXPECT_EQ(c[0]->Tag(1), 0);
    EXPECT_EQ(c[0]->flags & TInputChain::kTagFlag, 0);
    EXPECT_EQ(PointsOf(c[1]), (PV{{0, 20}, {0, 30}}));
    EXPECT_EQ(c[1]->Tag(0), 6);
    EXPECT_NE(c[1]->flags & TInputChain::kTagFlag, 0);
    // A descending run keeps its tags with their edges when stored reversed.
    EXPECT_EQ(PointsOf(c[2]), (PV{{0, 0}, {10, 0}, {0, 30}}));
    EXPECT_EQ(c[2]->tags, nullptr);
}

// Tags 1, 2 and 3 are set on the edges from 30 to 20, 20 to 10 and 10 to 0. The run is stored from
// the bottom up, so the tags have to be turned round with the points, and edge 0 carries 3.
TEST(GMInputStack, ReversedRunKeepsTagsWithTheirEdges) {
    TStack s;
    TPath* p = s.GetRoot()->AddElement(&gOpaque);
    p->MoveTo(0, 30);
    p->SetSegmentTag(1, true);
    p->LineTo(0, 20);
    p->SetSegmentTag(2, true);
    p->LineTo(0, 10);
    p->SetSegmentTag(3, true);
    p->LineTo(0, 0);
    p->LineTo(5, 15);
    s.body->Finish();
    auto c = ChainsOf(p);
    ASSERT_GE(c.size(), 1u);
    EXPECT_EQ(PointsOf(c[0]), (PV{{0, 0}, {0, 10}, {0, 20}, {0, 30}}));
    EXPECT_EQ(c[0]->Tag(0), 3);
    EXPECT_EQ(c[0]->Tag(1), 2);
    EXPECT_EQ(c[0]->Tag(2), 1);
}

// Each contour gives two chains, one up and one closing down. Both point through nextContour to
// the first chain of the contour that follows, so a walk can skip ahead from either one; next
// stays within its own contour's ring.
TEST(GMInputStack, ContoursLinkToTheFollowingContour) {
    TStack s;
    TPath* p = s.GetRoot()->AddElement(&gOpaque);
    p->MoveTo(0, 0);
    p->LineTo(10, 10);
    p->MoveTo(20, 0);
    p->LineTo(30, 10);
    p->MoveTo(40, 0);
    p->LineTo(50, 10);
    s.body->Finish();
    auto c = ChainsOf(p);
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0]->nextContour, c[2]);
    EXPECT_EQ(c[1]->nextContour, c[2]);
    EXPECT_EQ(c[2]->nextContour, c[4]);
    EXPECT_EQ(c[3]->nextContour, c[4]);
    EXPECT_EQ(c[4]->nextContour, nullptr);
    EXPECT_EQ(c[5]->nextContour, nullptr);
    EXPECT_EQ(c[0]->next, c[1]);
    EXPECT_EQ(c[3]->next, c[2]);
    // The stack's list holds every chain, newest first.
    EXPECT_EQ(s.body->chains, c[5]);
    EXPECT_EQ(s.body->chainCount, 6);
}

// Both chains go from the lower left corner to the upper right one, the left by way of the upper
// left corner and the right by way of the lower right, and so enclose the square. They belong to
// no path and are left out of chainCount, but take slots 0 to 5 of the point store.
TEST(GMInputStack, FrameChainsCloseThePlane) {
    TStack s;
    const TInputChain& l = s.body->leftFrame;
    const TInputChain& r = s.body->rightFrame;
    EXPECT_EQ(PointsOf(&l), (PV{{-kFrameLimit, -kFrameLimit}, {-kFrameLimit, kFrameLimit}, {kFrameLimit, kFrameLimit}}));
    EXPECT_EQ(PointsOf(&r), (PV{{-kFrameLimit, -kFrameLimit}, {kFrameLimit, -kFrameLimit}, {kFrameLimit, kFrameLimit}}));
    EXPECT_EQ(l.flags, 3);
    EXPECT_EQ(r.flags, 3);
    EXPECT_EQ(l.path, nullptr);
    EXPECT_EQ(l.points, s.body->pointStore.At(0));
    EXPECT_EQ(r.points, s.body->pointStore.At(3));
    EXPECT_EQ(s.body->chainCount, 0);
}

// Numbers run root 1, first element 2, group 3, second element 4. The path is reached twice, and
// the later owner's number 4 replaces the 2.
TEST(GMInputStack, SharedPathIsOwnedByBothAndNumberedByTheLast) {
    TStack s;
    GeoMapper::TTransparentElementAttribute t;
    TPath* p = s.GetRoot()->AddElement(&gOpaque);
    TGroup* g = s.GetRoot()->AddGroup();
    TElement* e2 = g->AddElement(p, &t);
    s.body->Finish();
    ASSERT_EQ(p->OwnerCount(), 2);
    EXPECT_EQ(p->Owner(1), e2);
    EXPECT_EQ(p->Owner(0)->number, 2);
    EXPECT_EQ(e2->number, 4);
    EXPECT_EQ(p->number, 4);
    EXPECT_THROW(p->Owner(2), ADT::TAccessException);
}

TEST(GMInputStack, NumberingIsPreOrderWithMasksAfterContent) {
    TStack s;
    gmtest::MaskAttr m(1, 1, false, true);
    TGroup* root = s.GetRoot();
    TPath* e1p = root->AddElement(&gOpaque);  // 2
    TGroup* g = root->AddGroup();              // 3
    TPath* e2p = g->AddElement(&gOpaque);      // 4
    TPath* gm = g->AddHardMask();              // 7 (older mask, numbered after the newer)
    TGroup* content = g->AddSoftMask(&m);      // soft mask 5, content 6
    TPath* e3p = root->AddElement(&gOpaque);   // 8
    (void)content;
    s.body->Finish();
    EXPECT_EQ(root->number, 1);
    EXPECT_EQ(e1p->number, 2);
    EXPECT_EQ(g->number, 3);
    EXPECT_EQ(e2p->number, 4);
    // The masks list has its newest entry at the head, so this is the soft mask although the hard
    // mask was added first. AddSoftMask returns the content group, whose parent is the mask and
    // not g.
    const TObject* soft = g->masks->Head()->value;
    EXPECT_EQ(soft->kind, TObject::kSoftMask);
    EXPECT_EQ(soft->number, 5);
    EXPECT_EQ(content->number, 6);
    EXPECT_EQ(content->parent, soft);
    EXPECT_EQ(gm->number, 7);
    EXPECT_EQ(e3p->number, 8);
    // Numbers are given afresh at every finish.
    s.GetRoot()->AddGroup(false);
    // AddGroup(false) puts the empty group ahead of the root's other children. It takes number 2
    // and moves e1p from 2 to 3.
    s.body->Finish();
    EXPECT_EQ(e1p->number, 3);
}

TEST(GMInputStack, GroupFlagsAndPassThroughCopiesKnockout) {
    TStack s;
    gmtest::GroupAttr knockout(false, true, true, 1, 0, 2);
    gmtest::GroupAttr passing(true, true, false, 0, 0, 0);
    TGroup* k = s.GetRoot()->AddGroup(&knockout);
    // The three classes sit in two bits each, the last in the lowest: 1, 0, 2 becomes 2 | 0 << 2 |
    // 1 << 4. The value 0x2A used below is class 2 in all three places.
    EXPECT_EQ(k->flags, 2u | 0u << 2 | 1u << 4 | TGroup::kIsolated | TGroup::kKnockout);
    TGroup* plain = k->AddGroup();
    EXPECT_EQ(plain->flags, 0x2Au | TGroup::kKnockout | TGroup::kPassThrough);
    TGroup* attributedPass = k->AddGroup(&passing);
    // The attribute asks for isolation and no knockout with classes of 0, yet none of this shows.
    // A pass-through group takes knockout from its parent, here k, and has class 2 throughout.
    EXPECT_EQ(attributedPass->flags, 0x2Au | TGroup::kKnockout | TGroup::kPassThrough);
    TGroup* underRoot = s.GetRoot()->AddGroup();
    EXPECT_EQ(underRoot->flags, 0x2Au | TGroup::kPassThrough);
    EXPECT_EQ(s.GetRoot()->flags, 0x2Au | TGroup::kPassThrough);
    gmtest::MaskAttr m(1, 0, true, false);
    TGroup* content = underRoot->AddSoftMask(&m);
    EXPECT_EQ(content->flags, 0x2Au | TGroup::kIsolated | TGroup::kPassThrough);
    const auto* soft = static_cast<const TSoftMask*>(content->parent);
    EXPECT_EQ(soft->flags, 1u | TSoftMask::kShape);
    gmtest::ElementAttr ea(0, 1, 2);
    s.GetRoot()->AddElement(&ea);
    // AddElement returned the path, so the element itself is fetched from the tail of the
    // children, where it was appended.
    const auto* e = static_cast<const TElement*>(s.GetRoot()->children->Tail()->value);
    EXPECT_EQ(e->flags, 2u | 1u << 2 | 0u << 4);
}

TEST(GMInputStack, RelevanceAndPrint) {
    TStack s;
    gmtest::GroupAttr a(false, false, false);
    gmtest::GroupAttr pass(true, false, false);
    TGroup* g = s.GetRoot()->AddGroup(&a);  // 2
    TGroup* p = g->AddGroup(&pass);         // 3
    TGroup* plain = p->AddGroup();          // 4
    plain->AddElement(&gOpaque);            // 5
    s.body->Finish();
    const TObject* e = plain->children->Head()->value;
    std::ostringstream out;
    // The print names the nearest ancestor that counts. The plain group 4 has no attribute and is
    // passed over, while group 3 is pass-through but has one.
    e->Print(out);
    EXPECT_EQ(out.str(), std::string("(A 5)  of G 3\n"));
    // Mode 2 passes over the pass-through group.
    EXPECT_EQ(e->NextRelevantAncestor(2), g);
    EXPECT_EQ(e->NextRelevantAncestor(3), nullptr);
    ADT::TDynArray<const TObject*> chain;
    // The chain starts with the object itself and goes outwards; neither the plain group nor the
    // root is in it.
    EXPECT_TRUE(CollectRelevantChain(e, chain, 1));
    ASSERT_EQ(chain.Count(), 3);
    EXPECT_EQ(chain[0], e);
    EXPECT_EQ(chain[1], p);
    EXPECT_EQ(chain[2], g);
    // A failed collection also empties the array, so the three entries from the call before do not
    // linger.
    EXPECT_FALSE(CollectRelevantChain(plain, chain, 3));
    EXPECT_EQ(chain.Count(), 0);
}

TEST(GMInputStack, PrintOfElementFiveUnderGroupTwo) {
    TStack s;
    gmtest::GroupAttr a(false, false, false);
    TGroup* g = s.GetRoot()->AddGroup(&a);  // 2
    g->AddElement(&gOpaque);                // 3
    g->AddElement(&gOpaque);                // 4
    g->AddElement(&gOpaque);                // 5
    s.body->Finish();
    std::ostringstream out;
    g->children->Tail()->value->Print(out);
    EXPECT_EQ(out.str(), "(A 5)  of G 2\n");
    std::ostringstream top;
    g->Print(top);
    // The root does not count as a relevant ancestor, and -1 is printed when there is none.
    EXPECT_EQ(top.str(), "(A 2)  of G -1\n");
}

// Rules 10 to 13 take odd, nonzero, positive and negative windings. Rules 100 and 101 are the
// opposites of 10 and 11, but 102 is the opposite of 13 and 103 of 12, so adding 90 does not
// invert a rule. Unknown rules such as 0 and 104 have nothing inside.
TEST(GMInputStack, FillRules) {
    struct Row {
        int rule;
        bool at[5];  // windings -2..2
    } rows[] = {
        {10, {false, true, false, true, false}},  {11, {true, true, false, true, true}},
        {12, {false, false, false, true, true}},  {13, {true, true, false, false, false}},
        {100, {true, false, true, false, true}},  {101, {false, false, true, false, false}},
        {102, {false, false, true, true, true}},  {103, {true, true, true, false, false}},
        {0, {false, false, false, false, false}}, {104, {false, false, false, false, false}},
    };
    for (const Row& r : rows)
        for (int w = -2; w <= 2; ++w) EXPECT_EQ(IsInside(r.rule, w), r.at[w + 2]) << r.rule << " " << w;
    // In C++ the remainder of a negative odd number by 2 is -1, so a test against 1 would fail
    // here.
    EXPECT_TRUE(IsInside(10, -3));
}

TEST(GMInputStack, ChainOrder) {
    TStack s;
    TPath* low = s.GetRoot()->AddElement(&gOpaque);
    TPath* high = s.GetRoot()->AddElement(&gOpaque);
    for (TPath* p : {low, high}) {
        p->MoveTo(0, 0);
        p->LineTo(10, 10);
        p->LineTo(0, 20);
        p->LineTo(-10, 10);
    }
    TPath* tagged = s.GetRoot()->AddElement(&gOpaque);
    tagged->MoveTo(0, 0);
    tagged->SetSegmentTag(9, true);
    tagged->LineTo(10, 10);
    tagged->LineTo(0, 20);
    s.body->Finish();
    auto l = ChainsOf(low), h = ChainsOf(high), t = ChainsOf(tagged);
    ASSERT_EQ(l.size(), 2u);
    // A result of -1 puts the first argument ahead. The paths are numbered 2, 3 and 4 in the order
    // they were added, and the later ones come first: tagged, then high, then low.
    EXPECT_EQ(CompareInputChains(t[0], h[0]), -1);
    EXPECT_EQ(CompareInputChains(h[0], t[0]), 1);
    EXPECT_EQ(CompareInputChains(h[0], l[0]), -1);
    EXPECT_EQ(CompareInputChains(l[1], l[0]), 1);  // descending after ascending
    EXPECT_EQ(CompareInputChains(l[0], l[0]), 0);
    EXPECT_EQ(CompareInputChains(&s.body->leftFrame, &s.body->rightFrame), -1);
    EXPECT_EQ(CompareInputChains(&s.body->rightFrame, l[0]), 1);
}

// Two runs of one direction in a row around a contour rank by the last of
// the run, which is the creation serial of one chain: the same in every
// run of the program, whatever the addresses.
TEST(GMInputStack, ChainOrderFollowsRunsByCreation) {
    TStack s;
    TPath* p = s.GetRoot()->AddElement(&gOpaque);
    p->MoveTo(0, 0);
    for (int i = 1; i < 3000; ++i) p->LineTo(0, i);
    p->LineTo(5, -5);
    TPath* q = s.GetRoot()->AddElement(&gOpaque);
    q->MoveTo(0, 0);
    for (int i = 1; i < 3000; ++i) q->LineTo(0, i);
    q->LineTo(5, -5);
    s.body->Finish();
    // This must follow Finish, which would number the paths again. With its own higher number q
    // would rank ahead of p, and the creation order would not be tested.
    q->number = p->number;  // let only the identity order decide
    auto pc = ChainsOf(p), qc = ChainsOf(q);
    // Up (cut in two), down, and the closing edge up again, which runs on
    // into the first chain.
    ASSERT_EQ(pc.size(), 4u);
    EXPECT_TRUE(pc[0]->IsAscending() && pc[1]->IsAscending() && pc[3]->IsAscending());
    // The closing edge from (5, -5) up to (0, 0) joins the run of pc[0] and pc[1]. Within that run
    // the chain made earlier ranks first, and the closing edge was made last.
    EXPECT_EQ(CompareInputChains(pc[3], pc[0]), 1);
    EXPECT_EQ(CompareInputChains(pc[0], pc[1]), -1);
    EXPECT_EQ(CompareInputChains(pc[1], pc[0]), 1);
    EXPECT_EQ(CompareInputChains(pc[0], qc[0]), -1);
    EXPECT_EQ(CompareInputChains(qc[1], pc[0]), 1);
    EXPECT_LT(pc[0]->serial, pc[1]->serial);
}

// A finished path accepts further drawing calls without an error and drops them, so a second
// Finish adds no chains for it. The new path adds two: its edge and the closing edge.
TEST(GMInputStack, DrawingAfterFinishIsIgnored) {
    TStack s;
    TPath* p = s.GetRoot()->AddElement(&gOpaque);
    p->MoveTo(0, 0);
    p->LineTo(10, 10);
    s.body->Finish();
    const int n = s.body->chainCount;
    p->MoveTo(100, 100);
    p->LineTo(200, 300);
    s.body->Finish();
    EXPECT_EQ(s.body->chainCount, n);
    // A path made after a build takes part in the next.
    TPath* later = s.GetRoot()->AddElement(&gOpaque);
    later->MoveTo(0, 0);
    later->LineTo(1, 5);
    s.body->Finish();
    EXPECT_EQ(s.body->chainCount, n + 2);
}

TEST(GMInputStack, PointsOnOrOutsideTheFrameAreRefused) {
    const int32_t m = kFrameLimit;
    // The frame limit itself is already outside; the largest coordinate allowed is one less.
    // INT32_MIN is in the list because its negation does not fit in 32 bits, so a range check
    // through the absolute value would go wrong.
    const ADT::TIntPoint bad[] = {{m, 0}, {-m, 0}, {0, m}, {0, -m}, {m + 1, 5}, {INT32_MIN, 0}, {0, INT32_MAX}};
    for (const ADT::TIntPoint& b : bad) {
        TStack s;
        TPath* p = s.GetRoot()->AddElement(&gOpaque);
        p->MoveTo(0, 0);
        p->LineTo(10, 10);
        EXPECT_THROW(p->LineTo(b), ADT::TAccessException);
        EXPECT_THROW(p->MoveTo(b), ADT::TAccessException);
        // Nothing of the refused calls stays: the contour is the triangle
        // it was before them.
        p->LineTo(0, 10);
        s.body->Finish();
        auto c = ChainsOf(p);
        ASSERT_EQ(c.size(), 2u);
        EXPECT_EQ(PointsOf(c[0]), (PV{{0, 0}, {10, 10}}));
        // From (10, 10) the contour goes left to (0, 10) and then down to (0, 0). A level edge to
        // the left counts as falling, so both edges share one chain.
        EXPECT_EQ(PointsOf(c[1]), (PV{{0, 0}, {0, 10}, {10, 10}}));
    }
    TStack s;
    TPath* p = s.GetRoot()->AddElement(&gOpaque);
    p->MoveTo(-(m - 1), -(m - 1));
    p->LineTo(m - 1, m - 1);
    // The double overloads must check before converting: NaN fails all ordered comparisons, and
    // turning 1e300 into an int is undefined behaviour.
    EXPECT_THROW(p->LineTo(std::nan(""), 0.0), ADT::TAccessException);
    EXPECT_THROW(p->MoveTo(0.0, std::numeric_limits<double>::infinity()), ADT::TAccessException);
    EXPECT_THROW(p->LineTo(double(m), 0.0), ADT::TAccessException);
    EXPECT_THROW(p->LineTo(1e300, 0.0), ADT::TAccessException);
    p->LineTo(2.4, 2.6);  // rounds to (2, 3)
    s.body->Finish();
    EXPECT_EQ(s.body->chainCount, 2);
}

TEST(GMInputStack, AttributeAnswersOutsideTheClassesAreRefused) {
    TStack s;
    TGroup* root = s.GetRoot();
    // Each attribute has one bad class, in a different place, so that a check left out for one of
    // the three positions shows up.
    gmtest::ElementAttr e3(3, 2, 2), eMinus(2, -1, 2), eHigh(2, 2, 7);
    for (const gmtest::ElementAttr* a : {&e3, &eMinus, &eHigh}) EXPECT_THROW(root->AddElement(a), ADT::TAccessException);
    TPath* shared = s.NewPath();
    EXPECT_THROW(root->AddElement(shared, &e3), ADT::TAccessException);
    EXPECT_THROW(root->AddElement(nullptr), ADT::TAccessException);
    // The list may be null while no child has been added, so both null and empty pass. What
    // matters is that the refused calls left no half-made element behind.
    EXPECT_EQ(root->children ? root->children->Count() : 0, 0);
    EXPECT_EQ(shared->OwnerCount(), 0);
    gmtest::GroupAttr g3(false, false, false, 3, 2, 2), gPass(true, false, false, 9, 9, 9);
    EXPECT_THROW(root->AddGroup(&g3), ADT::TAccessException);
    // A pass-through group's classes are not read.
    EXPECT_NE(root->AddGroup(&gPass), nullptr);
    gmtest::MaskAttr m3(3, 0, false, false), mMinus(0, -2, false, false);
    EXPECT_THROW(root->AddSoftMask(&m3), ADT::TAccessException);
    EXPECT_THROW(root->AddSoftMask(&mMinus), ADT::TAccessException);
    EXPECT_THROW(root->AddSoftMask(nullptr), ADT::TAccessException);
    EXPECT_EQ(root->masks ? root->masks->Count() : 0, 0);
    EXPECT_EQ(root->children->Count(), 1);
}

TEST(GMInputStack, BodyOutlivesTheHandleWhileReferenced) {
    TStackData* body;
    TPath* p;
    {
        TStack s;
        body = s.body;
        p = s.GetRoot()->AddElement(&gOpaque);
        p->MoveTo(0, 0);
        p->LineTo(3, 4);
        // The handle holds one reference and this adds a second. When the handle goes out of scope
        // the body stays alive, and with it the path p, so drawing can still be finished.
        AddReference(body);
        EXPECT_EQ(body->referenceCount, 2);
    }
    EXPECT_EQ(body->referenceCount, 1);
    body->Finish();
    EXPECT_EQ(ChainsOf(p).size(), 2u);
    // This gives back the last reference; neither body nor p may be used after it.
    ReleaseReference(body);
}

TEST(GMInputStack, ChainsGiveTheContoursWindingNumbers) {
    // A self-intersecting star drawn clockwise as one contour, and its
    // winding at points around it.
    TStack s;
    TPath* p = s.GetRoot()->AddElement(&gOpaque);
    // Each edge skips one corner of the pentagon, which makes the outline cross itself and go
    // twice round the centre. Clockwise turns count as negative.
    const int pts[5][2] = {{0, 100}, {59, -81}, {-95, 31}, {95, 31}, {-59, -81}};
    p->MoveTo(pts[0][0], pts[0][1]);
    for (int i = 1; i < 5; ++i) p->LineTo(pts[i][0], pts[i][1]);
    s.body->Finish();
    EXPECT_EQ(gmtest::ChainWinding(p, 1, 1), -2);   // the centre is wound twice
    EXPECT_EQ(gmtest::ChainWinding(p, 1, 81), -1);  // a point of the star
    EXPECT_EQ(gmtest::ChainWinding(p, 99, 99), 0);
}

TEST(GMInputStack, HostileSizesEndBounded) {
    {
        // A million points rising and falling: bounded chains, no growth
        // beyond 2048 points a chain.
        TStack s;
        TPath* p = s.GetRoot()->AddElement(&gOpaque);
        p->MoveTo(0, 0);
        // The product reaches about 7.9 billion, too much for 32 bits, hence int64_t. x stays
        // within -50000 to 49999, while y jumps between i and i / 2 and breaks the runs often.
        for (int i = 1; i < 1000000; ++i) p->LineTo(int((int64_t(i) * 7919) % 100000) - 50000, i % 2 ? i : i / 2);
        s.body->Finish();
        int64_t points = 0;
        for (const TInputChain* c = p->firstChain; c; c = c->nextInPath) {
            EXPECT_LE(c->count, kChainPoints);
            points += c->count;
        }
        // Neighbouring chains repeat their shared end points, so the sum is at least the number of
        // points drawn, not equal to it.
        EXPECT_GE(points, 1000000);
    }
    {
        TStack s;
        for (int i = 0; i < 100000; ++i) s.GetRoot()->AddElement(&gOpaque);
        s.body->Finish();
        EXPECT_EQ(s.body->chainCount, 0);
        EXPECT_EQ(s.body->paths.Count(), 100000);
    }
    {
        // Deep nesting is numbered and freed without recursion.
        TStack s;
        TGroup* g = s.GetRoot();
        for (int i = 0; i < 200000; ++i) g = g->AddGroup();
        g->AddElement(&gOpaque);
        s.body->Finish();
        // The root is 1 and each nested group adds one, which gives the innermost of the 200,000
        // groups 200,001. The stack is freed at the end of this block, so the depth is tried there
        // as well.
        EXPECT_EQ(g->number, 200001);
    }
}

}  // namespace
