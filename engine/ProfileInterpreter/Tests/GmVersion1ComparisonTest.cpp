// Comparison of two version-1 profiles, sizes as stored, and whether a
// profile lets data go into a document in binary form.
#include <gtest/gtest.h>

#include <string>

#include "GmInterpreterTestSupport.h"
#include "GmVersion1Settings.h"

namespace {

using gmitest::Settings;

// Profiles come from the base fixture's Profile(settings, major, minor). This class adds only the
// comparison of two version 1.0 profiles, so a table row needs nothing but its two sets of
// settings.
class GmVersion1ComparisonTest : public gmitest::InterpreterTest {
protected:
    // The arguments are passed on in the order given, and that order matters: the font pairs
    // compared end with the last pair of the first profile, so swapping the two profiles of a row
    // may change its result.
    bool Same(const Settings& first, const Settings& second) {
        return GmCompareVersion1Profiles(Profile(first, 1, 0), Profile(second, 1, 0));
    }
};

// The first profile mixes levels, a size, a font pair and the annotation setting, so that a value
// which fails to equal itself shows up whichever rule reads it. The second comparison covers two
// profiles in which every setting is absent.
TEST_F(GmVersion1ComparisonTest, AProfileEqualsItself) {
    GmProfile& profile = Profile({{11000, "3"}, {11001, "2"}, {12004, "2"}, {12007, "2"}, {12008, "612 792"},
                                  {13000, "3"}, {200000, "A"}, {200001, "B"}, {18000, "4"}},
                                 1, 0);
    // One object is passed for both parameters, so the comparison has to work when its two
    // arguments are the same profile.
    EXPECT_TRUE(GmCompareVersion1Profiles(profile, profile));
    EXPECT_TRUE(Same({}, {}));
}

// Two kinds of rule are mixed here. Levels compare by effect, so 2 and 4 under 12000 agree while 3
// and 5 do not. Dependent values compare only while the setting above them is on: "2" and "2.0"
// under 11001 differ when 11000 is 2, but are ignored when 11000 is 1 or absent.
TEST_F(GmVersion1ComparisonTest, RulesAndTheirEdgeCases) {
    const struct {
        Settings first, second;
        bool same;
        const char* why;
    } rows[] = {
        {{{12000, "2"}}, {{12000, "4"}}, true, "a check at 2 and a logging fix count as one"},
        {{{12000, "4"}}, {{12000, "2"}}, true, "either way round"},
        {{{12000, "3"}}, {{12000, "5"}}, false, "3 and 5 differ"},
        {{{13505, "2"}}, {{13505, "3"}}, true, "both fix"},
        {{{13505, "1"}}, {{13505, "2"}}, false, "off against on"},
        {{{13505, "0"}}, {{13505, "1"}}, true, "both off"},
        {{{13505, "4"}}, {{13505, "1"}}, false, "4 fixes on the strict scale"},
        {{{11000, "2"}, {11001, "2"}}, {{11000, "2"}, {11001, "2.0"}}, false, "stored texts differ"},
        {{{11000, "1"}, {11001, "2"}}, {{11000, "1"}, {11001, "2.0"}}, true, "not compared while off"},
        {{{11001, "2"}}, {}, true, "absent off, so not compared"},
        {{{11000, "2"}, {11001, ""}}, {{11000, "2"}}, true, "empty equals absent"},
        {{{14014, "2"}, {14015, "1"}}, {{14014, "2"}, {14015, "3"}}, true, "the intent is not compared"},
        {{{13000, "2"}, {200000, "A"}, {200001, "B"}},
         {{13000, "2"}, {200000, "A"}, {200001, "B"}, {200002, "C"}, {200003, "D"}},
         true, "pairs after the first profile's last are not compared"},
        {{{13000, "2"}, {200000, "A"}, {200001, "B"}}, {{13000, "2"}, {200000, "A"}, {200001, "X"}}, false,
         "a substitute differs"},
        {{{13000, "1"}, {200000, "A"}, {200001, "B"}}, {{13000, "1"}, {200000, "A"}, {200001, "X"}}, true,
         "substitution off"},
        {{{18000, "3"}}, {{18000, "1"}}, false, "annotations checked against not"},
        {{{13100, "4"}, {13101, "2"}}, {{13100, "4"}, {13101, "3"}}, false,
         "the finer settings are compared under a fix of every font"},
        {{{13100, "2"}, {13101, "2"}}, {{13100, "2"}, {13101, "3"}}, true, "not under a check of every font"},
        {{{12004, "1"}, {12005, "2"}}, {{12004, "1"}, {12005, "3"}}, true, "page sizes off"},
        {{{12004, "2"}, {12005, "2"}}, {{12004, "2"}, {12005, "3"}}, false, "page sizes on"},
        {{{17000, "2"}, {17001, "300"}}, {{17000, "2"}, {17001, "280"}}, false, "ink limit"},
        {{{17008, "4"}}, {{17008, "5"}}, false, "rendering parameter fixes differ in logging"},
        {{{15010, "2"}, {15011, "5"}}, {{15010, "2"}, {15011, "6"}}, false, "scaling limit"},
        {{{15013, "2"}}, {{15013, "3"}}, true, "OPI off"},
    };
    // EXPECT_EQ lets the loop go on after a failure, so one run reports every failing row, each
    // with its reason.
    for (const auto& row : rows) EXPECT_EQ(Same(row.first, row.second), row.same) << row.why;
}

// Where the builder reads two stored values differently the profiles differ,
// although their levels alone would agree.
TEST_F(GmVersion1ComparisonTest, FixSettingsCompareByWhatTheyBuild) {
    // The rows turn on how 12007 is read: 1 is off, while 0 and an absent value both build the
    // change. The size in 12008 therefore counts under 0 but not under 1. Going from 2 to 3 alters
    // only the logging, so those profiles stay equal unless something else, such as the position
    // in 12009, differs too.
    const struct {
        Settings first, second;
        bool same;
        const char* why;
    } rows[] = {
        {{{12004, "2"}, {12007, "0"}, {12008, "612 792"}}, {{12004, "2"}, {12007, "1"}, {12008, "612 792"}}, false,
         "a silent media-box change against none"},
        {{{12004, "2"}, {12008, "612 792"}}, {{12004, "2"}, {12007, "1"}, {12008, "612 792"}}, false,
         "an absent fix setting builds its fix"},
        {{{12004, "2"}, {12007, "0"}, {12008, "612 792"}}, {{12004, "2"}, {12007, "0"}, {12008, "595 842"}}, false,
         "different sizes under a change that is on"},
        {{{12004, "2"}, {12007, "2"}, {12008, "612 792"}, {12009, "1"}},
         {{12004, "2"}, {12007, "3"}, {12008, "612 792"}, {12009, "2"}}, false, "different content positions"},
        {{{12004, "2"}, {12007, "2"}, {12008, "612 792"}}, {{12004, "2"}, {12007, "3"}, {12008, "612 792"}}, true,
         "logging alone does not count"},
        {{{12004, "2"}, {12007, "1"}, {12008, "612 792"}}, {{12004, "2"}, {12007, "1"}, {12008, "595 842"}}, true,
         "sizes of a change that is off"},
        {{{14503, "0"}}, {{14503, "1"}}, false, "spot colours converted against not"},
        {{{14503, "2"}}, {{14503, "3"}}, true, "both convert"},
        {{{13000, "0"}, {200000, "A"}, {200001, "B"}}, {{13000, "1"}, {200000, "A"}, {200001, "B"}}, false,
         "fonts substituted against not"},
        {{{13000, "0"}, {200000, "A"}, {200001, "B"}}, {{13000, "0"}, {200000, "A"}, {200001, "C"}}, false,
         "a substitute differs under an absent fix setting"},
    };
    for (const auto& row : rows) EXPECT_EQ(Same(row.first, row.second), row.same) << row.why;
}

// In version 1 binary data is refused only when 11003 is 2 or 3 and 11004 is 2; a 4 in 11003 or a
// 7 in 11004 allows it again. In version 2 it takes 1000, 3008 and 3009 all at 1, and dropping or
// changing one of them allows it. The version 3.0 row holds both sets of keys and still allows it.
TEST_F(GmVersion1ComparisonTest, BinaryDataByTheDataFormatCheck) {
    const struct {
        Settings settings;
        // The version belongs to the row because it decides which keys are read: the same three
        // settings refuse binary data at 2.0 and allow it at 1.0.
        int32_t major, minor;
        bool binary;
    } rows[] = {
        {{{11003, "3"}, {11004, "2"}}, 1, 0, false},
        {{{11003, "2"}, {11004, "2"}}, 1, 0, false},
        {{{11003, "1"}, {11004, "2"}}, 1, 0, true},
        {{{11003, "4"}, {11004, "2"}}, 1, 0, true},
        {{{11003, "3"}, {11004, "1"}}, 1, 0, true},
        {{{11003, "3"}, {11004, "7"}}, 1, 0, true},
        {{{1000, "1"}, {3008, "1"}, {3009, "1"}}, 2, 15, false},
        {{{1000, "1"}, {3008, "1"}, {3009, "1"}}, 2, 0, false},
        {{{3008, "1"}, {3009, "1"}}, 2, 15, true},
        {{{1000, "1"}, {3009, "1"}}, 2, 15, true},
        {{{1000, "1"}, {3008, "1"}, {3009, "5"}}, 2, 15, true},
        {{{1000, "1"}, {3008, "1"}, {3009, "0"}}, 2, 15, true},
        // The version-1 keys mean nothing in version 2, and the other way round.
        {{{11003, "3"}, {11004, "2"}}, 2, 15, true},
        {{{1000, "1"}, {3008, "1"}, {3009, "1"}}, 1, 0, true},
        {{{1000, "1"}, {3008, "1"}, {3009, "1"}, {11003, "3"}, {11004, "2"}}, 3, 0, true},
    };
    // The rows carry no reason text, so a failure is identified by the version and the number of
    // settings.
    for (const auto& row : rows)
        EXPECT_EQ(GmProfileAllowsBinaryData(Profile(row.settings, row.major, row.minor)), row.binary)
            << row.major << "." << row.minor << " " << row.settings.size();
}

// A size is one text of two numbers separated by a space. Reading an empty text gives 0 by 0
// instead of leaving the variables as they were, so callers can test for zero.
TEST_F(GmVersion1ComparisonTest, SizesAreReadAndWrittenAsStored) {
    GmProfile& profile = Profile({{12006, "612 792"}, {12008, ""}, {12012, "595.275590551181 841.889763779528"}}, 1, 0);
    // Starting at -1 shows that ReadSize writes both values, since no size in this profile is
    // negative.
    double w = -1, h = -1;
    GmVersion1::ReadSize(profile, 12006, w, h);
    EXPECT_DOUBLE_EQ(w, 612);
    EXPECT_DOUBLE_EQ(h, 792);
    // The variables still hold 612 and 792 here, so the zeros below prove that the empty text
    // overwrote them.
    GmVersion1::ReadSize(profile, 12008, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    // Nothing is stored under 12009, and reading it gives 0 by 0 as well.
    GmVersion1::ReadSize(profile, 12009, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    GmVersion1::ReadSize(profile, 12012, w, h);
    // The text has to come back digit for digit after passing through two doubles, here with 15
    // significant digits each.
    EXPECT_EQ(GmVersion1::SizeText(w, h), GString("595.275590551181 841.889763779528"));
    // Whole numbers are written without a decimal point, and fractions without trailing zeros.
    EXPECT_EQ(GmVersion1::SizeText(612, 792.5), GString("612 792.5"));
    EXPECT_EQ(GmVersion1::SizeText(0, 0), GString("0 0"));
}

}  // namespace
