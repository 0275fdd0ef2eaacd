// Quantities read from typed text by the plain and the arithmetic grammar.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "MetricParser.h"
#include "UnitStrings.h"

using KvelSys::Metric;
using KvelSys::Unit;
using KvelSys::Core::uni16string;

namespace {

// Case texts are UTF-8 bytes while the parsers take UTF-16, so a row's degree sign, bytes C2 B0,
// reaches the parser as the single unit U+00B0.
uni16string Text(const std::string& utf8) {
    uni16string text;
    KvelSys::Core::Utf8ToUni16String(utf8, text);
    return text;
}

// One row of the table. value and unit are compared only when ok is true; in refused rows the 0
// and mm merely fill the fields.
struct Case {
    const char* text;
    bool arithmetic;
    bool ok;
    double value;
    Unit unit;
};

}  // namespace

// Runs every row through one of the two parsers, with millimetres as the unit for numbers typed
// without one. Texts listed under both grammars show where they part: "2 * 3" is refused as plain
// text but reads as 6 mm in arithmetic.
TEST(MetricParserTest, Grammars) {
    // Called before any parsing, so that this test asks for the registry while the test's own
    // symbol table is on the resource stack.
    unittest::Registry();
    const Unit mm = Unit::Millimeter();
    // Some results need working out. In "12 mm + 3 pt", 3 pt is 3 * 25.4 / 72 = 1.0583 mm. "8 / 2
    // / 2" gives 2 because division groups from the left; from the right it would be 8. "50 % + 10
    // mm" adds the bare 50, not a half. "10 mm / 2 mm" has no dimension left, and its 5 comes back
    // in the default unit.
    const Case cases[] = {
        {"12", false, true, 12, mm},
        {"12 mm", false, true, 12, mm},
        {"12mm", false, true, 12, mm},
        {"  12 mm", false, true, 12, mm},
        {"12 mm ", false, false, 0, mm},
        {"1,5 cm", false, true, 1.5, Unit::Centimeter()},
        {"-2.5", false, true, -2.5, mm},
        {"1e3 mm", false, true, 1000, mm},
        {"1e mm", false, false, 0, mm},
        {"1,234.5", false, false, 0, mm},
        {"5.", false, true, 5, mm},
        {",5", false, true, 0.5, mm},
        {".", false, false, 0, mm},
        {"300 px/in", false, true, 300, Unit::Pixel() / Unit::Inch()},
        {"2 * 3", false, false, 0, mm},
        {"50 %", false, true, 50, Unit::Percent()},
        {"90 \xC2\xB0", false, true, 90, Unit::Degree()},
        {"2 min", false, true, 2, Unit::Minute()},
        {"2 mil", false, true, 2, Unit::Mil()},
        {"3 MILLIMETERS", false, true, 3, mm},
        {"3 millimeter", false, true, 3, mm},
        {"5 mmx", false, false, 0, mm},
        {"mm", false, false, 0, mm},
        {"", false, false, 0, mm},
        {"12 mm + 3 pt", true, true, 13.058333333333334, mm},
        {"12 mm", true, true, 12, mm},
        {"12 mm ", true, false, 0, mm},
        {"1e mm", true, false, 0, mm},
        {"1,5 cm", true, true, 1.5, Unit::Centimeter()},
        {"300 px/in", true, true, 300, Unit::Pixel() / Unit::Inch()},
        {"2 * 3", true, true, 6, mm},
        {"8 / 2 / 2", true, true, 2, mm},
        {"50 %", true, true, 50, Unit::Percent()},
        {"50 % + 10 mm", true, true, 60, mm},
        {"2 + 3", true, true, 5, mm},
        {"(10 mm + 2 mm) / 2", true, true, 6, mm},
        {"- 5 mm", true, true, -5, mm},
        {"-(5 mm)", true, true, -5, mm},
        {"--5", true, true, 5, mm},
        {"+5", true, true, 5, mm},
        {"10 mm + 2 s", true, false, 0, mm},
        {"10 mm / 2", true, true, 5, mm},
        {"10 mm / 2 mm", true, true, 5, mm},
        {"5 mm / s", true, true, 5, mm / Unit::Second()},
        {"mm", true, false, 0, mm},
        {"2 min", true, true, 2, Unit::Minute()},
        {"2 mil", true, true, 2, Unit::Mil()},
        {"(1", true, false, 0, mm},
        {"1)", true, false, 0, mm},
        {"5 (mm + 3)", true, false, 0, mm},
    };
    for (const Case& c : cases) {
        // No row expects -99 hours, so a parser that writes to the result before it refuses the
        // text is noticed below.
        Metric result(-99, Unit::Hour());
        const bool ok = c.arithmetic ? KvelSys::ParseMetricExpression(Text(c.text), result, mm)
                                     : KvelSys::ParseMetric(Text(c.text), result, mm);
        // A wrong verdict ends the test here, because the value checks below depend on it.
        ASSERT_EQ(ok, c.ok) << c.text << (c.arithmetic ? " (arithmetic)" : " (plain)");
        if (!ok) {
            EXPECT_EQ(result.GetValue(), -99) << c.text;
            EXPECT_EQ(result.GetUnit(), Unit::Hour()) << c.text;
            continue;
        }
        // Compared exactly, not within a tolerance: a parser that converts or adds in another
        // order can differ in the last bit and fail.
        EXPECT_EQ(result.GetValue(), c.value) << c.text;
        EXPECT_EQ(result.GetUnit(), c.unit) << c.text;
    }
}

