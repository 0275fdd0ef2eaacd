// Integer text in 16-bit buffers and back, rounding of values and quotients,
// the sign of a difference of products, and the fast roots.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "NumberText.h"
#include "Uni16String.h"

using KvelSys::Core::uni16string;

// Checks the conversion of integers to 16-bit text and back, rounding to whole numbers, the exact
// sign of a*b - c*d, and the fast square roots. Tables of values and results cover the ordinary
// cases and the ends of the 32-bit range. Rounded division is also compared with a 128-bit
// calculation over 20000 pseudo-random pairs, and the roots with std::sqrt. The tests share no
// state and can run in any order.
TEST(NumberTextTest, IntegerTextHasItsFullLength) {
    struct Case {
        int32_t value;
        const char16_t* text;
    };
    // The smallest value is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // an int before the minus is applied.
    const Case cases[] = {{0, u"0"}, {-45, u"-45"}, {7, u"7"}, {2147483647, u"2147483647"},
                          {-2147483647 - 1, u"-2147483648"}};
    for (const Case& c : cases) {
        // The longest text, -2147483648, has 11 characters, and the closing zero makes 12. The
        // returned length leaves the zero out.
        char16_t buffer[12];
        const int32_t length = IntToUni16Buffer(c.value, buffer);
        EXPECT_EQ(uni16string(buffer), uni16string(c.text)) << c.value;
        EXPECT_EQ(length, static_cast<int32_t>(uni16string(c.text).size()));
    }
    char16_t buffer[12];
    EXPECT_EQ(IntToUni16Buffer(-2147483647 - 1, buffer), 11);
    EXPECT_EQ(UIntToUni16Buffer(4294967295u, buffer), 10);
    EXPECT_EQ(uni16string(buffer), uni16string(u"4294967295"));
}

TEST(NumberTextTest, ParsingSkipsSpaceAndClampsToTheRange) {
    struct Case {
        const char16_t* text;
        int32_t value;
        bool ok;
    };
    // Leading white space is skipped, the wide space U+3000 included, and reading stops at the
    // first character that is no digit, so "  42abc" gives 42. Values beyond the range are clamped
    // and still answer true; "abc" and a lone "-" answer false.
    const Case cases[] = {
        {u"  42abc", 42, true},
        {u"abc", 0, false},
        {u"-2147483649", -2147483647 - 1, true},
        {u"-2147483648", -2147483647 - 1, true},
        {u"2147483648", 2147483647, true},
        {u"99999999999", 2147483647, true},
        {u"-99999999999999999999", -2147483647 - 1, true},
        {u"+7", 7, true},
        {u"", 0, true},
        {u"  ", 0, false},
        {u"-", 0, false},
        {u"\t\x3000-12", -12, true},
        {u"0042", 42, true},
    };
    for (const Case& c : cases) {
        // Starting from 99 shows that a failed parse sets the value to 0 instead of leaving it
        // alone.
        int32_t value = 99;
        EXPECT_EQ(Uni16ToInt(c.text, value), c.ok) << std::u16string(c.text).size();
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(Uni16ToIntValue(c.text), c.value);
    }
}

TEST(NumberTextTest, RoundingTakesHalvesTowardsPlusInfinity) {
    EXPECT_EQ(RoundToInt(2.5), 3);
    EXPECT_EQ(RoundToInt(-2.5), -2);
    EXPECT_EQ(RoundToInt(-2.6), -3);
    EXPECT_EQ(RoundToInt(0.49999), 0);
    EXPECT_EQ(RoundToInt(-0.5), 0);

    struct Case {
        int64_t a, b, quotient;
    };
    // The sign of the divisor must not change the direction of rounding: 6 / -4 is -1.5 and gives
    // -1, while -6 / -4 is 1.5 and gives 2.
    const Case cases[] = {{3, 2, 2}, {-3, 2, -1}, {6, -4, -1}, {-6, -4, 2}, {7, -4, -2}, {-5, 4, -1}, {5, 2, 3},
                          {0, 5, 0}, {0, -5, 0}, {1, 3, 0}, {-1, 3, 0}, {2, 3, 1}, {-2, 3, -1}};
    for (const Case& c : cases) EXPECT_EQ(RoundedDivide(c.a, c.b), c.quotient) << c.a << " / " << c.b;
    // 7 * 3 / 2 is 10.5, and the half goes up to 11.
    EXPECT_EQ(MulDivRounded(7, 3, 2), 11);
    EXPECT_EQ(RoundedSqrtOfProduct(3, 12), 6);
    EXPECT_EQ(RoundedSqrtOfSumOfProducts(3, 3, 4, 4), 5);
}

