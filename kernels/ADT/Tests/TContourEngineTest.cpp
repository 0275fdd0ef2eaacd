// The contour engine chain: the form conversions of the coordinate bases
// (ties to even, refusal of values that are no 32-bit coordinate), the
// measuring engine's box, the transformer and the curve stripper's tags.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "TContourEngine.h"
#include "TException.h"

namespace {

using ADT::TDoublePoint;
using ADT::TIntBox;
using ADT::TIntPoint;

// Writes every call it receives as one word.
class CERecorder : public ADT::TIntPointContourEngine {
public:
    using ADT::TIntPointContourEngine::CurveTo;
    using ADT::TIntPointContourEngine::LineTo;
    using ADT::TIntPointContourEngine::MoveTo;
    using ADT::TIntPointContourEngine::SetDirection;

    void SetOpen(bool flag) override { Log("O", flag); }
    void EndOpen() override { calls.push_back("E"); }
    void Close() override { calls.push_back("Z"); }
    void SetSegmentTag(int32_t tag, bool flag) override { Log("T", tag, flag); }
    void MoveTo(const TIntPoint& p) override { Log("M", p.x, p.y); }
    void LineTo(const TIntPoint& p) override { Log("L", p.x, p.y); }
    void SetDirection(const TIntPoint& v) override { Log("D", v.x, v.y); }
    void CurveTo(const TIntPoint& a, const TIntPoint& b, const TIntPoint& p) override {
        std::ostringstream s;
        s << "C" << a.x << "," << a.y << "," << b.x << "," << b.y << "," << p.x << "," << p.y;
        calls.push_back(s.str());
    }

    std::string Text() const {
        std::string t;
        for (const std::string& c : calls) t += (t.empty() ? "" : " ") + c;
        return t;
    }
    std::vector<std::string> calls;

private:
    // Log joins its arguments with a comma fold, which runs left to right: the separator is empty
    // before the first argument and a comma after it, so Log("M", 5, 7) stores "M5,7". A bool
    // streams as 0 or 1, hence O1 for an open contour.
    template <typename... A>
    void Log(const char* name, A... args) {
        std::ostringstream s;
        s << name;
        const char* sep = "";
        ((s << sep << args, sep = ","), ...);
        calls.push_back(s.str());
    }
};

TIntPoint CEP(int32_t x, int32_t y) {
    TIntPoint p;
    p.x = x;
    p.y = y;
    return p;
}

TEST(TContourEngineTest, DoublesRoundToNearestTiesToEven) {
    CERecorder r;
    r.MoveTo(2.5, 3.5);
    r.LineTo(TDoublePoint{-2.5, -0.5});
    r.LineTo(int32_t(7), int32_t(-8));
    r.CurveTo(0.4, 0.6, 1.5, -1.5, 2.6, 4.5);
    // The ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2, 1.5 gives 2 and
    // 4.5 gives 4. -0.5 prints as plain 0 because the recorder receives integers.
    EXPECT_EQ(r.Text(), "M2,4 L-2,0 L7,-8 C0,1,2,-2,3,4");
}

TEST(TContourEngineTest, ScaleMultipliesBeforeRounding) {
    CERecorder r;
    r.scale = 10;
    // The products are 2.5 and -13.5, which round to 2 and -14. Rounding first would give 0 and
    // -10.
    r.MoveTo(0.25, -1.35);
    EXPECT_EQ(r.Text(), "M2,-14");
}

// NaN, the infinities and values beyond 32 bits are refused, never cast.
TEST(TContourEngineTest, NonGridValuesAreRefused) {
    const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), 2147483648.0, -2147483649.0, 1e308};
    for (double v : bad) {
        // A fresh recorder for each value ties the empty log checked below to that value alone.
        CERecorder r;
        EXPECT_THROW(r.MoveTo(v, 0.0), ADT::TAccessException) << v;
        EXPECT_THROW(r.LineTo(TDoublePoint{0.0, v}), ADT::TAccessException) << v;
        // One bad control coordinate refuses the whole curve, and nothing reaches the overrides
        // before the exception.
        EXPECT_THROW(r.CurveTo(0.0, 0.0, v, 0.0, 0.0, 0.0), ADT::TAccessException) << v;
        EXPECT_TRUE(r.calls.empty());
    }
    CERecorder r;
    r.MoveTo(2147483647.0, -2147483648.0);
    EXPECT_EQ(r.Text(), "M2147483647,-2147483648");
}

TEST(TContourEngineTest, MeasureWithoutPointsReportsEmptyBox) {
    CERecorder r;
    ADT::TContourMeasureEngine m(&r);
    TIntBox b;
    // GetBox fills the box even when it returns false: each maximum is one below its minimum,
    // which marks it empty.
    EXPECT_FALSE(m.GetBox(b));
    EXPECT_EQ(b.xMin, 0);
    EXPECT_EQ(b.xMax, -1);
    EXPECT_EQ(b.yMin, 0);
    EXPECT_EQ(b.yMax, -1);
    EXPECT_THROW(ADT::TContourMeasureEngine(nullptr), ADT::TAccessException);
}

TEST(TContourEngineTest, MeasureOneMove) {
    CERecorder r;
    ADT::TContourMeasureEngine m(&r);
    m.MoveTo(5, 7);
    TIntBox b;
    EXPECT_TRUE(m.GetBox(b));
    EXPECT_EQ(b.xMin, 5);
    EXPECT_EQ(b.xMax, 5);
    EXPECT_EQ(b.yMin, 7);
    EXPECT_EQ(b.yMax, 7);
    // A move alone opens a contour and already gives the box a point, with inclusive limits, but
    // it is no segment.
    EXPECT_EQ(m.contours, 1);
    EXPECT_EQ(m.segments, 0);
    EXPECT_EQ(r.Text(), "M5,7");
}

