/*
 * Checks the converters between packed samples, bytes and floats, and then the bit string, against
 * hand-worked tables and random data. Packed samples run from the high bit of a byte down, and a
 * last byte that is not full ends in zero bits. The tables that produce bytes leave one more byte
 * than the conversion should fill and look at it afterwards to catch an overrun. The random tests
 * use fixed seeds, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "SampleConverters.h"

namespace {

using namespace KvelImg;
using Bytes = std::vector<uint8_t>;

// Widening to a byte multiplies by 255 over the depth's highest value: 2-bit 0x1B holds 0, 1, 2, 3
// and gives 0, 85, 170, 255, and 4-bit 7 gives 7 × 17 = 119. Depths of 16 and 32 keep just the
// first byte of a sample.
TEST(SampleConvertersTest, PackedToBytes) {
    struct Case {
        int32_t bits;
        Bytes packed;
        size_t count;
        Bytes expected;
    };
    const std::vector<Case> cases = {
        {1, {0xA5, 0xC0}, 10, {255, 0, 255, 0, 0, 255, 0, 255, 255, 255}},
        {2, {0x1B}, 4, {0, 85, 170, 255}},
        {4, {0x0F}, 2, {0, 255}},
        {4, {0x7F, 0x30}, 3, {119, 255, 51}},
        {8, {1, 2, 3}, 3, {1, 2, 3}},
        {16, {0x12, 0x34, 0xFF, 0x00}, 2, {0x12, 0xFF}},
        {32, {0xAB, 1, 2, 3, 0xCD, 4, 5, 6}, 2, {0xAB, 0xCD}},
    };
    for (const Case& c : cases) {
        Bytes out(c.count + 1, 0x77);
        BitToOneByteConverter(c.bits).Convert(out.data(), c.packed.data(), c.count);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<long>(c.count)), c.expected) << c.bits;
        EXPECT_EQ(out.back(), 0x77) << c.bits;
    }
    // With a count of 0 the null source is not read and the output byte stays as it was.
    Bytes untouched(1, 0x77);
    BitToOneByteConverter(1).Convert(untouched.data(), nullptr, 0);
    EXPECT_EQ(untouched[0], 0x77);
}

// Narrowing rounds down: at 4 bits 254 × 15 / 255 = 14.9 becomes 14, and at 1 bit only 255 sets
// the bit. Depths above 8 repeat the byte, so 0xAB becomes 0xABAB.
TEST(SampleConvertersTest, BytesToPacked) {
    struct Case {
        int32_t bits;
        Bytes bytes;
        Bytes expected;
    };
    const std::vector<Case> cases = {
        {1, {0, 128, 254, 255}, {0x10}},
        {2, {0, 128, 254, 255}, {0x1B}},
        {4, {0, 128, 254, 255}, {0x07, 0xEF}},
        {4, {255, 255, 255}, {0xFF, 0xF0}},
        {1, {255, 255, 255, 255, 255, 255, 255, 255, 255}, {0xFF, 0x80}},
        {8, {9, 8}, {9, 8}},
        {16, {0xAB}, {0xAB, 0xAB}},
        {32, {0xAB}, {0xAB, 0xAB, 0xAB, 0xAB}},
    };
    for (const Case& c : cases) {
        Bytes out(c.expected.size() + 1, 0x77);
        OneByteToBitConverter(c.bits).Convert(out.data(), c.bytes.data(), c.bytes.size());
        EXPECT_EQ(Bytes(out.begin(), out.end() - 1), c.expected) << c.bits;
        EXPECT_EQ(out.back(), 0x77) << c.bits;
    }
    Bytes both(6);
    const Bytes one = {0x12, 0x34};
    ExpandOneByteTo16(both.data(), one.data(), 2);
    EXPECT_EQ(Bytes(both.begin(), both.begin() + 4), (Bytes{0x12, 0x12, 0x34, 0x34}));
    Bytes four(4);
    ExpandOneByteTo32(four.data(), one.data(), 1);
    EXPECT_EQ(four, (Bytes{0x12, 0x12, 0x12, 0x12}));
    Bytes inverted = {0, 0x0F, 0xFF};
    InvertBytes(inverted.data(), inverted.size());
    EXPECT_EQ(inverted, (Bytes{0xFF, 0xF0, 0}));
}

TEST(SampleConvertersTest, PackedToFloat) {
    struct Case {
        int32_t bits;
        Bytes packed;
        std::vector<double> expected;
    };
    // A 16-bit sample is divided by 65535, so 0x8000 gives slightly more than 0.5, and the 1e-7
    // tolerance can tell the two apart. At 32 bits it cannot tell division by 2^32 from division
    // by 2^32 - 1.
    const std::vector<Case> cases = {
        {1, {0x80}, {1.0, 0.0}},
        {2, {0x6C}, {1.0 / 3, 2.0 / 3, 1.0, 0.0}},
        {4, {0xF5}, {1.0, 5.0 / 15}},
        {8, {255, 51}, {1.0, 0.2}},
        {16, {0xFF, 0xFF, 0x80, 0x00}, {1.0, 32768.0 / 65535}},
        {32, {0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0, 0, 0}, {0.99999999977, 0.5}},
    };
    for (const Case& c : cases) {
        std::vector<float> out(c.expected.size());
        BitToFloatConverter(c.bits).Convert(out.data(), c.packed.data(), out.size());
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR(out[i], c.expected[i], 1e-7) << c.bits << " " << i;
    }
}

TEST(SampleConvertersTest, FloatToPackedRoundsAndSaturates) {
    struct Case {
        int32_t bits;
        std::vector<float> values;
        Bytes expected;
    };
    // Values are scaled by the depth's highest value and rounded to nearest, halves up, where the
    // byte route rounds down: 0.5 × 255 = 127.5 gives 128, and 0.5 × 15 = 7.5 gives 8. NaN lands
    // on 0.
    const std::vector<Case> cases = {
        {8, {0.5f, 0.0f, 1.0f}, {128, 0, 255}},
        {1, {0.5f, 0.49f, 1.0f}, {0xA0}},
        {2, {1.0f / 3, 1.0f}, {0x70}},
        {4, {1.0f, 0.5f, 0.2f}, {0xF8, 0x30}},
        {16, {0.5f}, {0x80, 0x00}},
        // Out of range and NaN saturate to the ends of the depth.
        {8, {-0.3f, 1.7f, NAN, -1e30f, 1e30f}, {0, 255, 0, 0, 255}},
        {1, {-2.0f, 3.0f}, {0x40}},
        {4, {2.0f, -1.0f}, {0xF0}},
        {16, {1.5f, -0.5f}, {0xFF, 0xFF, 0, 0}},
        // 1.0 × 2^32 does not fit in four bytes.
        {32, {1.0f, 0.5f, 2.0f}, {0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        Bytes out(c.expected.size() + 1, 0x77);
        FloatToBitConverter(c.bits).Convert(out.data(), c.values.data(), c.values.size());
        EXPECT_EQ(Bytes(out.begin(), out.end() - 1), c.expected) << c.bits;
        EXPECT_EQ(out.back(), 0x77) << c.bits;
    }
}

TEST(SampleConvertersTest, UnsupportedDepthsFailOnlyWhenConverting) {
    for (int32_t bits : {0, 3, 12, 64}) {
        BitToOneByteConverter toByte(bits);
        OneByteToBitConverter toBit(bits);
        BitToFloatConverter toFloat(bits);
        FloatToBitConverter fromFloat(bits);
        Bytes in(16, 0x55), out(16, 0x77);
        std::vector<float> floats(4, 0.5f);
        const Bytes untouched = out;
        // Returns the text of the logic_error, or an empty string when nothing was thrown, so a
        // conversion that goes through fails the comparison. Another exception type passes through
        // and fails the test.
        auto message = [](const std::function<void()>& call) {
            try {
                call();
            } catch (const std::logic_error& error) {
                return std::string(error.what());
            }
            return std::string();
        };
        EXPECT_EQ(message([&] { toByte.Convert(out.data(), in.data(), 4); }),
                  "<KvelImg::BitToOneByteConverter> bps not implemented");
        EXPECT_EQ(message([&] { toBit.Convert(out.data(), in.data(), 4); }),
                  "<KvelImg::OneByteToBitConverter> bps not implemented");
        EXPECT_EQ(message([&] { toFloat.Convert(floats.data(), in.data(), 4); }), "bps not implemented");
        EXPECT_EQ(message([&] { fromFloat.Convert(out.data(), floats.data(), 4); }), "bps not implemented");
        EXPECT_EQ(out, untouched);
    }
}

TEST(SampleConvertersTest, RandomRoundTrips) {
    std::mt19937 random(275);
    // Depths up to 8 survive the trip because the widening is exact: 2-bit 2 becomes 170, and 170
    // × 3 / 255 is 2 again. At 16 bits the byte would lose the low half.
    for (int32_t bits : {1, 2, 4, 8}) {
        for (int run = 0; run < 50; ++run) {
            const size_t count = random() % 70 + 1;
            const size_t packedBytes = (count * static_cast<size_t>(bits) + 7) / 8;
            Bytes packed(packedBytes);
            for (uint8_t& b : packed)
                b = static_cast<uint8_t>(random());
            // The spare low bits carry no meaning; they come back zero.
            const int spare = static_cast<int>(packedBytes * 8 - count * static_cast<size_t>(bits));
            packed.back() = static_cast<uint8_t>(packed.back() & (0xFF << spare));
            Bytes bytes(count), back(packedBytes);
            BitToOneByteConverter(bits).Convert(bytes.data(), packed.data(), count);
            OneByteToBitConverter(bits).Convert(back.data(), bytes.data(), count);
            ASSERT_EQ(back, packed) << bits << " " << count;
        }
    }
    // A float has 24 significant bits, enough for 16-bit samples to return unchanged, but not for
    // 32-bit ones.
    for (int32_t bits : {8, 16}) {
        const size_t count = 4096;
        Bytes packed(count * static_cast<size_t>(bits) / 8), back(packed.size());
        for (uint8_t& b : packed)
            b = static_cast<uint8_t>(random());
        std::vector<float> floats(count);
        BitToFloatConverter(bits).Convert(floats.data(), packed.data(), count);
        FloatToBitConverter(bits).Convert(back.data(), floats.data(), count);
        ASSERT_EQ(back, packed) << bits;
    }
}

// A bit string read back as a list of bits.
std::vector<bool> BitsOf(const BitString& string) {
    std::vector<bool> bits;
    for (int32_t i = 0; i < string.GetBits(); ++i)
        bits.push_back((string.GetBytes()[i / 8] >> (7 - i % 8)) & 1);
    return bits;
}

// Starts from ones and clears the false bits, so the spare bits and the additional byte still hold
// ones when Create gets them. Create has to drop them: 5 bits leave three ones that must come out
// as zero. The additional byte also gives an empty list a real pointer.
BitString StringOf(const std::vector<bool>& bits) {
    Bytes bytes((bits.size() + 7) / 8 + 1, 0xFF);
    for (size_t i = 0; i < bits.size(); ++i)
        if (!bits[i])
            bytes[i / 8] = static_cast<uint8_t>(bytes[i / 8] & ~(0x80 >> (i % 8)));
    BitString string;
    string.Create(bytes.data(), static_cast<int32_t>(bits.size()));
    return string;
}

// For 13 bits the mask is 0xFF >> 5 = 0x07, the low three bits of the second byte. Skipping
// multiples of 8 also avoids index -1 on an empty string.
void ExpectSpareBitsZero(const BitString& string) {
    if (string.GetBits() % 8 != 0) {
        EXPECT_EQ(string.GetBytes()[string.GetByteLength() - 1] & (0xFF >> (string.GetBits() % 8)), 0);
    }
    EXPECT_EQ(string.GetByteLength(), (string.GetBits() + 7) / 8);
}

TEST(BitStringTest, InvertAppendAndTakeFront) {
    const Bytes ones = {0xFF, 0xFF};
    BitString thirteen;
    thirteen.Create(ones.data(), 13);
    EXPECT_EQ(thirteen.GetBytes()[1], 0xF8);
    // Inverting flips the 13 bits alone; flipping the whole second byte would leave 0x07 there.
    thirteen.Invert();
    EXPECT_EQ(thirteen.GetBytes()[0], 0);
    EXPECT_EQ(thirteen.GetBytes()[1], 0);
    thirteen.Invert();
    EXPECT_EQ(thirteen.GetBytes()[1], 0xF8);
    BitString five;
    five.Create(ones.data(), 5);
    thirteen.Append(five);
    EXPECT_EQ(thirteen.GetBits(), 18);
    EXPECT_EQ(thirteen.GetByteLength(), 3);
    EXPECT_EQ(thirteen.GetBytes()[2], 0xC0);
    BitString twenty;
    twenty.Create(20);
    std::memset(twenty.GetBytes(), 0x5A, 3);
    const std::vector<bool> before = BitsOf(thirteen);
    // The argument's length says how many bits to take. Twenty are more than the 18 held, so both
    // strings stay as they were.
    thirteen.TakeFront(twenty);
    EXPECT_EQ(BitsOf(thirteen), before);
    EXPECT_EQ(twenty.GetBits(), 20);
    EXPECT_EQ(twenty.GetBytes()[0], 0x5A);

    BitString copy = thirteen;
    EXPECT_EQ(BitsOf(copy), BitsOf(thirteen));
    // Reserve counts in bits and the capacity in bytes, 200 / 8 = 25; a smaller request does not
    // shrink it.
    copy.Reserve(200);
    EXPECT_EQ(copy.GetCapacity(), 25);
    copy.Reserve(8);
    EXPECT_EQ(copy.GetCapacity(), 25);
    EXPECT_EQ(BitsOf(copy), before);
}

TEST(BitStringTest, RandomAppendAndTakeFrontAgreeWithABitList) {
    std::mt19937 random(40110);
    std::vector<bool> model;
    BitString string;
    for (int step = 0; step < 400; ++step) {
        const size_t length = random() % 30;
        if (random() % 2 == 0) {
            std::vector<bool> piece;
            for (size_t i = 0; i < length; ++i)
                piece.push_back(random() % 2 == 1);
            string.Append(StringOf(piece));
            model.insert(model.end(), piece.begin(), piece.end());
        } else {
            BitString front;
            // The pattern filled in next exposes a bit that TakeFront leaves unwritten. It also
            // sets spare bits, which is why those are checked only after a successful take.
            front.Create(static_cast<int32_t>(length));
            if (length > 0)
                std::memset(front.GetBytes(), 0xA5, static_cast<size_t>(front.GetByteLength()));
            const std::vector<bool> untouched = BitsOf(front);
            string.TakeFront(front);
            if (length <= model.size()) {
                EXPECT_EQ(BitsOf(front), std::vector<bool>(model.begin(), model.begin() + static_cast<long>(length)));
                model.erase(model.begin(), model.begin() + static_cast<long>(length));
                ExpectSpareBitsZero(front);
            } else {
                EXPECT_EQ(BitsOf(front), untouched);
            }
        }
        ASSERT_EQ(BitsOf(string), model) << step;
        ExpectSpareBitsZero(string);
        // Bytes past the length but inside the capacity must be zero, so bits taken from the front
        // leave no remains behind.
        if (string.GetCapacity() > string.GetByteLength()) {
            for (int32_t i = string.GetByteLength(); i < string.GetCapacity(); ++i)
                EXPECT_EQ(string.GetBytes()[i], 0) << "freed tail " << step;
        }
    }
}

}  // namespace
