// The chains' own tests (explicit start on the first vertex, level join,
// continuation along one input outline) and the seven tag rules of the
// integer chain segment iterator, by a table.
#include <gtest/gtest.h>

#include "TChainWalk.h"

namespace {

using namespace GeoMapper;

TOpaqueElementAttribute gCTOpaque;

// Two closed paths over the same left edge, (0,0) up to (0,10) and (0,20): p carries segment tags
// and runs on to (0,30), q has none. Finish has to run before the chains are read from the paths.
// The chain pointers belong to the stack, so a Tagged must outlive the cut chains made over them.
struct Tagged {
    Tagged() {
        Input::TPath* p = stack.GetRoot()->AddElement(&gCTOpaque);
        p->MoveTo(0, 0);
        // A tag is set before the LineTo it belongs to: 11 marks the segment from (0,0) to (0,10),
        // 12 the next one up, 13 the one ending at (0,30).
        p->SetSegmentTag(11, true);
        p->LineTo(0, 10);
        p->SetSegmentTag(12, true);
        p->LineTo(0, 20);
        p->SetSegmentTag(13, true);
        p->LineTo(0, 30);
        p->LineTo(5, 15);
        Input::TPath* q = stack.GetRoot()->AddElement(&gCTOpaque);
        q->MoveTo(0, 0);
        q->LineTo(0, 10);
        q->LineTo(0, 20);
        q->LineTo(9, 5);
        stack.body->Finish();
        up = p->firstChain;  // (0,0) .. (0,30), ascending, tags 11 12 13
        down = up->next;     // descending back to (0,0)
        plain = q->firstChain;
    }
    Input::TStack stack;
    const Input::TInputChain* up;
    const Input::TInputChain* down;
    const Input::TInputChain* plain;
};

TEST(GMChainTags, ChainsOwnTests) {
    Tagged t;
    ASSERT_EQ(t.up->count, 4);
    ASSERT_TRUE(t.up->tags != nullptr);
    TChainList list;
    // Both cut chains below name input vertex 1, which is (0,10), as their first vertex. An
    // explicit start at (0,10) therefore coincides with it, while (0,5) lies before it on the same
    // edge.
    const ADT::TIntPoint onFirst{0, 10}, offFirst{0, 5};
    TIntCutChain* a = list.NewIntChain(t.up, &onFirst, 1, nullptr, 3, TCutChain::kFinished, 0, false);
    TIntCutChain* b = list.NewIntChain(t.up, &offFirst, 1, nullptr, 3, TCutChain::kFinished, 0, false);
    EXPECT_TRUE(StartEqualsFirstVertex(*a));
    EXPECT_FALSE(StartEqualsFirstVertex(*b));
    a->side[0].level = 4;
    a->side[1].level = 1;
    b->side[0].level = 2;
    b->side[1].level = 6;
    // The join keeps the larger level of each side on its own: side 0 takes 4 from 4 and 2, side 1
    // takes 6 from 1 and 6. The result is read from the first argument.
    JoinLevels(*a, *b);
    EXPECT_EQ(a->side[0].level, 4);
    EXPECT_EQ(a->side[1].level, 6);
    // Along one input chain, and across consecutive chains of a contour.
    TIntCutChain* low = list.NewIntChain(t.up, nullptr, 0, nullptr, 1, TCutChain::kFinished, 0, false);
    TIntCutChain* high = list.NewIntChain(t.up, nullptr, 1, nullptr, 3, TCutChain::kFinished, 0, false);
    TIntCutChain* back = list.NewIntChain(t.down, nullptr, 0, nullptr, t.down->count - 1, TCutChain::kFinished, 0, false);
    TIntCutChain* other = list.NewIntChain(t.plain, nullptr, 0, nullptr, 1, TCutChain::kFinished, 0, false);
    // Side 1 runs up the input chain and side 0 runs down it. Low ends at input vertex 1, where
    // high begins, so the two continue each other upwards on side 1 and downwards on side 0.
    EXPECT_TRUE(Continues(*low, 1, *high, 1));
    EXPECT_TRUE(Continues(*high, 0, *low, 0));
    // Entering high on side 0 means entering at its top (0,30), but low leaves at (0,10).
    EXPECT_FALSE(Continues(*low, 1, *high, 0));
    EXPECT_TRUE(Continues(*high, 1, *back, 0));  // up leaves at its top, down is entered at its top
    EXPECT_TRUE(Continues(*back, 1, *high, 0));  // and the other way round
    // Low stops at input vertex 1, short of the top where the descending chain takes over, so the
    // outline does not lead straight from one to the other.
    EXPECT_FALSE(Continues(*low, 1, *back, 0));
    EXPECT_FALSE(Continues(*high, 1, *other, 1));
    // StartContinues and EndContinues take their neighbours from the links of side 1. Only the
    // previous link is set at first, so the start continues and the end does not until next is
    // filled in. With kNextSide clear, that next link lands on side 0 of back.
    high->side[1].previous = low;
    high->side[1].flags = TChainSide::kPreviousSide;
    EXPECT_TRUE(StartContinues(*high));
    EXPECT_FALSE(EndContinues(*high));
    high->side[1].next = back;
    EXPECT_TRUE(EndContinues(*high));  // onto back's side 0
}

TEST(GMChainTags, SevenTagRules) {
    Tagged t;
    TChainList list;
    // A neighbour that stops at input vertex 0, where c begins. Linking it as c's previous chain
    // makes c's start continue, which rule 6 needs.
    TIntCutChain* prev = list.NewIntChain(t.up, nullptr, 0, nullptr, 0, TCutChain::kFinished, 0, false);
    const ADT::TIntPoint first{0, 0};
    // Segments 0 (explicit start on vertex 1) to 3.
    TIntCutChain* c = list.NewIntChain(t.up, &first, 0, nullptr, 3, TCutChain::kFinished, 0, false);
    c->side[1].previous = prev;
    c->side[1].flags = TChainSide::kPreviousSide;
    TIntCutChain* untagged = list.NewIntChain(t.plain, nullptr, 0, nullptr, 2, TCutChain::kFinished, 0, false);
    // One call of TagOf for each row: a is the segment asked for and d the walking direction, true
    // for upwards. A current of -1 and a limit of 32767, the largest int16_t, lie outside all
    // segment indices of these chains, so they switch off the rules that compare with them.
    struct Row {
        const char* rule;
        TIntCutChain* chain;
        int current, limit, a;
        bool d;
        int tag;
        bool reversed;
    } rows[] = {
        {"1 limit", c, -1, 2, 2, true, 77, true},
        {"1 limit, down", c, -1, 2, 2, false, 77, false},
        {"2 current", c, 1, 32767, 1, true, 55, false},
        {"3 below current", c, 2, 32767, 1, true, 1, true},
        {"3 above limit", c, -1, 1, 2, false, 1, true},
        {"4 no tags", untagged, -1, 32767, 2, true, 0, true},
        {"4 not a segment", c, -1, 32767, 4, true, 0, true},
        {"5 last without continuation", c, -1, 32767, 3, true, 0, true},
        {"6 start on the first vertex", c, -1, 32767, 0, true, 1, true},
        {"7 the input tag", c, -1, 32767, 2, true, 12, true},
        {"7 walked down", c, -1, 32767, 1, false, 11, false},
    };
    for (const Row& r : rows) {
        // The two sweep values differ from each other and from the input tags, so the result shows
        // which source was used: 77 for the segment at limit, 55 for the one at current.
        r.chain->current = int16_t(r.current);
        r.chain->limit = int16_t(r.limit);
        r.chain->sweepValue1 = 55;
        r.chain->sweepValue2 = 77;
        // No row expects -5, so a rule that left the tag unwritten would fail the comparison.
        int32_t tag = -5;
        bool reversed = false;
        TIntChainSegmentIterator::TagOf(*r.chain, r.a, r.d, tag, reversed);
        EXPECT_EQ(tag, r.tag) << r.rule;
        EXPECT_EQ(reversed, r.reversed) << r.rule;
    }
    // Rule 4 for the first segment when the start does not continue.
    c->current = -1;
    // With the previous link gone, segment 0 gets tag 0 where the row for rule 6 got 1 from the
    // same chain and start.
    c->limit = 32767;
    c->side[1].previous = nullptr;
    int32_t tag;
    bool reversed;
    TIntChainSegmentIterator::TagOf(*c, 0, true, tag, reversed);
    EXPECT_EQ(tag, 0);
    EXPECT_TRUE(reversed);
}

TEST(GMChainTags, SegmentIteratorAndContourWalker) {
    Tagged t;
    TChainList list;
    TIntCutChain* open = list.NewOpenIntChain(nullptr, t.up, 0, 0);
    TIntChainSegmentIterator it;
    it.SetUp(open, true);
    TPointRef a, b;
    EXPECT_FALSE(it.Next(a, b));  // an open chain yields nothing
    TIntCutChain* c = list.NewIntChain(t.up, nullptr, 0, nullptr, 3, TCutChain::kFinished, 0, false);
    int n = 0;
    // Without an explicit start the chain has just the four input vertices, hence three segments,
    // and walking down has to give the same number as walking up.
    it.SetUp(c, false);
    while (it.Next(a, b)) ++n;
    EXPECT_EQ(n, 3);
    // A closed contour of the chain up and the chain back down.
    TIntCutChain* d = list.NewIntChain(t.down, nullptr, 0, nullptr, t.down->count - 1, TCutChain::kFinished, 0, false);
    TContourNode node;
    node.kind = TContourNode::kClosedRegion;
    node.head = c;
    node.headSide = 1;
    // The ring goes up c on side 1 and back down d on side 0. The flags name the side on which the
    // next chain is entered: clear for d's side 0, kNextSide for the return to c's side 1. Next
    // links are enough for this forward walk.
    c->side[1].next = d;
    c->side[1].flags = 0;  // d's side 0
    d->side[0].next = c;
    d->side[0].flags = TChainSide::kNextSide;
    TIntContourSegmentWalker walk(&node);
    n = 0;
    while (walk.Next(a, b)) ++n;
    EXPECT_EQ(n, 3 + t.down->count - 1);
}

}  // namespace
