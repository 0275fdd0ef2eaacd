/*
 * Pins down the behaviour of GCharCode, a byte string of 0 to 255 bytes that also acts as a
 * big-endian number when it has at most four bytes. The helpers build codes from byte lists and
 * copy them back out into vectors, so most tests set a code, change it and compare plain bytes. Up
 * to 7 bytes sit inside the object and longer codes in a separate block, so the copy, move and
 * assignment tests deliberately cross that boundary. Further tests cover numeric operations,
 * ordering and conversion to and from GBuffer and 16-bit units.
 */
#include "GCharCode.h"

#include "GAllocator.h"
#include "GBuffer.h"
#include "GException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// Goes through Set, so an empty list reaches it with count 0 and gives an empty code.
GCharCode Code(std::initializer_list<uint8_t> bytes) {
    const std::vector<uint8_t> v(bytes);
    GCharCode c;
    c.Set(v.data(), static_cast<int32_t>(v.size()));
    return c;
}

// Copies the bytes out, so the result stays valid after the code is changed or destroyed. An empty
// code gives an empty vector.
std::vector<uint8_t> CodeBytes(const GCharCode& c) {
    return std::vector<uint8_t>(c.Bytes(), c.Bytes() + c.Length());
}

// Values count up from first and wrap at 256: Sequence(255, 3) ends with 3 + 254 = 257, stored as
// 0x01.
std::vector<uint8_t> Sequence(int32_t n, uint8_t first = 0) {
    std::vector<uint8_t> v(n);
    for (int32_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(first + i);
    return v;
}

// Tells the two storage forms apart by address: inline bytes lie within the object's own sizeof
// span, while a separate block lies outside it. This needs no access to private members.
bool StoredInside(const GCharCode& c) {
    const uint8_t* p = c.Bytes();
    const uint8_t* self = reinterpret_cast<const uint8_t*>(&c);
    return p >= self && p < self + sizeof(GCharCode);
}

using Bytes = std::vector<uint8_t>;

TEST(GCharCode, Constructors) {
    EXPECT_EQ(GCharCode().Length(), 0);
    EXPECT_TRUE(GCharCode().IsEmpty());
    // The casts choose the constructor, and with it the width: a uint8_t makes one byte and a
    // uint16_t two, while a uint32_t needs the count spelled out.
    EXPECT_EQ(CodeBytes(GCharCode(uint8_t(0x41))), Bytes({0x41}));
    EXPECT_EQ(CodeBytes(GCharCode(uint16_t(0x1234))), Bytes({0x12, 0x34}));
    EXPECT_EQ(CodeBytes(GCharCode(uint32_t(0x123456), 3)), Bytes({0x12, 0x34, 0x56}));
    EXPECT_EQ(GCharCode(uint32_t(0x123456), 5).Length(), 0);  // an unusable count leaves it empty

    const uint8_t raw[] = {0xDE, 0xAD, 0xBE, 0xEF, 0x01};
    GBuffer buffer(raw, 5);
    EXPECT_EQ(CodeBytes(GCharCode(buffer)), Bytes(raw, raw + 5));
    EXPECT_TRUE(GCharCode(GBuffer()).IsEmpty());
}

TEST(GCharCode, SetValueStoresMostSignificantByteFirst) {
    struct Case {
        uint32_t value;
        int32_t count;
        Bytes bytes;
    };
    const Case cases[] = {
        {0x1234, 2, {0x12, 0x34}},
        {0x123456, 3, {0x12, 0x34, 0x56}},
        {0x12345678, 4, {0x12, 0x34, 0x56, 0x78}},
        {0x12AB, 1, {0xAB}},          // only the low byte
        {0xFFFF1234, 2, {0x12, 0x34}},
        {0, 3, {0, 0, 0}},
        {0x55, 0, {}},
    };
    for (const Case& c : cases) {
        // Starting from nine bytes, more than fit inline, makes each case replace both the old
        // length and the old separate block. Count 0 must therefore empty the code, not leave it
        // alone.
        GCharCode code = Code({9, 9, 9, 9, 9, 9, 9, 9, 9});
        code.SetValue(c.value, c.count);
        EXPECT_EQ(CodeBytes(code), c.bytes) << std::hex << c.value << " " << c.count;
    }
    // Other counts leave the code as it was.
    for (int32_t count : {5, 8, -1}) {
        GCharCode code = Code({1, 2, 3});
        code.SetValue(0x1234, count);
        EXPECT_EQ(CodeBytes(code), Bytes({1, 2, 3})) << count;
    }

    GCharCode w = Code({1, 2, 3, 4, 5, 6, 7, 8, 9});
    w.SetWord(0xBEEF);
    EXPECT_EQ(CodeBytes(w), Bytes({0xBE, 0xEF}));
    w.SetByte(0x7F);
    EXPECT_EQ(CodeBytes(w), Bytes({0x7F}));
}

// Value reads the bytes as one big-endian number and returns 0 for an empty code or one above four
// bytes. A result of 0 is therefore ambiguous: the length has to be checked to tell it from a code
// of zero bytes.
TEST(GCharCode, Value) {
    struct Case {
        GCharCode code;
        uint32_t value;
    };
    const Case cases[] = {
        {GCharCode(), 0},
        {Code({0x41}), 0x41},
        {Code({0x12, 0x34}), 0x1234},
        {Code({0x12, 0x34, 0x56}), 0x123456},
        {Code({0xFF, 0xFF, 0xFF, 0xFF}), 0xFFFFFFFFu},
        {Code({1, 2, 3, 4, 5}), 0},                      // five bytes have no value
        {Code({1, 2, 3, 4, 5, 6, 7, 8}), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.code.Value(), c.value) << c.code.Length();
}

// Adds a signed step to the value and stores it back in the same number of bytes, dropping any
// carry out of the top. With three bytes, 0x0000FF + 0x101 = 0x000200. Codes without a value stay
// unchanged.
TEST(GCharCode, IncrementKeepsTheWidth) {
    struct Case {
        GCharCode code;
        int32_t n;
        Bytes result;
    };
    const Case cases[] = {
        {Code({0x00, 0xFF}), 1, {0x01, 0x00}},
        {Code({0xFF, 0xFF}), 1, {0x00, 0x00}},          // wraps within two bytes
        {Code({0x00, 0x00}), -1, {0xFF, 0xFF}},
        {Code({0x41}), 2, {0x43}},
        {Code({0x41}), 0, {0x41}},
        {Code({0x00, 0x00, 0xFF}), 0x101, {0x00, 0x02, 0x00}},
        {Code({0xFF, 0xFF, 0xFF, 0xFF}), 1, {0, 0, 0, 0}},
        {Code({1, 2, 3, 4, 5}), 1, {1, 2, 3, 4, 5}},    // no value, so no change
        {GCharCode(), 1, {}},
    };
    for (const Case& c : cases) {
        // The table entries are const, so the increment works on a copy.
        GCharCode code = c.code;
        code.Increment(c.n);
        EXPECT_EQ(CodeBytes(code), c.result);
    }
}

// Subtracts the argument's value from the code's own and ignores widths, so 0x41 and 0x0041 differ
// by 0 although they are not equal as codes. The result needs more than 32 bits: 0xFFFFFFFF minus
// 0 is 4294967295, and the reverse is negative.
TEST(GCharCode, Difference) {
    EXPECT_EQ(Code({0x01, 0x00}).Difference(Code({0x00, 0xFF})), 1);
    EXPECT_EQ(Code({0x00, 0xFF}).Difference(Code({0x01, 0x00})), -1);
    EXPECT_EQ(Code({0x41}).Difference(Code({0x00, 0x41})), 0);
    EXPECT_EQ(Code({0xFF, 0xFF, 0xFF, 0xFF}).Difference(Code({0x00})), 4294967295LL);
    EXPECT_EQ(Code({0x00}).Difference(Code({0xFF, 0xFF, 0xFF, 0xFF})), -4294967295LL);
}

TEST(GCharCode, ShortCodesLiveInsideLongCodesInAnExactBlock) {
    // 7 is the longest inline length and 8 the first to need a block, so the two loops meet
    // exactly at the boundary.
    for (int32_t n : {1, 6, 7}) {
        const Bytes v = Sequence(n, 1);
        GCharCode c;
        c.Set(v.data(), n);
        EXPECT_TRUE(StoredInside(c)) << n;
        EXPECT_EQ(CodeBytes(c), v);
    }
    for (int32_t n : {8, 9, 100, 255}) {
        const Bytes v = Sequence(n, 3);
        GCharCode c;
        c.Set(v.data(), n);
        EXPECT_FALSE(StoredInside(c)) << n;
        EXPECT_EQ(CodeBytes(c), v);
        // The pool is asked only about sizes within its limit. The block is checked with the
        // code's exact length n, so a block allocated with spare room could fail here.
        if (n <= static_cast<int32_t>(GAllocator::kSmallLimit)) {
            EXPECT_TRUE(GAllocator::Instance()->IsFromPool(c.Bytes(), n)) << n;
        }
    }
}

TEST(GCharCode, CopiesOfLongCodesAreIndependent) {
    const Bytes v = Sequence(12, 0x30);
    GCharCode original;
    original.Set(v.data(), 12);
    GCharCode copy(original);
    // Different addresses prove that the copy has its own block; equal contents alone would not
    // reveal a shared one.
    EXPECT_NE(copy.Bytes(), original.Bytes());
    EXPECT_EQ(CodeBytes(copy), v);

    GCharCode assigned = Code({1, 2});
    assigned = original;
    EXPECT_NE(assigned.Bytes(), original.Bytes());
    EXPECT_EQ(CodeBytes(assigned), v);

    // Shrinks the original to a single inline byte, which makes its 12-byte block unnecessary. The
    // copies must still read their own bytes afterwards.
    original.SetByte(0x20);
    EXPECT_EQ(CodeBytes(copy), v);
    EXPECT_EQ(CodeBytes(assigned), v);

    // Long over short, short over long, long over long of another length.
    GCharCode a = Code({1, 2, 3});
    a = copy;
    EXPECT_EQ(CodeBytes(a), v);
    a = Code({7});
    EXPECT_EQ(CodeBytes(a), Bytes({7}));
    GCharCode b = copy;
    // The temporary vector lives until the end of the full expression, so its pointer stays valid
    // while the buffer and the code are built from it.
    b = GCharCode(GBuffer(Sequence(40).data(), 40));
    EXPECT_EQ(CodeBytes(b), Sequence(40));
}

// Moving a long code hands over the block itself, shown by the unchanged address, and leaves the
// source empty. Short codes have no block to hand over, so only their bytes are compared.
TEST(GCharCode, MovesTakeTheStorage) {
    const Bytes v = Sequence(20, 5);
    GCharCode source;
    source.Set(v.data(), 20);
    const uint8_t* block = source.Bytes();
    GCharCode moved(std::move(source));
    EXPECT_EQ(moved.Bytes(), block);
    EXPECT_EQ(CodeBytes(moved), v);
    EXPECT_TRUE(source.IsEmpty());  // NOLINT: a moved-from code is empty

    // The target already has a block of its own for ten bytes, which the move must replace with
    // the incoming one.
    GCharCode target = Code({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    target = std::move(moved);
    EXPECT_EQ(target.Bytes(), block);
    EXPECT_TRUE(moved.IsEmpty());  // NOLINT

    GCharCode shortOne = Code({4, 5});
    GCharCode taken(std::move(shortOne));
    EXPECT_EQ(CodeBytes(taken), Bytes({4, 5}));
}

// Lengths 0, 3 and 7 are inline, 8 and 30 use a block. An assignment that released its block
// before reading the source would lose the value here, and a move that emptied its source would
// clear the code.
TEST(GCharCode, SelfAssignmentKeepsTheValue) {
    for (int32_t n : {0, 3, 7, 8, 30}) {
        const Bytes v = Sequence(n, 0x40);
        GCharCode c;
        c.Set(v.data(), n);
        GCharCode& alias = c;
        c = alias;
        EXPECT_EQ(CodeBytes(c), v) << n;
        c = std::move(alias);
        EXPECT_EQ(CodeBytes(c), v) << n;
    }
}

// The source pointer lies inside the code's own storage, so Set must read the bytes before
// releasing or overwriting them. Starting from 1 to 20, the steps leave 3 to 17, then 4 to 8, then
// 5 to 7. In the last step source and destination overlap inline, where a plain memcpy would be
// undefined.
TEST(GCharCode, SetFromItsOwnBytes) {
    const Bytes v = Sequence(20, 1);
    GCharCode c;
    c.Set(v.data(), 20);
    c.Set(c.Bytes() + 2, 15);  // long to long
    EXPECT_EQ(CodeBytes(c), Bytes(v.begin() + 2, v.begin() + 17));
    c.Set(c.Bytes() + 1, 5);   // long to short
    EXPECT_EQ(CodeBytes(c), Bytes(v.begin() + 3, v.begin() + 8));
    c.Set(c.Bytes() + 1, 3);   // short to short, overlapping
    EXPECT_EQ(CodeBytes(c), Bytes(v.begin() + 4, v.begin() + 7));
}

TEST(GCharCode, SetBelowOneIsEmpty) {
    GCharCode c = Code({1, 2, 3, 4, 5, 6, 7, 8, 9});
    c.Set(nullptr, 0);
    EXPECT_TRUE(c.IsEmpty());
    // Refilled before each call, so that emptiness comes from the call being tested and not from
    // the one before.
    c = Code({1});
    const uint8_t b = 1;
    c.Set(&b, -4);
    EXPECT_TRUE(c.IsEmpty());
    c = Code({1, 2, 3, 4, 5, 6, 7, 8, 9});
    c.Clear();
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_EQ(c.Value(), 0u);
}

// 255 bytes is the longest code and 256 the first length refused, with exception 2452. The refusal
// must come before anything is changed, since the code has to keep its old bytes.
TEST(GCharCode, MoreThan255BytesAreRefused) {
    const Bytes big = Sequence(256);
    GCharCode c = Code({1, 2, 3});
    try {
        c.Set(big.data(), 256);
        FAIL() << "no exception";
    } catch (const GSimpleException& e) {
        EXPECT_EQ(e.GetID(), 2452);
    }
    EXPECT_EQ(CodeBytes(c), Bytes({1, 2, 3}));  // unchanged

    {
        const GBuffer buffer(big.data(), 256);
        // The braces matter: written with parentheses, the statement would declare a new empty
        // code named buffer, and nothing would throw.
        EXPECT_THROW(GCharCode{buffer}, GSimpleException);
        EXPECT_THROW(c.FromUnits(buffer), GSimpleException);
        EXPECT_EQ(CodeBytes(c), Bytes({1, 2, 3}));
    }

    const GBuffer fits(big.data(), 255);
    EXPECT_EQ(GCharCode(fits).Length(), 255);
}

TEST(GCharCode, FromUnitsTakesTheBigEndianBytes) {
    const char16_t text[] = {u'A', u'\x20AC'};
    // The length counts bytes, so two 16-bit units make 4.
    GBuffer units(text, 4);
    GCharCode c;
    c.FromUnits(units);
    EXPECT_EQ(CodeBytes(c), Bytes({0x00, 0x41, 0x20, 0xAC}));
    EXPECT_EQ(c.Value(), 0x004120ACu);

    // An odd last byte has no partner and stays where it is.
    const uint8_t odd[] = {0x41, 0x00, 0x7A};
    c.FromUnits(GBuffer(odd, 3));
    EXPECT_EQ(CodeBytes(c), Bytes({0x00, 0x41, 0x7A}));

    c.FromUnits(GBuffer());
    EXPECT_TRUE(c.IsEmpty());
}

// Both conversions replace what the buffer held before. ToBuffer writes the bytes in code order,
// while ToUnits swaps each pair, so that 0x20 0xAC reads back as the native unit 0x20AC on a
// little-endian machine.
TEST(GCharCode, ToBufferAndToUnits) {
    GBuffer out("previous");
    Code({0x12, 0x34, 0x56}).ToBuffer(out);
    ASSERT_EQ(out.Length(), 3);
    EXPECT_TRUE(out.IsOwned());
    EXPECT_EQ(std::memcmp(out.Data(), "\x12\x34\x56", 3), 0);

    const Bytes v = Sequence(30, 7);
    GCharCode longCode;
    longCode.Set(v.data(), 30);
    longCode.ToBuffer(out);
    EXPECT_EQ(Bytes(out.Data(), out.Data() + out.Length()), v);

    GBuffer units;
    GCharCode(uint16_t(0x20AC)).ToUnits(units);
    ASSERT_EQ(units.Length(), 2);
    char16_t unit;
    // Copying the bytes out avoids reading a char16_t through a byte pointer, which could break
    // alignment and aliasing rules.
    std::memcpy(&unit, units.Data(), 2);
    EXPECT_EQ(unit, u'\x20AC');

    // Round trip through units.
    GCharCode back;
    // These are the units 0041, D83D and DE00, the letter A and the surrogate pair for U+1F600.
    // Each unit is swapped by itself; the pair is not treated as one character.
    Code({0x00, 0x41, 0xD8, 0x3D, 0xDE, 0x00}).ToUnits(units);
    back.FromUnits(units);
    EXPECT_EQ(CodeBytes(back), Bytes({0x00, 0x41, 0xD8, 0x3D, 0xDE, 0x00}));

    // A three-byte code: the last byte trades places with the terminator.
    Code({0x12, 0x34, 0x56}).ToUnits(units);
    ASSERT_EQ(units.Length(), 3);
    EXPECT_EQ(units.Data()[0], 0x34);
    EXPECT_EQ(units.Data()[1], 0x12);
    EXPECT_EQ(units.Data()[2], 0x00);
    EXPECT_EQ(units.Data()[3], 0x56);

    GCharCode().ToUnits(units);
    EXPECT_EQ(units.Length(), 0);
}

// Length decides first, and only codes of equal length are compared byte by byte. That is not
// numeric order: 0xFF sorts before 0x0000. Each row runs through all six operators, so they cannot
// drift apart, and the nine-byte rows cover codes held in blocks.
TEST(GCharCode, Comparison) {
    struct Case {
        GCharCode a, b;
        int order;  // -1: a < b, 0: equal, 1: a > b
    };
    const Case cases[] = {
        {GCharCode(), GCharCode(), 0},
        {GCharCode(), Code({0x00}), -1},
        {Code({0x41}), Code({0x00, 0x00}), -1},   // shorter sorts first, whatever the bytes
        {Code({0xFF}), Code({0x00, 0x00}), -1},
        {Code({0x41}), Code({0x41}), 0},
        {Code({0x80}), Code({0x7F}), 1},          // bytes compare unsigned
        {Code({0x12, 0x34}), Code({0x12, 0x35}), -1},
        {Code({1, 2, 3, 4, 5, 6, 7, 8, 9}), Code({1, 2, 3, 4, 5, 6, 7, 8, 9}), 0},
        {Code({1, 2, 3, 4, 5, 6, 7, 8, 9}), Code({1, 2, 3, 4, 5, 6, 7, 8, 0xA}), -1},
        {Code({1, 2, 3, 4, 5, 6, 7, 8, 9}), Code({1, 2, 3, 4, 5, 6, 7}), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.order == 0);
        EXPECT_EQ(c.a != c.b, c.order != 0);
        EXPECT_EQ(c.a < c.b, c.order < 0);
        EXPECT_EQ(c.a <= c.b, c.order <= 0);
        EXPECT_EQ(c.a > c.b, c.order > 0);
        EXPECT_EQ(c.a >= c.b, c.order >= 0);
        EXPECT_EQ(c.b < c.a, c.order > 0);
        // > is the negation of <=.
        EXPECT_EQ(c.a > c.b, !(c.a <= c.b));
    }
    // Nothing is less than the empty code; the empty code is <= everything.
    for (const GCharCode& x : {GCharCode(), Code({0}), Code({1, 2, 3, 4, 5, 6, 7, 8})}) {
        EXPECT_FALSE(x < GCharCode());
        EXPECT_TRUE(GCharCode() <= x);
    }
}

// An empty code appends nothing, and inline and block codes both append just their bytes. The
// bytes 0x41 0x42 are "AB" and 0x61 to 0x6A are "abcdefghij", so the buffer ends up with 1 + 2 +
// 10 = 13 bytes.
TEST(GCharCode, AppendsToABuffer) {
    GBuffer b("x");
    b.Append(Code({0x41, 0x42}));
    b.Append(GCharCode());
    const Bytes v = Sequence(10, 0x61);
    GCharCode longCode;
    longCode.Set(v.data(), 10);
    b.Append(longCode);
    EXPECT_EQ(b.Length(), 1 + 2 + 10);
    EXPECT_EQ(std::memcmp(b.Data(), "xABabcdefghij", 13), 0);
}

}  // namespace
