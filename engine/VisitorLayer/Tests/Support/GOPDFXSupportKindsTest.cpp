// The PDF/A and PDF/X kinds of the standards' version codes.
#include <gtest/gtest.h>

#include "GOPDFXSupport.h"

// Codes 6 and 7 alone count as PDF/A here; the out-of-range 8 and -1 fall to PDF/X, so neither
// predicate proves a code is supported.
TEST(GOPDFXSupportKindsTest, VersionCodesAndLevels) {
    const struct {
        int32_t code;
        bool pdfa;
    } codes[] = {{0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {5, false},
                 {6, true},  {7, true},  {8, false}, {-1, false}};
    for (const auto& row : codes) {
        EXPECT_EQ(GOPDFXSupport::IsPDFAKind(row.code), row.pdfa) << row.code;
        EXPECT_EQ(GOPDFXSupport::IsPDFXKind(row.code), !row.pdfa) << row.code;
    }
    // Levels 2 to 4 map to 7; the others tried, -1 included, give 6.
    const int32_t levels[][2] = {{0, 6}, {1, 6}, {2, 7}, {3, 7}, {4, 7}, {5, 6}, {-1, 6}};
    for (const auto& row : levels) EXPECT_EQ(GOPDFXSupport::PDFAKindOfLevel(row[0]), row[1]) << row[0];
}
