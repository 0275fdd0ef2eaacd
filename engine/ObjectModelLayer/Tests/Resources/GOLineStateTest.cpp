/*
 * Pins down how a line state keeps its pen settings and its painting mode. Stroke, fill rule and
 * text painting show up together in one flags value: the expected numbers give stroke 1, even-odd
 * fill 2, non-zero fill 4 and text fill 16. The tests set values through the setters and read them
 * back both as flags and through the separate getters, so the two views must agree. Each test
 * builds its own state, so their order does not matter.
 */
#include "GOLineState.h"
#include "GOCloneStrategyShallow.h"
#include "GSharedObject.h"

#include <gtest/gtest.h>

namespace {

GTable<double> LineStateDashes(std::initializer_list<double> values) {
    GTable<double> t;
    for (double v : values) t.Append(v);
    return t;
}

TEST(GOLineStateTest, ANewStateStrokesAndFillsNothingButText) {
    const GOLineState s;
    EXPECT_EQ(s.GetLineWidth(), 1.0);
    EXPECT_EQ(s.GetMiterLimit(), 10.0);
    EXPECT_EQ(s.GetFlatness(), 1.0);
    EXPECT_EQ(s.GetLineCap(), GOLineState::kButtCap);
    EXPECT_EQ(s.GetLineJoin(), GOLineState::kMiterJoin);
    EXPECT_EQ(s.GetStrokeAdjustment(), GOLineState::kAdjustNotSet);
    EXPECT_TRUE(s.GetDashArray().IsEmpty());
    EXPECT_EQ(s.GetDashPhase(), 0.0);
    // Text fill is the one bit set at the start, hence 16 and not 0.
    EXPECT_EQ(s.GetPaintFlags(), 16);
    EXPECT_FALSE(s.IsStroked());
    EXPECT_FALSE(s.IsFilled());
    EXPECT_EQ(s.GetFillRule(), GOLineState::kNoFill);
    EXPECT_TRUE(s.IsTextFilled());
    EXPECT_EQ(s.GetTextFill(), 1);
    EXPECT_FALSE(s.IsTextStroked());
}

// The painting mode that each path-painting operator sets: stroke, fill rule.
TEST(GOLineStateTest, PaintingOperatorsSetStrokeAndFillRule) {
    struct Case {
        const char* op;
        bool stroke;
        int32_t rule;
        uint8_t flags;  // with text filling on
    } cases[] = {
        {"S", true, 0, 17},  {"s", true, 0, 17},  {"f", false, 2, 20}, {"F", false, 2, 20},
        {"f*", false, 1, 18}, {"B", true, 2, 21}, {"B*", true, 1, 19}, {"b", true, 2, 21},
        {"b*", true, 1, 19}, {"n", false, 0, 16},
    };
    for (const Case& c : cases) {
        GOLineState s;
        // Each case starts with stroke and non-zero fill on, flags 1 + 4 + 16 = 21, so the setters
        // must also clear what an operator does not paint. For f* the stroke goes (20), then rule
        // 1 swaps bit 4 for bit 2, giving 18.
        s.SetFillRule(GOLineState::kNonZero);
        s.SetStroke(true);
        s.SetStroke(c.stroke);
        s.SetFillRule(c.rule);
        EXPECT_EQ(s.IsStroked(), c.stroke) << c.op;
        EXPECT_EQ(s.GetFillRule(), c.rule) << c.op;
        EXPECT_EQ(s.IsFilled(), c.rule != 0) << c.op;
        EXPECT_EQ(s.GetPaintFlags(), c.flags) << c.op;
    }
}

TEST(GOLineStateTest, FillRulesExcludeEachOtherAndOtherCodesChangeNothing) {
    GOLineState s;
    s.SetFillRule(2);
    s.SetFillRule(1);
    EXPECT_EQ(s.GetFillRule(), 1);
    // Looks at both fill bits, since a non-zero bit left behind would give 2 + 4 = 6 here even if
    // the getter still answered 1.
    EXPECT_EQ(s.GetPaintFlags() & (GOLineState::kFillEvenOdd | GOLineState::kFillNonZero),
              GOLineState::kFillEvenOdd);
    s.SetFillRule(3);
    s.SetFillRule(-1);
    EXPECT_EQ(s.GetFillRule(), 1);
    s.SetFillRule(0);
    EXPECT_FALSE(s.IsFilled());
}

// Text rendering modes 0 to 3 (4 to 7 add clipping, which the parser holds).
TEST(GOLineStateTest, TextFillAndStrokeFollowTheRenderingMode) {
    struct Case {
        int mode;
        bool fill, stroke;
    } cases[] = {{0, true, false}, {1, false, true}, {2, true, true}, {3, false, false}};
    for (const Case& c : cases) {
        GOLineState s;
        s.SetTextFill(c.fill ? 1 : 0);
        s.SetTextStroke(c.stroke);
        EXPECT_EQ(s.IsTextFilled(), c.fill) << c.mode;
        EXPECT_EQ(s.GetTextFill(), c.fill ? 1 : 0) << c.mode;
        EXPECT_EQ(s.IsTextStroked(), c.stroke) << c.mode;
    }
    GOLineState s;
    s.SetTextFill(0);
    // For text, 2 switches filling on just as 1 does, while 3 after a 0 leaves it off.
    s.SetTextFill(2);
    EXPECT_TRUE(s.IsTextFilled());
    s.SetTextFill(0);
    s.SetTextFill(3);
    EXPECT_FALSE(s.IsTextFilled());
}

TEST(GOLineStateTest, AnEmptyDashArrayMakesTheLineSolidAndKeepsThePhase) {
    GOLineState s;
    s.SetDash(LineStateDashes({3, 1}), 2);
    ASSERT_EQ(s.GetDashArray().Count(), 2);
    EXPECT_EQ(s.GetDashArray()[0], 3);
    s.SetDash(GTable<double>(), 5);
    EXPECT_TRUE(s.GetDashArray().IsEmpty());
    EXPECT_EQ(s.GetDashPhase(), 5);
    // Handing the state its own table back keeps it.
    s.SetDash(LineStateDashes({4, 2, 1}), 1);
    // A setter that emptied its table before reading the argument could lose the three lengths
    // here.
    s.SetDash(s.GetDashArray(), 7);
    ASSERT_EQ(s.GetDashArray().Count(), 3);
    EXPECT_EQ(s.GetDashArray()[2], 1);
    EXPECT_EQ(s.GetDashPhase(), 7);
}

TEST(GOLineStateTest, ACopyAndACloneKeepTheirOwnDashArray) {
    GOLineState s;
    s.SetLineWidth(2.5);
    s.SetLineCap(GOLineState::kRoundCap);
    s.SetLineJoin(GOLineState::kBevelJoin);
    s.SetMiterLimit(3);
    s.SetFlatness(0.5);
    s.SetStrokeAdjustment(GOLineState::kAdjustOn);
    s.SetStroke(true);
    s.SetFillRule(GOLineState::kEvenOdd);
    s.SetDash(LineStateDashes({3, 1}), 0.5);

    const GOLineState copy(s);
    GOCloneStrategyShallow strategy;
    GSharedObject<GOLineState> clone(s.Clone(strategy));
    // The source changes after both copies are made, so a shared dash table would show up as three
    // nines instead of 3 and 1.
    s.SetDash(LineStateDashes({9, 9, 9}), 4);
    s.SetLineWidth(7);
    const GOLineState* const copies[] = {&copy, clone.Get()};
    for (const GOLineState* c : copies) {
        ASSERT_EQ(c->GetDashArray().Count(), 2);
        EXPECT_EQ(c->GetDashArray()[0], 3);
        EXPECT_EQ(c->GetDashArray()[1], 1);
        EXPECT_EQ(c->GetDashPhase(), 0.5);
        EXPECT_EQ(c->GetLineWidth(), 2.5);
        EXPECT_EQ(c->GetLineCap(), GOLineState::kRoundCap);
        EXPECT_EQ(c->GetLineJoin(), GOLineState::kBevelJoin);
        EXPECT_EQ(c->GetMiterLimit(), 3);
        EXPECT_EQ(c->GetFlatness(), 0.5);
        EXPECT_EQ(c->GetStrokeAdjustment(), GOLineState::kAdjustOn);
        EXPECT_EQ(c->GetPaintFlags(), GOLineState::kStroke | GOLineState::kFillEvenOdd | GOLineState::kTextFill);
    }
    // The reference count is not part of the copied state: the local copy has no holder, the clone
    // has the one shared pointer.
    EXPECT_EQ(copy.GetRefCount(), 0);
    EXPECT_EQ(clone->GetRefCount(), 1);
}

TEST(GOLineStateTest, ValuesAreStoredAsGiven) {
    GOLineState s;
    // Cap and join codes are not checked against the enum, unlike fill rules, so readers of a
    // state must cope with values outside it.
    s.SetLineCap(7);
    s.SetLineJoin(-2);
    s.SetLineWidth(0);
    EXPECT_EQ(s.GetLineCap(), 7);
    EXPECT_EQ(s.GetLineJoin(), -2);
    EXPECT_EQ(s.GetLineWidth(), 0);
}

}  // namespace