// Looks inside the units the parsers build. For px/in the pixel exponent is 1, the length exponent
// -1 and the factor 1 / 0.0254 = 39.37, as lengths are counted in metres.
TEST(MetricParserTest, UnitsOfResultsAndImplicitPoint) {
    unittest::Registry();
    Metric result;
    ASSERT_TRUE(KvelSys::ParseMetric(Text("300 px/in"), result, Unit::Millimeter()));
    EXPECT_EQ(result.GetUnit().GetExponent(Unit::kPixels), 1);
    EXPECT_EQ(result.GetUnit().GetExponent(Unit::kLength), -1);
    EXPECT_EQ(result.GetUnit().GetFactor(), 39.37007874015748);
    // The bare 10 takes the default unit, here points, and the sum stays in points: 2 mm is 2 * 72
    // / 25.4 = 5.669 pt, giving 15.669.
    ASSERT_TRUE(KvelSys::ParseMetricExpression(Text("10 + 2 mm"), result, Unit::Point()));
    EXPECT_EQ(result.GetValue(), 15.669291338582678);
    EXPECT_EQ(result.GetUnit(), Unit::Point());
    // A product may mix dimensions where a sum may not: the values multiply to 20 and each
    // dimension keeps its exponent of 1.
    ASSERT_TRUE(KvelSys::ParseMetricExpression(Text("10 mm * 2 s"), result, Unit::Millimeter()));
    EXPECT_EQ(result.GetValue(), 20);
    EXPECT_EQ(result.GetUnit().GetExponent(Unit::kLength), 1);
    EXPECT_EQ(result.GetUnit().GetExponent(Unit::kTime), 1);
    // Division by zero is not a syntax error: the parse succeeds and the caller receives an
    // infinity, so a true return does not promise a finite value.
    ASSERT_TRUE(KvelSys::ParseMetricExpression(Text("1 / 0"), result, Unit::Millimeter()));
    EXPECT_TRUE(std::isinf(result.GetValue()));
}

// Very long or deeply nested text must come back as a plain refusal, without exhausting the call
// stack.
TEST(MetricParserTest, HostileText) {
    unittest::Registry();
    const Unit mm = Unit::Millimeter();
    Metric result(-99, Unit::Hour());
    const std::string open(10000, '('), close(10000, ')');
    EXPECT_FALSE(KvelSys::ParseMetricExpression(Text(open + "1" + close), result, mm));
    // Brackets in the unit part count as nesting too, even in the plain grammar.
    EXPECT_FALSE(KvelSys::ParseMetric(Text("1 " + open + "mm" + close), result, mm));
    EXPECT_FALSE(KvelSys::ParseMetricExpression(Text(std::string(10000, '-') + "1"), result, mm));
    // Here the text ends while thousands of brackets are open and a sign still waits for its
    // number.
    EXPECT_FALSE(KvelSys::ParseMetricExpression(Text(std::string(5000, '(') + "-"), result, mm));
    // The same result went through all four refusals, and its starting value is still there.
    EXPECT_EQ(result.GetValue(), -99);
    // A nesting that users do type still reads.
    ASSERT_TRUE(KvelSys::ParseMetricExpression(Text(std::string(50, '(') + "-1 mm" + std::string(50, ')')),
                                               result, mm));
    EXPECT_EQ(result.GetValue(), -1);
    // Digits beyond a double's range give an infinity; a megabyte of them
    // followed by stray text is refused.
    const std::string digits(1 << 20, '7');
    ASSERT_TRUE(KvelSys::ParseMetricExpression(Text(digits + " mm"), result, mm));
    EXPECT_TRUE(std::isinf(result.GetValue()));
    EXPECT_FALSE(KvelSys::ParseMetricExpression(Text(digits + "x"), result, mm));
    // An "e" without digits after it is refused, as in "1e mm", however long the number before it
    // is.
    EXPECT_FALSE(KvelSys::ParseMetric(Text(digits + "e"), result, mm));
    // Now the exponent itself is a million digits long; the stray letter behind it must still lead
    // to a refusal.
    EXPECT_FALSE(KvelSys::ParseMetric(Text("1e" + digits + "x"), result, mm));
    // Units above 127 and outside the code page.
    uni16string stray = u"12 \u00FF\u0080\uFFFD\u2603 mm";
    // The text opens with a readable "12 ", so the refusal has to come from the characters after
    // the number.
    EXPECT_FALSE(KvelSys::ParseMetric(stray, result, mm));
    EXPECT_FALSE(KvelSys::ParseMetricExpression(stray, result, mm));
    // There is no digit here at all, only a no-break space and a degree sign; a unit alone is
    // refused, like "mm" in the table.
    EXPECT_FALSE(KvelSys::ParseMetricExpression(u"\u00A0\u00B0", result, mm));
}
