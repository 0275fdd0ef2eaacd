// Trap spans: nodes, the compatibility of decisions, shortness, caps and
// round end dots.
#include <gtest/gtest.h>

#include <cmath>

#include "TException.h"
#include "TRuleTable.h"
#include "TTrapSpan.h"
#include "TrapperTestSupport.h"

namespace {
namespace spans {

using namespace Trapper;

// Stores points in the order they arrive and counts the contours by their MoveTo calls. The using
// lines bring back the base overloads that overriding one of each name would otherwise hide.
class DotRecorder : public ADT::TIntContourEngine {
public:
    using ADT::TIntContourEngine::CurveTo;
    using ADT::TIntContourEngine::LineTo;
    using ADT::TIntContourEngine::MoveTo;
    void MoveTo(int32_t x, int32_t y) override { points.push_back({x, y}), ++moves; }
    void LineTo(int32_t x, int32_t y) override { points.push_back({x, y}); }
    // Curves leave no trace, so a dot drawn with curves would come out short in the point counts
    // below.
    void CurveTo(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    std::vector<ADT::TIntPoint> points;
    int moves = 0;
};

// The bits replace the default kTrap instead of adding to it: Trap(2, 10, 0) sets kValid and no
// kind of trap.
TAction Trap(int32_t direction, int32_t distance, uint32_t bits = TAction::kTrap) {
    TAction a;
    a.flags |= bits | TAction::kValid;
    a.SetDirection(direction);
    a.distance = distance;
    return a;
}

// Two abutting squares and a rule table deciding every pair the same way.
struct SpanSetup {
    // The same functor is given to the builder and to the single rule's variant, so whichever pair
    // is looked up gets the action passed in here.
    explicit SpanSetup(const TAction& everywhere) {
        functor = new TConstantRuleFunctor(everywhere);
        rules.reset(TRuleTable::MakeBuilder(&pair.db, false, functor, 0));
        rules->AddRule(nullptr, nullptr, 0)->AddVariant(functor)->AddEmptyPlace();
    }
    // Assembled anew at each call, so a test can change parameters between two calls and the next
    // context reflects it.
    TSpanContext Context() { return TSpanContext{pair.db, *rules, parameters}; }
    // Declared first: the constructor passes the address of pair.db to the table, and the reverse
    // order of destruction lets the table go before the database.
    traptest::TwoFills<traptest::RecordingDataBase> pair;
    TRuleFunctor* functor;
    std::unique_ptr<TRuleTable> rules;
    TEngineParameters parameters;
};

TEST(TrapSpan, RoundDots) {
    struct Case {
        double r;
        int lines;
    };
    // A small radius still gets 4 lines, and a huge one is held at the engine's step limit instead
    // of growing with the radius.
    for (const Case& k : {Case{3, 4}, Case{100, 32}, Case{1e9, Offset::TEngine::kMaxArcSteps}}) {
        DotRecorder dot;
        RoundDot(10, 20, k.r, dot);
        EXPECT_EQ(dot.moves, 1);
        // One move plus the lines gives the count, 5 points for radius 3. The assertion stops the
        // test here, so front and back are not reached on an empty list.
        ASSERT_EQ(int(dot.points.size()), k.lines + 1) << k.r;
        EXPECT_EQ(dot.points.front().x, dot.points.back().x);
        EXPECT_EQ(dot.points.front().y, dot.points.back().y);
        if (k.r == 100) {
            // The vertices are integers and so lie slightly off the true circle; rounding each
            // coordinate to the nearest unit shifts a point by at most 0.71.
            for (const ADT::TIntPoint& p : dot.points) EXPECT_NEAR(std::hypot(p.x - 10, p.y - 20), 100, 1);
        }
    }
    DotRecorder dot;
    EXPECT_THROW(RoundDot(0, 0, std::nan(""), dot), ADT::TAccessException);
    EXPECT_THROW(RoundDot(0, 0, HUGE_VAL, dot), ADT::TAccessException);
    // Vertices beyond 32 bits are refused.
    EXPECT_THROW(RoundDot(0, 0, 1e12, dot), ADT::TAccessException);
}

// Neither check implies the other: T | P against T passes the strict one and fails for grouping,
// while R | T against no bits does the reverse. Two pullbacks agree in both checks with equal
// inks, 1 and 1, and in neither with inks 1 and 2.
TEST(TrapSpan, CompatibleForms) {
    struct Case {
        uint32_t l, r;
        int32_t inkL, inkR;
        bool strict, grouping;
    };
    const uint32_t T = TAction::kTrap, P = TAction::kPullback, R = TAction::kReverse;
    const Case cases[] = {
        {T, T, 0, 0, true, true},         {T, P, 0, 0, false, false},      {P, P, 1, 1, true, true},
        {P, P, 1, 2, false, false},       {T | P, T, 1, 2, true, false},   {R, R, 0, 0, true, true},
        {R | T, 0, 0, 0, false, true},    {T | R, T, 0, 0, false, false},
    };
    for (const Case& k : cases) {
        TAction l = Trap(2, 10, k.l), r = Trap(2, 10, k.r);
        l.pullbackInk = k.inkL;
        r.pullbackInk = k.inkR;
        EXPECT_EQ(CompatibleStrict(l, r), k.strict) << k.l << " " << k.r;
        EXPECT_EQ(CompatibleForGrouping(l, r), k.grouping) << k.l << " " << k.r;
    }
    SpanSetup s(Trap(2, 100));
    // The third action differs from the first two in direction alone, which is enough to refuse
    // the merge.
    const TAction l = Trap(2, 10), r = Trap(2, 10), other = Trap(1, 10);
    TFillRef a = s.pair.a, b = s.pair.b;
    EXPECT_FALSE(CompatibleToMerge(l, other, a, b, b, s.Context()));
    EXPECT_TRUE(CompatibleToMerge(l, r, a, b, b, s.Context()));
    // With the fills passed as a, a, b and a table that traps each pair, mode 2 alone among the
    // three refuses the merge.
    for (auto [mode, allowed] : {std::pair<int32_t, bool>{0, true}, {2, false}, {1, true}}) {
        s.parameters.nonCompetingMode = mode;
        EXPECT_EQ(CompatibleToMerge(l, r, a, a, b, s.Context()), allowed) << mode;
    }
}

TEST(TrapSpan, NodesExtensionsAndEnds) {
    SpanSetup s(Trap(2, 100));
    const TBoundary shared = s.pair.Shared();
    ASSERT_TRUE(shared.valid);
    TCollapsionSpan span;
    const TCollapsion place = TCollapsion::Boundary(shared, 1);
    // The distances serve as labels. Append 1, prepend 2 and append 3 give 2, 1, 3, and the two
    // extensions, 0 and 4, are visited before and after them.
    span.Append(place, Trap(2, 1));
    span.Prepend(place, Trap(2, 2));
    span.Append(place, Trap(2, 3));
    span.SetStartExtension(new TSpanNode{place, Trap(2, 0)});
    span.SetEndExtension(new TSpanNode{place, Trap(2, 4)});
    std::vector<int32_t> order;
    TCollapsionSpan::TCursor cursor(span);
    for (TSpanNode* n = cursor.Next(); n; n = cursor.Next()) order.push_back(n->action.distance);
    EXPECT_EQ(order, (std::vector<int32_t>{0, 2, 1, 3, 4}));
    // Dropping the extensions is also expected to leave the span fixed, which ShortSpans shows to
    // matter: a fixed span is not reported as short.
    span.DropExtensions();
    EXPECT_TRUE(span.IsFixed());
    EXPECT_EQ(span.StartExtension(), nullptr);
    // The ends of the shared edge x = 100 and the direction along it.
    ADT::TIntPoint start, end;
    // The span still holds its three nodes here, so its ends come from them and not from the
    // dropped extensions.
    ASSERT_TRUE(span.EndPoint(false, start));
    ASSERT_TRUE(span.EndPoint(true, end));
    EXPECT_EQ(start.x, 100);
    EXPECT_EQ(end.x, 100);
    EXPECT_EQ(std::abs(start.y - end.y), 100);
    ADT::TIntSegment d;
    // Which way the boundary runs is left open, so the length is compared without its sign, and
    // the flag is checked by the sign flipping.
    ASSERT_TRUE(EndDirection(shared, false, d));
    EXPECT_EQ(d.dx, 0);
    EXPECT_EQ(std::abs(d.dy), 100);
    ADT::TIntSegment back;
    ASSERT_TRUE(EndDirection(shared, true, back));
    EXPECT_EQ(back.dy, -d.dy);
    span.Destroy();
    EXPECT_EQ(span.First(), nullptr);
    EXPECT_FALSE(span.EndPoint(false, start));
}

TEST(TrapSpan, ShortSpans) {
    struct Case {
        int32_t distance;
        bool neighboursTrap, fixed, boundaryPlace;
        int32_t direction;
        bool isShort;
    };
    // The shared edge is 100 long; the factor 0.5 makes the limit half the
    // reach (a quarter for centred traps).
    const Case cases[] = {
        {200, false, false, true, 2, true},  {200, true, false, true, 2, false}, {199, false, false, true, 2, false},
        {400, false, false, true, 3, true},  {398, false, false, true, 3, false}, {200, false, true, true, 2, false},
        {10, false, false, false, 2, true},
    };
    // A distance of 200 gives the limit 100, which the edge just meets, so equality counts as
    // short; 199 falls below it. For direction 3 the quarter makes 400 the meeting point and 398
    // too little.
    for (const Case& k : cases) {
        // A default action makes the table decide no trap for the neighbours; with a trapping
        // table the same distance of 200 is no longer short.
        SpanSetup s(k.neighboursTrap ? Trap(2, 100) : TAction());
        const TBoundary shared = s.pair.Shared();
        TCollapsionSpan span;
        // The proximity case has a distance of 10, whose limit of 5 is far below the edge length,
        // so its shortness comes from the kind of place.
        const TCollapsion place = k.boundaryPlace ? TCollapsion::Boundary(shared, 1)
                                                  : TCollapsion::Proximity(shared, 1, shared, 0);
        span.Append(place, Trap(k.direction, k.distance));
        span.SetFixed(k.fixed);
        EXPECT_EQ(ShortSpan(span, s.Context()), k.isShort) << k.distance << " " << k.neighboursTrap;
    }
}

TEST(TrapSpan, Caps) {
    struct Case {
        int32_t endCaps;
        double r;
        int32_t style;
        bool dot;
    };
    // Code 2 depends on the radius: with 5 the ends stay butt and two dots are drawn, with 0 the
    // offset engine makes round caps itself and no dot appears.
    const Case cases[] = {{1, 5, Offset::TEngine::kButtCap, false},
                          {2, 5, Offset::TEngine::kButtCap, true},
                          {2, 0, Offset::TEngine::kRoundCap, false},
                          {3, 5, Offset::TEngine::kCutCap, false}};
    for (const Case& k : cases) {
        SpanSetup s(Trap(2, 100));
        TCollapsionSpan span;
        TAction a = Trap(2, 50);
        a.SetCode(TAction::kEndCapsShift, k.endCaps);
        span.Append(TCollapsion::Boundary(s.pair.Shared(), 1), a);
        // Dots go to a recorder of their own, so its count of moves is the number of dots, one for
        // each end of the span.
        DotRecorder out, dots;
        Offset::TEngine offset(&out);
        SetCaps(span, offset, k.r, dots, s.Context());
        EXPECT_EQ(offset.startCapStyle, k.style) << k.endCaps;
        EXPECT_EQ(offset.endCapStyle, k.style) << k.endCaps;
        EXPECT_EQ(dots.moves, k.dot ? 2 : 0) << k.endCaps;
        if (k.style == Offset::TEngine::kCutCap) {
            // The shared edge is vertical, so a unit vector along it has y of 1 or -1, depending
            // on which way the boundary runs.
            EXPECT_DOUBLE_EQ(std::fabs(offset.startCapDirection.y), 1.0);
            EXPECT_EQ(offset.startCapLimit, s.parameters.capExtension);
        }
    }
}

}  // namespace spans
}  // namespace
