// What the font categories of a profile build, as run-table dumps written
// from the settings by hand: font names and their substitution, embedding,
// styles and types.
#include <gtest/gtest.h>

#include <string>

#include "GOVChangeSubstituteFont.h"
#include "GUTF8Encoding.h"
#include "GmInterpreterTestSupport.h"

namespace {

using gmitest::Lines;
using gmitest::Numbered;
using gmitest::Selected;
using gmitest::Settings;
using gmitest::kAnd;
using gmitest::kNot;
using gmitest::kOr;

// Builds run tables from font settings and compares their dumps, entry by entry, with lists
// written by hand. A category switch (1015 to 1018) opens a group of settings, and the keys below
// it turn on single checks and fixes. In the tables, fixes come before the checks of their
// category, and selections stand before the visitors they serve. The result code is compared as
// well where it matters: 0 when the values were understood, 2 when one was not.
class GmFontBuilderTest : public gmitest::InterpreterTest {
protected:
    // This overload is for tests that also look at the result code; the one below serves those
    // that compare the dump alone.
    std::string Dump(const Settings& settings, int32_t& result) { return Build(&Profile(settings), result); }
    std::string Dump(const Settings& settings) { return Build(&Profile(settings)); }
};

// Pairs go in only where both the check and the fix of a row are on; an
// empty substitute still goes in; names are held in the platform encoding.
TEST_F(GmFontBuilderTest, FontNamesSubstituteWhereCheckAndFixAreOn) {
    // Only two of the rows give a pair. Arial has its check (19000) and its fix (19200) on. Times
    // has a check but no fix, while Courier belongs to a fix (19204) whose check, 19004, is off,
    // so neither name reaches the substitution. Key 19101 raises the Times check alone to level 3.
    const Settings settings{{1016, "1"},        {19000, "1"}, {19001, "Arial"}, {19200, "1"}, {19201, "Helvetica"},
                            {19002, "1"},       {19003, "Times"},  {19204, "1"}, {19205, "Courier"},
                            {19006, "1"},       {19206, "1"}, {19207, ""}, {19101, "1"}};
    // The table is built here instead of through Build because the fix object itself is examined
    // after the dump.
    GOVTable table;
    GmProfile& profile = Profile(settings);
    // The accented name is set separately so that its bytes are read explicitly as UTF-8, where C3
    // A9 is one character.
    profile.SetSettingText(19007, GString("Caf\xC3\xA9", GUTF8Encoding::Instance()));
    int32_t result = GmProfileVisitorBuilder(table, &profile);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(GmDumpRunTable(table),
              Lines({Selected("GOVSelectType 4234 ([24])"),
                     "GOVChangeSubstituteFont 1040 (\"Arial\" -> \"Helvetica\", \"Caf\xC3\xA9\" -> \"\") level=1 signoff=0",
                     Selected("GOVSelectType 4234 ([24])"), "GOVCheckByFontName 3126 (\"Arial\") level=2 signoff=0",
                     "GOVCheckByFontName 3126 (\"Times\") level=3 signoff=0",
                     "GOVCheckByFontName 3126 (\"Caf\xC3\xA9\") level=2 signoff=0"}));
    // Entry 0 is the text selection, so the substitution is entry 1. The cast gives null for
    // another type, and the assertion then stops the test before the pointer is used.
    const auto* fix = dynamic_cast<const GOVChangeSubstituteFont*>(table.GetVisitors()[1]);
    ASSERT_TRUE(fix);
    // The dump shows the accented letter as the two bytes C3 A9, while the table holds the single
    // byte E9. Only this comparison sees the stored form.
    const GOVChangeSubstituteFont::RemapTable expected{{"Arial", "Helvetica"}, {"Caf\xE9", ""}};
    EXPECT_EQ(fix->GetRemapTable(), expected);

    // Fixes off: no substitution, the checks still.
    profile.SetSettingText(2000, GString("1"));
    // The same profile is used again with 2000 added. The fix disappears together with its own
    // selection, leaving one GOVSelectType for the three checks.
    EXPECT_EQ(Build(&profile), Lines({Selected("GOVSelectType 4234 ([24])"),
                                    "GOVCheckByFontName 3126 (\"Arial\") level=2 signoff=0",
                                    "GOVCheckByFontName 3126 (\"Times\") level=3 signoff=0",
                                    "GOVCheckByFontName 3126 (\"Caf\xC3\xA9\") level=2 signoff=0"}));
}

// Operators follow their operands. For fix 1038 the list reads: not embedded, and not one of the
// standard 14, and not emulated, and in the region, or else a parent content object. Check 1180
// repeats the same conditions without that last alternative. Moving an operator changes which
// fonts are selected even if all the entries are still there.
TEST_F(GmFontBuilderTest, EveryEmbeddingFixAndCheckInItsOrder) {
    int32_t result = -1;
    EXPECT_EQ(Dump({{1018, "1"}, {34009, "1"}, {34203, "1"}, {21000, "1"}, {21200, "1"}, {21001, "1"}, {21002, "1"},
                    {21003, "1"}, {21004, "1"}, {21005, "2"}, {21201, "1"}, {21202, "1"}, {21006, "1"}, {21007, "1"},
                    {21203, "1"}, {32000, "1"}, {21101, "1"}},
                   result),
              Lines({Selected("GOVSelectOpenTypeEmbedded 3302 (1)"), "GOVUnEmbedFont 1035 (0) level=1 signoff=0",
                     Selected("GOVSelectFontCanBeEmulated 1237 ()"), "GOVUnEmbedFont 1037 (1) level=1 signoff=0",
                     Selected("GOVSelectFontEmbedded 1234 (0)"), Selected("GOVSelectFontStandard14 1236 ()"), kNot, kAnd,
                     Selected("GOVSelectFontCanBeEmulated 1237 ()"), kNot, kAnd, Selected("GOVSelectInRegion 2004 (4, 1, 1, 0)"),
                     kAnd, Selected("GOVSelectParentContentObject 4747 ()"), kOr,
                     "GOVChangeEmbedFont 1038 (3, 1, 0) level=1 signoff=0",
                     Selected("GOVSelectFontEmbedded 1234 (1)"), Selected("GOVSelectFontSubsetted 1235 ()"), kAnd,
                     Selected("GOVSelectFontType 1238 (3)"), kNot, kAnd, Selected("GOVSelectParentContentObject 4747 ()"), kOr,
                     "GOVChangeEmbedFont 1039 (2, 1, 0) level=1 signoff=0",
                     "GOVCheckOpenTypeEmbedded 3301 (0) level=2 signoff=0",
                     Selected("GOVSelectFontCanBeEmulated 1237 ()"), "GOVCheckFontEmbedded 1183 (0, 0) level=2 signoff=0",
                     Selected("GOVSelectFontEmbedded 1234 (0)"), Selected("GOVSelectFontStandard14 1236 ()"), kNot, kAnd,
                     Selected("GOVSelectFontCanBeEmulated 1237 ()"), kNot, kAnd, Selected("GOVSelectInRegion 2004 (4, 1, 1, 0)"),
                     kAnd, "GOVCheckFontEmbedded 1180 (1, 0) level=3 signoff=0",
                     Selected("GOVSelectFontEmbedded 1234 (1)"), "GOVCheckFontComplSubset 1185 (0, 0) level=2 signoff=0",
                     Selected("GOVSelectFontEmbedded 1234 (1)"), Selected("GOVSelectFontType 1238 (3)"), kAnd,
                     "GOVCheckFontComplSubset 1184 (1, 1) level=2 signoff=0"}));
    // Box index 2 in 21005 is a known value and becomes region 4, so nothing is reported as not
    // understood; index 7 in the next test is.
    EXPECT_EQ(result, 0);
}

TEST_F(GmFontBuilderTest, EmbeddingEdgeCases) {
    // Nothing excluded: the selection goes straight to the check.
    EXPECT_EQ(Dump({{1018, "1"}, {21001, "1"}}),
              Lines({Selected("GOVSelectFontEmbedded 1234 (0)"), "GOVCheckFontEmbedded 1180 (1, 0) level=2 signoff=0"}));
    // An unknown box: the media box in the fix and in the check, flag cleared.
    int32_t result = -1;
    // Keys 21002 and 21003 are off here, so only the region condition is joined to the embedding
    // selection. The first argument of GOVSelectInRegion is 1 for the unknown index 7, against 4
    // for index 2.
    EXPECT_EQ(Dump({{1018, "1"}, {21001, "1"}, {21004, "1"}, {21005, "7"}, {21201, "1"}}, result),
              Lines({Selected("GOVSelectFontEmbedded 1234 (0)"), Selected("GOVSelectInRegion 2004 (1, 1, 1, 0)"), kAnd,
                     Selected("GOVSelectParentContentObject 4747 ()"), kOr,
                     "GOVChangeEmbedFont 1034 (0, 1, 0) level=1 signoff=0", Selected("GOVSelectFontEmbedded 1234 (0)"),
                     Selected("GOVSelectInRegion 2004 (1, 1, 1, 0)"), kAnd,
                     "GOVCheckFontEmbedded 1180 (1, 0) level=2 signoff=0"}));
    // The 2 does not mean that something was left out: both the fix and the check were built,
    // using the fallback box.
    EXPECT_EQ(result, 2);
    // Subsetting a complete font.
    EXPECT_EQ(Dump({{1018, "1"}, {21006, "1"}, {21007, "0"}, {21203, "1"}}),
              Lines({Selected("GOVSelectFontEmbedded 1234 (1)"), Selected("GOVSelectFontSubsetted 1235 ()"), kNot, kAnd,
                     Selected("GOVSelectParentContentObject 4747 ()"), kOr, "GOVChangeEmbedFont 3196 (4, 1, 0) level=1 signoff=0",
                     Selected("GOVSelectFontEmbedded 1234 (1)"), "GOVCheckFontComplSubset 1184 (1, 0) level=2 signoff=0"}));
    // Fixes off: checks only.
    EXPECT_EQ(Dump({{1018, "1"}, {2000, "1"}, {34009, "1"}, {34203, "1"}}),
              Lines({"GOVCheckOpenTypeEmbedded 3301 (0) level=2 signoff=0"}));
}

// A single text selection serves the whole list of checks, so it must come first and must not be
// repeated. Level and sign-off belong to one check each: 18100 and the sign-off key of 18000
// change the first check and leave the others at level 2 without sign-off.
TEST_F(GmFontBuilderTest, FontTypesAfterOneTextSelection) {
    int32_t result = -1;
    EXPECT_EQ(Dump({{1015, "1"}, {18000, "1"}, {34004, "1"}, {18100, "1"},
                    {GmProfileBuild::SignOffKeyOf(18000), "1"}, {18001, "1"}, {34007, "1"}, {18002, "1"},
                    {18003, "1"}, {18004, "1"}, {34008, "9"}, {18005, "1"}, {18006, "1"}, {18007, "Acme"},
                    {18008, "1"}},
                   result),
              Lines({Selected("GOVSelectType 4234 ([24])"), "GOVCheckFontType 1131 (5, 1, 0) level=3 signoff=1",
                     "GOVCheckFontType 1129 (1, 0, 1) level=2 signoff=0",
                     "GOVCheckFontType 1132 (2, 1, 0) level=2 signoff=0",
                     "GOVCheckFontType 1130 (4, 1, 0) level=2 signoff=0",
                     "GOVCheckFontType 1128 (3, 1, 0) level=2 signoff=0",
                     "GOVCheckFontVendor 3188 (\"Acme\", 1) level=2 signoff=0",
                     "GOVCheckCityFonts 3128 () level=2 signoff=0"}));
    // An unknown restriction checks every composite font and is no unknown value.
    EXPECT_EQ(result, 0);
    // The restriction in 34008 picks both the type argument and the identity: "1" gives
    // GOVCheckFontType 3304 (6, 1, 0). The row for "2" gives type 3 with 1128, the same check that
    // the unknown 9 produced above.
    const struct {
        const char* restriction;
        int32_t type;
        int32_t identity;
    } rows[] = {{"0", 7, 3305}, {"1", 6, 3304}, {"2", 3, 1128}};
    // The restriction is streamed into the failure message because the rows share one assertion
    // and could not be told apart otherwise.
    for (const auto& row : rows)
        EXPECT_EQ(Dump({{1015, "1"}, {18004, "1"}, {34008, row.restriction}}),
                  Lines({Selected("GOVSelectType 4234 ([24])"),
                         "GOVCheckFontType " + std::to_string(row.identity) + " (" + std::to_string(row.type) +
                             ", 1, 0) level=2 signoff=0"}))
            << row.restriction;
    // With the category on but no check chosen, not even the text selection may be left in the
    // table.
    EXPECT_EQ(Dump({{1015, "1"}}), "");
}

// Styles are selected by 1220 ([25]), not by the 4234 ([24]) that font names and types use. Key
// 20101 raises only the check of 20001 to level 3.
TEST_F(GmFontBuilderTest, FontStylesSelectTextObjects) {
    EXPECT_EQ(Dump({{1017, "1"}, {20000, "1"}, {20001, "1"}, {20002, "1"}, {20101, "1"}}),
              Lines({Selected("GOVSelectType 1220 ([25])"), "GOVCheckFontArtificial 1186 (1) level=2 signoff=0",
                     "GOVCheckFontArtificial 1187 (2) level=3 signoff=0",
                     "GOVCheckFontArtificial 1188 (3) level=2 signoff=0"}));
    // As with the types, the category switch alone must not leave a selection behind.
    EXPECT_EQ(Dump({{1017, "1"}}), "");
}

// The category order: font names, embedding, styles, types.
TEST_F(GmFontBuilderTest, FontCategoriesInTheirOrder) {
    // The numbers of the switches do not give the order: 1015 is listed first, yet its check comes
    // last, after those of 1016, 1018 and 1017. The types category writes its own text selection
    // again, although font names already wrote the same one, because the styles selection stands
    // between them.
    EXPECT_EQ(Dump({{1015, "1"}, {1016, "1"}, {1017, "1"}, {1018, "1"}, {18002, "1"}, {19000, "1"},
                    {19001, "Symbol"}, {20000, "1"}, {34009, "1"}}),
              Lines({Selected("GOVSelectType 4234 ([24])"), "GOVCheckByFontName 3126 (\"Symbol\") level=2 signoff=0",
                     "GOVCheckOpenTypeEmbedded 3301 (0) level=2 signoff=0", Selected("GOVSelectType 1220 ([25])"),
                     "GOVCheckFontArtificial 1186 (1) level=2 signoff=0", Selected("GOVSelectType 4234 ([24])"),
                     "GOVCheckFontType 1132 (2, 1, 0) level=2 signoff=0"}));
}

}  // namespace
