// What the colour-conversion, colour-remapping and colour-type categories
// of a profile build, as run-table dumps written from the settings by hand.
// Every remap table is dumped rule by rule, field by field, so that a
// change to a rule's defaults shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GmInterpreterTestSupport.h"

namespace {

using gmitest::kOr;
using gmitest::kSelectAll;
using gmitest::Lines;
using gmitest::Numbered;
using gmitest::Selected;
using gmitest::Settings;

// One rule of a dumped remap table, every field given.
std::string CcRule(int32_t source, int32_t space, int32_t range, int32_t target, int32_t targetSpace,
                   const std::string& color = "none", bool inclusion = true) {
    // One flag sets the last three fields (none, all, process) together, and rangeICC is 1 in
    // every rule expected here.
    const std::string flag = inclusion ? "1" : "0";
    return "source=" + std::to_string(source) + " space=" + std::to_string(space) + " range=" + std::to_string(range) +
           " rangeICC=1 target=" + std::to_string(target) + " targetSpace=" + std::to_string(targetSpace) +
           " color=" + color + " none=" + flag + " all=" + flag + " process=" + flag;
}
// The target space is dumped as 3 even where no conversion takes place, so the rules with target
// 2000 or 2001 have to spell it out too. CcKeep(2) differs from CcConvert(2, 3) only in its
// target, 2000 against 2002.
std::string CcKeep(int32_t space) { return CcRule(1000, space, 3001, 2000, 3); }
std::string CcConvert(int32_t space, int32_t target) { return CcRule(1000, space, 3001, 2002, target); }
// The colour matters only for a named target: CcSpecialTo(3000, 1) dumps color=none, while the
// temporary spot colour passes its own text.
std::string CcSpecialTo(int32_t range, int32_t target, const std::string& color = "none") {
    return CcRule(1003, 2, range, 2002, target, color);
}
std::string CcSpecialColor(int32_t range, const std::string& color) { return CcRule(1003, 2, range, 2001, 3, color); }
std::string CcOthersTo(int32_t target) { return CcRule(1004, 2, 3001, 2002, target); }
const std::string kCcOthersKeep = CcRule(1004, 2, 3001, 2000, 3);

// The dump line of a remap fix over the rules.
std::string CcRemap(const std::vector<std::string>& rules) {
    // Rules are numbered from 1 in the order given, so a swapped pair fails the comparison.
    // CcRemap({CcConvert(8, 3)}) gives one bracket, "[1 source=1000 space=8 range=3001 ...
    // targetSpace=3 ...]", followed by the level and signoff of the fix.
    std::string line = "GOVChangeColorRemap 2069 (2) rules:";
    for (size_t i = 0; i < rules.size(); ++i) line += " [" + std::to_string(i + 1) + " " + rules[i] + "]";
    return line + " level=1 signoff=0";
}

// The two selections that stand for ICC-based RGB. As fixes each one has its own conversion, with
// 1 or 2 as the last argument; as a check they are joined by an or.
const std::string kCcICCRGB1 = Selected("GOVSelectByICCTagSubType 4335 (1, 4, 1)");
const std::string kCcICCRGB2 = Selected("GOVSelectByICCTagSubType 4335 (4, 1, 4)");

class GmColorConversionBuilderTest : public gmitest::InterpreterTest {
protected:
    // The overload with a result is for settings that the build answers with a code other than 0,
    // such as an unknown ink coverage method.
    std::string Dump(const Settings& settings, int32_t& result) { return Build(&Profile(settings), result); }
    std::string Dump(const Settings& settings) { return Build(&Profile(settings)); }
};

// Two settings yield two tables, each behind its own select-all, and the check of 11011 follows
// both fixes. The tables differ in the first space they keep, 2 or 3, and in the black they set,
// which is DeviceCMYK[0 0 0 1] or DeviceGray[0].
TEST_F(GmColorConversionBuilderTest, RichBlackTablesEndWithTheKeepRuleOfAllOtherColours) {
    EXPECT_EQ(
        Dump({{1008, "1"}, {11011, "1"}, {11205, "1"}}),
        Lines({kSelectAll, CcRemap({CcKeep(2), CcKeep(1), CcSpecialColor(3001, "DeviceCMYK[0 0 0 1]"), kCcOthersKeep}),
               kSelectAll, CcRemap({CcKeep(3), CcKeep(1), CcSpecialColor(3001, "DeviceGray[0]"), kCcOthersKeep}),
               kSelectAll, "GOVCheckColorType 2078 (2, 14, 1, 1) IncludeICCBased level=2 signoff=0"}));
}

// The order inside the first table carries the result: CcKeep(8) has to stand before the rule that
// makes the temporary colour, or real spot colours would reach CcConvert(8, 3) as well. 11107
// raises the check of 11010 to level 3; without it the same check is expected at level 2.
TEST_F(GmColorConversionBuilderTest, ImpureGrayGoesThroughTheTempSpaceToCMYK) {
    // A spot colour stops at the Separation keep rule; an impure gray
    // becomes a "Temp Space" colour and goes on to Separation -> CMYK; a
    // DeviceGray colour falls to the closing keep rule.
    EXPECT_EQ(Dump({{1008, "1"}, {11010, "1"}, {11204, "1"}, {11107, "1"}}),
              Lines({kSelectAll,
                     CcRemap({CcKeep(2), CcKeep(8), CcSpecialTo(3000, 8, "Separation(Temp Space)[1]"), CcConvert(8, 3),
                              kCcOthersKeep}),
                     kSelectAll, CcRemap({CcKeep(3), CcKeep(1), CcSpecialTo(3000, 1), kCcOthersKeep}), kSelectAll,
                     "GOVCheckColorType 2078 (2, 13, 1, 1) IncludeICCBased level=3 signoff=0"}));
}

TEST_F(GmColorConversionBuilderTest, ConversionsToCMYKShareOneTable) {
    struct Case {
        const char* what;
        Settings settings;
        std::vector<std::string> fixes;
    };
    // A conversion needs both keys of its pair, the check (11000 to 11003) and the fix (11200 to
    // 11203). One pair can add several rules: 11001 with 11201 gives CcConvert(5, 3) and
    // CcConvert(4, 3). All pairs still share a single table with one closing keep rule. 40103 adds
    // separate selections and conversions after that table, and 2000 suppresses the fixes whatever
    // else is set.
    const Case cases[] = {
        {"calibrated only",
         {{11001, "1"}, {11201, "1"}},
         {kSelectAll, CcRemap({CcConvert(5, 3), CcConvert(4, 3), kCcOthersKeep})}},
        {"every pair",
         {{11000, "1"},
          {11200, "1"},
          {11001, "1"},
          {11201, "1"},
          {11002, "1"},
          {11202, "1"},
          {11003, "1"},
          {11203, "1"}},
         {kSelectAll, CcRemap({CcConvert(2, 3), CcConvert(5, 3), CcConvert(4, 3), CcConvert(6, 3), CcConvert(7, 3),
                               kCcOthersKeep})}},
        {"fix without its check", {{11200, "1"}}, {}},
        {"ICC-based RGB too",
         {{11000, "1"}, {11200, "1"}, {40103, "1"}},
         {kSelectAll, CcRemap({CcConvert(2, 3), kCcOthersKeep}), kCcICCRGB1,
          "GOVChangeConvertColor 2007 (514, 1) level=1 signoff=0", kCcICCRGB2,
          "GOVChangeConvertColor 2007 (514, 2) level=1 signoff=0"}},
        {"fixes off", {{2000, "1"}, {11000, "1"}, {11200, "1"}, {11011, "1"}, {11205, "1"}, {40103, "1"}}, {}},
    };
    for (const Case& c : cases) {
        Settings settings = c.settings;
        // Set for each case here, so that the rows list only the keys in which they differ.
        settings[1008] = "1";
        // The checks of the same keys come after every fix; only the fixes
        // are compared.
        const std::string dump = Dump(settings);
        // The expected fixes are numbered from 1, as the dump is, so they can be compared with a
        // prefix of the same length.
        const std::string fixes = Numbered({c.fixes});
        EXPECT_EQ(dump.substr(0, fixes.size()), fixes) << c.what << "\n" << dump;
        // What follows is the select operator of the checks.
        if (dump.size() > fixes.size()) {
            // Numbering runs on from the fixes. With every pair set there are two fix lines, the
            // select-all and the table, so the remainder has to begin with "3 GOVSelectOperator
            // 1215 (1)"; an additional fix line in between would fail here.
            EXPECT_EQ(
                dump.substr(fixes.size()).find(std::to_string(c.fixes.size() + 1) + " GOVSelectOperator 1215 (1)"), 0u)
                << c.what;
        }
    }
}

// Colour types of every object, at level 2.
std::vector<std::string> CcColorTypes(std::initializer_list<int32_t> types) {
    // One select-all serves the whole group, so CcColorTypes({6, 0}) makes three lines: the
    // select-all and two checks.
    std::vector<std::string> lines = {kSelectAll};
    for (int32_t type : types)
        lines.push_back("GOVCheckColorType 2078 (2, " + std::to_string(type) + ", 1, 1) level=2 signoff=0");
    return lines;
}

// Each target takes two tables behind one select-all. The first turns space 8 into 3, and because
// visitors run in table order the second table already meets the converted colours. Both targets'
// fixes come before the checks of either one, and the two check lists differ only in their first
// two types.
TEST_F(GmColorConversionBuilderTest, RemappingToScreenAndCalibratedColours) {
    // The fixes among the fixes; the screen-colour checks, every colour but
    // the allowed ones, among the checks.
    EXPECT_EQ(Dump({{1007, "1"}, {10000, "1"}, {10200, "1"}, {10001, "1"}, {10201, "1"}}),
              Numbered({{kSelectAll, CcRemap({CcConvert(8, 3)}),
                         CcRemap({CcSpecialTo(3000, 1), CcSpecialColor(3001, "DeviceGray[0]"), CcKeep(2), CcKeep(1),
                                  CcOthersTo(2)}),
                         kSelectAll, CcRemap({CcConvert(8, 3)}),
                         CcRemap({CcSpecialTo(3000, 1), CcSpecialColor(3001, "DeviceGray[0]"), CcConvert(1, 4),
                                  CcKeep(5), CcKeep(4), CcOthersTo(5)})},
                        CcColorTypes({7, 8, 1, 9, 10, 12}),
                        CcColorTypes({6, 0, 1, 9, 10, 12})}));
    // Without 10200 the check key 10000 builds no fix, only its colour-type checks.
    EXPECT_EQ(Dump({{1007, "1"}, {10000, "1"}}), Numbered({CcColorTypes({7, 8, 1, 9, 10, 12})}));
    // 2000 drops the fix although 10201 asks for it; the checks of 10001 stay as they were.
    EXPECT_EQ(Dump({{1007, "1"}, {2000, "1"}, {10001, "1"}, {10201, "1"}}),
              Numbered({CcColorTypes({6, 0, 1, 9, 10, 12})}));
}

// 11101 raises only the checks of 11001, types 7 and 8, to level 3; the others stay at 2. The
// order of the lines is part of the expectation and does not follow the type numbers: type 2 comes
// after type 11.
TEST_F(GmColorConversionBuilderTest, ColourTypeChecksOfEveryKey) {
    EXPECT_EQ(Dump({{1008, "1"},
                    {11000, "1"},
                    {11001, "1"},
                    {11101, "1"},
                    {11002, "1"},
                    {11003, "1"},
                    {11008, "1"},
                    {11009, "1"},
                    {11010, "1"},
                    {11011, "1"}}),
              Lines({kSelectAll, "GOVCheckColorType 2078 (2, 0, 1, 1) level=2 signoff=0",
                     "GOVCheckColorType 2078 (2, 7, 1, 1) level=3 signoff=0",
                     "GOVCheckColorType 2078 (2, 8, 1, 1) level=3 signoff=0",
                     "GOVCheckColorType 2078 (2, 9, 1, 1) level=2 signoff=0",
                     "GOVCheckColorType 2078 (2, 10, 1, 1) level=2 signoff=0",
                     "GOVCheckColorType 2078 (2, 11, 1, 1) level=2 signoff=0",
                     "GOVCheckColorType 2078 (2, 2, 1, 1) level=2 signoff=0",
                     "GOVCheckColorType 2078 (2, 13, 1, 1) IncludeICCBased level=2 signoff=0",
                     "GOVCheckColorType 2078 (2, 14, 1, 1) IncludeICCBased level=2 signoff=0",
                     // The ICC-colour check 11003 asks for the default-colour-space check too.
                     "GOVSelectByColorSpace 2104 (6, 6, 6) level=1 signoff=0",
                     "GOVCheckDefaultColors 3202 () level=2 signoff=0"}));
    // These keys only refine other checks, 40103 that of 11000 and 11006 that of 11004, so by
    // themselves they build nothing.
    EXPECT_EQ(Dump({{1008, "1"}, {40103, "1"}, {11006, "1"}}), "");
}

// 40101 chooses the method: 1 builds GOVCheckInkCoverage, 0 builds GOVCheckCMYKInkCoverage, and 2
// builds nothing and returns 2. The rendered check takes 40102 as its third argument and the box
// as its last, while the flat one needs a region selection in front of it for the trim box. 36000
// and 36001 fill the last two arguments of the flat check, which are 0 and 0 when absent.
TEST_F(GmColorConversionBuilderTest, InkCoverageByMethod) {
    struct Case {
        const char* what;
        Settings settings;
        std::vector<std::string> lines;
        int32_t result;
    };
    const Case cases[] = {
        {"rendered, media box",
         {{40101, "1"}, {40102, "12.5"}, {11104, "1"}},
         {kSelectAll, "GOVCheckInkCoverage 4731 (320, 6, 12.5, 1) highlight=3 level=3 signoff=0"},
         0},
        {"rendered, trim box",
         {{40101, "1"}, {40102, "4"}, {11006, "1"}, {11007, "2"}},
         {kSelectAll, "GOVCheckInkCoverage 4731 (320, 6, 4, 4) highlight=2 level=2 signoff=0"},
         0},
        {"flat colours in the trim box",
         {{40101, "0"}, {11006, "1"}, {11007, "2"}},
         {kSelectAll, Selected("GOVSelectInRegion 2004 (4, 1, 1, 0)"),
          "GOVCheckCMYKInkCoverage 1153 (320, 2, 0, 0) level=2 signoff=0"},
         0},
        {"flat colours with images",
         {{40101, "0"}, {36000, "1"}, {36001, "7.5"}},
         {kSelectAll, "GOVCheckCMYKInkCoverage 1153 (320, 2, 1, 7.5) level=2 signoff=0"},
         0},
        {"unknown method", {{40101, "2"}, {11006, "1"}}, {}, 2},
    };
    for (const Case& c : cases) {
        Settings settings = c.settings;
        settings[1008] = "1";
        settings[11004] = "1";
        // The limit shared by all rows; it appears as the first argument, 320, of both kinds of
        // check.
        settings[11005] = "320";
        // Starts at a value no case expects, so a 0 afterwards must have come from the build.
        int32_t result = -1;
        EXPECT_EQ(Dump(settings, result), Numbered({c.lines})) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
}

// 11100 and 100037 act on both reports, the plain colour-type check and the ICC one: each has
// level 3 and signoff 1. The two ICC selections are joined by the or before the context is set,
// and the log check sits between setting and resetting that context.
TEST_F(GmColorConversionBuilderTest, ICCBasedRGBIsReportedInItsContext) {
    EXPECT_EQ(Dump({{1008, "1"}, {11000, "1"}, {11100, "1"}, {40103, "1"}, {100037, "1"}}),
              Lines({kSelectAll, "GOVCheckColorType 2078 (2, 0, 1, 1) level=3 signoff=1", kCcICCRGB1, kCcICCRGB2, kOr,
                     Selected("GOVSetReportContext 4326 (11022025)"),
                     "GOVCheckLogSelection 2079 () texts=8 \"ICC based RGB is used\" level=3 signoff=1",
                     Selected("GOVResetReportContext 4327 ()")}));
}

}  // namespace
