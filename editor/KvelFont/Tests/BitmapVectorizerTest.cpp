// Image masks traced into outlines: the boundaries of single rows, the row
// positions, and random masks whose outlines cover exactly their zero
// pixels (area, and an even-odd test at every pixel centre).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "BitmapVectorizer.h"
#include "Compound.h"
#include "GBuffer.h"
#include "GMemoryInStream.h"
#include "KvelDB.h"

namespace {

using KvelFont::BitmapVectorizer;
using KvelFont::TraceMaskRows;

// Positions in database units, 1,000 to a pixel, with the row value falling as the mask's row
// index grows. They are doubles so that the crossing formulas below divide without integer
// truncation.
struct Corner {
    double row;
    double column;
};

// Gives one contour per outline, in the compound's order, joining the points of all its path
// segments. Every point is taken as a polygon corner, so the helpers below hold only for outlines
// with straight edges.
std::vector<std::vector<Corner>> ContoursOf(const KvelObj::Compound& compound) {
    std::vector<std::vector<Corner>> contours;
    for (const KvelObj::Outline* outline : compound) {
        contours.emplace_back();
        KvelDB::ChildCursor cursor = KvelDB::childfirst(outline);
        while (KvelDB::Object* child = KvelDB::childnext(cursor)) {
            // Children of any other kind carry no corners and are passed over.
            auto* segment = dynamic_cast<KvelDB::PathSegment*>(child);
            if (!segment) continue;
            for (const KvelDB::DBPoint& p : segment->points->points)
                contours.back().push_back({static_cast<double>(p.Row()), static_cast<double>(p.column)});
        }
    }
    return contours;
}

// Counts the edges that a ray from the point towards higher columns crosses; each crossing flips
// the answer, so a hole inside an outline reads as outside.
bool EvenOddInside(const std::vector<std::vector<Corner>>& contours, double row, double column) {
    bool inside = false;
    for (const auto& c : contours) {
        // The edge runs from corner j to corner i, beginning with the closing edge from last to
        // first. For an empty contour j wraps round, but the loop ends before it is used.
        for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
            // The strict comparison on both ends counts a corner lying exactly on the ray's row
            // once, and it skips horizontal edges, which would make the division below divide by
            // zero.
            if ((c[i].row > row) != (c[j].row > row)) {
                const double at = c[j].column + (row - c[j].row) * (c[i].column - c[j].column) / (c[i].row - c[j].row);
                if (column < at) inside = !inside;
            }
        }
    }
    return inside;
}

// The area the outlines enclose under the even-odd rule: band by band
// between the rows where corners lie, the crossings of each band's middle.
double AreaOf(const KvelObj::Compound& compound) {
    const auto contours = ContoursOf(compound);
    std::vector<double> rows;
    for (const auto& c : contours)
        for (const Corner& p : c) rows.push_back(p.row);
    std::sort(rows.begin(), rows.end());
    // Without duplicates each band has a height above zero, and its middle never falls on a
    // corner.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    double area = 0;
    for (size_t b = 0; b + 1 < rows.size(); ++b) {
        // No corner lies inside a band, so an edge either spans it or misses it. Widths change
        // linearly there, which makes the width at the middle times the height the exact area.
        const double middle = (rows[b] + rows[b + 1]) / 2;
        std::vector<double> crossings;
        for (const auto& c : contours)
            for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++)
                if ((c[i].row > middle) != (c[j].row > middle))
                    crossings.push_back(c[j].column + (middle - c[j].row) * (c[i].column - c[j].column) / (c[i].row - c[j].row));
        std::sort(crossings.begin(), crossings.end());
        // Closed contours cross the middle an even number of times, so sorted crossings pair up as
        // entry and exit. One pixel gives 10000000 and 10001000 over a height of 1,000, hence 1e6.
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) area += (crossings[k + 1] - crossings[k]) * (rows[b + 1] - rows[b]);
    }
    return area;
}

// Takes one byte a pixel, row after row. The stream's length is that of the mask, not width times
// height, so a test can declare more rows than it supplies. The result is null when nothing is
// traced.
std::unique_ptr<KvelObj::Compound> Trace(const std::vector<uint8_t>& mask, int32_t width, int32_t height) {
    const GBuffer data(mask.data(), static_cast<int32_t>(mask.size()));
    GMemoryInStream rows(data);
    return std::unique_ptr<KvelObj::Compound>(TraceMaskRows(rows, width, height));
}

