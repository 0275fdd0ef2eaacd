// What the page categories of a profile build, as run-table dumps written
// from the settings by hand: page box layout, page size, orientation, the
// media-box origin, empty pages and the page count.
#include <gtest/gtest.h>

#include <string>

#include "GmInterpreterTestSupport.h"

namespace {

using gmitest::Lines;
using gmitest::Settings;
using gmitest::kSelectAll;

// Each test hands a set of settings, keyed by number with string values, to the profile helper,
// builds a run table and compares its text dump with the lines expected. In the dumps the fix
// lines stand before the check lines, so a test of the fixes can compare just the start. The
// build's result travels beside the text through a reference: 0 when the values read were known, 2
// when one of them was not. Tests preset it to -1 so that a build that never writes it fails. The
// validation test builds into a table of its own, because it needs the table after the dump.
class GmPageGeometryBuilderTest : public gmitest::InterpreterTest {
protected:
    // The dump of a version-2 profile; `result` gets the build's result.
    std::string Dump(const Settings& settings, int32_t& result) { return Build(&Profile(settings), result); }
};

// The single switches are on, but the category switches 1003, 1004 and 1005, which the other tests
// set beside them, are absent. A closed category yields an empty dump and result 0, so it does not
// count as an unknown value.
TEST_F(GmPageGeometryBuilderTest, NothingIsBuiltWithTheSwitchesOff) {
    int32_t result = -1;
    EXPECT_EQ(Dump({{7001, "1"}, {7003, "1"}, {8000, "1"}, {8003, "1"}, {6000, "1"}, {38050, "1"}}, result), "");
    EXPECT_EQ(result, 0);
}

TEST_F(GmPageGeometryBuilderTest, StoredPageBoxesMapToBoxCodes) {
    // The stored number is no plain offset of the box code: 2 becomes 4, 3 becomes 5, but 4
    // becomes 3. Values outside 0 to 4 fall back to code 1 and turn the result to 2, while a
    // missing setting gives the same code 1 with result 0.
    const struct {
        const char* stored;
        int32_t box;
        int32_t result;
    } rows[] = {{"0", 1, 0}, {"1", 2, 0}, {"2", 4, 0}, {"3", 5, 0}, {"4", 3, 0}, {"5", 1, 2}, {"-1", 1, 2}, {"", 1, 0}};
    for (const auto& row : rows) {
        Settings settings{{1004, "1"}, {7001, "1"}};
        // An empty string in the row means that 7000 is left out of the profile, which is a
        // different case from storing an unknown value.
        if (*row.stored) settings[7000] = row.stored;
        int32_t result = -1;
        EXPECT_EQ(Dump(settings, result),
                  Lines({kSelectAll, "GOVCheckPagesSameSize 1164 (" + std::to_string(row.box) + ") level=2 signoff=0"}))
            << row.stored;
        EXPECT_EQ(result, row.result) << row.stored;
    }
}

// One profile turns on the page-size checks together, so a change in their order shows up. Box "2"
// appears as code 4 in each check. The width pair 7007 and 7008 and the height pair 7010 and 7011
// make two separate format lines, (100, 5, 0, 0, ...) and (0, 0, 200, 7.25, ...). Settings 7202
// and 100027 affect just the last line, which gets level=3 and signoff=1.
TEST_F(GmPageGeometryBuilderTest, EveryPageSizeCheckInItsOrder) {
    int32_t result = -1;
    EXPECT_EQ(Dump({{1004, "1"}, {7000, "2"}, {7001, "1"}, {7002, "1"}, {7003, "1"}, {7004, "595.5"}, {7005, "842"},
                    {7006, "1"}, {7007, "100"}, {7008, "5"}, {7009, "1"}, {7010, "200"}, {7011, "7.25"},
                    {7202, "1"}, {100027, "1"}},
                   result),
              Lines({kSelectAll, "GOVCheckPageOrientation 3164 (971, 4) level=2 signoff=0", kSelectAll,
                     "GOVCheckPageFormat 3123 (100, 5, 0, 0, 1, 0, 0.25, 4) level=2 signoff=0", kSelectAll,
                     "GOVCheckPageFormat 3123 (0, 0, 200, 7.25, 0, 1, 0.25, 4) level=2 signoff=0", kSelectAll,
                     "GOVCheckPagesSameSize 1164 (4) level=2 signoff=0", kSelectAll,
                     "GOVCheckPageBox 1198 (4, 0, 0, 595.5, 842, 1, 5) level=3 signoff=1"}));
    EXPECT_EQ(result, 0);
}

// A fixed page size makes the fit and equal-size fixes pointless; the
// orientation fix stays.
TEST_F(GmPageGeometryBuilderTest, TheFixedSizeFlagSuppressesFitAndEqualSize) {
    // The orientation, equal-size, fit and fixed-size fixes are requested at once, so that
    // whatever is missing from the dump was suppressed and not merely unset. Setting 2001 is what
    // lifts the fix lines to level=2; without it the other tests see level=1.
    const Settings all{{1004, "1"}, {7001, "1"}, {7300, "1"}, {7301, "0"}, {7302, "1"}, {7305, "4"},
                       {7002, "1"}, {7306, "1"}, {7307, "0"}, {7006, "1"}, {7311, "1"}, {7007, "50"},
                       {7009, "1"}, {7312, "1"}, {7010, "60"}, {7003, "1"}, {7309, "1"}, {7004, "612"},
                       {7005, "792"}, {7310, "0"}, {2001, "1"}};
    const std::string checks = Lines({});
    int32_t result = -1;
    std::string dump = Dump(all, result);
    const std::string fixes =
        Lines({kSelectAll, "GOVChangePageOrientation 3165 (569, 4) onlyIfPagesDiffer level=2 signoff=0",
               "GOVChangeApplyPageRotation 4341 () level=2 signoff=0", kSelectAll,
               "GOVChangePageBox 1044 (1, 0, 0, 612, 792, 4, 0, 0.25, 0, 1) level=2 signoff=0"});
    // Only the start of the dump is compared, as the check lines follow. The numbers 50 and 60 of
    // the two fit fixes must not show up here, while 612 and 792 go into the page-box line.
    EXPECT_EQ(dump.substr(0, fixes.size()), fixes);
    EXPECT_EQ(result, 0);

    Settings unfixed = all;
    unfixed[7309] = "0";
    dump = Dump(unfixed, result);
    const std::string fixes2 =
        Lines({kSelectAll, "GOVChangePageOrientation 3165 (569, 4) onlyIfPagesDiffer level=2 signoff=0",
               "GOVChangeApplyPageRotation 4341 () level=2 signoff=0", kSelectAll,
               "GOVChangeFitPageToRowsCols 3169 (1, 0, 50, 0, 0, 0, 0.25, 1) level=2 signoff=0", kSelectAll,
               "GOVChangeFitPageToRowsCols 3169 (0, 1, 0, 0, 60, 0, 0.25, 1) level=2 signoff=0", kSelectAll,
               "GOVChangePageBox 3116 (2, 1, 1, 0.25, 0, 1, 1) level=2 signoff=0"});
    EXPECT_EQ(dump.substr(0, fixes2.size()), fixes2);

    // Fixes disabled: the fixed-size flag is off too, and no fix is built.
    Settings disabled = all;
    disabled[2000] = "1";
    dump = Dump(disabled, result);
    EXPECT_EQ(dump.find("GOVChange"), std::string::npos);
}

// A fixed size without width or height would make every page empty: the
// table read from such a profile is refused at the fix's line, as the
// equal-size fix to a given size is.
TEST_F(GmPageGeometryBuilderTest, AnEmptyFixedSizeIsRefused) {
    // The first five rows reach the page-box action through the fixed size (7309), the last two
    // through the equal size with a given size (7301 set to "1"). One zero side is enough to be
    // refused, and a negative width counts like a zero one.
    const struct {
        Settings settings;
        int32_t result;  // of the table's validation
    } rows[] = {
        {{{7003, "1"}, {7309, "1"}, {7004, "0"}, {7005, "0"}}, GOVTable::kIncomplete},
        {{{7003, "1"}, {7309, "1"}, {7004, "612"}, {7005, "0"}}, GOVTable::kIncomplete},
        {{{7003, "1"}, {7309, "1"}, {7004, "0"}, {7005, "792"}}, GOVTable::kIncomplete},
        {{{7003, "1"}, {7309, "1"}, {7004, "-612"}, {7005, "792"}}, GOVTable::kIncomplete},
        {{{7003, "1"}, {7309, "1"}, {7004, "612"}, {7005, "792"}}, GOVTable::kCorrect},
        {{{7001, "1"}, {7300, "1"}, {7301, "1"}, {7303, "0"}, {7304, "200"}}, GOVTable::kIncomplete},
        {{{7001, "1"}, {7300, "1"}, {7301, "1"}, {7303, "100"}, {7304, "200"}}, GOVTable::kCorrect},
    };
    for (const auto& row : rows) {
        Settings settings{{1004, "1"}, {7310, "1"}, {7305, "1"}};
        // Inserting keeps an entry that is already there, so the keys of a row must differ from
        // the three shared ones; otherwise the row's value would be dropped without notice.
        settings.insert(row.settings.begin(), row.settings.end());
        GOVTable table;
        // The builder fills the table while it is constructed, and the temporary is gone at the
        // end of the statement. The table outlives it and can then be dumped and validated.
        GmProfileVisitorBuilder(table, &Profile(settings));
        const std::string dump = GmDumpRunTable(table);
        // Without this stop, a profile that built no fix could pass for the wrong reason, as the
        // validation result would say nothing about the page-box action.
        ASSERT_NE(dump.find("GOVChangePageBox 1044"), std::string::npos) << dump;
        GString message;
        int32_t line = 0;
        EXPECT_EQ(table.Validate(message, line, true), row.result) << dump;
        if (row.result == GOVTable::kCorrect) continue;
        // The fix is the second line, after its "Select all".
        EXPECT_EQ(line, 2) << dump;
        EXPECT_EQ(message.ToStdString(GUTF8Encoding::Instance()), "Line 2: Incomplete Action");
    }
}

// The ignore argument is 0 only if 1033, 34003 and 34201 are "1" and 34202 is "0" or missing.
// Starting from the first row, the next four each change a single setting, and each change alone
// is enough to make it 1.
TEST_F(GmPageGeometryBuilderTest, IgnoreUserUnitOnlyWhenTheScalingFactorIsApplied) {
    const struct {
        const char *s1033, *s34003, *s34201, *s34202;
        int32_t ignore;
    } rows[] = {{"1", "1", "1", "0", 0}, {"0", "1", "1", "0", 1}, {"1", "0", "1", "0", 1},
                {"1", "1", "0", "0", 1}, {"1", "1", "1", "1", 1}, {"1", "1", "1", "", 0}};
    for (const auto& row : rows) {
        Settings settings{{1004, "1"}, {7001, "1"}, {7300, "1"}, {7302, "0"}, {7305, "5"}, {1033, row.s1033},
                          {34003, row.s34003}, {34201, row.s34201}};
        if (*row.s34202) settings[34202] = row.s34202;
        int32_t result = -1;
        const std::string dump = Dump(settings, result);
        // The last but one argument carries the ignore flag. The line is searched for and not
        // compared with the whole dump, because the scaling settings of some rows add fix and
        // check lines of their own.
        const std::string fix = "GOVChangePageBox 3115 (1, 1, 6, 0.25, 0, " + std::to_string(row.ignore) + ", 1)";
        EXPECT_NE(dump.find(fix), std::string::npos) << dump;
    }
}

TEST_F(GmPageGeometryBuilderTest, EqualSizeToAGivenSizeAndUnknownValues) {
    // The first row shows the given size passed straight on, 100 by 200.5. The others hold one
    // unknown value each: the kind of target size, the choice of page size, and the content
    // position. Each of them drops the fix and gives result 2.
    const struct {
        Settings extra;
        const char* fix;  // empty: no fix and no select operator
        int32_t result;
    } rows[] = {
        {{{7301, "1"}, {7303, "100"}, {7304, "200.5"}, {7305, "2"}},
         "GOVChangePageBox 1044 (1, 0, 0, 100, 200.5, 2, 0, 0.25, 0, 1) onlyIfPagesDiffer level=1 signoff=0", 0},
        {{{7301, "2"}}, "", 2},
        {{{7301, "0"}, {7302, "2"}}, "", 2},
        // An unknown content position: no page-box fix accepts position 0.
        {{{7301, "0"}, {7302, "0"}, {7305, "6"}}, "", 2},
    };
    for (const auto& row : rows) {
        Settings settings{{1004, "1"}, {7001, "1"}, {7300, "1"}};
        settings.insert(row.extra.begin(), row.extra.end());
        int32_t result = -1;
        const std::string dump = Dump(settings, result);
        // The check does not depend on the fix, so it must survive a refused one. The full
        // comparison also shows that no stray "Select all" is left behind for the fix that was not
        // built.
        const std::string checks = Lines({kSelectAll, "GOVCheckPagesSameSize 1164 (1) level=2 signoff=0"});
        if (*row.fix)
            EXPECT_EQ(dump, Lines({kSelectAll, row.fix, kSelectAll, "GOVCheckPagesSameSize 1164 (1) level=2 signoff=0"}));
        else
            EXPECT_EQ(dump, checks);
        EXPECT_EQ(result, row.result);
    }
    // The fixed-size fix with an unknown position.
    int32_t result = -1;
    // Position -2 removes the fixed-size fix, yet its check is still written, with zeros for the
    // width and height that the profile does not give.
    EXPECT_EQ(Dump({{1004, "1"}, {7003, "1"}, {7309, "1"}, {7310, "-2"}}, result),
              Lines({kSelectAll, "GOVCheckPageBox 1192 (1, 0, 0, 0, 0, 1, 5) level=2 signoff=0"}));
    EXPECT_EQ(result, 2);
}

TEST_F(GmPageGeometryBuilderTest, OrientationCodes) {
    // With 7307 at "1" the second setting decides: "0" gives 568, while both "1" and "7" give 567,
    // so it is tested for being nonzero. With "2" the code is 567 although 7308 is "0". None of
    // these values counts as unknown, hence result 0 throughout.
    const struct {
        const char *s7307, *s7308;
        int32_t code;
    } rows[] = {{"0", "0", 569}, {"1", "0", 568}, {"1", "1", 567}, {"1", "7", 567}, {"2", "0", 567}};
    for (const auto& row : rows) {
        int32_t result = -1;
        const std::string dump =
            Dump({{1004, "1"}, {7002, "1"}, {7306, "1"}, {7307, row.s7307}, {7308, row.s7308}}, result);
        EXPECT_NE(dump.find("GOVChangePageOrientation 3165 (" + std::to_string(row.code) + ", 4) onlyIfPagesDiffer"),
                  std::string::npos)
            << dump;
        EXPECT_EQ(result, 0);
    }
}

TEST_F(GmPageGeometryBuilderTest, PageBoxLayoutAndMediaBoxOrigin) {
    // Layout "0" becomes 777 and its margins are written as 0, although 6002 and 6003 hold 9 and
    // 8. Setting 6100 raises the layout check to level=3, and the origin check shares that check's
    // "Select all".
    int32_t result = -1;
    // Fixes off: the fix list still gets one "Select all"; the layout check
    // comes after the page-size checks, then the origin check.
    EXPECT_EQ(Dump({{1003, "1"}, {1004, "1"}, {6000, "1"}, {6001, "0"}, {6002, "9"}, {6003, "8"}, {6004, "0"},
                    {6200, "1"}, {2000, "1"}, {7001, "1"}, {38050, "1"}, {38052, "1"}, {6100, "1"}},
                   result),
              Lines({kSelectAll, kSelectAll, "GOVCheckPagesSameSize 1164 (1) level=2 signoff=0", kSelectAll,
                     "GOVCheckPageBoxLayout 3172 (777, 0, 0, 7778, 0) level=3 signoff=0",
                     "GOVCheckMediaBoxOrigin 4502 () level=2 signoff=0"}));
    EXPECT_EQ(result, 0);

    // Press layout with its margins, option and priority list (9 counts
    // as the media box and is no unknown value here).
    EXPECT_EQ(Dump({{1003, "1"}, {6000, "1"}, {6001, "1"}, {6002, "9"}, {6003, "8.5"}, {6004, "1"}, {6200, "1"},
                    {6201, "2"}, {6202, "3"}, {6203, "9"}, {6204, "4"}, {6205, "1"}, {38050, "1"}, {38052, "1"}},
                   result),
              Lines({kSelectAll, kSelectAll,
                     "GOVChangePageBoxLayout 3178 (778, 8.5, 9, 7778, [4, 5, 1, 3, 2], 0, 0, 0, 0, 0, 0) level=1 "
                     "signoff=0",
                     "GOVChangeMoveBoxToOrigin 2056 () level=1 signoff=0", kSelectAll,
                     "GOVCheckPageBoxLayout 3172 (778, 8.5, 9, 7778, 0) level=2 signoff=0",
                     "GOVCheckMediaBoxOrigin 4502 () level=2 signoff=0"}));
    // The priority list runs through the same box mapping as a single box: the stored 2, 3, 9, 4,
    // 1 become [4, 5, 1, 3, 2]. The margins change places, as 8.5 from 6003 is written before 9
    // from 6002.
    EXPECT_EQ(result, 0);

    // Unknown layout and option values are cleared to press layout, 7777.
    for (const Settings& settings : {Settings{{1003, "1"}, {6000, "1"}, {6001, "3"}, {6004, "0"}},
                                     Settings{{1003, "1"}, {6000, "1"}, {6001, "1"}, {6004, "5"}}}) {
        // The first profile has an unknown layout and the second an unknown option, and both end
        // in the same line with 778 and 7777. The leading "Select all" of the fix list is there
        // although no layout fix is requested.
        EXPECT_EQ(Dump(settings, result),
                  Lines({kSelectAll, kSelectAll, "GOVCheckPageBoxLayout 3172 (778, 0, 0, 7777, 0) level=2 signoff=0"}));
        EXPECT_EQ(result, 2);
    }

    // Neither the layout check nor its fix without 6000; no origin fix
    // without its check.
    EXPECT_EQ(Dump({{1003, "1"}, {6200, "1"}, {38052, "1"}}, result), "");
}

TEST_F(GmPageGeometryBuilderTest, EmptyPages) {
    // The first argument follows 8001 and the second is the mapped box, so "3" becomes 5. With
    // 8001 at "0" the box falls back to 1 and the stored 9 raises no complaint. Fix and check must
    // receive the same arguments, or they would judge different pages as empty.
    const struct {
        Settings extra;
        const char* arguments;
        int32_t result;
    } rows[] = {
        {{{8001, "1"}, {8002, "3"}}, "(1, 5)", 0},
        {{{8001, "0"}, {8002, "9"}}, "(0, 1)", 0},  // 8002 is not read
        {{{8001, "1"}, {8002, "9"}}, "(1, 1)", 2},
    };
    for (const auto& row : rows) {
        Settings settings{{1005, "1"}, {8000, "1"}, {8200, "1"}, {2001, "1"}};
        settings.insert(row.extra.begin(), row.extra.end());
        int32_t result = -1;
        EXPECT_EQ(Dump(settings, result),
                  Lines({kSelectAll, std::string("GOVRemoveEmptyPages 1043 ") + row.arguments + " level=2 signoff=0",
                         kSelectAll, std::string("GOVCheckEmptyPages 1191 ") + row.arguments + " level=2 signoff=0"}));
        EXPECT_EQ(result, row.result);
    }
}

TEST_F(GmPageGeometryBuilderTest, PageCountConditionsOfTheCheckAndTheSelection) {
    // The check and the selection number one condition differently: 8005 from 0 to 5 gives 1 to 6
    // for the selection but 5, 6, 4, 3, 2, 1 for the check. For 8004 at "1" the codes 7 and 8 swap
    // between them, and 8006 is not passed on. Setting 8004 to "2" gives both code 9 with the
    // number from 8008. Unknown values end in code 3 on both sides with result 2.
    const struct {
        Settings condition;
        const char* check;
        const char* select;
        int32_t result;
    } rows[] = {
        {{{8004, "0"}, {8005, "0"}, {8006, "4"}}, "(5, 4)", "(1, 4)", 0},
        {{{8004, "0"}, {8005, "1"}, {8006, "4"}}, "(6, 4)", "(2, 4)", 0},
        {{{8004, "0"}, {8005, "2"}, {8006, "4"}}, "(4, 4)", "(3, 4)", 0},
        {{{8004, "0"}, {8005, "3"}, {8006, "4"}}, "(3, 4)", "(4, 4)", 0},
        {{{8004, "0"}, {8005, "4"}, {8006, "4"}}, "(2, 4)", "(5, 4)", 0},
        {{{8004, "0"}, {8005, "5"}, {8006, "4"}}, "(1, 4)", "(6, 4)", 0},
        {{{8004, "0"}, {8005, "6"}, {8006, "4"}}, "(3, 4)", "(3, 4)", 2},
        {{{8004, "1"}, {8007, "0"}, {8006, "4"}}, "(8, 0)", "(7, 0)", 0},
        {{{8004, "1"}, {8007, "1"}}, "(7, 0)", "(8, 0)", 0},
        {{{8004, "1"}, {8007, "2"}}, "(3, 0)", "(3, 0)", 2},
        {{{8004, "2"}, {8008, "16"}}, "(9, 16)", "(9, 16)", 0},
        {{{8004, "3"}, {8006, "4"}}, "(3, 0)", "(3, 0)", 2},
    };
    for (const auto& row : rows) {
        Settings settings{{1005, "1"}, {8003, "1"}, {8201, "1"}, {8202, "1"}, {8204, "4"}};
        settings.insert(row.condition.begin(), row.condition.end());
        int32_t result = -1;
        EXPECT_EQ(Dump(settings, result),
                  Lines({kSelectAll, std::string("GOVSelectPages 1231 ") + row.select + " level=1 signoff=0",
                         "GOVSelectOperator 1217 (4) level=1 signoff=0", "GOVAddPages 3114 (2, 4) level=1 signoff=0",
                         kSelectAll, std::string("GOVCheckNumPages 1163 ") + row.check + " level=2 signoff=0"}))
            << row.check;
        EXPECT_EQ(result, row.result) << row.check;
    }
}

TEST_F(GmPageGeometryBuilderTest, PageAddingModes) {
    // The mode decides which number is used: "0" takes 12 from 8203 and "1" takes 4 from 8204. The
    // unknown mode "5" falls back to the first form with 0 pages, so neither stored number slips
    // through.
    const struct {
        const char* mode;
        const char* pages;
        int32_t result;
    } rows[] = {{"0", "(1, 12)", 0}, {"1", "(2, 4)", 0}, {"5", "(1, 0)", 2}};
    for (const auto& row : rows) {
        int32_t result = -1;
        const std::string dump = Dump({{1005, "1"}, {8003, "1"}, {8201, "1"}, {8202, row.mode}, {8203, "12"},
                                       {8204, "4"}, {8004, "1"}, {8007, "0"}},
                                      result);
        EXPECT_NE(dump.find(std::string("GOVAddPages 3114 ") + row.pages + " level=1"), std::string::npos) << dump;
        EXPECT_EQ(result, row.result);
    }
    // Page adding needs its check.
    int32_t result = -1;
    EXPECT_EQ(Dump({{1005, "1"}, {8201, "1"}, {8202, "0"}, {8203, "12"}}, result), "");
}

}  // namespace
