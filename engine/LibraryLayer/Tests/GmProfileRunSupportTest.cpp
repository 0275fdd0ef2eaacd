/*
 * Checks the steps around a profile run with three small profiles that differ in author and minor
 * version: the gate on the version, the comparison of two profiles and the building of the visitor
 * table.
 */
#include "GmProfileRunSupport.h"

#include <gtest/gtest.h>

#include "GOVTable.h"
#include "GRangeSet.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfile.h"
#include "GmProfileFile.h"

namespace {

class GmProfileRunSupportTest : public gmitest::InterpreterTest {
protected:
    GmProfile& Made(GmProfileFile& file, const char* name, const char* author, int32_t minor) {
        GmProfile& profile = *file.GetProfile();
        profile.SetName(GString(name));
        profile.SetAuthor(GString(author));
        profile.SetVersion(2, minor);
        return profile;
    }
};

TEST_F(GmProfileRunSupportTest, RunTestComparisonAndSetUp) {
    GmProfileFile a(gmtest::PathOf(File("a.qvp")), true);
    GmProfileFile b(gmtest::PathOf(File("b.qvp")), true);
    GmProfileFile c(gmtest::PathOf(File("c.qvp")), true);
    GmProfile& first = Made(a, "P", "Ann", 15);
    GmProfile& same = Made(b, "P", "Ann", 0);
    GmProfile& other = Made(c, "P", "Bob", 16);
    // Version 2.15 passes the gate and 2.16 does not.
    EXPECT_TRUE(GmProfileRunTest(&first));
    EXPECT_FALSE(GmProfileRunTest(&other));
    EXPECT_FALSE(GmProfileRunTest(nullptr));
    // The 9s are neither expected result, so they show that both outputs are written.
    uint8_t match = 9, stricter = 9;
    // Minor versions 15 and 0 still match, as name and author agree.
    GmProfileComparison(first, same, match, stricter);
    EXPECT_EQ(match, 1);
    EXPECT_EQ(stricter, 0);
    GmProfileComparison(first, other, match, stricter);
    EXPECT_EQ(match, 0);
    GOVTable table;
    EXPECT_EQ(GmVisitorTableBuilder(table, nullptr), 2);
    EXPECT_EQ(table.Count(), 0);
    // The run chain gets the information visitors of the report: without a
    // profile the selection, pages, filters and colour retouching; a
    // profile newer than this program reads fails the gate.
    EXPECT_TRUE(GmSetUpRunChain(table, nullptr, GRangeSet()));
    EXPECT_EQ(table.Count(), 4);
    GOVTable gated;
    EXPECT_FALSE(GmSetUpRunChain(gated, &other, GRangeSet()));
    // The table that was refused with other is used again, so a failed set-up must leave it
    // usable.
    EXPECT_TRUE(GmSetUpRunChain(gated, &first, GRangeSet()));
}

}  // namespace