TEST(TContourEngineTest, MeasureForwardsAndCountsControlPoints) {
    CERecorder r;
    ADT::TContourMeasureEngine m(&r);
    m.SetOpen(true);
    m.MoveTo(CEP(0, 0));
    m.SetSegmentTag(3, false);
    m.LineTo(10, 0);
    m.SetDirection(1, 1);
    m.CurveTo(CEP(-5, 20), CEP(30, -8), CEP(10, 10));
    m.EndOpen();
    m.MoveTo(0, 0);
    m.Close();
    TIntBox b;
    ASSERT_TRUE(m.GetBox(b));
    // The box spans the control points, not just the points on the curve: -5 and 20 come from the
    // first one, 30 and -8 from the second, while the end points stay within 0 to 10.
    EXPECT_EQ(b.xMin, -5);
    EXPECT_EQ(b.xMax, 30);
    EXPECT_EQ(b.yMin, -8);
    EXPECT_EQ(b.yMax, 20);
    EXPECT_EQ(m.contours, 2);
    EXPECT_EQ(m.segments, 2);
    // Neither EndOpen nor the second contour resets the flag; it keeps the value of the last
    // SetOpen.
    EXPECT_TRUE(m.IsOpen());
    EXPECT_EQ(r.Text(), "O1 M0,0 T3,0 L10,0 D1,1 C-5,20,30,-8,10,10 E M0,0 Z");
}

TEST(TContourEngineTest, TransformerTranslatesPointsNotDirections) {
    CERecorder r;
    ADT::TContourTransformer t(&r, 10, 20, 1, 0, 0, 1);
    t.MoveTo(1, 2);
    t.SetDirection(1, 2);
    t.SetSegmentTag(5, false);
    t.Close();
    // The tag is missing from the expected text because the transformer does not pass it on.
    EXPECT_EQ(r.Text(), "M11,22 D1,2 Z");

    // (x, y) -> (a x + c y + tx, b x + d y + ty)
    CERecorder s;
    ADT::TContourTransformer u(&s, 1, 2, 2, 3, 5, 7);
    u.SetOpen(false);
    u.MoveTo(1.0, 1.0);
    u.SetDirection(1.0, 0.0);
    u.CurveTo(CEP(1, 0), CEP(0, 1), CEP(2, 2));
    u.EndOpen();
    // The point (1, 1) becomes (2 + 5 + 1, 3 + 7 + 2) = (8, 12). The direction (1, 0) becomes (2,
    // 3), without the translation.
    EXPECT_EQ(s.Text(), "O0 M8,12 D2,3 C3,5,6,9,15,22 E");
}

// The three tag sequences and the end of a contour taking a held tag.
TEST(TContourEngineTest, CurveStripperHoldsTags) {
    struct Case {
        const char* expected;
        int kind;
    };
    const Case cases[] = {{"T7,0 L4,5", 0}, {"T0,1 L4,5", 1}, {"M4,5", 2}, {"T7,0 Z", 3}, {"L4,5", 4}};
    for (const Case& c : cases) {
        CERecorder r;
        ADT::TCurveStripper s(&r);
        // Kind 4 sends no tag first, to show that a curve turned into a line brings none of its
        // own.
        if (c.kind != 4) s.SetSegmentTag(7, false);
        switch (c.kind) {
            case 0: s.LineTo(CEP(4, 5)); break;
            // A held tag before a curve comes out as 0,1 in place of 7,0, and the control points
            // are dropped.
            case 1: s.CurveTo(CEP(100, 100), CEP(-100, 9), CEP(4, 5)); break;
            case 2: s.MoveTo(CEP(4, 5)); break;
            case 3: s.Close(); break;
            case 4: s.CurveTo(CEP(1, 1), CEP(2, 2), CEP(4, 5)); break;
        }
        EXPECT_EQ(r.Text(), c.expected) << c.kind;
    }
    CERecorder r;
    ADT::TCurveStripper s(&r);
    s.SetOpen(true);
    s.MoveTo(CEP(0, 0));
    s.SetDirection(CEP(0, 1));
    s.SetSegmentTag(2, true);
    // This move discards the held tag 2, so the following line comes out untagged.
    s.MoveTo(CEP(1, 1));
    s.LineTo(CEP(2, 2));
    s.EndOpen();
    EXPECT_EQ(r.Text(), "O1 M0,0 D0,1 M1,1 L2,2 E");
    EXPECT_THROW(ADT::TCurveStripper(nullptr), ADT::TAccessException);
}

// The trapping chain's order: measure, then strip curves.
TEST(TContourEngineTest, ChainOfEngines) {
    CERecorder sink;
    // The chain is built from its end, because each engine takes a pointer to the next one, which
    // must outlive it.
    ADT::TCurveStripper strip(&sink);
    ADT::TContourMeasureEngine measure(&strip);
    ADT::TContourTransformer move(&measure, 0.5, 0, 2, 0, 0, 2);
    ADT::TContourEngine& first = move;
    first.MoveTo(0.0, 0.0);
    first.CurveTo(1.0, 5.0, 2.0, 5.0, 3.0, 0.0);
    first.Close();
    // By the matrix x = 0 maps to 0.5 and x = 3 to 6.5; the sink must see the even neighbours 0
    // and 6.
    EXPECT_EQ(sink.Text(), "M0,0 L6,0 Z");
    TIntBox b;
    ASSERT_TRUE(measure.GetBox(b));
    EXPECT_EQ(b.xMax, 6);
    // The height 10 is that of the control points, 5 doubled. They count because measuring comes
    // before stripping; the line that reaches the sink is flat at 0.
    EXPECT_EQ(b.yMax, 10);
}

}  // namespace