// A boundary is 10000000 + 1000 * column, written at the start and just past the end of each run.
// In 0, 1, 0, 0 the zeros cover columns 0 to 1 and 2 to 4, which gives four boundaries before the
// end mark.
TEST(BitmapVectorizerTest, RowsGiveTheRunsOfZeroBytes) {
    const int32_t end = KvelSetop::kRowEnd;
    const struct {
        std::vector<uint8_t> bytes;
        std::vector<int32_t> boundaries;
    } rows[] = {
        {{0, 1, 0, 0}, {10000000, 10001000, 10002000, 10004000, end}},
        {{1, 1, 1}, {end}},
        {{0, 0, 0}, {10000000, 10003000, end}},
        {{5}, {end}},
        {{0}, {10000000, 10001000, end}},
    };
    for (const auto& r : rows) {
        std::vector<int32_t> row(r.bytes.size() + 2, -1);
        BitmapVectorizer::RowBoundaries(r.bytes.data(), static_cast<int32_t>(r.bytes.size()), row.data());
        // Entries after the end mark are not compared.
        row.resize(r.boundaries.size());
        EXPECT_EQ(row, r.boundaries);
    }
    // Alternating from a zero to a zero: 2k + 2 boundaries and the end mark
    // fill the width + 2 entries exactly.
    for (int32_t k = 0; k < 20; ++k) {
        // For k = 1 the bytes are 0, 1, 0: four boundaries and the end mark in five entries, with
        // 10003000 at index 3.
        const int32_t width = 2 * k + 1;
        std::vector<uint8_t> bytes(static_cast<size_t>(width));
        for (int32_t c = 0; c < width; ++c) bytes[static_cast<size_t>(c)] = c % 2;
        std::vector<int32_t> row(static_cast<size_t>(width + 2), -1);
        BitmapVectorizer::RowBoundaries(bytes.data(), width, row.data());
        EXPECT_EQ(row.back(), end);
        EXPECT_EQ(row[static_cast<size_t>(width)], 10000000 + 1000 * width);
    }
    // A mask that paints its ones traces the runs of non-zero bytes.
    const struct {
        std::vector<uint8_t> bytes;
        std::vector<int32_t> boundaries;
    } ones[] = {
        {{0, 1, 0, 0}, {10001000, 10002000, end}},
        {{1, 1, 1}, {10000000, 10003000, end}},
        {{0, 0, 0}, {end}},
        {{5, 0}, {10000000, 10001000, end}},
    };
    for (const auto& r : ones) {
        std::vector<int32_t> row(r.bytes.size() + 2, -1);
        BitmapVectorizer::RowBoundaries(r.bytes.data(), static_cast<int32_t>(r.bytes.size()), row.data(), true);
        row.resize(r.boundaries.size());
        EXPECT_EQ(row, r.boundaries);
    }
    EXPECT_EQ(BitmapVectorizer::RowPosition(0), 30000000);
    EXPECT_EQ(BitmapVectorizer::RowPosition(5), 29995000);
}

TEST(BitmapVectorizerTest, OneZeroPixelIsOneSquarePoint) {
    auto traced = Trace({0}, 1, 1);
    ASSERT_TRUE(traced);
    const auto contours = ContoursOf(*traced);
    ASSERT_EQ(contours.size(), 1u);
    const KvelDB::Box box = KvelDB::boxof(*traced->begin());
    EXPECT_EQ(box.bottom - box.top, 1000);
    EXPECT_EQ(box.right - box.left, 1000);
    EXPECT_EQ(box.left, 10000000);
    EXPECT_DOUBLE_EQ(AreaOf(*traced), 1e6);
    EXPECT_FALSE(Trace({1}, 1, 1));
}

TEST(BitmapVectorizerTest, RandomMasksAreCoveredExactly) {
    // The fixed seed and plain remainders repeat the same masks with every standard library; the
    // library's distributions would not promise that.
    std::mt19937 random(278);
    for (int round = 0; round < 200; ++round) {
        const int32_t width = 1 + static_cast<int32_t>(random() % 64), height = 1 + static_cast<int32_t>(random() % 64);
        // A byte is zero with a chance of (density + 1) / 4, so density 3 gives a mask of zeros
        // only.
        const unsigned density = random() % 4;
        std::vector<uint8_t> mask(static_cast<size_t>(width * height));
        int64_t zeros = 0;
        for (auto& b : mask) {
            b = (random() % 4) <= density ? 0 : static_cast<uint8_t>(1 + random() % 255);
            zeros += b == 0;
        }
        SCOPED_TRACE(::testing::Message() << "round " << round << " " << width << "x" << height);
        auto traced = Trace(mask, width, height);
        if (zeros == 0) {
            EXPECT_FALSE(traced);
            continue;
        }
        ASSERT_TRUE(traced);
        EXPECT_DOUBLE_EQ(AreaOf(*traced), 1e6 * static_cast<double>(zeros));
        // The area alone would also match pixels traced in the wrong place, so each pixel is
        // checked too.
        const auto contours = ContoursOf(*traced);
        int wrong = 0;
        for (int32_t r = 0; r < height; ++r)
            for (int32_t c = 0; c < width; ++c) {
                // The centre is half a pixel from the nearest pixel edge: row 2, column 3 is
                // tested at 29997500, 10003500.
                const bool inside = EvenOddInside(contours, 30000000 - 1000.0 * r - 500, 10000000 + 1000.0 * c + 500);
                wrong += inside != (mask[static_cast<size_t>(r * width + c)] == 0);
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(BitmapVectorizerTest, ShortAndHostileMasksEndCleanly) {
    // Ten rows declared, three given: the three are traced.
    auto traced = Trace(std::vector<uint8_t>(3 * 4, 0), 4, 10);
    ASSERT_TRUE(traced);
    EXPECT_DOUBLE_EQ(AreaOf(*traced), 12e6);
    // A 100,000 by 100,000 mask of a few bytes, an empty mask, no rows.
    EXPECT_FALSE(Trace({0, 0, 0}, 100000, 100000));
    // Three bytes do not fill one row of 3,000, so there is no whole row to trace.
    EXPECT_FALSE(Trace({0, 0, 0}, 3000, 100000));
    EXPECT_FALSE(Trace({}, 0, 0));
    EXPECT_FALSE(Trace({0}, 1, 0));
    EXPECT_FALSE(Trace({0}, -1, 5));
    // Here the three bytes are exactly one row, and it is traced although 100,000 are declared.
    auto one = Trace({0, 0, 0}, 3, 100000);
    ASSERT_TRUE(one);
    EXPECT_DOUBLE_EQ(AreaOf(*one), 3e6);
}

}  // namespace
