// Cut chains and the chain list: vertex numbering, explicit end points,
// splits at vertices and at exact points with the links they rewire, cuts
// at a chain's own ends, the degenerate test, box registration and the
// lazy rebuild of the box tree, and the refusal of indices beyond 16 bits.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "TCutChain.h"
#include "TException.h"
#include "TPointMeasure.h"

namespace {

using namespace GeoMapper;
using ADT::TBigInt;
using ADT::TRatPoint;

TOpaqueElementAttribute gCCOpaque;

// One ascending input chain of n points (i, 10 i) and its stack.
struct Array {
    explicit Array(int n) {
        Input::TPath* p = stack.GetRoot()->AddElement(&gCCOpaque);
        p->MoveTo(0, 0);
        for (int i = 1; i < n; ++i) p->LineTo(i, 10 * i);
        stack.body->Finish();
        for (const Input::TInputChain* c = p->firstChain; c; c = c->nextInPath)
            if (c->count == n) chain = c;
    }
    Input::TStack stack;
    const Input::TInputChain* chain = nullptr;
};

// A free-standing chain: both walks turn round at its ends.
void MakeDangling(TCutChain* c) {
    c->side[1].previous = c;  // on side 0
    c->side[1].flags = 0;
    c->side[0].next = c;  // on side 1
    c->side[0].flags = TChainSide::kNextSide;
    c->side[1].next = c;  // on side 0
    c->side[0].previous = c;  // on side 1
    c->side[0].flags |= TChainSide::kPreviousSide;
}

std::vector<std::pair<double, double>> Points(const TCutChain* c) {
    std::vector<std::pair<double, double>> out;
    for (int k = c->FirstValidIndex(); k <= c->LastVertexIndex(); ++k) {
        const TRatPoint p = AsRatPoint(c->Vertex(k));
        out.emplace_back(p.XDouble(), p.YDouble());
    }
    return out;
}

TEST(GMCutChain, NumberingWithStartPointAndThreeVertices) {
    Array a(6);
    ASSERT_NE(a.chain, nullptr);
    TChainList list;
    TRatCutChain* c = list.NewWholeRatChain(a.chain, 2);
    EXPECT_EQ(c->State(), TCutChain::kEmpty);
    EXPECT_EQ(c->Code(), 2);
    const TRatPoint s(TBigInt(1), TBigInt(5), TBigInt(2));  // (0.5, 2.5) on the first input segment
    c->SetStart(&s, 1);
    EXPECT_EQ(c->State(), TCutChain::kOpen);
    c->SetEnd(nullptr, 3);
    EXPECT_TRUE(c->IsFinished());
    EXPECT_EQ(c->ArrayCount(), 3);
    EXPECT_EQ(c->FirstValidIndex(), 0);
    EXPECT_EQ(c->LastVertexIndex(), 3);
    EXPECT_EQ(c->Vertex(0).exact, c->start);
    EXPECT_EQ(c->Vertex(1).integer, &a.chain->points[1]);
    EXPECT_EQ(c->Vertex(3).integer, &a.chain->points[3]);
    EXPECT_THROW(c->Vertex(4), ADT::TAccessException);
    EXPECT_EQ(c->Support(0), &a.chain->points[0]);
    EXPECT_EQ(c->Support(4), &a.chain->points[4]);
    ADT::TIntBox box;
    ASSERT_TRUE(c->GetBox(box));
    EXPECT_EQ(box.xMin, 0);  // 0.5 rounded outward
    EXPECT_EQ(box.yMin, 2);
    EXPECT_EQ(box.xMax, 3);
    EXPECT_EQ(box.yMax, 30);
    EXPECT_EQ(c->limit, 32767);
}

TEST(GMCutChain, SplitAtTheNextVertexAddsNoPoint) {
    Array a(6);
    TChainList list;
    TRatCutChain* c = list.NewWholeRatChain(a.chain, 0);
    c->SetStart(nullptr, 0);
    c->SetEnd(nullptr, 5);
    MakeDangling(c);
    c->side[0].level = 3;
    c->side[1].level = 5;
    const TRatPoint w(TBigInt(3), TBigInt(30), TBigInt(1));  // array vertex 3, the end of segment 3
    TRatCutChain* p = c->Split(3, &w);
    EXPECT_EQ(p->start, nullptr);
    EXPECT_EQ(p->end, nullptr);
    EXPECT_EQ(c->start, nullptr);
    EXPECT_EQ(p->first, 0);
    EXPECT_EQ(p->last, 3);
    EXPECT_EQ(c->first, 3);
    EXPECT_EQ(c->last, 5);
    EXPECT_EQ(p->side[0].level, 3);
    EXPECT_EQ(p->side[1].level, 5);
    // Links: p took over the free start, and the two meet at the cut.
    EXPECT_EQ(p->side[0].next, p);
    EXPECT_EQ(p->side[0].NextSide(), 1);
    EXPECT_EQ(p->side[1].previous, p);
    EXPECT_EQ(p->side[1].PreviousSide(), 0);
    EXPECT_EQ(p->side[1].next, c);
    EXPECT_EQ(p->side[1].NextSide(), 1);
    EXPECT_EQ(c->side[1].previous, p);
    EXPECT_EQ(c->side[0].next, p);
    EXPECT_EQ(p->side[0].previous, c);
    // An exact point inside a segment becomes the end of one piece and the
    // start of the other.
    const TRatPoint q(TBigInt(7), TBigInt(70), TBigInt(2));  // (3.5, 35) on segment 1 of c
    TRatCutChain* r = c->Split(1, &q);
    ASSERT_NE(r->end, nullptr);
    EXPECT_TRUE(*r->end == q);
    EXPECT_TRUE(*c->start == q);
    EXPECT_EQ(r->last, 3);
    EXPECT_EQ(c->first, 4);
    EXPECT_EQ(Points(r).size(), 2u);
    EXPECT_EQ(Points(c).size(), 3u);
}

TEST(GMCutChain, CutAtOwnStartOrEndSplitsNothing) {
    Array a(4);
    TChainList list;
    TRatCutChain* c = list.NewWholeRatChain(a.chain, 0);
    c->SetStart(nullptr, 0);
    c->SetEnd(nullptr, 3);
    TRatCutChain* before = list.NewWholeRatChain(a.chain, 0);
    TRatCutChain* after = list.NewWholeRatChain(a.chain, 0);
    c->side[1].previous = before;
    c->side[1].flags = TChainSide::kPreviousSide;
    c->side[0].previous = after;
    c->side[0].flags = 0;
    const int chains = list.Count();
    TRatCutChain* out = nullptr;
    int side = -1;
    EXPECT_FALSE(c->CutAt(true, 1, nullptr, out, side));
    EXPECT_EQ(out, before);
    EXPECT_EQ(side, 1);
    EXPECT_FALSE(c->CutAt(false, 1, nullptr, out, side));
    EXPECT_EQ(out, c);
    EXPECT_EQ(side, 0);
    EXPECT_FALSE(c->CutAt(true, 4, nullptr, out, side));
    EXPECT_EQ(out, c);
    EXPECT_EQ(side, 1);
    const TRatPoint endPoint(TBigInt(3), TBigInt(30), TBigInt(1));
    EXPECT_FALSE(c->CutAt(false, 3, &endPoint, out, side));
    EXPECT_EQ(out, after);
    EXPECT_EQ(side, 0);
    EXPECT_EQ(list.Count(), chains);
    EXPECT_TRUE(c->CutAt(true, 2, nullptr, out, side));
    EXPECT_EQ(list.Count(), chains + 1);
    EXPECT_NE(out, c);
    EXPECT_EQ(side, 1);
}

TEST(GMCutChain, DegenerateTest) {
    Array a(3);
    TChainList list;
    const TRatPoint v1(TBigInt(1), TBigInt(10), TBigInt(1)), near(TBigInt(21), TBigInt(199), TBigInt(20));
    const TRatPoint n1(TBigInt(2), TBigInt(21), TBigInt(2)), n2(TBigInt(21), TBigInt(210), TBigInt(20));
    TRatCutChain* two = list.NewWholeRatChain(a.chain, 0);
    two->SetStart(nullptr, 0);
    two->SetEnd(nullptr, 1);
    EXPECT_FALSE(two->IsDegenerate());
    TRatCutChain* one = list.NewWholeRatChain(a.chain, 0);
    one->SetStart(&v1, 1);
    one->SetEnd(&v1, 1);
    EXPECT_TRUE(one->IsDegenerate());
    one->SetEnd(&near, 1);
    EXPECT_FALSE(one->IsDegenerate());  // one vertex: only exact equality
    TRatCutChain* none = list.NewWholeRatChain(nullptr, 0);
    none->SetStart(&n1, 0);
    none->SetEnd(&n2, 0);
    EXPECT_EQ(none->ArrayCount(), 0);
    EXPECT_TRUE(none->IsDegenerate());  // (1, 10.5) and (1.05, 10.5) round alike
    none->SetEnd(&near, 0);
    EXPECT_FALSE(none->IsDegenerate());
}

TEST(GMCutChain, SettingTheStartOfAFinishedChainCountsTwoChanges) {
    Array a(5);
    TChainList list;
    TRatCutChain* c = list.NewWholeRatChain(a.chain, 0);
    c->SetStart(nullptr, 0);
    EXPECT_EQ(list.changes, 0);  // open chains are not in the tree
    c->SetEnd(nullptr, 4);
    EXPECT_EQ(list.changes, 1);
    const int before = list.changes;
    c->SetStart(nullptr, 1);
    EXPECT_EQ(list.changes, before + 2);
    list.Unlink(c);
    EXPECT_EQ(list.changes, before + 3);
    EXPECT_EQ(c->list, nullptr);
    EXPECT_EQ(list.firstChain, nullptr);
    TChainList other;
    EXPECT_THROW(other.Unlink(c), ADT::TAccessException);
    // An unlinked chain still belongs to the list's memory.
    c->list = &list;
    list.Destroy(c);
}

TEST(GMCutChain, BoxTreeIsMadeAtTheFirstQueryAndRebuiltLazily) {
    Array a(40);
    TChainList list;
    std::vector<TRatCutChain*> chains;
    for (int i = 0; i < 30; ++i) {
        TRatCutChain* c = list.NewWholeRatChain(a.chain, 0);
        c->SetStart(nullptr, i);
        c->SetEnd(nullptr, i + 1);
        chains.push_back(c);
    }
    TRatCutChain* open = list.NewWholeRatChain(a.chain, 0);
    open->SetStart(nullptr, 0);
    ADT::TIntBox window;
    window.xMin = 10;
    window.xMax = 12;
    window.yMin = -1000;
    window.yMax = 1000;
    auto hits = [&]() {
        std::vector<TCutChain*> out;
        ADT::TBoxTree* q = list.BeginQuery(window);
        while (TCutChain* c = list.NextHit(q)) out.push_back(c);
        list.EndQuery(q);
        return out;
    };
    EXPECT_EQ(hits().size(), 4u);  // chains 9-10 to 12-13: closed boxes
    EXPECT_EQ(list.changes, 0);
    EXPECT_EQ(list.boxTree->PendingCount(), 0);
    // Six changes but a tree still balanced enough: no rebuild, the new
    // entries wait in the pending list.
    chains[0]->SetEnd(nullptr, 2);
    chains[1]->SetEnd(nullptr, 3);
    chains[2]->SetStart(nullptr, 1);
    ASSERT_GE(list.boxTree->Efficiency(), 0.7);
    hits();
    EXPECT_EQ(list.changes, 6);
    EXPECT_EQ(list.boxTree->PendingCount(), 3);
    // Six changes and a tree whose balance went below 0.7: rebuilt.
    for (int i = 3; i < 30; ++i) chains[size_t(i)]->SetStart(nullptr, i);
    ASSERT_LT(list.boxTree->Efficiency(), 0.7);
    std::vector<TCutChain*> got = hits();
    EXPECT_EQ(list.changes, 0);
    EXPECT_EQ(list.boxTree->PendingCount(), 0);
    EXPECT_EQ(got.size(), 4u);
}

TEST(GMCutChain, IndicesBeyondTheInputChainOrSixteenBitsAreRefused) {
    Array a(5);
    TChainList list;
    TRatCutChain* c = list.NewWholeRatChain(a.chain, 0);
    EXPECT_THROW(c->SetStart(nullptr, 32768), ADT::TAccessException);
    EXPECT_THROW(c->SetStart(nullptr, 5), ADT::TAccessException);
    EXPECT_THROW(c->SetEnd(nullptr, -1), ADT::TAccessException);
    EXPECT_THROW(list.NewOpenRatChain(nullptr, a.chain, 70000, 0), ADT::TAccessException);
    EXPECT_THROW(list.NewIntChain(a.chain, nullptr, 0, nullptr, 40000, TCutChain::kFinished, 0, false),
                 ADT::TAccessException);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_THROW(c->Split(0, nullptr), ADT::TAccessException);  // not linked to a valid segment
}

TEST(GMCutChain, IntegerChainsAndCopies) {
    Array a(5);
    TChainList list;
    const ADT::TIntPoint s{0, 5};
    TIntCutChain* c = list.NewIntChain(a.chain, &s, 1, nullptr, 3, TCutChain::kFinished, 1, false);
    EXPECT_EQ(c->LastVertexIndex(), 3);
    EXPECT_EQ(c->Vertex(0).integer, &c->start);
    EXPECT_EQ(list.changes, 1);
    c->flags |= 3u << 5;
    TIntCutChain* d = list.CopyIntChain(*c);
    EXPECT_EQ(d->flags & (3u << 5), 0u);
    EXPECT_EQ(d->start.y, 5);
    EXPECT_EQ(d->Code(), 1);
    TIntCutChain* o = list.NewOpenIntChain(nullptr, a.chain, 1, 0);
    EXPECT_EQ(o->State(), TCutChain::kOpen);
    EXPECT_FALSE(o->HasStart());
    o->SetStart(&s, 2);
    EXPECT_EQ(o->first, 2);
    EXPECT_EQ(o->current, -1);
    EXPECT_EQ(list.Count(), 3);
}

// Random splits of exact chains: the pieces, walked along side 1, give the
// original points with the cut points inserted; links agree both ways.
TEST(GMCutChain, SeededSplitsConcatenateToTheOriginal) {
    Array a(30);
    std::mt19937 rng(257);
    for (int round = 0; round < 10000; ++round) {
        TChainList list;
        const int lo = int(rng() % 10), hi = lo + 2 + int(rng() % 18);
        TRatCutChain* c = list.NewWholeRatChain(a.chain, 0);
        c->SetStart(nullptr, lo);
        c->SetEnd(nullptr, hi);
        MakeDangling(c);
        std::vector<std::pair<double, double>> expected = Points(c);
        TRatCutChain* head = c;
        for (int s = 0; s < 3; ++s) {
            // A random piece and segment; a cut at a vertex or inside it.
            std::vector<TRatCutChain*> pieces;
            for (TCutChain* x = head;; x = x->side[1].next) {
                pieces.push_back(static_cast<TRatCutChain*>(x));
                if (x->side[1].next == x) break;
            }
            TRatCutChain* t = pieces[rng() % pieces.size()];
            const int segments = t->LastVertexIndex() - t->FirstValidIndex();
            if (segments < 2) continue;
            const int k = t->FirstValidIndex() + 1 + int(rng() % uint32_t(segments - 1));
            const TRatPoint v = AsRatPoint(t->Vertex(k)), w = AsRatPoint(t->Vertex(k + 1));
            // A point strictly inside the segment, at m / 3 of it.
            const int m = 1 + int(rng() % 2);
            const TRatPoint inside(v.X() * TBigInt(3 - m) * w.W() + w.X() * TBigInt(m) * v.W(),
                                   v.Y() * TBigInt(3 - m) * w.W() + w.Y() * TBigInt(m) * v.W(),
                                   TBigInt(3) * v.W() * w.W());
            const bool exact = rng() % 2;
            TRatCutChain* p = t->Split(k, exact ? &inside : nullptr);
            if (t == head) head = p;
            if (exact) {
                // The new point goes in after vertex k of t's old walk.
                const auto at = std::find(expected.begin(), expected.end(), std::make_pair(v.XDouble(), v.YDouble()));
                expected.insert(at + 1, std::make_pair(inside.XDouble(), inside.YDouble()));
            }
        }
        std::vector<std::pair<double, double>> walked;
        int guard = 0;
        for (TCutChain* x = head;; x = x->side[1].next) {
            ASSERT_LT(++guard, 10);
            std::vector<std::pair<double, double>> pts = Points(x);
            if (!walked.empty()) {
                ASSERT_EQ(walked.back(), pts.front());
                walked.pop_back();
            }
            walked.insert(walked.end(), pts.begin(), pts.end());
            TCutChain* n = x->side[1].next;
            if (n == x) break;
            ASSERT_EQ(n->side[1].previous, x);
            ASSERT_EQ(x->side[0].previous, n);
            ASSERT_EQ(n->side[0].next, x);
        }
        ASSERT_EQ(walked, expected) << round;
    }
}

// Random cuts at walk positions: a position at a piece's own start or end
// splits nothing and reports the neighbour the rule names; any other
// position splits, reporting the new first piece (side 1) walking forward
// or the rest (side 0) walking back. The pieces still concatenate to the
// original with the exact cut points inserted.
TEST(GMCutChain, SeededCutsReportTheMeetingChainAndConcatenate) {
    Array a(30);
    std::mt19937 rng(267);
    int splits = 0, ends = 0;
    for (int round = 0; round < 10000; ++round) {
        TChainList list;
        const int lo = int(rng() % 10), hi = lo + 2 + int(rng() % 18);
        TRatCutChain* c = list.NewWholeRatChain(a.chain, 0);
        c->SetStart(nullptr, lo);
        c->SetEnd(nullptr, hi);
        MakeDangling(c);
        std::vector<std::pair<double, double>> expected = Points(c);
        TRatCutChain* head = c;
        for (int s = 0; s < 4; ++s) {
            std::vector<TRatCutChain*> pieces;
            for (TCutChain* x = head;; x = x->side[1].next) {
                pieces.push_back(static_cast<TRatCutChain*>(x));
                if (x->side[1].next == x) break;
            }
            TRatCutChain* t = pieces[rng() % pieces.size()];
            const int first = t->FirstValidIndex(), last = t->LastVertexIndex();
            const int k = first + int(rng() % uint32_t(last - first + 1));
            // No point, vertex k, vertex k + 1 or a point inside segment k.
            const int how = k == last ? int(rng() % 2) : int(rng() % 4);
            const TRatPoint v = AsRatPoint(t->Vertex(k));
            TRatPoint q = v;
            if (how == 2) q = AsRatPoint(t->Vertex(k + 1));
            if (how == 3) {
                const TRatPoint w = AsRatPoint(t->Vertex(k + 1));
                q = TRatPoint(v.X() * TBigInt(2) * w.W() + w.X() * v.W(), v.Y() * TBigInt(2) * w.W() + w.Y() * v.W(),
                              TBigInt(3) * v.W() * w.W());
            }
            const TRatPoint* qp = how == 0 ? nullptr : &q;
            const bool atStart = k == first && how <= 1;
            const bool atEnd = k == last || (k + 1 == last && how == 2);
            const bool d = rng() % 2;
            TCutChain* expectChain = nullptr;
            int expectSide = -1;
            if (atStart) {
                expectChain = d ? t->side[1].previous : t;
                expectSide = d ? t->side[1].PreviousSide() : 0;
            } else if (atEnd) {
                expectChain = d ? t : t->side[0].previous;
                expectSide = d ? 1 : t->side[0].PreviousSide();
            }
            const TCutChain* oldPrevious = t->side[1].previous;
            TRatCutChain* out = nullptr;
            int outSide = -1;
            const bool split = t->CutAt(d, k, qp, out, outSide);
            ASSERT_EQ(split, !atStart && !atEnd) << round << " " << k << " " << how;
            ASSERT_EQ(list.Count(), int(pieces.size()) + (split ? 1 : 0));
            if (!split) {
                ++ends;
                EXPECT_EQ(out, expectChain);
                EXPECT_EQ(outSide, expectSide);
                continue;
            }
            ++splits;
            // The new first piece took t's place before it.
            TCutChain* p = t->side[1].previous;
            ASSERT_NE(p, oldPrevious);
            ASSERT_EQ(p->side[1].next, t);
            EXPECT_EQ(out, d ? p : t);
            EXPECT_EQ(outSide, d ? 1 : 0);
            if (t == head) head = static_cast<TRatCutChain*>(p);
            if (how == 3) {
                const auto at = std::find(expected.begin(), expected.end(), std::make_pair(v.XDouble(), v.YDouble()));
                expected.insert(at + 1, std::make_pair(q.XDouble(), q.YDouble()));
            }
        }
        std::vector<std::pair<double, double>> walked;
        int guard = 0;
        for (TCutChain* x = head;; x = x->side[1].next) {
            ASSERT_LT(++guard, 10);
            std::vector<std::pair<double, double>> pts = Points(x);
            if (!walked.empty()) {
                ASSERT_EQ(walked.back(), pts.front());
                walked.pop_back();
            }
            walked.insert(walked.end(), pts.begin(), pts.end());
            TCutChain* n = x->side[1].next;
            if (n == x) break;
            ASSERT_EQ(n->side[1].previous, x);
            ASSERT_EQ(x->side[0].previous, n);
            ASSERT_EQ(n->side[0].next, x);
        }
        ASSERT_EQ(walked, expected) << round;
    }
    // Both kinds of position were drawn often.
    EXPECT_GT(splits, 5000);
    EXPECT_GT(ends, 2000);
}

}  // namespace
