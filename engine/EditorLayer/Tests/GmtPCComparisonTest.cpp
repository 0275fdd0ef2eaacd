// The key-by-key comparison of two profiles, on small profile files: the
// categories' on/off rule, the report levels, versions, the walk's order and
// the embedded action lists; and the comparison the report and the certify
// run ask for, with the reference first.
#include "GmtPCComparison.h"

#include <gtest/gtest.h>

#include <string>

#include "GAArray.h"
#include "GANumber.h"
#include "GException.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfileComparison.h"
#include "GmProfileVisitorBuilder.h"

namespace {

using gmitest::Settings;

// What a comparison answers, as the reports print it.
std::string Verdict(bool identical, bool compatible) {
    return identical ? "Match" : compatible ? "Stricter" : "No match";
}

class GmtPCComparisonTest : public gmitest::InterpreterTest {
protected:
    static std::string Compare(const GmProfile& candidate, const GmProfile& reference) {
        GmtPCComparison comparison(&candidate, &reference);
        comparison.Run();
        return Verdict(comparison.identical, comparison.compatible);
    }

    // Document format on with the ASCII/binary check, and security on.
    static Settings Base() {
        return {{1000, "1"}, {3008, "1"}, {3009, "1"}, {1002, "1"}, {5005, "1"}, {5006, "0"}};
    }
    static Settings With(Settings settings, const Settings& more) {
        for (const auto& setting : more) settings[setting.first] = setting.second;
        return settings;
    }
    static std::string Level(int32_t check) { return std::to_string(GmProfileBuild::ReportLevelKeyOf(check)); }
    static Settings Reported(int32_t check, const char* level) {
        return {{GmProfileBuild::ReportLevelKeyOf(check), level}};
    }

