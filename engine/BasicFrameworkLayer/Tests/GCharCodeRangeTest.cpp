#include "GCharCodeRange.h"

#include "GBuffer.h"
#include "GCharCode.h"
#include "GException.h"
#include "OvTestSupport.h"
#include "StringTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

namespace {

using strtest::Buf;

using Bytes = std::vector<uint8_t>;

GCharCodeRange Range(std::initializer_list<uint8_t> low, std::initializer_list<uint8_t> high) {
    GCharCodeRange r;
    r.Set(Buf(low), Buf(high));
    return r;
}

Bytes LowOf(const GCharCodeRange& r) {
    GCharCode c;
    r.Low(c);
    return Bytes(c.Bytes(), c.Bytes() + c.Length());
}

Bytes HighOf(const GCharCodeRange& r) {
    GCharCode c;
    r.High(c);
    return Bytes(c.Bytes(), c.Bytes() + c.Length());
}

Bytes ByteSequence(int32_t n, uint8_t first) {
    Bytes v(n);
    for (int32_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(first + i);
    return v;
}

TEST(GCharCodeRange, CountsCodesAsBigEndianNumbers) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        Bytes low, high;
        int32_t count;
    };
    const Case cases[] = {
        {{0x00, 0x00}, {0x00, 0xFF}, 256},
        {{0x20}, {0x7E}, 95},
        {{0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0xFF, 0xFF}, 65536},  // four bytes: kept in a block
        {{0x81, 0x40}, {0x81, 0x40}, 1},
        {{0x05}, {0x03}, -1},  // high below low
        {{0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}, 16777216},
        {{0x00, 0x00, 0x00, 0x00}, {0x7F, 0xFF, 0xFF, 0xFE}, kMax},
        // More codes than 32 bits count, and the reverse: held at the limits
        // instead of wrapping to "empty" or to a positive count.
        {{0x00, 0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF, 0xFF}, kMax},
        {{0x00, 0x00, 0x00, 0x00}, {0x80, 0x00, 0x00, 0x00}, kMax},
        {{0xFF, 0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00, 0x00}, kMin},
        {{0x00, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00, 0xFF}, 0},  // no count past 4 bytes
        {{}, {}, 0},
    };
    for (const Case& c : cases) {
        GCharCodeRange r;
        r.Set(c.low.data(), c.high.data(), static_cast<int32_t>(c.low.size()));
        EXPECT_EQ(r.Count(), c.count) << "length " << c.low.size();
        EXPECT_EQ(LowOf(r), c.low);
        EXPECT_EQ(HighOf(r), c.high);
    }
}

TEST(GCharCodeRange, BuildsFromNumbersTakingTheLastBytes) {
    struct Case {
        uint32_t low, high;
        int32_t length;
        Bytes lowBytes, highBytes;
    };
    const Case cases[] = {
        {33088, 33150, 2, {0x81, 0x40}, {0x81, 0x7E}},
        {0x12345678, 0x9ABCDEF0, 1, {0x78}, {0xF0}},
        {0x12345678, 0x9ABCDEF0, 3, {0x34, 0x56, 0x78}, {0xBC, 0xDE, 0xF0}},
        {0x12345678, 0x9ABCDEF0, 4, {0x12, 0x34, 0x56, 0x78}, {0x9A, 0xBC, 0xDE, 0xF0}},
        {0x20, 0x7E, 0, {}, {}},
        // A 32-bit number cannot fill more than four bytes.
        {0x20, 0x7E, 5, {}, {}},
        {0x20, 0x7E, -1, {}, {}},
    };
    for (const Case& c : cases) {
        const GCharCodeRange r(c.low, c.high, c.length);
        EXPECT_EQ(r.Length(), static_cast<int32_t>(c.lowBytes.size())) << "length " << c.length;
        EXPECT_EQ(LowOf(r), c.lowBytes);
        EXPECT_EQ(HighOf(r), c.highBytes);
    }
    EXPECT_EQ(GCharCodeRange(33088, 33150, 2).Count(), 63);
}

TEST(GCharCodeRange, EqualityNeedsLengthAndBothEnds) {
    EXPECT_TRUE(GCharCodeRange() == GCharCodeRange());
    EXPECT_TRUE(GCharCodeRange() == GCharCodeRange(1, 2, 0));
    EXPECT_FALSE(Range({0x00}, {0xFF}) == Range({0x00, 0x00}, {0x00, 0xFF}));
    EXPECT_FALSE(Range({0x00}, {0xFF}) == GCharCodeRange());
    EXPECT_TRUE(Range({0x00}, {0xFF}) == GCharCodeRange(0x00, 0xFF, 1));
    EXPECT_TRUE(Range({0, 0, 0, 1}, {0, 0, 0, 2}) == GCharCodeRange(1, 2, 4));
    EXPECT_TRUE(Range({0, 0, 0, 1}, {0, 0, 0, 2}) != GCharCodeRange(1, 3, 4));
    EXPECT_TRUE(Range({0x81, 0x40}, {0x81, 0x7E}) != Range({0x81, 0x41}, {0x81, 0x7E}));
}