// Against exact rounding of the rational a / b: floor((2a + b) / 2b), in 128 bits.
TEST(NumberTextTest, RoundedDivideMatchesExactRounding) {
    std::mt19937_64 random(77);
    auto exact = [](int64_t a, int64_t b) {
        __int128 num = 2 * static_cast<__int128>(a) + b;
        __int128 den = 2 * static_cast<__int128>(b);
        // With a positive denominator, the sign of the numerator alone tells whether the quotient
        // is negative.
        if (den < 0) {
            num = -num;
            den = -den;
        }
        __int128 q = num / den;
        // Division in C++ cuts towards zero, so a negative quotient with a remainder needs one
        // less to be the floor. For -5 / 4 the numerator is -6 and the denominator 8: the quotient
        // 0 becomes -1.
        if (num % den != 0 && num < 0) --q;
        return static_cast<int64_t>(q);
    };
    for (int n = 0; n < 20000; ++n) {
        // Small and full-range values, both signs.
        const int shift = 1 + static_cast<int>(random() % 63);
        // A shift of at least one clears the top bit, so the value fits int64_t and can be negated
        // without overflow.
        int64_t a = static_cast<int64_t>(random() >> shift);
        // Setting the lowest bit keeps the divisor from being zero.
        int64_t b = static_cast<int64_t>(random() >> (1 + random() % 63)) | 1;
        if (random() % 2) a = -a;
        if (random() % 2) b = -b;
        // An odd divisor never gives an exact half, so the halves can only come from these rounds,
        // with divisors from 1 to 9 of either sign.
        if (n % 3 == 0) b = (random() % 2 ? 1 : -1) * static_cast<int64_t>(random() % 9 + 1);
        ASSERT_EQ(RoundedDivide(a, b), exact(a, b)) << a << " / " << b;
    }
}

TEST(NumberTextTest, SignOfDifferenceOfProductsIsExact) {
    EXPECT_EQ(SignOfDifferenceOfProducts(2, 3, 3, 2), 0);
    // 65536 * 65536 is 2^32, which would wrap to 0 in 32 bits and turn the sign around.
    EXPECT_EQ(SignOfDifferenceOfProducts(65536, 65536, 1, 1), 1);
    EXPECT_EQ(SignOfDifferenceOfProducts(1, 1, 65536, 65536), -1);
    // Products that differ by one near 2^62, where a double cannot tell them apart.
    EXPECT_EQ(SignOfDifferenceOfProducts(2147483647, 2147483647, -2147483646, -2147483647 - 1), 1);
    EXPECT_EQ(SignOfDifferenceOfProducts(-2147483646, -2147483647 - 1, 2147483647, 2147483647), -1);
    // The difference here is 2^63 - 2^31, which still fits a signed 64-bit integer.
    EXPECT_EQ(SignOfDifferenceOfProducts(-2147483647 - 1, -2147483647 - 1, -2147483647 - 1, 2147483647), 1);
}

TEST(NumberTextTest, FastRootsStayWithinTheirBounds) {
    // Two Newton steps from the start value leave a relative error of about
    // 5e-6 (1.99999077 for 4); a closer bound would need a third step.
    EXPECT_NEAR(FastSqrt(4.0), 2.0, 1e-5);
    EXPECT_NEAR(FastInvSqrt(1.0f), 1.0f, 1e-4f);
    EXPECT_EQ(FastSqrt(0.0), 0.0);
    for (double x : {1e-6, 0.25, 2.0, 3.0, 10.0, 12345.678, 1e12}) {
        // Dividing by the true root measures the relative error, so one bound serves values from
        // 1e-6 to 1e12.
        EXPECT_NEAR(FastSqrt(x) / std::sqrt(x), 1.0, 1e-4) << x;
        EXPECT_NEAR(FastInvSqrt(x) * std::sqrt(x), 1.0, 1e-4) << x;
        EXPECT_NEAR(FastInvSqrt(static_cast<float>(x)) * std::sqrt(x), 1.0, 1e-4) << x;
    }
}
