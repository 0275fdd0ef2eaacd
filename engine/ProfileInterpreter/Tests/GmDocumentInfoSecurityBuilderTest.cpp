// What the document-information and security categories of a profile
// build, as run-table dumps written from the settings by hand.
#include <gtest/gtest.h>

#include <string>

#include "GmInterpreterTestSupport.h"

namespace {

using gmitest::Lines;
using gmitest::Settings;
using gmitest::kSelectAll;

class GmDocumentInfoSecurityBuilderTest : public gmitest::InterpreterTest {
protected:
    std::string Dump(int32_t category, Settings settings, int32_t& result) {
        settings[category] = "1";
        return Build(&Profile(settings), result);
    }
};

TEST_F(GmDocumentInfoSecurityBuilderTest, InformationEntriesCheckOrFix) {
    const struct {
        Settings settings;
        std::string dump;
        int32_t result;
    } rows[] = {
        // Title without fixes: "doesn't contain" an empty text.
        {{{4000, "1"}, {4001, "1"}},
         Lines({kSelectAll, "GOVCheckInfoString 1159 (1, 4, 0, \"\", 0) level=2 signoff=0"}), 0},
        // With the fix, no check: select the title, then change it.
        {{{4000, "1"}, {4001, "0"}, {4002, "Draft"}, {4200, "1"}, {4201, "Final"}, {2001, "1"}},
         Lines({kSelectAll, "GOVSelectByDocInfo 3100 (1, 4, \"Draft\", 0, 0) level=1 signoff=0",
                "GOVChangeDocumentInfo 2048 (1, 0, \"Final\") level=2 signoff=0"}),
         0},
        // Keywords: check and select code 4, change code 5.
        {{{4009, "1"}, {4010, "1"}, {4011, "x"}, {4206, "1"}, {4207, "a, b"}},
         Lines({kSelectAll, "GOVSelectByDocInfo 3100 (4, 5, \"x\", 0, 0) level=1 signoff=0",
                "GOVChangeDocumentInfo 2048 (5, 0, \"a, b\") level=1 signoff=0"}),
         0},
        {{{4009, "1"}, {4010, "0"}, {4011, "x"}, {4103, "1"}},
         Lines({kSelectAll, "GOVCheckInfoString 1159 (4, 3, 0, \"x\", 0) level=3 signoff=0"}), 0},
        // Creator: check and select code 6, change code 4.
        {{{4015, "1"}, {4016, "0"}, {4017, "Word"}, {4209, "1"}, {4210, "Layout"}},
         Lines({kSelectAll, "GOVSelectByDocInfo 3100 (6, 4, \"Word\", 0, 0) level=1 signoff=0",
                "GOVChangeDocumentInfo 2048 (4, 0, \"Layout\") level=1 signoff=0"}),
         0},
        {{{4015, "1"}, {4016, "1"}, {4017, "Word"}},
         Lines({kSelectAll, "GOVCheckInfoString 1159 (6, 4, 0, \"Word\", 0) level=2 signoff=0"}), 0},
        // The producer's fix fills an empty or missing producer only.
        {{{4012, "1"}, {4013, "1"}, {4014, "x"}, {4208, "1"}},
         Lines({kSelectAll, "GOVSelectByDocInfo 3100 (5, 3, \"\", 0, 0) level=1 signoff=0",
                "GOVChangeDocumentInfo 2048 (0, 0, \"Unknown\") level=1 signoff=0"}),
         0},
        // Subject and author, fixes disabled.
        {{{4003, "1"}, {4004, "0"}, {4005, "s"}, {4006, "1"}, {4007, "1"}, {4008, "a"}, {4202, "1"}, {4204, "1"},
          {2000, "1"}},
         Lines({kSelectAll, "GOVCheckInfoString 1159 (2, 3, 0, \"s\", 0) level=2 signoff=0", kSelectAll,
                "GOVCheckInfoString 1159 (3, 4, 0, \"a\", 0) level=2 signoff=0"}),
         0},
        // An unknown match value builds neither the check nor the fix.
        {{{4000, "1"}, {4001, "2"}}, "", 2},
        {{{4000, "1"}, {4001, "2"}, {4200, "1"}}, "", 2},
        // The producer's fix does not depend on the match value.
        {{{4012, "1"}, {4013, "7"}, {4208, "1"}},
         Lines({kSelectAll, "GOVSelectByDocInfo 3100 (5, 3, \"\", 0, 0) level=1 signoff=0",
                "GOVChangeDocumentInfo 2048 (0, 0, \"Unknown\") level=1 signoff=0"}),
         2},
        // Dates.
        {{{4018, "1"}}, Lines({kSelectAll, "GOVCheckDocumentDates 3110 (0) level=2 signoff=0"}), 0},
        {{{4018, "1"}, {4211, "1"}, {2001, "1"}}, Lines({kSelectAll, "GOVChangeDocumentDates 3111 () level=2 signoff=0"}), 0},
        {{{4211, "1"}}, "", 0},
    };
    for (const auto& row : rows) {
        int32_t result = -1;
        EXPECT_EQ(Dump(1001, row.settings, result), row.dump);
        EXPECT_EQ(result, row.result);
    }
}

TEST_F(GmDocumentInfoSecurityBuilderTest, SecurityTypesAndPermissions) {
    const struct {
        Settings settings;
        std::string dump;
        int32_t result;
    } rows[] = {
        {{{5000, "1"}}, "", 0},
        {{{5000, "1"}, {5001, "1"}, {5004, "1"}, {5100, "1"}},
         Lines({kSelectAll, "GOVCheckDocEncryption 2089 (0, \"\", 0) level=3 signoff=0",
                "GOVCheckDocEncryption 2089 (0, \"\", 1) level=3 signoff=0"}),
         0},
        {{{5000, "1"}, {5002, "1"}, {5003, "1"}, {34000, "1"}, {34001, "1"}},
         Lines({kSelectAll, "GOVCheckDocEncryption 2089 (1, \"\", 0) level=2 signoff=0",
                "GOVCheckDocEncryption 2089 (2, \"\", 0) level=2 signoff=0",
                "GOVCheckDocEncryption 2089 (8, \"\", 0) level=2 signoff=0",
                "GOVCheckDocEncryption 2089 (10, \"\", 0) level=2 signoff=0"}),
         0},
        // Printing and high-resolution printing after one "Select all".
        {{{5005, "1"}, {5006, "1"}, {5007, "1"}, {5008, "0"}, {5102, "1"}},
         Lines({kSelectAll, "GOVCheckDocPermissions 1155 (1, 1) level=2 signoff=0",
                "GOVCheckDocPermissions 3104 (2, 0) level=3 signoff=0"}),
         0},
        // An unknown printing value counts as "allowed".
        {{{5005, "1"}, {5006, "2"}}, Lines({kSelectAll, "GOVCheckDocPermissions 1155 (1, 0) level=2 signoff=0"}), 2},
        // An unknown editing value builds no check.
        {{{5013, "1"}, {5014, "2"}}, "", 2},
        // Each other permission after its own "Select all", in call order.
        {{{5009, "1"}, {5010, "1"}, {5011, "1"}, {5012, "0"}, {5013, "1"}, {5014, "1"}, {5015, "1"}, {5016, "0"},
          {5017, "1"}, {5018, "1"}, {5019, "1"}, {5020, "0"}, {100018, "1"}},  // the sign-off key of 5009
         Lines({kSelectAll, "GOVCheckDocPermissions 1156 (4, 1) level=2 signoff=0", kSelectAll,
                "GOVCheckDocPermissions 1157 (5, 1) level=2 signoff=1", kSelectAll,
                "GOVCheckDocPermissions 1158 (6, 0) level=2 signoff=0", kSelectAll,
                "GOVCheckDocPermissions 3101 (7, 1) level=2 signoff=0", kSelectAll,
                "GOVCheckDocPermissions 3102 (8, 0) level=2 signoff=0", kSelectAll,
                "GOVCheckDocPermissions 3103 (9, 0) level=2 signoff=0"}),
         0},
    };
    for (const auto& row : rows) {
        int32_t result = -1;
        EXPECT_EQ(Dump(1002, row.settings, result), row.dump);
        EXPECT_EQ(result, row.result);
    }
}

}  // namespace
