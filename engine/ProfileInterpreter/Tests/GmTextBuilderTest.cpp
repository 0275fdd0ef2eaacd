// What the text category of a profile builds, as run-table dumps written
// from the settings by hand: small text, invisible text, and the overprint
// of black and white text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GmInterpreterTestSupport.h"

namespace {

using gmitest::Lines;
using gmitest::Numbered;
using gmitest::Selected;
using gmitest::Settings;
using gmitest::kAnd;
using gmitest::kNot;
using gmitest::kOr;
using gmitest::kSelectAll;

// Compares the run-table dump of profiles built from numbered settings with lines composed here,
// so a change in order, argument, level or selection shows as a text difference. ColorSelection
// gives the lines that pick black or white in the fill or the stroke, CheckUnit gives the check
// that follows them, and the tests string the two together behind a text or point-size selection.
// The dumps read as postfix: selections come first, and the And or Or after them joins the latest
// ones. An edit to either helper therefore moves the expected output of several tests at once.
const char* const kTextObjects = "GOVSelectType 1220 ([25]) level=1 signoff=0";

// A fill (1) or stroke (2) colour that counts as black or as white, joined
// with the text selection before it.
std::vector<std::string> ColorSelection(bool black, int32_t part) {
    const std::string p = std::to_string(part);
    // The colour space code stands first for the fill and second for the stroke, with -1 in the
    // other places: code 4 gives (4, -1, -1) for part 1 and (-1, 4, -1) for part 2.
    const std::string fill = part == 1 ? "" : "-1, ";
    const std::string rest = part == 1 ? ", -1, -1" : ", -1";
    auto space = [&](const char* code) {
        return Selected("GOVSelectByColorSpace 2104 (" + fill + code + rest + ")");
    };
    std::vector<std::string> lines;
    if (black) {
        // Five ranges joined by four Ors leave one selection. The text or point-size selection is
        // not among these lines, so the caller has to put it in front for the last And to join.
        lines = {Selected("GOVSelectColorRange 1229 (0, 1, 0, 1, 0, 1, 0.97, 1, " + p + ", 0)"),
                 Selected("GOVSelectColorRange 1229 (0, 0.03, " + p + ", 520)"), kOr,
                 Selected("GOVSelectColorRange 1229 (0, 0.03, 0, 0.03, 0, 0.03, " + p + ", 513)"), kOr,
                 Selected("GOVSelectColorRange 1229 (0.97, 1, " + p + ", 0, 3, \"\")"), kOr,
                 Selected("GOVSelectColorRange 1229 (0, 1, 0, 1, 0, 1, 0.97, 1, " + p + ", 1)"), kOr};
    } else {
        // The white list opens with its own text selection, so callers add none. That makes it 21
        // lines long against 20 for black.
        lines = {kTextObjects, Selected("GOVSelectColorRange 1229 (0, 0.03, 0, 0.03, 0, 0.03, 0, 0.03, " + p + ", 0)"),
                 Selected("GOVSelectColorRange 1229 (0.97, 1, " + p + ", 520)"), kOr,
                 Selected("GOVSelectColorRange 1229 (0.97, 1, 0.97, 1, 0.97, 1, " + p + ", 513)"), kOr,
                 Selected("GOVSelectColorRange 1229 (0, 0.03, " + p + ", 1, 4, \"\")"), kOr,
                 Selected("GOVSelectColorRange 1229 (0, 0.03, 0, 0.03, 0, 0.03, 0, 0.03, " + p + ", 1)"), kOr};
    }
    // The four colour spaces become one selection of their own, kept apart from the ranges above
    // because the converted-values range below applies to them alone.
    for (const std::string& line : {space("4"), space("3"), std::string(kOr), space("6"), std::string(kOr), space("5"),
                                    std::string(kOr)})
        lines.push_back(line);
    lines.push_back(black ? "GOVSelectColorRange 1229 (0, 0.03, 0, 0.03, 0, 0.03, " + p +
                                ", 513) CheckConvertedValues level=1 signoff=0"
                          : "GOVSelectColorRange 1229 (0.97, 1, 0.97, 1, 0.97, 1, " + p +
                                ", 513) CheckConvertedValues level=1 signoff=0");
    // With text T, ranges R, spaces S and converted values V put down in that order, the operators
    // give S and V, then R or that, then T and the whole. Swapping the first two would turn R from
    // an alternative into a condition.
    lines.push_back(kAnd);
    lines.push_back(kOr);
    lines.push_back(kAnd);
    return lines;
}

// The overprint check of one part in its report context.
std::vector<std::string> CheckUnit(int32_t kind, int32_t part, const std::string& context, const std::string& level) {
    // The part is counted differently from ColorSelection: the tests pair 0 here with the stroke
    // selection 2, and 1 with the fill selection 1. The caller's level goes to the check line
    // only; the context lines stay at level 1.
    return {"GOVSetReportContext 4326 (" + context + ") level=1 signoff=0",
            "GOVCheckOverprint " + std::string(kind == 666 ? "3136" : "3135") + " (" + std::to_string(kind) + ", " +
                std::to_string(part) + ", 16384) " + level,
            "GOVResetReportContext 4327 () level=1 signoff=0"};
}

class GmTextBuilderTest : public gmitest::InterpreterTest {
protected:
    // Drops the result code; a test that needs it calls Build with a second argument.
    std::string Dump(const Settings& settings) { return Build(&Profile(settings)); }
};

TEST_F(GmTextBuilderTest, SmallAndInvisibleText) {
    // Starts at -1 so that the 0 expected below shows that Build stored a result.
    int32_t result = -1;
    // The removal heads the chain although its setting 22202 is given last, and the invisible-text
    // check still closes it. The sizes 5.5 and 8 come back as the first arguments of the two
    // point-size checks.
    EXPECT_EQ(Build(&Profile({{1019, "1"}, {22000, "1"}, {22001, "5.5"}, {22002, "1"}, {22003, "8"}, {22004, "0"},
                              {22101, "1"}, {22009, "1"}, {22202, "1"}}),
                    result),
              Lines({kTextObjects, "GOVRemoveInvisible 3139 () level=1 signoff=0", kSelectAll,
                     "GOVCheckTextPointSize 1121 (5.5, 1, -1) level=2 signoff=0", kSelectAll,
                     Selected("GOVSelectNumOfColorPlates 1226 (5, 0)"),
                     "GOVCheckTextPointSize 1147 (8, 3, 0) level=3 signoff=0", kTextObjects,
                     "GOVCheckInvisible 3138 () level=2 signoff=0"}));
    EXPECT_EQ(result, 0);
    // The removal needs its check; with fixes off the check stays.
    EXPECT_EQ(Dump({{1019, "1"}, {22202, "1"}}), "");
    EXPECT_EQ(Dump({{1019, "1"}, {22009, "1"}, {22202, "1"}, {2000, "1"}}),
              Lines({kTextObjects, "GOVCheckInvisible 3138 () level=2 signoff=0"}));
    // Without 1019 the other text settings build nothing, even with two checks switched on.
    EXPECT_EQ(Dump({{22009, "1"}, {22202, "1"}, {22000, "1"}}), "");
}

TEST_F(GmTextBuilderTest, BlackTextCheckSelectsByPointSizeTwice) {
    const std::string level = "level=3 signoff=0";
    const std::string size = Selected("GOVSelectTextPointSize 1233 (2, 12.5)");
    // Built straight into a table rather than through Dump, because the visitor pointers compared
    // below do not show in a text.
    GOVTable table;
    GmProfileVisitorBuilder(table, &Profile({{1019, "1"}, {22005, "1"}, {22006, "1"}, {22007, "12.5"}, {22200, "1"},
                                             {2000, "1"}, {22102, "1"}}));
    // The stroke comes before the fill. 22200 asks for the fix, but 2000 holds it back, so the
    // checks are built.
    EXPECT_EQ(GmDumpRunTable(table),
              Numbered({{kSelectAll, size}, ColorSelection(true, 2), CheckUnit(667, 0, "4310501", level), {size},
                        ColorSelection(true, 1), CheckUnit(667, 1, "4310501", level)}));
    // The second point-size selection is a visitor of its own.
    ASSERT_GT(table.Count(), 25);
    // Index 0 is the select-all, 1 the size selection, 2 to 21 the twenty colour lines and 22 to
    // 24 the check unit, which puts the second size selection at 25. A line added to
    // ColorSelection moves this index.
    EXPECT_NE(table.GetVisitors()[1], table.GetVisitors()[25]);

    // With no size settings the plain text selection takes the place of the point-size one, in
    // front of both parts.
    EXPECT_EQ(Dump({{1019, "1"}, {22005, "1"}}),
              Numbered({{kSelectAll, kTextObjects}, ColorSelection(true, 2), CheckUnit(667, 0, "4310501", "level=2 signoff=0"),
                        {kTextObjects}, ColorSelection(true, 1), CheckUnit(667, 1, "4310501", "level=2 signoff=0")}));
}

TEST_F(GmTextBuilderTest, BlackTextFixReplacesTheCheck) {
    // The fix takes the fill first, the reverse of the check, and has no report context. In the
    // overprint selection and in the change, 999 stands second for the fill and first for the
    // stroke.
    EXPECT_EQ(Dump({{1019, "1"}, {22005, "1"}, {22200, "1"}}),
              Numbered({{kSelectAll, kTextObjects}, ColorSelection(true, 1),
                        {Selected("GOVSelectByOverprint 2103 (0, 999)"), kAnd,
                         "GOVChangeOverprint 1016 (2, 999, 2) level=1 signoff=0",
                         "GOVChangeOptOnAllSeps 4321 (1, 0) level=1 signoff=0", kTextObjects},
                        ColorSelection(true, 2),
                        {Selected("GOVSelectByOverprint 2103 (999, 0)"), kAnd,
                         "GOVChangeOverprint 1016 (999, 2, 2) level=1 signoff=0",
                         "GOVChangeOptOnAllSeps 4321 (0, 1) level=1 signoff=0"}}));
}

TEST_F(GmTextBuilderTest, WhiteTextCheckAndFix) {
    const std::string level = "level=2 signoff=0";
    EXPECT_EQ(Dump({{1019, "1"}, {22008, "1"}}),
              Numbered({{kSelectAll}, ColorSelection(false, 2), CheckUnit(666, 0, "4310500", level),
                        ColorSelection(false, 1), CheckUnit(666, 1, "4310500", level)}));
    // Unlike the black fix, this one is not narrowed by an overprint selection and has no 4321
    // line after it.
    EXPECT_EQ(Dump({{1019, "1"}, {22008, "1"}, {22201, "1"}}),
              Numbered({{kSelectAll}, ColorSelection(false, 1),
                        {"GOVChangeOverprint 1017 (0, 999, 1) level=1 signoff=0"}, ColorSelection(false, 2),
                        {"GOVChangeOverprint 1017 (999, 0, 1) level=1 signoff=0"}}));
}

// Invisible-text removal among the early fixes, the checks in their order:
// small text, black text, white text, invisible text.
TEST_F(GmTextBuilderTest, TextCategoryOrder) {
    const std::string level = "level=2 signoff=0";
    // The page-size check comes from outside the text category and marks where the text checks
    // begin: they follow it, while the removal goes ahead of it.
    EXPECT_EQ(Dump({{1019, "1"}, {22000, "1"}, {22001, "4"}, {22005, "1"}, {22008, "1"}, {22009, "1"}, {22202, "1"},
                    {1004, "1"}, {7001, "1"}}),
              Numbered({{kTextObjects, "GOVRemoveInvisible 3139 () level=1 signoff=0", kSelectAll,
                         "GOVCheckPagesSameSize 1164 (1) level=2 signoff=0", kSelectAll,
                         "GOVCheckTextPointSize 1121 (4, 1, -1) level=2 signoff=0", kSelectAll, kTextObjects},
                        ColorSelection(true, 2), CheckUnit(667, 0, "4310501", level), {kTextObjects}, ColorSelection(true, 1),
                        CheckUnit(667, 1, "4310501", level), {kSelectAll}, ColorSelection(false, 2),
                        CheckUnit(666, 0, "4310500", level), ColorSelection(false, 1),
                        CheckUnit(666, 1, "4310500", level), {kTextObjects, "GOVCheckInvisible 3138 () level=2 signoff=0"}}));
}

}  // namespace
