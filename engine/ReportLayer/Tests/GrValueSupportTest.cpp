/*
 * Pins down the text that report values turn into: plain numbers, each kind with its own notation,
 * lengths in the display unit, bracket styles, words and dates. Small helpers run one formatting
 * call and return UTF-8, so most tests are tables of input and expected text. A precision of -1
 * asks for the shortest text; 0 or more sets the number of decimals, from which trailing zeros are
 * dropped. SetUnit changes state that later formatting reads, so its place among the calls
 * matters. The last test changes the thread's locale and restores it before checking anything.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <vector>

// g++ says AddressSanitizer by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define GR_TEST_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The check has an #if of its own because a preprocessor without __has_feature could not parse the
// call form in a combined condition.
#define GR_TEST_LEAK_CHECKS 1
#endif
#endif
#if defined(GR_TEST_LEAK_CHECKS)
#include <sanitizer/lsan_interface.h>
#endif

#include "GStringTable.h"
#include "GrReportTestSupport.h"
#include "GrValueBool.h"
#include "GrValueBuffer.h"
#include "GrValueComparator.h"
#include "GrValueEmpty.h"
#include "GrValueFileInfo.h"
#include "GrValueNumber.h"
#include "GrValueObjectInfo.h"
#include "GrValueRect.h"
#include "GrValueSize.h"
#include "GrValueString.h"
#include "GrValueStringID.h"
#include "GrValueSupport.h"
#include "GrValueTable.h"
#include "GrValueViewingMode.h"
#include "GrValueWithUnit.h"
#include "OvTestSupport.h"

namespace {

using grtest::U8;

class GrValueSupportTest : public grtest::ReportTest {
protected:
    // The output starts empty here, as ValueToText leaves it untouched for some kinds and a preset
    // text would then be returned.
    static std::string Text(const GrValue& value, int32_t precision = -1) {
        GString out;
        GrValueSupport::ValueToText(value, out, precision);
        return U8(out);
    }
    // FormatValue must replace its output, even where the result is "", so the preset "stale" may
    // never show through.
    static std::string Styled(const GrValue& value, int32_t style, int32_t precision = -1) {
        GString out("stale");
        GrValueSupport::FormatValue(value, out, style, precision);
        return U8(out);
    }
    static std::string Number(double x, int32_t precision) {
        GString out;
        GrValueSupport::FormatNumber(x, precision, out);
        return U8(out);
    }
    // The caller must keep the returned pointer for as long as it uses the raw pointer from Get().
    static GAutoPtr<GrValue> Numbers(std::initializer_list<double> numbers) {
        GrValueTable* table = new GrValueTable();
        for (double n : numbers) table->Append(GAutoPtr<GrValue>(new GrValueNumber(n)));
        return GAutoPtr<GrValue>(table);
    }
};

// C printf with the precision, trailing zeros and point removed.
std::string PrintfTrimmed(double x, int precision) {
    // The longest text needed is 1e20 with 15 decimals, 37 characters, so the buffer is ample.
    char text[512];
    std::snprintf(text, sizeof text, "%1.*f", precision, x);
    std::string s(text);
    // Zeros may go only after a point. Without this condition 1e20 at precision 0 would shrink to
    // "1", and "0" would be emptied before back() is called.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        // "3.00" has become "3." by now and loses its point as well.
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

TEST_F(GrValueSupportTest, NumberTextsWithAPrecisionAreThoseOfPrintf) {
    // Some of these sit on rounding edges. 2.675 is stored slightly below that value, so two
    // decimals give 2.67, and -0.0005 at two decimals prints "-0.00", which trims to "-0" with its
    // sign kept.
    const std::vector<double> numbers = {0, 1, -1, 2.5, 3.0, 0.125, 1.0 / 3, -2.0 / 3, 595.276, 841.89, 1e-7,
                                         123456789.987654321, -0.0005, 1e20, 2.675};
    for (double x : numbers)
        for (int precision : {0, 1, 2, 3, 5, 8, 15})
            EXPECT_EQ(Number(x, precision), PrintfTrimmed(x, precision)) << x << " " << precision;
}

TEST_F(GrValueSupportTest, TheShortestNumberText) {
    struct Case {
        double x;
        const char* text;
    };
    // The shortest text cuts digits rather than rounding them: 0.012345678 gives "0.0123456",
    // where rounding would end in 7. 2147483648 is one more than the largest int32_t and must
    // still print as a whole number.
    const std::vector<Case> cases = {{2.5, "2.5"},       {3.0, "3"},         {-4, "-4"},     {0, "0"},
                                     {1.0 / 3, "0.33333"}, {12345.678901, "12345.6789"}, {0.012345678, "0.0123456"},
                                     {2147483648.0, "2147483648"}};
    for (const Case& c : cases) EXPECT_EQ(Number(c.x, -1), c.text) << c.x;
    EXPECT_EQ(Number(2.5, 3), "2.5");
    EXPECT_EQ(Number(1.0, 2), "1");
}

TEST_F(GrValueSupportTest, TrimNoiseCutsAndRoundsTheFifthDecimal) {
    struct Case {
        double x;
        int32_t precision;
        double expected;
    };
    // The endings are those of printf's text of x at the precision.
    const std::vector<Case> cases = {
        {12.3400100, 5, 12.3400},        // "12.34001" ends in 001: cut back to "12.3400"
        {7.00001, 5, 7.0000},            // "7.00001"
        {12.34999, 5, 12.35},            // "12.34999" ends in 999: up by 0.00001
        {-12.34999, 5, -12.35},          // away from zero
        {0.50001, 5, 0.50001},           // below 1: stays
        {12.3401, 5, 12.3401},           // "12.34010": no such ending
        {12.3400100, 4, 12.3400100},     // "12.34": not five decimals
        {12.3400100, -1, 12.34},         // the shortest text "12.34001"
    };
    for (const Case& c : cases) {
        char text[64];
        // This text only labels a failure; a precision of -1 is printed with five decimals here.
        std::snprintf(text, sizeof text, "%1.*f", c.precision < 0 ? 5 : c.precision, c.x);
        // The tolerance is far below the fifth-decimal step of 0.00001. An untrimmed 12.34001
        // would therefore fail against 12.34, while the tiny error of adding 0.00001 to 12.34999
        // passes.
        EXPECT_NEAR(GrValueSupport::TrimNoise(c.x, c.precision), c.expected, 1e-9) << text;
    }
}

TEST_F(GrValueSupportTest, TextsOfTheKinds) {
    EXPECT_EQ(Text(GrValueNumber(2.5)), "2.5");
    EXPECT_EQ(Text(GrValueNumber(3.0)), "3");
    EXPECT_EQ(Text(GrValueNumber(2.5), 3), "2.5");
    EXPECT_EQ(Text(GrValueNumber(1.0), 2), "1");
    EXPECT_EQ(Text(*Numbers({1, 2, 3})), "1, 2, 3");
    GrValueTable one;
    one.Append(GAutoPtr<GrValue>(new GrValueString(GString("a"))));
    EXPECT_EQ(Text(one), "a");
    EXPECT_EQ(Text(GrValueTable()), "");
    EXPECT_EQ(Text(GrValueRect(GRectBase<double>(0, 0, 612, 792))), "(0, 0, 612, 792)");
    // The precision applies to each part: 595.276 becomes 595.3 and 841.89 becomes 841.9.
    EXPECT_EQ(Text(GrValueSize(595.276, 841.89), 1), "(595.3, 841.9)");
    // Object bounds have a notation of their own, with spaces and no brackets, words for
    // infinities, 15 significant digits and an exponent for large numbers.
    EXPECT_EQ(Text(GrValueObjectInfo(GRectBase<double>(-INFINITY, -INFINITY, INFINITY, INFINITY))),
              "NegInf NegInf PosInf PosInf");
    EXPECT_EQ(Text(GrValueObjectInfo(GRectBase<double>(0.1, -2, 1.0 / 3, 1e20))),
              "0.1 -2 0.333333333333333 1e+20");
    EXPECT_EQ(Text(GrValueComparator(5)), "more than or equal to");
    EXPECT_EQ(Text(GrValueComparator(1)), "less than");
    // Codes without a comparison, here 9, 0 and 4711, give an empty text and no error.
    EXPECT_EQ(Text(GrValueComparator(9)), "");
    EXPECT_EQ(Text(GrValueComparator(0)), "");
    EXPECT_EQ(Text(GrValueComparator(4711)), "");
    EXPECT_EQ(Text(GrValueBool(true)), "true");
    EXPECT_EQ(Text(GrValueBool(false)), "false");
    EXPECT_EQ(Text(GrValueStringID(5201010)), "yes");
    EXPECT_EQ(Text(GrValueBuffer(GBuffer("Cyan"))), "Cyan");
    // The bytes FE FF mark big-endian UTF-16, so the rest decodes to "AB". The length 6 must be
    // passed because the data contains zero bytes, which would end a C string.
    EXPECT_EQ(Text(GrValueBuffer(GBuffer("\xFE\xFF\x00\x41\x00\x42", 6))), "AB");
    GrValueFileInfo file;
    file.SetPath(GString("/jobs/week 12/flyer.pdf"));
    EXPECT_EQ(Text(file), "flyer.pdf");

    // Empty and viewing-mode values leave the output alone.
    for (const GrValue* value : std::initializer_list<const GrValue*>{new GrValueEmpty(), new GrValueViewingMode()}) {
        GString out("kept");
        GrValueSupport::ValueToText(*value, out, -1);
        EXPECT_EQ(U8(out), "kept");
        // The list holds raw pointers, so each value is freed here; a failed EXPECT does not leave
        // the loop before this.
        delete value;
    }
}

TEST_F(GrValueSupportTest, WithUnitValuesShowTheDisplayUnit) {
    struct Case {
        const char* unit;
        double points;
        const char* text;
    };
    // 72 points are one inch or 25.4 mm, and 12 points are one pica, so 30 points give 2.5. The
    // last case multiplies by the points in a millimetre and must return to 12.34 without stray
    // digits.
    const std::vector<Case> cases = {
        {"mm", 72, "25.4 mm"},
        {"pt", 72, "72 pt"},
        {"in", 72, "1 in"},
        {"pi", 30, "2.5 pi"},
        {"mm", 2.834645669291339 * 12.34, "12.34 mm"},
    };
    for (const Case& c : cases) {
        // The unit is read when the text is made, so it has to be set first.
        SetUnit(c.unit);
        EXPECT_EQ(Text(GrValueWithUnit(true, new GrValueNumber(c.points))), c.text) << c.unit;
    }
    SetUnit("in");
    // Each number is converted, 612 / 72 = 8.5 and 792 / 72 = 11, but the unit is named once,
    // after the closing bracket.
    EXPECT_EQ(Text(GrValueWithUnit(true, new GrValueRect(GRectBase<double>(0, 0, 612, 792)))), "(0, 0, 8.5, 11) in");
    EXPECT_EQ(Text(GrValueWithUnit(true, new GrValueSize(144.0, 36.0))), "(2, 0.5) in");
    // Outside a with-unit value lengths stay in points.
    EXPECT_EQ(Text(GrValueNumber(72)), "72");
    // Nested with-unit values name the unit once.
    EXPECT_EQ(Text(GrValueWithUnit(true, new GrValueWithUnit(true, new GrValueNumber(144)))), "2 in");
    // With no value inside, the unit name and the space before it still appear.
    EXPECT_EQ(Text(GrValueWithUnit()), " in");
}

TEST_F(GrValueSupportTest, FormatValueStyles) {
    // These three own the tables for the whole test; the cases below hold only plain pointers to
    // them.
    GAutoPtr<GrValue> pair = Numbers({1, 2});
    GAutoPtr<GrValue> four = Numbers({1, 2, 3, 4});
    GAutoPtr<GrValue> three = Numbers({1, 2, 3});
    const GrValueSize a4(210.0, 297.0);
    const GrValueRect box(GRectBase<double>(0, 0, 612.5, 792));
    struct Case {
        const char* name;
        const GrValue* value;
        int32_t style;
        const char* text;
    };
    const GrValueNumber number(2.5);
    // For tables, styles 1 and 2 differ in the separator, 3 adds square brackets and 4 groups the
    // numbers in pairs. The unknown style 9 gives the same as 0. A style that does not suit the
    // kind, such as 4 for a number or 5 for a table, gives an empty text.
    const std::vector<Case> cases = {
        {"size, style 5", &a4, 5, "210x297"},
        {"table, style 3", pair.Get(), 3, "[1 2]"},
        {"table, style 4", four.Get(), 4, "[(1, 2) (3, 4)]"},
        {"odd table, style 4", three.Get(), 4, "[(1, 2) (3, ]"},
        {"table, style 1", pair.Get(), 1, "1 2"},
        {"table, style 2", pair.Get(), 2, "1, 2"},
        {"table, style 0", pair.Get(), 0, "1, 2"},
        {"table, style 9", pair.Get(), 9, "1, 2"},
        {"rect, style 1", &box, 1, "0 0 612.5 792"},
        {"rect, style 2", &box, 2, "0, 0, 612.5, 792"},
        {"rect, style 3", &box, 3, "[0 0 612.5 792]"},
        {"rect, style 0", &box, 0, "(0, 0, 612.5, 792)"},
        {"size, style 2", &a4, 2, "210, 297"},
        {"number, style 3", &number, 3, "[2.5]"},
        {"number, style 4", &number, 4, ""},
        {"table, style 5", pair.Get(), 5, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Styled(*c.value, c.style), c.text) << c.name;
    // Styles other than 0 convert no units.
    SetUnit("mm");
    // A with-unit value is converted in style 1 too, so 72 points give "25.4 mm". The bare size
    // below keeps its points and reads "72x72" although the unit is mm.
    const GrValueWithUnit inner(true, new GrValueNumber(72));
    EXPECT_EQ(Styled(inner, 1), "25.4 mm");
    EXPECT_EQ(Styled(GrValueSize(72.0, 72.0), 5), "72x72");
}

TEST_F(GrValueSupportTest, WordsAndLists) {
    EXPECT_EQ(U8(GrValueSupport::YesNoText(true)), "yes");
    EXPECT_EQ(U8(GrValueSupport::YesNoText(false)), "no");
    EXPECT_EQ(U8(GrValueSupport::PlusMinusText(true)), "+");
    EXPECT_EQ(U8(GrValueSupport::PlusMinusText(false)), "-");
    EXPECT_EQ(U8(GrValueSupport::TrueFalseText(false)), "false");
    EXPECT_EQ(U8(GrValueSupport::ChooseText(false, 5201010, 5201015)), "false");
    // The state 2 picks the first text, 0 the second and 1 the third, so the order of the texts is
    // not that of the numbers.
    EXPECT_EQ(U8(GrValueSupport::ChooseTriStateText(2, 5201010, 5201011, 5201012)), "yes");
    EXPECT_EQ(U8(GrValueSupport::ChooseTriStateText(0, 5201010, 5201011, 5201012)), "no");
    EXPECT_EQ(U8(GrValueSupport::ChooseTriStateText(1, 5201010, 5201011, 5201012)), "-");
    const double numbers[3] = {1, 2.5, 1.0 / 3};
    GString out;
    // The precision holds for each number and trailing zeros still go, so 1 stays "1" while one
    // third becomes "0.33".
    GrValueSupport::FormatNumberList(numbers, 3, "<", "; ", ">", 2, out);
    EXPECT_EQ(U8(out), "<1; 2.5; 0.33>");
    GString appended("x=");
    GrValueSupport::AppendNumber(3, -1, appended);
    EXPECT_EQ(U8(appended), "x=3");
    SetUnit("cm");
    // The name is appended with a space in front of it, and the text already there is kept.
    GString unit("5");
    GrValueSupport::AppendUnitName(unit);
    EXPECT_EQ(U8(unit), "5 cm");
    EXPECT_EQ(GStringTable::GetString(5201071).IsEmpty(), false);
}

TEST_F(GrValueSupportTest, DateTexts) {
    // DateText works in place: it overwrites a PDF date string with the readable form, and on text
    // that is no date it returns false and leaves the string as it was.
    GString date("D:20240315143005Z");
    ASSERT_TRUE(GrValueSupport::DateText(date, true));
    EXPECT_EQ(U8(date), "March 15, 2024 - 14:30:05");
    GString plain("no date");
    EXPECT_FALSE(GrValueSupport::DateText(plain, true));
    EXPECT_EQ(U8(plain), "no date");
}

// Leaks of the C library itself are not the test's.
class GrSupportTestLeakScope {
public:
#if defined(GR_TEST_LEAK_CHECKS)
    // Blocks allocated between the two calls are not reported as leaks. The calls must be paired,
    // which the destructor ensures however the scope is left.
    GrSupportTestLeakScope() { __lsan_disable(); }
    ~GrSupportTestLeakScope() { __lsan_enable(); }
#endif
};

// Numbers are written with a point whatever locale the process runs in. A
// German locale is built for the test when the system can build one.
TEST_F(GrValueSupportTest, NumberTextsIgnoreTheProcessLocale) {
    if (!ovtest::HaveTool("localedef")) GTEST_SKIP() << "localedef is missing";
    ovtest::ScratchDir scratch;
    // The last part of the path has to match the name given to newlocale, which looks for it in
    // the directory named by LOCPATH.
    const std::string path = scratch.File("de_DE.UTF-8");
    if (ovtest::RunTool({"localedef", "-i", "de_DE", "-f", "UTF-8", path}) != 0)
        GTEST_SKIP() << "no German locale can be built here";
    ovtest::ScopedEnv locpath("LOCPATH", scratch.Path());
    locale_t german;
    {
        // The C library keeps a block of its own for LOCPATH for good.
        [[maybe_unused]] GrSupportTestLeakScope cLibrary;  // does nothing without leak checks
        // Only this call runs with leak reports off, so a leak in the number formatting below
        // would still be noticed.
        german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
    }
    if (!german) GTEST_SKIP() << "the German locale does not load";
    // This affects the calling thread only. Nothing is asserted until the old locale is back,
    // because a failed ASSERT would leave the test with the German one still in force.
    const locale_t previous = uselocale(german);
    char probe[32];
    // The probe shows that a decimal comma is really in effect. Without it, the checks below would
    // pass just as well under a locale that changes nothing.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    const std::string probeText(probe);
    const std::string fixed = Number(1.5, 2);
    const std::string shortest = Number(12345.678901, -1);
    const std::string box = Text(GrValueObjectInfo(GRectBase<double>(0.5, 0, 1, 2)));
    // Trimming depends on the decimal digits of the number, so it is tried under the comma as
    // well: 12.34001 must still be cut to 12.34.
    const double trimmed = GrValueSupport::TrimNoise(12.34001, 5);
    // The old locale has to be put back before the German one is freed, since a locale still in
    // use must not be released.
    uselocale(previous);
    freelocale(german);
    ASSERT_EQ(probeText, "1,5") << "the locale does not change printf";
    EXPECT_EQ(fixed, "1.5");
    EXPECT_EQ(shortest, "12345.6789");
    EXPECT_EQ(box, "0.5 0 1 2");
    EXPECT_NEAR(trimmed, 12.34, 1e-12);
}

}  // namespace