    // An embedded list whose element holds no action-list file.
    static void BreakLists(GmProfile& profile) {
        GAArray lists(profile.GetRoot().GetDoc(), kGADirect);
        lists.Append(GANumber(profile.GetRoot().GetDoc(), 7, kGADirect));
        profile.PutSettingObject(GmProfileBuild::kKeyListsAfter, lists);
    }
};

TEST_F(GmtPCComparisonTest, VerdictsOfSmallProfilePairs) {
    struct Row {
        const char* name;
        Settings reference;
        Settings candidate;
        const char* expected;
        int32_t referenceMinor;
        int32_t candidateMinor;
    };
    const std::vector<Row> rows = {
        {"two copies", Base(), Base(), "Match", 15, 15},
        {"one added check", Base(), With(Base(), {{3010, "1"}}), "Stricter", 15, 15},
        {"one check fewer", With(Base(), {{3010, "1"}}), Base(), "No match", 15, 15},
        {"warning becomes error", With(Base(), Reported(3008, "0")), With(Base(), Reported(3008, "1")), "Stricter",
         15, 15},
        {"error becomes warning", With(Base(), Reported(3008, "1")), With(Base(), Reported(3008, "0")), "No match",
         15, 15},
        {"a check's setting looser", Base(), With(Base(), {{3009, "0"}}), "No match", 15, 15},
        // The category without checks makes no difference.
        {"security on without checks against off", {{1000, "1"}, {3008, "1"}, {1002, "1"}},
         {{1000, "1"}, {3008, "1"}}, "Match", 15, 15},
        {"category off against on with a check", {{1000, "1"}, {3008, "1"}},
         {{1000, "1"}, {3008, "1"}, {1007, "1"}, {10000, "1"}}, "Stricter", 15, 15},
        {"category on with a check against off", {{1000, "1"}, {1007, "1"}, {10000, "1"}}, {{1000, "1"}},
         "No match", 15, 15},
        {"a newer reference", Base(), Base(), "No match", 16, 15},
        {"a newer candidate", Base(), Base(), "No match", 15, 16},
        {"an older minor version is brought up to date", Base(), Base(), "Match", 15, 9},
        {"non-numeric settings read as 0", With(Base(), {{3009, "x"}}), With(Base(), {{3009, "0"}}), "Match", 15,
         15},
    };
    for (const Row& row : rows) {
        const GmProfile& reference = Profile(row.reference, 2, row.referenceMinor);
        const GmProfile& candidate = Profile(row.candidate, 2, row.candidateMinor);
        EXPECT_EQ(Compare(candidate, reference), row.expected) << row.name;
    }
}

TEST_F(GmtPCComparisonTest, VersionOneAgainstVersionTwoNeverMatches) {
    const GmProfile& first = Profile({}, 1, 0);
    const GmProfile& second = Profile(Base(), 2, 15);
    EXPECT_EQ(Compare(first, second), "No match");
    EXPECT_EQ(Compare(second, first), "No match");
    EXPECT_EQ(Compare(first, Profile({}, 1, 0)), "Match");
}

TEST_F(GmtPCComparisonTest, TheFirstFailingCategoryEndsTheWalk) {
    // Both embedded action lists are broken, so reaching the action-list
    // block is an engine error; a category that fails first ends the walk
    // before it.
    GmProfile& reference = Profile(With(Base(), {{3010, "1"}, {1034, "1"}}), 2, 15);
    GmProfile& candidate = Profile(With(Base(), {{1034, "1"}}), 2, 15);
    BreakLists(reference);
    BreakLists(candidate);
    EXPECT_EQ(Compare(candidate, reference), "No match");
    EXPECT_THROW(Compare(reference, candidate), GException);
    // The report's comparison turns the error into "No match".
    uint8_t match = 9, stricter = 9;
    GmProfileComparison(candidate, reference, match, stricter);
    EXPECT_EQ(match, 0);
    EXPECT_EQ(stricter, 0);
}

TEST_F(GmtPCComparisonTest, EmbeddedListsCountInTheirOrder) {
    const std::string a = ListFile("First", {});
    const std::string b = ListFile("Second", {{4000, {}, {}}});
    const Settings lists = With(Base(), {{1034, "1"}});
    const GmProfile& ab = Profile(lists, 2, 15, {}, {a, b});
    const GmProfile& sameAB = Profile(lists, 2, 15, {}, {a, b});
    const GmProfile& ba = Profile(lists, 2, 15, {}, {b, a});
    const GmProfile& abb = Profile(lists, 2, 15, {}, {a, b, b});
    const GmProfile& none = Profile(Base(), 2, 15);
    EXPECT_EQ(Compare(sameAB, ab), "Match");
    EXPECT_EQ(Compare(ba, ab), "No match");
    EXPECT_EQ(Compare(abb, ab), "Stricter");
    EXPECT_EQ(Compare(ab, abb), "No match");
    EXPECT_EQ(Compare(ab, none), "Stricter");
    EXPECT_EQ(Compare(none, ab), "No match");
}

// The report and the certify run give the reference (the certified profile)
// first and the run's profile second: a stricter run profile is "Stricter",
// a looser one no match.
TEST_F(GmtPCComparisonTest, TheReportComparisonTakesTheReferenceFirst) {
    const GmProfile& certified = Profile(Base(), 2, 15);
    const GmProfile& stricterRun = Profile(With(Base(), {{3010, "1"}}), 2, 15);
    uint8_t match = 9, stricter = 9;
    GmProfileComparison(certified, stricterRun, match, stricter);
    EXPECT_EQ(match, 0);
    EXPECT_EQ(stricter, 1);
    GmProfileComparison(stricterRun, certified, match, stricter);
    EXPECT_EQ(match, 0);
    EXPECT_EQ(stricter, 0);
    GmProfileComparison(certified, Profile(Base(), 2, 15), match, stricter);
    EXPECT_EQ(match, 1);
    EXPECT_EQ(stricter, 0);
}

// The given profiles are copied, never changed, also when an older one is
// brought up to date for the comparison.
TEST_F(GmtPCComparisonTest, TheGivenProfilesStayAsTheyWere) {
    GmProfile& older = Profile(Base(), 2, 3);
    const Settings before = gmitest::StoredSettings(older);
    EXPECT_EQ(Compare(older, Profile(Base(), 2, 15)), "Match");
    int32_t major = 0, minor = 0;
    older.GetVersion(major, minor);
    EXPECT_EQ(minor, 3);
    EXPECT_EQ(gmitest::StoredSettings(older), before);
}

}  // namespace
