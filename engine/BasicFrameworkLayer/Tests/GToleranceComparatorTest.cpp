/*
 * Checks the tolerance comparator against a table of operator codes and values, against the plain
 * comparator when the tolerance is zero, and with NaN on either side.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GToleranceComparator.h"

namespace {

struct GToleranceComparatorRow {
    int32_t op;
    double value;
    bool expected;
};

}  // namespace

// Reference 1, tolerance 0.25 (exact in binary): each operator at and around the edges of its band.
TEST(GToleranceComparatorTest, EachOperatorHonoursTheTolerance) {
    // The band runs from 0.75 to 1.25 and includes both edges. Operators 1 and 6 want a value
    // strictly below or above it, 2 and 5 also accept the whole band, 3 wants a value inside and 4
    // one outside. The codes 0 and 7 give false even for equal values.
    const GToleranceComparatorRow rows[] = {
        {1, 0.7, true},   {1, 0.75, false}, {1, 1.0, false},  {2, 1.25, true},  {2, 1.3, false},
        {3, 0.75, true},  {3, 1.25, true},  {3, 1.3, false},  {3, 0.7, false},  {4, 1.1, false},
        {4, 1.3, true},   {4, 0.7, true},   {5, 0.75, true},  {5, 0.7, false},  {6, 1.25, false},
        {6, 1.3, true},   {0, 1.0, false},  {7, 1.0, false},
    };
    for (const GToleranceComparatorRow& row : rows) {
        const GToleranceComparator comparator(static_cast<GComparatorBase::Operator>(row.op), 0.25);
        EXPECT_EQ(comparator.Compare(row.value, 1.0), row.expected) << row.op << " " << row.value;
    }
}

TEST(GToleranceComparatorTest, WithoutToleranceItIsThePlainComparator) {
    for (int32_t op = 1; op <= 6; ++op) {
        const auto code = static_cast<GComparatorBase::Operator>(op);
        const GToleranceComparator tolerant(code, 0);
        const GComparator<double> plain(code);
        for (double value : {0.5, 1.0, 1.5}) EXPECT_EQ(tolerant.Compare(value, 1.0), plain.Compare(value, 1.0)) << op;
    }
}

TEST(GToleranceComparatorTest, NotANumberComparesFalse) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int32_t op = 1; op <= 6; ++op) {
        const GToleranceComparator comparator(static_cast<GComparatorBase::Operator>(op), 0.1);
        // This holds for operator 4 as well, although the language's own != is true for NaN.
        EXPECT_FALSE(comparator.Compare(nan, 1.0)) << op;
        EXPECT_FALSE(comparator.Compare(1.0, nan)) << op;
    }
}
