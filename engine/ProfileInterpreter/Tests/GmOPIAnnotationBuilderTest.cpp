// What the OPI and annotation categories of a profile build, as run-table
// dumps written from the settings by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GmInterpreterTestSupport.h"

namespace {

using gmitest::kAnd;
using gmitest::kSelectAll;
using gmitest::Lines;
using gmitest::Numbered;
using gmitest::Selected;
using gmitest::Settings;

const std::string kOaOPI = Selected("GOVSelectObjectsWithOPI 2087 ()");
const std::string kOaRemove = "GOVRemoveAnnot 2065 () level=1 signoff=0";

// A kind mask as the dump writes it.
std::string OaMask(int32_t mask) { return std::to_string(mask); }

// Takes the mask as text, so callers can pass a literal or the output of OaMask.
std::string OaAnnotations(const char* mask) { return Selected(std::string("GOVSelectAnnotation 2062 (") + mask + ")"); }

class GmOPIAnnotationBuilderTest : public gmitest::InterpreterTest {
protected:
    std::string Dump(const Settings& settings, int32_t& result) { return Build(&Profile(settings), result); }
    std::string Dump(const Settings& settings) { return Build(&Profile(settings)); }
};

// 27003 asks for a check, and OPIChecksByVersion shows it being built when nothing is removed.
// With the removal active neither that check nor a type check appears.
TEST_F(GmOPIAnnotationBuilderTest, RemovingOPIBuildsNoOPICheck) {
    EXPECT_EQ(Dump({{1024, "1"}, {27000, "1"}, {27200, "1"}, {27003, "1"}}),
              Lines({kOaOPI, "GOVChangeRemoveOPI 2075 () level=1 signoff=0"}));
}

TEST_F(GmOPIAnnotationBuilderTest, OPIChecksByVersion) {
    // With fixes turned off by 2000, the same removal request yields a type check with type 0
    // instead.
    EXPECT_EQ(Dump({{1024, "1"}, {27000, "1"}, {27200, "1"}, {2000, "1"}}),
              Lines({kOaOPI, "GOVCheckOPIType 1190 (0) level=2 signoff=0"}));
    const struct {
        const char* stored;
        int32_t type;
    } cases[] = {{"0", 1}, {"1", 2}, {"2", 3}, {"3", -1}};
    // The type is the stored version plus one, so 0, 1 and 2 give 1, 2 and 3. A stored 3 is out of
    // range: its type check is dropped and the result is 2, but the OPI selection and the callback
    // check are still built. 27101 raises the type check to level 3 and leaves the callback check
    // at level 2.
    for (const auto& c : cases) {
        int32_t result = -1;
        std::vector<std::string> lines = {kOaOPI};
        if (c.type > 0) lines.push_back("GOVCheckOPIType 1190 (" + std::to_string(c.type) + ") level=3 signoff=0");
        lines.push_back("GOVCheckCallbackOPI 1205 () level=2 signoff=0");
        EXPECT_EQ(Dump({{1024, "1"}, {27001, "1"}, {27002, c.stored}, {27101, "1"}, {27003, "1"}}, result),
                  Numbered({lines}))
            << c.stored;
        EXPECT_EQ(result, c.type > 0 ? 0 : 2) << c.stored;
    }
}

// Each kind key contributes its bits and the builder joins them with a bitwise or. In the first
// case 0x1, 0x2, 0x100000c and 0x40000000 give 0x4100000f, which serves as the mask of the
// removal's selection and of the single merged check. The six kind keys of the last case give
// 0x1c2a00c.
TEST_F(GmOPIAnnotationBuilderTest, AnnotationKindMasks) {
    // Every kind of both checks: the masks of 28001-28003 and those of the
    // second check, reported together when the levels and sign-offs agree.
    EXPECT_EQ(Dump({{1025, "1"},
                    {28000, "1"},
                    {28001, "1"},
                    {28003, "1"},
                    {28200, "1"},
                    {28007, "1"},
                    {28008, "1"},
                    {28012, "1"},
                    {28202, "1"}}),
              Lines({OaAnnotations(OaMask(0x1 | 0x2 | 0x100000c | 0x40000000).c_str()), kOaRemove, kSelectAll,
                     "GOVCheckAnnotationType 2022 (" + OaMask(0x4100000f) + ") level=2 signoff=0"}));
    EXPECT_EQ(Dump({{1025, "1"}, {28000, "1"}, {28002, "1"}}),
              Lines({kSelectAll, "GOVCheckAnnotationType 2022 (" + OaMask(0x395ff0) + ") level=2 signoff=0"}));
    EXPECT_EQ(Dump({{1025, "1"},
                    {28007, "1"},
                    {28008, "1"},
                    {28009, "1"},
                    {28010, "1"},
                    {28011, "1"},
                    {34010, "1"},
                    {34011, "1"}}),
              Lines({kSelectAll, "GOVCheckAnnotationType 2022 (" +
                                     OaMask(0x100000c | 0x8000 | 0x20000 | 0x2000 | 0x800000 | 0x400000) +
                                     ") level=2 signoff=0"}));
}

// Each check has its own level and sign-off keys, and one merged line can carry just one of each.
// When both agree, the masks 1 and 131072 become 131073 in a single line. When either differs, two
// lines remain, the first check's ahead of the second's, each behind its own select-all.
TEST_F(GmOPIAnnotationBuilderTest, KindsOfTheFirstCheckMergeOnlyWithTheSameLevelAndSignOff) {
    // Text notes for the first check, printer's marks for the second.
    const struct {
        const char* what;
        Settings levels;
        std::vector<std::string> lines;
    } cases[] = {
        {"same level and sign-off",
         {{28100, "1"}, {28101, "1"}, {100120, "1"}, {100121, "1"}},
         {kSelectAll, "GOVCheckAnnotationType 2022 (131073) level=3 signoff=1"}},
        {"levels differ",
         {{28100, "1"}},
         {kSelectAll, "GOVCheckAnnotationType 2022 (1) level=3 signoff=0", kSelectAll,
          "GOVCheckAnnotationType 2022 (131072) level=2 signoff=0"}},
        // Merged, the text notes could be signed off although the first
        // check's sign-off key does not allow it.
        {"sign-off differs",
         {{28100, "1"}, {28101, "1"}, {100121, "1"}},
         {kSelectAll, "GOVCheckAnnotationType 2022 (1) level=3 signoff=0", kSelectAll,
          "GOVCheckAnnotationType 2022 (131072) level=3 signoff=1"}},
    };
    for (const auto& c : cases) {
        // Works on a copy of the row's keys and adds the switches common to all cases, so a row
        // lists nothing but the levels and sign-offs it is about.
        Settings settings = c.levels;
        settings[1025] = "1";
        settings[28000] = "1";
        settings[28001] = "1";
        settings[28007] = "1";
        settings[28010] = "1";
        EXPECT_EQ(Dump(settings), Numbered({c.lines})) << c.what;
    }
}

// 28005 and 28006 together set the first two numbers of the region: 1 and 2 give (4, 0), 0 and 1
// give (2, 1). A fix needs region and annotation kind joined by kAnd, because it acts on whatever
// is selected. The check selects by region alone, since it carries the kind mask itself.
TEST_F(GmOPIAnnotationBuilderTest, AnnotationsMovedIntoThePrintableBox) {
    EXPECT_EQ(
        Dump({{1025, "1"}, {28000, "1"}, {28001, "1"}, {28004, "1"}, {28005, "1"}, {28006, "2"}, {28201, "1"}}),
        Lines({Selected("GOVSelectInRegion 2004 (4, 0, 1, 1)"), OaAnnotations("1"), kAnd,
               "GOVMoveObjectsInOutBox 3176 (4, 1, 1) level=1 signoff=0", Selected("GOVSelectInRegion 2004 (4, 0, 1, 1)"),
               "GOVCheckAnnotationType 2022 (1) level=2 signoff=0"}));
    // Both the removal key 28200 and the move key 28201 are set. Only the removal is built, on the
    // selection the move would have used.
    EXPECT_EQ(
        Dump({{1025, "1"},
              {28000, "1"},
              {28001, "1"},
              {28004, "1"},
              {28005, "0"},
              {28006, "1"},
              {28200, "1"},
              {28201, "1"}}),
        Lines({Selected("GOVSelectInRegion 2004 (2, 1, 1, 1)"), OaAnnotations("1"), kAnd, kOaRemove,
               Selected("GOVSelectInRegion 2004 (2, 1, 1, 1)"), "GOVCheckAnnotationType 2022 (1) level=2 signoff=0"}));
}

// The selection takes the opposite of the value stored in 28014: a stored 0 selects with 1. With
// both 28203 and 28204 set, the removal is built and the change of the print setting is not. The
// link removal also has a context line and a reset around it, placed after its selection, while
// the link check has neither.
TEST_F(GmOPIAnnotationBuilderTest, PrintFlagsAndExternalLinks) {
    EXPECT_EQ(
        Dump({{1025, "1"}, {28013, "1"}, {28014, "0"}, {28203, "1"}, {28204, "1"}, {28015, "1"}, {28205, "1"}}),
        Lines({Selected("GOVSelectAnnotationByPrint 3179 (1)"), kOaRemove, Selected("GOVSelectExtLinkAnnot 2081 (7)"),
               Selected("GOVSetReportContext 4326 (4308230)"), kOaRemove, Selected("GOVResetReportContext 4327 ()"),
               Selected("GOVSelectAnnotationByPrint 3179 (1)"), "GOVCheckAnnotPrintSetting 3180 (1) level=2 signoff=0",
               kSelectAll, "GOVCheckExternalLink 3182 (7) level=2 signoff=0"}));
    // With 28204 alone the print setting is changed instead: annotations selected with 0 are given
    // the stored value 1, and the check looks for that same 0.
    EXPECT_EQ(
        Dump({{1025, "1"}, {28013, "1"}, {28014, "1"}, {28204, "1"}}),
        Lines({Selected("GOVSelectAnnotationByPrint 3179 (0)"), "GOVChangeAnnotPrintSetting 3181 (1) level=1 signoff=0",
               Selected("GOVSelectAnnotationByPrint 3179 (0)"),
               "GOVCheckAnnotPrintSetting 3180 (0) level=2 signoff=0"}));
}

}  // namespace
