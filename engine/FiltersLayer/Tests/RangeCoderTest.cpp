/*
 * Checks how samples of a given bit depth map linearly onto component ranges and back. Decoder and
 * encoder are built from the same table of minimum and maximum pairs, and the second argument of
 * their calls picks the pair. The encoder is tested both in its plain form and in the form that
 * clamps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "RangeDecoder.h"
#include "RangeEncoder.h"

namespace {

GTable<double> RangeCoderPairs(std::initializer_list<double> values) {
    GTable<double> out;
    for (double v : values) out.Append(v);
    return out;
}

TEST(RangeCoderTest, TheLargestSampleHasEveryBitSet) {
    struct Case {
        int32_t bits;
        uint32_t max;
    };
    // 32 bits is the edge case: shifting a 32-bit 1 by 32 is undefined in C++, so the full width
    // cannot come from the plain formula in that type.
    for (const Case& c : {Case{1, 1u}, Case{8, 255u}, Case{16, 65535u}, Case{31, 0x7fffffffu}, Case{32, 0xffffffffu}})
        EXPECT_EQ(RangeDecoder::MaxSampleValue(c.bits), c.max) << c.bits;
}

TEST(RangeCoderTest, SamplesMapOntoTheirRanges) {
    const GTable<double> ranges = RangeCoderPairs({0, 1, -100, 100});
    const RangeDecoder decoder(ranges, 8);
    EXPECT_DOUBLE_EQ(decoder.Decode(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(decoder.Decode(255, 0), 1.0);
    EXPECT_DOUBLE_EQ(decoder.Decode(51, 0), 0.2);
    EXPECT_DOUBLE_EQ(decoder.Decode(0, 1), -100.0);
    EXPECT_DOUBLE_EQ(decoder.Decode(255, 1), 100.0);

    const RangeEncoder encoder(ranges, 8);
    EXPECT_EQ(encoder.Encode(1.0, 0), 255u);
    EXPECT_EQ(encoder.Encode(0.2, 0), 51u);
    // Truncated toward zero: 0.5 * 255 = 127.5.
    EXPECT_EQ(encoder.Encode(0.5, 0), 127u);
    // (0 + 100) / 200 * 255 = 127.5, truncated as well.
    EXPECT_EQ(encoder.Encode(0.0, 1), 127u);
    // Every sample survives a round trip.
    for (uint32_t s = 0; s < 256; ++s) EXPECT_EQ(encoder.EncodeClamped(decoder.Decode(s, 0) + 1e-9, 0), s);
}

TEST(RangeCoderTest, ThirtyTwoBitsUseTheWholeUnsignedRange) {
    const GTable<double> ranges = RangeCoderPairs({0, 1});
    const RangeEncoder encoder(ranges, 32);
    const RangeDecoder decoder(ranges, 32);
    EXPECT_EQ(encoder.Encode(1.0, 0), 0xffffffffu);
    EXPECT_DOUBLE_EQ(decoder.Decode(0xffffffffu, 0), 1.0);
    // 0x80000000 / 0xffffffff lies about 1.2e-10 above one half, hence the tolerance.
    EXPECT_NEAR(decoder.Decode(0x80000000u, 0), 0.5, 1e-9);
}

TEST(RangeCoderTest, OnlyTheClampedFormKeepsValuesOutsideTheRangeAtItsEnds) {
    const GTable<double> ranges = RangeCoderPairs({0, 1});
    const RangeEncoder encoder(ranges, 8);
    // The plain form keeps the formula's value, which a writer of 8 bits
    // would cut to its low bits.
    EXPECT_EQ(encoder.Encode(1.2, 0), 306u);
    // -0.1 * 255 = -25.5 truncates to -25, which as an unsigned number is 4294967271.
    EXPECT_EQ(encoder.Encode(-0.1, 0), static_cast<uint32_t>(-25));
    EXPECT_EQ(encoder.EncodeClamped(1.2, 0), 255u);
    EXPECT_EQ(encoder.EncodeClamped(-0.1, 0), 0u);
    // NaN compares false with both ends of the range, so comparisons alone would not catch it; the
    // expected sample is 0.
    EXPECT_EQ(encoder.EncodeClamped(NAN, 0), 0u);
    // An empty range gives no division by zero.
    const RangeEncoder flat(RangeCoderPairs({0.5, 0.5}), 8);
    EXPECT_EQ(flat.Encode(0.5, 0), 0u);
    EXPECT_EQ(flat.EncodeClamped(0.7, 0), 0u);
}

}  // namespace
