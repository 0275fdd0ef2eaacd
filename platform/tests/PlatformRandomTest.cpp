#include "platform/PlatformRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

TEST(PlatformRandom, FillsEveryByteAndDiffersBetweenCalls) {
    // Sixteen bytes as for an initialisation vector: 2^-128 chance of a false
    // failure for the difference, and a byte that stays at its guard value in
    // every one of several calls would mean it was never written.
    std::set<std::array<uint8_t, 16>> seen;
    std::array<bool, 16> changed{};
    for (int call = 0; call < 8; ++call) {
        std::array<uint8_t, 16> bytes;
        bytes.fill(0xA5);
        ASSERT_EQ(ovplatform::RandomBytes(bytes.data(), bytes.size()), 0u);
        for (size_t i = 0; i < bytes.size(); ++i) changed[i] = changed[i] || bytes[i] != 0xA5;
        seen.insert(bytes);
    }
    EXPECT_EQ(seen.size(), 8u);
    for (bool c : changed) EXPECT_TRUE(c);
}

TEST(PlatformRandom, LargeAndEmptyRequests) {
    // More than one call of the generator delivers at once for large sizes.
    std::vector<uint8_t> big(1 << 20, 0);
    ASSERT_EQ(ovplatform::RandomBytes(big.data(), big.size()), 0u);
    size_t zeros = 0;
    for (uint8_t b : big) zeros += b == 0;
    // Expected about 4096; far fewer than an unwritten tail would leave.
    EXPECT_LT(zeros, 6000u);
    EXPECT_EQ(ovplatform::RandomBytes(nullptr, 0), 0u);
}
