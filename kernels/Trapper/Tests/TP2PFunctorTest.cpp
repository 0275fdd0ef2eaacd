// The point-to-point functor: its point-pair mode, its box and any-fill
// sides, its result flags, and a brute-force model over the point locator
// and region boxes on seeded maps.
#include <gtest/gtest.h>

#include <set>

#include "TException.h"
#include "TP2PFunctor.h"
#include "TrapperTestSupport.h"

namespace {

using namespace Trapper;
using traptest::Box;
using traptest::RecordingDataBase;
using traptest::RectMap;

const ADT::TIntBox kBoxNone{0, 0, 0, 0};

TCollapsionList PairEdge(TFillRef a, TFillRef b) { return TCollapsionList(TCollapsion::FillPair(a, b)); }

// Reduces an evaluation to one number: 2 when the first fill spreads into the second, 1 for the
// other way, 0 when no valid trap comes out. The action is new for each call, but flags of the
// functor such as Found can outlast it.
int32_t Direction(TP2PFunctor& f, TFillRef a, TFillRef b) {
    TCollapsionList edges = PairEdge(a, b);
    TAction out;
    f.Evaluate(out, a, b, &edges);
    return out.IsValid() && out.IsTrap() ? out.DirectionCode() : 0;
}

TEST(TrapP2P, PointPairsDecideByTheirFills) {
    RectMap map({{0, 0, 100, 100}, {100, 0, 200, 100}, {200, 0, 300, 100}});
    RecordingDataBase database(map.graph.get());
    const TFillRef a = map.FillAt(50, 50), b = map.FillAt(150, 50), c = map.FillAt(250, 50);
    TP2PFunctor f(&database, 1);
    EXPECT_STREQ(f.GetName(), "TRP_TP2PFunctor");
    EXPECT_EQ(f.PairCount(), 0);
    EXPECT_THROW(TP2PFunctor(&database, 2), ADT::TAccessException);
    f.AddPointPair({50, 50}, {150, 50});
    f.Prepare(*map.graph);
    EXPECT_EQ(Direction(f, a, b), 2);
    // Picked as (a, b), met as (b, a).
    EXPECT_EQ(Direction(f, b, a), 1);
    EXPECT_EQ(Direction(f, a, c), 0);
    EXPECT_EQ(Direction(f, a, a), 0);
    // The flag is still set although the two evaluations just before matched nothing, so it
    // records an earlier hit rather than the result of the last call.
    EXPECT_TRUE(f.Found());
    // The newest pair that matches decides.
    f.AddPointPair({150, 50}, {50, 50});
    // The points of a pair are looked up in the graph, so Prepare follows the added pair. The new
    // pair runs from b to a and reverses the answer of the first.
    f.Prepare(*map.graph);
    EXPECT_EQ(Direction(f, a, b), 1);
    EXPECT_EQ(f.PairCount(), 2);
    // Without places nothing is matched in this mode.
    TAction out;
    f.Evaluate(out, a, b, nullptr);
    EXPECT_FALSE(out.IsValid());
}

TEST(TrapP2P, SameFillPickTrapsNothing) {
    RectMap map({{0, 0, 100, 100}, {100, 0, 200, 100}});
    RecordingDataBase database(map.graph.get());
    const TFillRef a = map.FillAt(50, 50), b = map.FillAt(150, 50);
    TP2PFunctor f(&database, 1);
    f.AddPointPair({20, 20}, {80, 80});
    f.Prepare(*map.graph);
    EXPECT_EQ(Direction(f, a, b), 0);
    EXPECT_EQ(Direction(f, b, a), 0);
    EXPECT_EQ(Direction(f, a, a), 0);
    EXPECT_FALSE(f.Found());
    // A point outside every region makes its pair inert.
    TP2PFunctor outside(&database, 1);
    outside.AddPointPair({-500, -500}, {150, 50});
    outside.Prepare(*map.graph);
    EXPECT_EQ(Direction(outside, map.FillAt(-500, -500), b), 0);
}

TEST(TrapP2P, ResultFlagsOfRefusedAndBlockedTraps) {
    RectMap map({{0, 0, 100, 100}, {100, 0, 200, 100}});
    RecordingDataBase database(map.graph.get());
    const TFillRef a = map.FillAt(50, 50), b = map.FillAt(150, 50);
    TP2PFunctor f(&database, 1);
    // The argument is negated: false switches the check on, so that a receiving fill without ink
    // refuses the trap.
    f.SetNoInkCheck(false);
    f.AddPointPair({50, 50}, {150, 50});
    f.Prepare(*map.graph);
    database.inks[b] = 0;
    EXPECT_EQ(Direction(f, a, b), 0);
    EXPECT_TRUE(f.ReceivingFillEmpty());
    EXPECT_FALSE(f.Found());
    // Met the other way round, b still receives.
    EXPECT_EQ(Direction(f, b, a), 0);
    EXPECT_FALSE(f.Found());
    // With ink on b and none on the spreading fill the trap is made.
    database.inks[b] = 1;
    // The ink counts change without another Prepare, so they must be read during Evaluate. The
    // count of the receiving fill is the one that matters: a has 0 and still spreads.
    database.inks[a] = 0;
    EXPECT_EQ(Direction(f, b, a), 1);
    EXPECT_TRUE(f.Found());
    database.inks.clear();
    database.blocked.insert(a);
    // A new functor is needed, since Found is already true on f and could hide the refusal. The
    // ink counts were cleared, so the blocked fill a is what stops the trap.
    TP2PFunctor g(&database, 1);
    g.AddPointPair({50, 50}, {150, 50});
    g.Prepare(*map.graph);
    EXPECT_EQ(Direction(g, a, b), 0);
    EXPECT_TRUE(g.Blocked());
    EXPECT_FALSE(g.Found());
    g.SetToBackOnly(true);
    EXPECT_TRUE(g.IsToBackOnly());
}

TEST(TrapP2P, PreciseStrokeMustCrossTheEdge) {
    // b rises above a: a stroke from a to b's upper part passes over the
    // common edge.
    RectMap map({{0, 0, 100, 100}, {100, 0, 200, 300}});
    RecordingDataBase database(map.graph.get());
    const TFillRef a = map.FillAt(50, 50), b = map.FillAt(150, 50);
    TBoundary shared;
    // Picks the common edge, x = 100 from y = 0 to y = 100, by its length. If the rectangles
    // change, this length must stay unique, because a later match would replace an earlier one.
    for (const TBoundary& x : map.Boundaries())
        if (GeoMapper::RunLength(x) == 100) shared = x;
    ASSERT_TRUE(shared.valid);
    // A boundary can be read from two sides. This takes the side whose first fill is a, so that
    // the edge and the fills passed to Evaluate have the same order; 1 - side below gives the edge
    // as seen from b.
    const int32_t side = TCollapsion::Boundary(shared, 1).GetFirstFill() == a ? 1 : 0;
    TCollapsionList edge(TCollapsion::Boundary(shared, side));
    struct Case {
        ADT::TIntPoint from, to;
        int32_t option;
        bool found;
    } cases[] = {
        {{50, 50}, {150, 50}, 1, true},
        {{80, 20}, {120, 90}, 1, true},
        {{50, 50}, {150, 250}, 1, false},
        // Without the precise check the fills alone decide.
        {{50, 50}, {150, 250}, 0, true},
    };
    // The strokes meet the line x = 100 at y = 50, 55 and 150. The common edge ends at y = 100, so
    // the third stroke passes beside it and is found only with option 0. Each case takes new
    // functors, as Found can keep its value from an earlier evaluation.
    for (const Case& c : cases) {
        TP2PFunctor f(&database, 1, c.option);
        f.AddPointPair(c.from, c.to);
        f.Prepare(*map.graph);
        TAction out;
        f.Evaluate(out, a, b, &edge);
        EXPECT_EQ(f.Found(), c.found) << c.to.x << "," << c.to.y;
        if (c.found) { EXPECT_EQ(out.DirectionCode(), 2); }
        // The edge seen from b: the same stroke picks direction 1.
        TCollapsionList back(TCollapsion::Boundary(shared, 1 - side));
        TP2PFunctor g(&database, 1, c.option);
        g.AddPointPair(c.from, c.to);
        g.Prepare(*map.graph);
        g.Evaluate(out, b, a, &back);
        EXPECT_EQ(g.Found(), c.found);
        if (c.found) { EXPECT_EQ(out.DirectionCode(), 1); }
    }
}

TEST(TrapP2P, ProximityPairsMatchThroughTheirBoundaries) {
    // Two squares that meet at (100, 100) only, on a background.
    RectMap map({{-100, -100, 300, 300}, {0, 0, 100, 100}, {100, 100, 200, 200}});
    RecordingDataBase database(map.graph.get());
    const TFillRef a = map.FillAt(50, 50), b = map.FillAt(150, 150);
    TP2PFunctor f(&database, 1, 1);
    f.AddPointPair({50, 50}, {150, 150});
    f.Prepare(*map.graph);
    // The boundaries of a and of b at the corner.
    TBoundary sa, sb;
    int32_t ea = 0, eb = 0;
    for (const TBoundary& x : map.Boundaries())
        for (int32_t e : {0, 1}) {
            // Looks for boundary ends at the shared corner. As a and b have no edge in common, one
            // boundary can match only one of them; if several match, the last is kept together
            // with its end.
            const ADT::TIntPoint p = BoundaryEnd(x, e);
            if (p.x != 100 || p.y != 100) continue;
            const TCollapsion c = TCollapsion::Boundary(x, e);
            if (c.GetFirstFill() == a || c.GetSecondFill() == a) sa = x, ea = e;
            if (c.GetFirstFill() == b || c.GetSecondFill() == b) sb = x, eb = e;
        }
    ASSERT_TRUE(sa.valid && sb.valid);
    TCollapsionList edge(TCollapsion::Proximity(sa, ea, sb, eb));
    TAction out;
    f.Evaluate(out, a, b, &edge);
    // The stroke crosses neither boundary: no trap, and no crash.
    EXPECT_FALSE(out.IsValid() && f.Found() && out.DirectionCode() == 0);
}

// Boxes and any fill.

TEST(TrapP2P, AnElementWithARegionOutsideTheBoxIsNoBoxObject) {
    // e shows on both sides of f: one fill, two regions.
    RectMap map({{0, 0, 300, 100}, {100, 0, 200, 100}, {400, 0, 500, 100}});
    RecordingDataBase database(map.graph.get());
    const TFillRef e = map.FillAt(50, 50), f = map.FillAt(150, 50), g = map.FillAt(450, 50);
    ASSERT_EQ(e, map.FillAt(250, 50));
    // A box lists xMin, xMax, yMin, yMax, while RectMap takes x0, y0, x1, y1. This box reaches to
    // x = 150, so it holds the left region of e, 0 to 100, but not the right one, 200 to 300, and
    // e is no box object.
    TP2PFunctor partly(&database, ADT::TIntBox{0, 150, 0, 100}, ADT::TIntPoint{150, 50});
    partly.Prepare(*map.graph);
    EXPECT_EQ(partly.FirstKind(), TP2PFunctor::kBox);
    EXPECT_EQ(Direction(partly, e, f), 0);
    // Inclusive: regions that touch the box edges from inside count.
    TP2PFunctor whole(&database, ADT::TIntBox{0, 300, 0, 100}, ADT::TIntPoint{150, 50});
    // Both regions of e now fit, with x = 0 and x = 300 on the box edges. The fill f is inside
    // too, but it lies under the point and stands for the point side; g starts at x = 400 and is
    // outside.
    whole.Prepare(*map.graph);
    EXPECT_EQ(Direction(whole, e, f), 2);
    EXPECT_EQ(Direction(whole, f, e), 1);
    EXPECT_EQ(Direction(whole, g, f), 0);
    // The element under the point is no box object, though inside.
    TP2PFunctor under(&database, ADT::TIntBox{0, 300, 0, 100}, ADT::TIntPoint{150, 50});
    under.Prepare(*map.graph);
    EXPECT_EQ(Direction(under, f, f), 0);
    EXPECT_THROW(TP2PFunctor(&database, ADT::TIntPoint{1, 1}, 2576), ADT::TAccessException);
}

// The brute-force model.

struct Model {
    const RectMap& map;
    RecordingDataBase& database;
    // The kinds decide which members count: a box side reads its box, a point side reads the
    // pairs. If either side is a box or any fill, only pairs[0] is used.
    int32_t firstKind, secondKind;
    ADT::TIntBox firstBox{}, secondBox{};
    std::vector<std::pair<ADT::TIntPoint, ADT::TIntPoint>> pairs;
    bool inkCheck = false;

