/*
 * Checks BoxReducer, which averages f by f blocks of samples into one output sample per channel
 * and rounds halves up. Reduce takes the lines, the samples per line, the number of lines present
 * and the output. Blocks cut short at an edge repeat the last column or line, so the divisor stays
 * f × f.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "BoxReducer.h"

namespace {

using namespace KvelImg;
using Bytes = std::vector<uint8_t>;

TEST(BoxReducerTest, ThePartsCases) {
    BoxReducer two(2, 3, 1);
    EXPECT_EQ(two.GetOutputWidth(), 2);
    // The second block has one column only, so 30 and 50 count twice: (30 + 30 + 50 + 50 + 2) >> 2
    // = 40.
    const Bytes lines = {10, 20, 30, 30, 40, 50};
    Bytes out(2);
    two.Reduce(lines.data(), 3, 2, out.data());
    EXPECT_EQ(out, (Bytes{25, 40}));

    // One line at f = 4 counts four times.
    BoxReducer four(4, 4, 1);
    const Bytes one = {1, 2, 3, 4};
    Bytes single(1);
    four.Reduce(one.data(), 4, 1, single.data());
    EXPECT_EQ(single[0], 3);  // (4 × 10 + 8) >> 4

    struct Case {
        Bytes block;
        uint8_t expected;
    };
    for (const Case& c : {Case{{255, 255, 255, 255}, 255}, Case{{0, 0, 0, 1}, 0}, Case{{0, 0, 1, 1}, 1}}) {
        BoxReducer r(2, 2, 1);
        r.Reduce(c.block.data(), 2, 2, single.data());
        EXPECT_EQ(single[0], c.expected);
    }
    EXPECT_EQ(ReducedSize(1, 16), 1);
    EXPECT_EQ(ReducedSize(17, 16), 2);
    EXPECT_EQ(ReducedSize(0, 4), 1);
    EXPECT_EQ(LevelFactor(3), 8);
    EXPECT_EQ(LevelFactor(0), 1);
    EXPECT_THROW(LevelFactor(5), std::logic_error);
}

TEST(BoxReducerTest, ChannelsStayApartAndSixteenKeepsWithinSixteenBits) {
    BoxReducer r(2, 2, 3);
    const Bytes lines = {0, 100, 255, 10, 100, 255, 20, 100, 255, 30, 100, 253};
    Bytes out(3);
    r.Reduce(lines.data(), 6, 2, out.data());
    EXPECT_EQ(out, (Bytes{15, 100, 255}));  // 254.5 rounds up
    BoxReducer big(16, 16, 1);
    // The largest sum is 256 × 255 = 65280, and with the rounding term 128 it is 65408, still
    // below 65536.
    const Bytes full(256, 255);
    Bytes one(1);
    big.Reduce(full.data(), 16, 16, one.data());
    EXPECT_EQ(one[0], 255);
}

TEST(BoxReducerTest, RefusedFactorsAndCounts) {
    for (int32_t f : {0, 1, 3, 32, -2})
        EXPECT_THROW(BoxReducer(f, 4, 1), std::logic_error) << f;
    EXPECT_THROW(BoxReducer(2, 0, 1), std::logic_error);
    EXPECT_THROW(BoxReducer(2, 4, 0), std::logic_error);
    BoxReducer r(4, 4, 1);
    // Eight lines of data exist, so five lines are refused for exceeding the factor 4.
    const Bytes lines(32, 1);
    Bytes out(1);
    EXPECT_THROW(r.Reduce(lines.data(), 4, 0, out.data()), std::logic_error);
    EXPECT_THROW(r.Reduce(lines.data(), 4, 5, out.data()), std::logic_error);
    EXPECT_NE(BoxReducer::Create(8, 9, 2), nullptr);
}

}  // namespace
