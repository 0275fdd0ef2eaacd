// What the document-format category of a profile builds, as run-table dumps
// written from the settings by hand.
#include <gtest/gtest.h>

#include <string>

#include "GmInterpreterTestSupport.h"

namespace {

using gmitest::Lines;
using gmitest::Settings;
using gmitest::kSelectAll;

class GmDocumentFormatBuilderTest : public gmitest::InterpreterTest {
protected:
    std::string Dump(Settings settings, int32_t& result) {
        settings[1000] = "1";
        return Build(&Profile(settings), result);
    }
};

TEST_F(GmDocumentFormatBuilderTest, PDFVersionCheckAndFix) {
    const struct {
        Settings settings;
        std::string dump;
        int32_t result;
    } rows[] = {
        // One condition: "Select all" and one check.
        {{{3000, "1"}, {3001, "0"}, {3002, "4"}, {3003, "2"}},
         Lines({kSelectAll, "GOVCheckPDFVersion 1120 (4, 2) level=2 signoff=0"}), 0},
        // PDF version less than 1.3 is the problem.
        {{{3000, "1"}, {3001, "1"}, {3002, "0"}, {3003, "1"}, {31208, "1"}, {31209, "2"}, {2001, "1"}},
         Lines({"GOVSelectByPDFVersion 3206 (7, 1) level=1 signoff=0", "GOVChangePDFVersion 3207 (1, 4) level=2 signoff=0",
                kSelectAll, "GOVCheckPDFVersion 1120 (7, 5) level=2 signoff=0"}),
         0},
        // Two conditions: both selections, OR, the change; both checks after
        // one "Select all", with the level of 3000.
        {{{3000, "1"}, {3001, "1"}, {3002, "2"}, {3003, "0"}, {3004, "1"}, {3005, "3"}, {3006, "5"}, {31208, "1"},
          {31209, "5"}, {3100, "1"}, {100000, "1"}},
         Lines({"GOVSelectByPDFVersion 3206 (6, 3) level=1 signoff=0",
                "GOVSelectByPDFVersion 3206 (13, 4) level=1 signoff=0", "GOVSelectOperator 1216 (3) level=1 signoff=0",
                "GOVChangePDFVersion 3207 (1, 7) level=1 signoff=0", kSelectAll,
                "GOVCheckPDFVersion 1120 (6, 4) level=3 signoff=1", "GOVCheckPDFVersion 1120 (13, 3) level=3 signoff=1"}),
         0},
        // Out-of-range indices and comparisons take the last row, unflagged.
        {{{3000, "1"}, {3001, "0"}, {3002, "9"}, {3003, "-4"}},
         Lines({kSelectAll, "GOVCheckPDFVersion 1120 (14, 1) level=2 signoff=0"}), 0},
        // A version index to write outside 0-5 builds no fix.
        {{{3000, "1"}, {3003, "1"}, {31208, "1"}, {31209, "6"}},
         Lines({kSelectAll, "GOVCheckPDFVersion 1120 (3, 5) level=2 signoff=0"}), 2},
        {{{3000, "1"}, {3003, "1"}, {31208, "1"}, {31209, "-1"}},
         Lines({kSelectAll, "GOVCheckPDFVersion 1120 (3, 5) level=2 signoff=0"}), 2},
        // Fixes disabled.
        {{{3000, "1"}, {3003, "1"}, {31208, "1"}, {2000, "1"}},
         Lines({kSelectAll, "GOVCheckPDFVersion 1120 (3, 5) level=2 signoff=0"}), 0},
        // The check key off: neither check nor fix.
        {{{3000, "0"}, {31208, "1"}}, "", 0},
    };
    for (const auto& row : rows) {
        int32_t result = -1;
        EXPECT_EQ(Dump(row.settings, result), row.dump);
        EXPECT_EQ(result, row.result);
    }
}

TEST_F(GmDocumentFormatBuilderTest, CompressionDataFormatFlagsAndPostScript3) {
    const struct {
        Settings settings;
        std::string dump;
        int32_t result;
    } rows[] = {
        {{{3007, "1"}, {35000, "1"}}, Lines({kSelectAll, "GOVCheckModernCompression 1166 (1) level=2 signoff=0"}), 0},
        {{{3007, "1"}}, Lines({kSelectAll, "GOVCheckModernCompression 1166 (0) level=2 signoff=0"}), 0},
        // The stream compression fix is not in this build: not fully
        // understood, the check is still built.
        {{{3007, "1"}, {3200, "1"}}, Lines({kSelectAll, "GOVCheckModernCompression 1166 (0) level=2 signoff=0"}), 2},
        {{{3008, "1"}, {3009, "0"}}, Lines({kSelectAll, "GOVCheckDocDataFormat 1167 (1) level=2 signoff=0"}), 0},
        {{{3008, "1"}, {3009, "1"}, {3102, "1"}}, Lines({kSelectAll, "GOVCheckDocDataFormat 1167 (2) level=3 signoff=0"}), 0},
        // Neither binary nor ASCII: nothing on a guess.
        {{{3008, "1"}, {3009, "2"}}, "", 2},
        // The encoding fix is not in this build: its check stands in.
        {{{3008, "1"}, {3009, "1"}, {3201, "1"}}, Lines({kSelectAll, "GOVCheckDocDataFormat 1167 (2) level=2 signoff=0"}), 2},
        {{{3010, "1"}}, Lines({kSelectAll, "GOVCheckDocumentFlags 1162 (2, 1) level=2 signoff=0"}), 0},
        {{{3011, "1"}, {3104, "1"}, {100004, "1"}},
         Lines({kSelectAll, "GOVCheckDocumentFlags 1161 (1, 1) level=3 signoff=1"}), 0},
        // The PostScript 3 check is not in this build.
        {{{3018, "1"}}, "", 2},
    };
    for (const auto& row : rows) {
        int32_t result = -1;
        EXPECT_EQ(Dump(row.settings, result), row.dump);
        EXPECT_EQ(result, row.result);
    }
}

TEST_F(GmDocumentFormatBuilderTest, BindingCheckOrFix) {
    const struct {
        Settings settings;
        std::string dump;
    } rows[] = {
        {{{3012, "1"}, {3013, "0"}}, Lines({kSelectAll, "GOVCheckBinding 3113 (1) level=2 signoff=0"})},
        {{{3012, "1"}, {3013, "1"}}, Lines({kSelectAll, "GOVCheckBinding 3113 (2) level=2 signoff=0"})},
        {{{3012, "1"}, {3013, "5"}}, Lines({kSelectAll, "GOVCheckBinding 3113 (1) level=2 signoff=0"})},
        // With the fix, no check: the binding becomes the other one.
        {{{3012, "1"}, {3013, "0"}, {3202, "1"}, {2001, "1"}},
         Lines({kSelectAll, "GOVChangeBinding 2086 (2) level=2 signoff=0"})},
        {{{3012, "1"}, {3013, "1"}, {3202, "1"}}, Lines({kSelectAll, "GOVChangeBinding 2086 (1) level=1 signoff=0"})},
        {{{3012, "1"}, {3013, "1"}, {3202, "1"}, {2000, "1"}},
         Lines({kSelectAll, "GOVCheckBinding 3113 (2) level=2 signoff=0"})},
    };
    for (const auto& row : rows) {
        int32_t result = -1;
        EXPECT_EQ(Dump(row.settings, result), row.dump);
        EXPECT_EQ(result, 0);
    }
}

TEST_F(GmDocumentFormatBuilderTest, TrappedKeyCheckAndFix) {
    const struct {
        Settings settings;
        std::string dump;
        int32_t result;
    } rows[] = {
        // Unknown and true are problems; the fix writes true.
        {{{3014, "1"}, {3015, "1"}, {3017, "1"}, {3203, "1"}, {3204, "2"}},
         Lines({kSelectAll, "GOVSelectByTrappedFlag 3109 (1, 0) level=1 signoff=0",
                "GOVSelectByTrappedFlag 3109 (2, 0) level=1 signoff=0", "GOVSelectOperator 1216 (3) level=1 signoff=0",
                "GOVChangeTrappedFlag 2049 (2, 0) level=1 signoff=0", kSelectAll,
                "GOVCheckTrappedFlag 3125 (1, 0) level=2 signoff=0",
                "GOVCheckTrappedFlag 3125 (2, 0) level=2 signoff=0"}),
         0},
        // All three values, the fix writing false.
        {{{3014, "1"}, {3015, "1"}, {3016, "1"}, {3017, "1"}, {3203, "1"}, {3204, "1"}, {3106, "1"}},
         Lines({kSelectAll, "GOVSelectByTrappedFlag 3109 (1, 0) level=1 signoff=0",
                "GOVSelectByTrappedFlag 3109 (3, 0) level=1 signoff=0", "GOVSelectOperator 1216 (3) level=1 signoff=0",
                "GOVSelectByTrappedFlag 3109 (2, 0) level=1 signoff=0", "GOVSelectOperator 1216 (3) level=1 signoff=0",
                "GOVChangeTrappedFlag 2049 (3, 0) level=1 signoff=0", kSelectAll,
                "GOVCheckTrappedFlag 3125 (1, 0) level=3 signoff=0", "GOVCheckTrappedFlag 3125 (3, 0) level=3 signoff=0",
                "GOVCheckTrappedFlag 3125 (2, 0) level=3 signoff=0"}),
         0},
        // No value is a problem: no check, and the fix applies to every
        // document.
        {{{3014, "1"}, {3203, "1"}, {3204, "0"}, {2001, "1"}},
         Lines({kSelectAll, "GOVChangeTrappedFlag 2049 (1, 0) level=2 signoff=0"}), 0},
        // An unknown value to write: no fix.
        {{{3014, "1"}, {3016, "1"}, {3203, "1"}, {3204, "3"}},
         Lines({kSelectAll, "GOVCheckTrappedFlag 3125 (3, 0) level=2 signoff=0"}), 2},
        {{{3014, "0"}, {3015, "1"}, {3203, "1"}}, "", 0},
    };
    for (const auto& row : rows) {
        int32_t result = -1;
        EXPECT_EQ(Dump(row.settings, result), row.dump);
        EXPECT_EQ(result, row.result);
    }
}

// The whole category: fixes first, each builder's in the order of the
// builders, then the checks.
TEST_F(GmDocumentFormatBuilderTest, TheCategoryInOrder) {
    int32_t result = -1;
    EXPECT_EQ(Dump({{3000, "1"}, {3001, "1"}, {3003, "3"}, {3002, "0"}, {31208, "1"}, {31209, "3"}, {3010, "1"},
                    {3011, "1"}, {3012, "1"}, {3202, "1"}, {3014, "1"}, {3016, "1"}},
                   result),
              Lines({"GOVSelectByPDFVersion 3206 (9, 1) level=1 signoff=0",
                     "GOVChangePDFVersion 3207 (1, 5) level=1 signoff=0", kSelectAll,
                     "GOVChangeBinding 2086 (2) level=1 signoff=0", kSelectAll,
                     "GOVCheckPDFVersion 1120 (9, 5) level=2 signoff=0", kSelectAll,
                     "GOVCheckDocumentFlags 1162 (2, 1) level=2 signoff=0", kSelectAll,
                     "GOVCheckDocumentFlags 1161 (1, 1) level=2 signoff=0", kSelectAll,
                     "GOVCheckTrappedFlag 3125 (3, 0) level=2 signoff=0"}));
    EXPECT_EQ(result, 0);
    // The category switch off builds nothing of it.
    EXPECT_EQ(Build(&Profile({{1000, "0"}, {3000, "1"}, {3010, "1"}})), "");
}

}  // namespace