TEST(GCharCodeRange, CopiesOwnTheirBlocks) {
    auto original = std::make_unique<GCharCodeRange>(0x00000000u, 0x0000FFFFu, 4);
    const GCharCodeRange copy(*original);
    GCharCodeRange assigned(0x20, 0x7E, 1);
    assigned = *original;
    original.reset();
    EXPECT_EQ(copy.Count(), 65536);
    EXPECT_EQ(HighOf(copy), Bytes({0x00, 0x00, 0xFF, 0xFF}));
    EXPECT_TRUE(assigned == copy);

    auto second = std::make_unique<GCharCodeRange>(copy);
    GCharCodeRange third(*second);
    ovtest::AssignToItself(third);  // self-assignment keeps the value
    second.reset();
    EXPECT_TRUE(third == copy);

    // Long codes (here 12 bytes) round-trip through their block; a block range
    // assigned a short one goes back to inline storage, and the other way.
    const Bytes low = ByteSequence(12, 0x10);
    const Bytes high = ByteSequence(12, 0x80);
    GCharCodeRange wide;
    wide.Set(low.data(), high.data(), 12);
    EXPECT_EQ(LowOf(wide), low);
    EXPECT_EQ(HighOf(wide), high);
    EXPECT_EQ(wide.Count(), 0);
    GCharCodeRange narrow(0x20, 0x7E, 1);
    narrow = wide;
    EXPECT_TRUE(narrow == wide);
    wide = GCharCodeRange(0x20, 0x7E, 1);
    EXPECT_EQ(wide.Count(), 95);
    wide.Set(nullptr, nullptr, 0);
    EXPECT_TRUE(wide == GCharCodeRange());
}

TEST(GCharCodeRange, SetFromBuffersTakesTheLowLength) {
    GCharCodeRange r = Range({0x00}, {0x00, 0xFF});  // the high code's leading byte
    EXPECT_EQ(r.Length(), 1);
    EXPECT_EQ(HighOf(r), Bytes({0x00}));

    // A high code shorter than the low one cannot fill the range.
    r = Range({0x81, 0x40}, {0x81, 0x7E});
    EXPECT_THROW(r.Set(Buf({0x00, 0x00}), Buf({0xFF})), GSimpleException);
    EXPECT_TRUE(r == GCharCodeRange(0x8140, 0x817E, 2));

    // The length is one byte.
    const Bytes big(256, 0x41);
    const GBuffer bigBuffer(big.data(), 256);
    EXPECT_THROW(r.Set(bigBuffer, bigBuffer), GSimpleException);
    EXPECT_THROW(r.Set(big.data(), big.data(), 256), GSimpleException);
    EXPECT_TRUE(r == GCharCodeRange(0x8140, 0x817E, 2));
    r.Set(bigBuffer.Data(), bigBuffer.Data(), 255);
    EXPECT_EQ(r.Length(), 255);

    r.Set(GBuffer(), GBuffer());
    EXPECT_TRUE(r == GCharCodeRange());
}

TEST(GCharCodeRange, SetOneEnd) {
    // An empty range takes the length of the first end it is given; the other
    // end reads as zeros until it is set.
    GCharCodeRange r;
    r.SetHigh(GCharCode(0x0000FFFFu, 4));
    EXPECT_EQ(r.Length(), 4);
    EXPECT_EQ(LowOf(r), Bytes({0, 0, 0, 0}));
    EXPECT_EQ(r.Count(), 65536);
    r.SetLow(Buf({0x00, 0x00, 0xFF, 0x00}));
    EXPECT_EQ(r.Count(), 256);

    GCharCodeRange s;
    s.SetLow(Buf({0x20}));
    s.SetHigh(Buf({0x7E}));
    EXPECT_TRUE(s == GCharCodeRange(0x20, 0x7E, 1));
    s.SetHigh(GCharCode(uint8_t(0x7F)));
    EXPECT_EQ(s.Count(), 96);

    // A shorter code cannot fill the end; a longer one gives its leading bytes.
    EXPECT_THROW(r.SetLow(Buf({0x00})), GSimpleException);
    EXPECT_THROW(r.SetHigh(GCharCode(uint16_t(0x0001))), GSimpleException);
    EXPECT_THROW(r.SetHigh(GBuffer()), GSimpleException);
    EXPECT_EQ(r.Count(), 256);
    s.SetHigh(Buf({0x30, 0x31}));
    EXPECT_EQ(HighOf(s), Bytes({0x30}));

    GCharCodeRange e;
    e.SetLow(GBuffer());
    EXPECT_TRUE(e == GCharCodeRange());
    GCharCode out(uint8_t(1));
    e.Low(out);
    EXPECT_TRUE(out.IsEmpty());
}

}  // namespace
