// The second sweep's order: directions above and below the sweep line,
// horizontals, probes at phases -9 and 9, the half-row code, the first
// sweep's parallel test and print, and seeded checks with GMP: the doubled
// crossing equals twice the crossing, the order is antisymmetric,
// transitive and agrees with the exact crossing x wherever it differs, and
// probe crossings lie on x = d - 1/2 and on the segment's line.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "TChainWalk.h"
#include "TException.h"
#include "TPointMeasure.h"
#include "TSweep2Order.h"

namespace {

using namespace GeoMapper;
using ADT::TBigInt;
using ADT::TRational;
using ADT::TRatPoint;
using ADT::TRatSegment;

TOpaqueElementAttribute gS2Opaque;

// GMP's equality needs fractions in lowest terms with a positive denominator, so canonicalize must
// run before any comparison: an uncanonical 2/4 would not equal 1/2. Going through decimal strings
// keeps big integers exact.
mpq_class SQ(const TRational& r) {
    mpq_class q(mpz_class(r.Numerator().GetValue().str()), mpz_class(r.Denominator().GetValue().str()));
    q.canonicalize();
    return q;
}

// Segment items on two-point input chains (a below b), and exact ones on
// chains without a vertex array.
class Segments {
public:
    // Each call adds a path of its own to the shared stack. Finish must run before firstChain is
    // read, since the item is built on that chain.
    TSegment2 Integer(int ax, int ay, int bx, int by) {
        Input::TPath* p = stack.GetRoot()->AddElement(&gS2Opaque);
        p->MoveTo(ax, ay);
        p->LineTo(bx, by);
        stack.body->Finish();
        return Item(p->firstChain);
    }
    // Null points leave the ends to the array's vertices 0 and 1, whereas Exact passes the points
    // themselves and has no array.
    TSegment2 Item(const Input::TInputChain* array) {
        TRatCutChain* c = list.NewWholeRatChain(array, 0);
        c->SetStart(nullptr, 0);
        c->SetEnd(nullptr, 1);
        return TSegment2::Segment(c, 1);
    }
    TSegment2 Exact(const TRatPoint& a, const TRatPoint& b) {
        TRatCutChain* c = list.NewWholeRatChain(nullptr, 0);
        c->SetStart(&a, 0);
        c->SetEnd(&b, 0);
        return TSegment2::Segment(c, 0);
    }
    // Items refer to chains made through these two members, so a Segments object has to outlive
    // the items taken from it.
    Input::TStack stack;
    TChainList list;
};

TEST(GMSweep2Order, DirectionsAboveAndBelowTheLine) {
    Segments s;
    const TSegment2 a = s.Integer(-1, -1, 1, 1), b = s.Integer(-2, -1, 2, 1), h = s.Integer(-3, 0, 3, 0);
    const ADT::TIntPoint origin{0, 0};
    TSweep2Position at;
    // Phase 2 orders just above the event. There a has x = y and b has x = 2y, so a is left; below
    // the line the same values put b left.
    at.Set(TPointRef{&origin, nullptr}, nullptr, 2);
    EXPECT_EQ(at.Compare(a, b), -1);
    EXPECT_EQ(at.Compare(b, a), 1);
    EXPECT_EQ(at.Compare(h, a), 1);  // horizontals last above
    EXPECT_EQ(at.Compare(b, h), -1);
    at.Set(TPointRef{&origin, nullptr}, nullptr, -2);
    EXPECT_EQ(at.Compare(a, b), 1);
    EXPECT_EQ(at.Compare(h, a), -1);  // and first below
    EXPECT_EQ(at.Compare(b, h), 1);
    at.Set(TPointRef{&origin, nullptr}, nullptr, 0);
    EXPECT_EQ(at.Compare(a, b), 0);  // at the event itself
    // The same with exact segments.
    const TRatPoint a0(TBigInt(-1), TBigInt(-1), TBigInt(1)), a1(TBigInt(1), TBigInt(1), TBigInt(1));
    const TRatPoint b0(TBigInt(-2), TBigInt(-1), TBigInt(1)), b1(TBigInt(2), TBigInt(1), TBigInt(1));
    const TSegment2 ea = s.Exact(a0, a1), eb = s.Exact(b0, b1);
    at.Set(TPointRef{&origin, nullptr}, nullptr, 2);
    EXPECT_EQ(at.Compare(ea, eb), -1);
    EXPECT_EQ(at.Compare(ea, b), -1);
    // From row 0, phase -9 selects the line y = -1/2, held as the doubled value halfLine = -1.
    // There a is at x = -1/2 and b at x = -1.
    at.Set(TPointRef{&origin, nullptr}, nullptr, -9);
    EXPECT_EQ(at.halfLine, -1);
    EXPECT_EQ(SQ(at.XAt(ADT::TRatSegment(a0, a1))), mpq_class(-1, 2));
    EXPECT_EQ(at.Compare(ea, eb), 1);  // at y = -1/2, b lies left
    // An exact event with an auxiliary point: the sign of its y decides.
    const TRatPoint event(TBigInt(0), TBigInt(0), TBigInt(3)), up(TBigInt(-1), TBigInt(2), TBigInt(1));
    const TRatPoint down(TBigInt(-1), TBigInt(-2), TBigInt(1));
    // The phase stays 0, which alone would give a tie. The event (0/3, 0/3) is the origin again,
    // so only the auxiliary point can separate a and b.
    at.Set(TPointRef{nullptr, &event}, &up, 0);
    EXPECT_EQ(at.Compare(a, b), -1);
    at.Set(TPointRef{nullptr, &event}, &down, 0);
    EXPECT_EQ(at.Compare(a, b), 1);
}

TEST(GMSweep2Order, ProbesAtPhasesMinusNineAndNine) {
    Segments s;
    const TSegment2 seg = s.Integer(-2, -2, 1, 1);  // x = -1/2 at y = -1/2
    // The second argument plays no part in the order: probe and same differ only there and compare
    // equal below.
    const TSegment2 probe = TSegment2::Probe(0, 0), same = TSegment2::Probe(0, 7), right = TSegment2::Probe(5, 0);
    const ADT::TIntPoint origin{0, 0}, below{0, -1};
    TSweep2Position at;
    at.Set(TPointRef{&origin, nullptr}, nullptr, -9);
    // Both cross y = -1/2 at x = -1/2, so this is a tie, and at phase -9 the probe goes first.
    EXPECT_EQ(at.Compare(probe, seg), -1);
    EXPECT_EQ(at.Compare(seg, probe), 1);
    // Phase 9 from row -1 reaches the same half line, 2 * -1 + 1 = -1, but the tie between probe
    // and segment now falls the other way.
    at.Set(TPointRef{&below, nullptr}, nullptr, 9);
    EXPECT_EQ(at.halfLine, -1);
    EXPECT_EQ(at.Compare(probe, seg), 1);  // after a rightward segment
    EXPECT_EQ(at.Compare(probe, same), 0);
    EXPECT_EQ(at.Compare(probe, right), -1);
    EXPECT_EQ(at.Compare(right, seg), 1);  // both ends left of 5
    EXPECT_EQ(SQ(at.TraceValue(probe)), mpq_class(-1, 2));
    EXPECT_EQ(SQ(at.TraceValue(seg)), mpq_class(-1, 2));
}

// In each of these rows the code equals 4 * y / w: 5/2 gives 10 and 1/4 gives 1. The sign of w
// counts too, so 1/-4 gives -1 and -2/-1 gives 8.
TEST(GMSweep2Order, HalfRowCode) {
    struct Row {
        int x, y, w, code;
    } rows[] = {{3, 5, 2, 10}, {0, -1, 4, -1}, {0, 0, 1, 0}, {0, 1, 4, 1}, {0, 1, 2, 2}, {0, 1, 1, 4}, {0, 1, -4, -1},
                {0, -2, -1, 8}};
    for (const Row& r : rows)
        EXPECT_EQ(TRatPoint(TBigInt(r.x), TBigInt(r.y), TBigInt(r.w)).HalfRowCode(), r.code) << r.y << "/" << r.w;
}

TEST(GMSweep2Order, FirstSweepParallelTestAndPrint) {
    Input::TStack st;
    Input::TPath* p = st.GetRoot()->AddElement(&gS2Opaque);
    p->MoveTo(0, 0);
    p->LineTo(1, 2);
    p->LineTo(3, 6);
    p->LineTo(3, 9);
    p->MoveTo(0, 0);
    p->LineTo(5, 0);
    p->LineTo(5, 1);
    st.body->Finish();
    const Input::TInputChain* c = p->firstChain;  // (0,0) (1,2) (3,6) (3,9)
    // Stops the test early if the first chain is shorter, because s2 reads vertices 2 and 3.
    ASSERT_EQ(c->count, 4);
    const TSegment s0{c, 0}, s1{c, 1}, s2{c, 2};
    // The directions are (1, 2) and (2, 4), with cross product 1 * 4 - 2 * 2 = 0. Against s2's (0,
    // 3) it is 3.
    EXPECT_TRUE(s0.IsParallel(s1));
    EXPECT_FALSE(s0.IsParallel(s2));
    std::ostringstream out;
    out << s1;
    EXPECT_EQ(out.str(), "(1,2)-(3,6)\n");
}

// Products of frame-sized coordinates reach 2^60: the doubled crossing
// stays exact for integer and exact events and on half lines.
TEST(GMSweep2Order, FrameSizedDoubledCrossingsAreExact) {
    // This is 2^29 - 2, so coordinate differences come close to 2^30 and their products to 2^60.
    const int32_t m = 536870910;
    // The 3 taken off makes the width 2m - 3 against a height of 2m, so the crossing x is
    // generally a true fraction and lost low bits would show.
    const ADT::TIntPoint p0{-m, -m}, p1{m - 3, m};
    const TRatPoint exactEvent(TBigInt(7), TBigInt(12345677), TBigInt(3));
    const ADT::TIntPoint intEvent{5, 987654321 % m};
    const TRatSegment seg{TRatPoint(p0), TRatPoint(p1)};
    for (int phase : {0, 2, -9, 9}) {
        for (bool exact : {false, true}) {
            TSweep2Position at;
            at.Set(exact ? TPointRef{nullptr, &exactEvent} : TPointRef{&intEvent, nullptr}, nullptr, phase);
            const mpq_class y = (phase == -9 || phase == 9) ? mpq_class(at.halfLine, 2)
                                                            : (exact ? mpq_class(12345677, 3) : mpq_class(intEvent.y));
            // The expected x is interpolated from p0 wholly in GMP, independently of the code
            // under test.
            const mpq_class x = mpq_class(-m) + (y + m) * mpq_class(2 * mpz_class(m) - 3) / mpq_class(2 * mpz_class(m));
            EXPECT_EQ(SQ(at.DoubledXAt(p0, p1)), 2 * x) << phase << exact;
            EXPECT_EQ(SQ(at.XAt(seg)), x) << phase << exact;
        }
    }
}

TEST(GMSweep2Order, SeededAgainstGmp) {
    // The fixed seed makes a failing round come up again when the test is rerun.
    std::mt19937 rng(214);
    int crossings = 0;
    for (int round = 0; round < 300; ++round) {
        Segments s;
        const int sweepY = int(rng() % 41) - 20;
        std::vector<TSegment2> items;
        std::vector<std::pair<mpq_class, mpq_class>> ends[2];
        const int n = 12;
        for (int i = 0; i < n; ++i) {
            // Through the sweep row, some through one shared point.
            int ax = int(rng() % 61) - 30, bx = int(rng() % 61) - 30;
            // One end is at least a row below the sweep row and the other at least a row above. No
            // segment is horizontal, and the half lines next to the row also cross every segment.
            int ay = sweepY - 1 - int(rng() % 20), by = sweepY + 1 + int(rng() % 20);
            // Items 0, 4 and 8 pass through (2, sweepY), the event point used below, so ties at
            // the event occur in each round.
            if (i % 4 == 0) {
                const int dx = int(rng() % 7) - 3, dy = 1 + int(rng() % 3);
                ax = 2 - dx * 2;
                ay = sweepY - dy * 2;
                bx = 2 + dx * 3;
                by = sweepY + dy * 3;
            }
            if (i % 3 == 2) {
                // The same segment as an exact chain without a vertex array.
                items.push_back(s.Exact(TRatPoint(TBigInt(ax), TBigInt(ay), TBigInt(1)),
                                        TRatPoint(TBigInt(bx), TBigInt(by), TBigInt(1))));
            } else {
                items.push_back(s.Integer(ax, ay, bx, by));
            }
            ends[0].emplace_back(ax, ay);
            ends[1].emplace_back(bx, by);
        }
        const int phases[] = {0, 2, -2, 1, -9, 9};
        const int phase = phases[rng() % 6];
        const ADT::TIntPoint event{2, sweepY};
        TSweep2Position at;
        at.Set(TPointRef{&event, nullptr}, nullptr, phase);
        const mpq_class y = (phase == -9 || phase == 9) ? mpq_class(at.halfLine, 2) : mpq_class(sweepY);
        std::vector<mpq_class> xs;
        std::vector<ADT::TRatSegment> exacts;
        for (int i = 0; i < n; ++i) {
            const auto& a = ends[0][size_t(i)];
            const auto& b = ends[1][size_t(i)];
            // The division is defined because b's y is always greater than a's.
            const mpq_class x = a.first + (y - a.second) * (b.first - a.first) / (b.second - a.second);
            xs.push_back(x);
            const TSegment2& it = items[size_t(i)];
            const ADT::TIntPoint p0{int32_t(mpz_class(a.first).get_si()), int32_t(mpz_class(a.second).get_si())};
            const ADT::TIntPoint p1{int32_t(mpz_class(b.first).get_si()), int32_t(mpz_class(b.second).get_si())};
            ASSERT_EQ(SQ(at.DoubledXAt(p0, p1)), 2 * x);
            ADT::TRatSegment exact;
            // Both kinds of item are brought to one exact form here, so that CompareExact can be
            // held against Compare for every pair.
            ASSERT_TRUE(TSegmentCursor(it.chain, it.k, true).AsExactSegment(exact));
            ASSERT_EQ(SQ(at.XAt(exact)), x);
            ASSERT_EQ(SQ(at.TraceValue(it)), x);
            exacts.push_back(exact);
        }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const int c = at.Compare(items[size_t(i)], items[size_t(j)]);
                // With i equal to j this also forces the result 0, the only value equal to its own
                // negative.
                ASSERT_EQ(c, -at.Compare(items[size_t(j)], items[size_t(i)]));
                // Items of grid-point ends take the integer order: the exact
                // order of the same segments agrees with it.
                ASSERT_EQ(at.CompareExact(exacts[size_t(i)], exacts[size_t(j)]), c) << round;
                // One direction is enough, as the swapped pair is visited too and antisymmetry was
                // just checked. Equal x values are left open, since the phase may still order
                // them.
                if (xs[size_t(i)] < xs[size_t(j)]) {
                    ASSERT_EQ(c, -1) << round;
                }
                for (int k = 0; k < n; ++k) {
                    // Using <= rather than < brings ties into the transitivity check.
                    if (c <= 0 && at.Compare(items[size_t(j)], items[size_t(k)]) <= 0) {
                        ASSERT_LE(at.Compare(items[size_t(i)], items[size_t(k)]), 0) << round;
                    }
                }
            }
        // Probe crossings lie on x = d - 1/2 and on the segment's line.
        for (int i = 0; i < n; ++i) {
            const TSegment2 probe = TSegment2::Probe(int(rng() % 61) - 30, int(rng() % 61) - 30);
            TRatPoint first, second;
            int32_t code = 0;
            const auto& a = ends[0][size_t(i)];
            const auto& b = ends[1][size_t(i)];
            for (int side = 0; side < 2; ++side) {
                // The same pair is asked from both sides. The crossing must satisfy the same
                // checks either way, while the code's sign tells which side was asked: 1 for the
                // probe, -1 for the segment.
                const bool met = side ? items[size_t(i)].CrossProbe(probe, first, second, code)
                                      : probe.CrossProbe(items[size_t(i)], first, second, code);
                if (!met) continue;
                ++crossings;
                EXPECT_EQ(code, side ? -1 : 1);
                const mpq_class fx = SQ(first.XValue()), fy = SQ(first.YValue());
                ASSERT_EQ(fx, mpq_class(2 * probe.d - 1, 2));
                // The line equation is cross-multiplied, so no division by the segment's width is
                // needed.
                ASSERT_EQ((b.first - a.first) * (fy - a.second), (b.second - a.second) * (fx - a.first));
                // The second result is a direction, not a point: (-1, -slope), along the segment
                // toward smaller x. A segment rising 4 over a width of 2 gives (-1, -2).
                ASSERT_EQ(SQ(second.XValue()), -1);
                ASSERT_EQ(SQ(second.YValue()) * (b.first - a.first), -(b.second - a.second));
                // A probe reaches upward from y = e - 1/2, so a crossing below that height must
                // not be reported.
                ASSERT_GE(fy, mpq_class(2 * probe.e - 1, 2));
            }
        }
    }
    // Guards against passing emptily, since pairs that do not meet are skipped above. A pair met
    // from both sides counts twice.
    EXPECT_GT(crossings, 100);
}

}  // namespace