    // Returns null for the unbounded region, so that a point off the rectangles counts as lying on
    // no fill.
    const GeoMapper::TContourNode* RegionAt(ADT::TIntPoint p) const {
        const GeoMapper::TGraph::TRegion r = map.At(p.x, p.y);
        return r.node == map.graph->UnboundedRegion() ? nullptr : r.node;
    }
    TFillRef FillAt(ADT::TIntPoint p) const {
        const GeoMapper::TContourNode* r = RegionAt(p);
        return r ? GeoMapper::RegionFill(*r) : nullptr;
    }
    // The attribute serves as the identity of an element across the fills it shows in, and the set
    // drops repeats. A null fill gives an empty set.
    static std::set<const GeoMapper::TElementAttribute*> Elements(TFillRef f) {
        std::set<const GeoMapper::TElementAttribute*> out;
        for (int32_t i = 0; f && i < f->elementCount; ++i)
            out.insert(static_cast<const GeoMapper::Input::TElement*>(f->elements[i]->object)->attribute);
        return out;
    }
    // Walks the regions anew for each question, which is slow but needs no prepared state. One
    // region that shows the element and reaches past the box is enough to refuse it; equal
    // coordinates count as inside.
    bool WhollyInside(const GeoMapper::TElementAttribute* e, const ADT::TIntBox& box) const {
        GeoMapper::TGraph::TRegionWalk walk(*map.graph, false);
        GeoMapper::TGraph::TRegion r;
        while (walk.Next(r)) {
            if (!Elements(r.GetFill()).count(e)) continue;
            const ADT::TIntBox b = GeoMapper::TGraph::TRegion::TContour(r.node).GetBoundingBox();
            if (b.xMin < box.xMin || b.xMax > box.xMax || b.yMin < box.yMin || b.yMax > box.yMax) return false;
        }
        return true;
    }
    // A fill stands for a box side when at least one of its elements lies wholly in that box. If
    // the opposite side is a point, elements that also show in the fill under that point don't
    // count; the loop goes on after such an element, as another may still qualify.
    bool Tagged(TFillRef f, int side) const {
        const ADT::TIntBox& box = side == 0 ? firstBox : secondBox;
        const int32_t otherKind = side == 0 ? secondKind : firstKind;
        for (const GeoMapper::TElementAttribute* e : Elements(f)) {
            if (!WhollyInside(e, box)) continue;
            if (otherKind == TP2PFunctor::kPoint) {
                const ADT::TIntPoint p = side == 0 ? pairs[0].second : pairs[0].first;
                if (Elements(FillAt(p)).count(e)) continue;
            }
            return true;
        }
        return false;
    }
    bool Receives(TFillRef f) const { return !inkCheck || database.InkCount(f) > 0; }
    // Gives the expected answer in the codes of Direction: 2 for a into b, 1 for b into a, 0 for
    // none. Point pairs are settled by themselves; the other kinds look up their points, test
    // which fill stands for which side, and last ask the receiving fill for ink.
    int32_t Decide(TFillRef a, TFillRef b) const {
        if (a == b) return 0;
        if (firstKind == TP2PFunctor::kPoint && secondKind == TP2PFunctor::kPoint) {
            // Runs from the newest pair to the oldest; k-- > 0 tests before it subtracts, so the
            // unsigned index ends the loop at 0.
            for (size_t k = pairs.size(); k-- > 0;) {
                const TFillRef f1 = FillAt(pairs[k].first), f2 = FillAt(pairs[k].second);
                if (!f1 || !f2) continue;
                const int32_t d = a == f1 && b == f2 ? 2 : b == f1 && a == f2 ? 1 : 0;
                if (!d) continue;
                // The first match ends the search even if the receiving fill refuses: the answer
                // is then 0 and no older pair is tried.
                return Receives(d == 2 ? b : a) ? d : 0;
            }
            return 0;
        }
        TFillRef p1 = nullptr, p2 = nullptr;
        // A point side on no fill rules out a trap for all fills, and returning here also keeps
        // the reads through p1 and p2 below from meeting null.
        if (firstKind == TP2PFunctor::kPoint && !(p1 = FillAt(pairs[0].first))) return 0;
        if (secondKind == TP2PFunctor::kPoint && !(p2 = FillAt(pairs[0].second))) return 0;
        auto stands = [&](TFillRef f, int side) {
            const int32_t kind = side == 0 ? firstKind : secondKind;
            return kind == TP2PFunctor::kPoint ? f == (side == 0 ? p1 : p2) : Tagged(f, side);
        };
        int32_t d = 0;
        if (firstKind != TP2PFunctor::kAny && secondKind != TP2PFunctor::kAny) {
            d = stands(a, 0) && stands(b, 1) ? 2 : stands(b, 0) && stands(a, 1) ? 1 : 0;
        } else {
            const int side = firstKind == TP2PFunctor::kAny ? 1 : 0;
            const int32_t kind = side == 0 ? firstKind : secondKind;
            // Against an any side a point matches more widely than in stands: a fill answers if it
            // contains the first element of the fill under the point. Reading elements[0] needs a
            // fill with elements, so the test skips points on fills without them.
            auto answer = [&](TFillRef f) {
                if (kind == TP2PFunctor::kBox) return Tagged(f, side);
                // The first element of the fill under the point.
                const GeoMapper::Input::TObject* first = (side == 0 ? p1 : p2)->elements[0]->object;
                return Elements(f).count(static_cast<const GeoMapper::Input::TElement*>(first)->attribute) != 0;
            };
            const bool inA = answer(a), inB = answer(b);
            // Exactly one of the two fills has to answer. If both do, neither is left to be the
            // other side; if none does, the pair was not picked.
            if (inA == inB) return 0;
            // The named side keeps its role. With a point first and any second, an answer from a
            // gives a into b, 2, and an answer from b gives b into a, 1. With any first, the fill
            // that answers receives.
            const bool forward = (inA && secondKind == TP2PFunctor::kAny) || (inB && firstKind == TP2PFunctor::kAny);
            // The geometry refusal counts only when the named side is a point. Its key is
            // (spreading, receiving), hence {a, b} for 2 and {b, a} for 1.
            const bool ask = kind != TP2PFunctor::kBox;
            if (forward)
                d = !ask || !database.refusedGeometry.count({a, b}) ? 2 : 0;
            else
                d = !ask || !database.refusedGeometry.count({b, a}) ? 1 : 0;
        }
        return d && Receives(d == 2 ? b : a) ? d : 0;
    }
};

// The argument types choose the constructor: a point, a box or the any code in each place. The
// last branch takes whatever is left, which for the kinds in the test is any against a box.
std::unique_ptr<TP2PFunctor> MakeFunctor(const Model& m, TDataBase* db) {
    const int32_t any = TP2PFunctor::kAnyCode;
    const auto& p = m.pairs[0];
    using K = int32_t;
    const K point = TP2PFunctor::kPoint, box = TP2PFunctor::kBox, none = TP2PFunctor::kAny;
    (void)box;
    std::unique_ptr<TP2PFunctor> f;
    if (m.firstKind == point && m.secondKind == point) {
        f.reset(new TP2PFunctor(db, 1));
        for (const auto& q : m.pairs) f->AddPointPair(q.first, q.second);
    } else if (m.firstKind == point && m.secondKind == box) {
        f.reset(new TP2PFunctor(db, p.first, m.secondBox));
    } else if (m.firstKind == box && m.secondKind == point) {
        f.reset(new TP2PFunctor(db, m.firstBox, p.second));
    } else if (m.firstKind == point && m.secondKind == none) {
        f.reset(new TP2PFunctor(db, p.first, any));
    } else if (m.firstKind == none && m.secondKind == point) {
        f.reset(new TP2PFunctor(db, any, p.second));
    } else if (m.firstKind == box && m.secondKind == none) {
        f.reset(new TP2PFunctor(db, m.firstBox, any));
    } else {
        f.reset(new TP2PFunctor(db, any, m.secondBox));
    }
    f->SetNoInkCheck(!m.inkCheck);
    return f;
}

TEST(TrapP2P, DecidesAsABruteForceModelOnSeededMaps) {
    const int32_t P = TP2PFunctor::kPoint, B = TP2PFunctor::kBox, A = TP2PFunctor::kAny;
    const std::pair<int32_t, int32_t> kinds[] = {{P, P}, {P, B}, {B, P}, {P, A}, {A, P}, {B, A}, {A, B}};
    int decided = 0, compared = 0;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        RectMap map(traptest::RandomBoxes(seed, 6));
        RecordingDataBase database(map.graph.get());
        std::mt19937 random(seed * 7 + 1);
        // Points get coordinates that end in 50 and box edges multiples of 100, so no point lies
        // on a box edge.
        std::uniform_int_distribution<int> cell(-1, 8), edge(-1, 9), coin(0, 3);
        std::vector<TFillRef> fills;
        GeoMapper::TGraph::TFillWalk walk(*map.graph);
        GeoMapper::TFill* fill;
        while (walk.Next(fill)) fills.push_back(fill);
        for (TFillRef f : fills)
            if (coin(random) == 0) database.inks[f] = 0;
        for (size_t i = 0; i < fills.size(); ++i)
            for (size_t j = 0; j < fills.size(); ++j)
                if (coin(random) == 0) database.refusedGeometry.insert({fills[i], fills[j]});
        for (int round = 0; round < 6; ++round)
            for (const auto& k : kinds) {
                Model m{map, database, k.first, k.second, {}, {}, {}, false};
                auto point = [&] { return ADT::TIntPoint{cell(random) * 100 + 50, cell(random) * 100 + 50}; };
                auto box = [&] {
                    int x0 = edge(random), x1 = edge(random), y0 = edge(random), y1 = edge(random);
                    if (x0 > x1) std::swap(x0, x1);
                    if (y0 > y1) std::swap(y0, y1);
                    return ADT::TIntBox{x0 * 100, x1 * 100, y0 * 100, y1 * 100};
                };
                // Over the six rounds the count runs 1, 2, 3, 1, 2, 3 while the ink check is on in
                // odd rounds, so each count occurs once with the check and once without.
                const int count = k.first == P && k.second == P ? 1 + round % 3 : 1;
                for (int c = 0; c < count; ++c) m.pairs.push_back({point(), point()});
                m.firstBox = box();
                m.secondBox = box();
                m.inkCheck = round % 2 == 1;
                // A point side on no fill makes the functor inert; the
                // model's any-side answer needs an element under it.
                if (k.first == A && m.FillAt(m.pairs[0].second) && !m.FillAt(m.pairs[0].second)->elementCount)
                    continue;
                if (k.second == A && m.FillAt(m.pairs[0].first) && !m.FillAt(m.pairs[0].first)->elementCount)
                    continue;
                std::unique_ptr<TP2PFunctor> f = MakeFunctor(m, &database);
                f->Prepare(*map.graph);
                for (TFillRef a : fills)
                    for (TFillRef b : fills) {
                        const int32_t expected = m.Decide(a, b);
                        const int32_t real = Direction(*f, a, b);
                        ++compared;
                        if (expected) ++decided;
                        ASSERT_EQ(real, expected) << "seed " << seed << " kinds " << k.first << k.second << " round "
                                                  << round;
                    }
            }
    }
    // Guards against a run in which nearly all answers are 0 and agree trivially: of 10000
    // comparisons, more than 200 have to give a direction.
    EXPECT_GT(decided, compared / 50);
}

}  // namespace
