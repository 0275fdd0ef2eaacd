/*
 * Converts between 32-bit integers and zero-terminated 16-bit decimal text, and holds rounding,
 * exact-comparison and approximate square-root helpers. Both integer writers hand an unsigned
 * magnitude to WriteDecimal. The floating-point roundings all end in ClampToInt32, which makes an
 * out-of-range result or not-a-number a defined integer, while the integer divisions go through
 * RoundedDivide. No function keeps state between calls.
 */
#include "NumberText.h"

#include <unicode/uchar.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Digits from the least significant end, then the sign; the magnitude is
// unsigned so that the most negative value has its full text.
int32_t WriteDecimal(uint32_t magnitude, bool negative, char16_t* destination) {
    // The longest magnitude, 4294967295, has ten digits; with a sign and the terminator the text
    // needs the twelve units that callers must provide.
    char16_t digits[12];
    int32_t count = 0;
    // The loop runs at least once, so 0 is written as "0" and not as an empty text.
    do {
        digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    int32_t length = 0;
    if (negative) destination[length++] = u'-';
    while (count > 0) destination[length++] = digits[--count];
    destination[length] = 0;
    return length;
}

int32_t ClampToInt32(long double x) {
    // Not-a-number fails both range comparisons below and would reach the cast, whose result is
    // then undefined.
    if (std::isnan(x)) return 0;
    if (x <= static_cast<long double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (x >= static_cast<long double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(x);
}

// Floor, unlike truncation, treats both signs alike: 2.5 becomes 3 and -2.5 becomes -2.
int32_t RoundLongToInt(long double x) { return ClampToInt32(std::floor(x + 0.5L)); }

template <typename To, typename From>
To BitsOf(From value) {
    // Copying the bytes reads the bit pattern without breaking the aliasing rules that a pointer
    // cast would.
    static_assert(sizeof(To) == sizeof(From), "same width");
    To bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

int32_t IntToUni16Buffer(int32_t value, char16_t* destination) {
    // The subtraction is unsigned because negating -2147483648 as an int32_t would overflow; here
    // it gives 2147483648.
    const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    return WriteDecimal(magnitude, value < 0, destination);
}

int32_t UIntToUni16Buffer(uint32_t value, char16_t* destination) { return WriteDecimal(value, false, destination); }

bool Uni16ToInt(const char16_t* text, int32_t& result) {
    result = 0;
    // Only a wholly empty text succeeds without digits; one of white space alone fails at the
    // digit test below.
    if (text[0] == 0) return true;
    const char16_t* p = text;
    // The Unicode white space property, so that the result does not depend
    // on the locale.
    while (*p != 0 && u_isUWhiteSpace(*p)) ++p;
    bool negative = false;
    if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
    if (*p < u'0' || *p > u'9') return false;
    uint32_t magnitude = 0;
    bool overflow = false;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        const uint32_t digit = static_cast<uint32_t>(*p - u'0');
        // Tests before multiplying: with 429496729 read so far, a next digit 5 still fits
        // 4294967295, but 6 sets the flag. The flag stays set, so the wrapped magnitude no longer
        // matters.
        if (magnitude > (std::numeric_limits<uint32_t>::max() - digit) / 10) overflow = true;
        magnitude = magnitude * 10 + digit;
    }
    if (negative) {
        // 2147483648 is taken as the minimum directly, so the negation sees only magnitudes that
        // an int32_t can hold.
        result = overflow || magnitude >= 2147483648u ? std::numeric_limits<int32_t>::min()
                                                      : -static_cast<int32_t>(magnitude);
    } else {
        result = overflow || magnitude > 2147483647u ? std::numeric_limits<int32_t>::max()
                                                     : static_cast<int32_t>(magnitude);
    }
    return true;
}

int32_t Uni16ToIntValue(const char16_t* text) {
    int32_t result = 0;
    Uni16ToInt(text, result);
    return result;
}

int32_t RoundToInt(double x) { return RoundLongToInt(x); }

int64_t RoundedDivide(int64_t a, int64_t b) {
    if (b == 0) return 0;
    // The dividend is moved so that truncation rounds the exact quotient to
    // the nearest integer, halves upwards; in 128 bits it cannot overflow.
    const __int128 wide_a = a;
    const __int128 wide_b = b;
    // For 7 / 2 the dividend becomes 8, giving 4; for -7 / 2 it stays -7, and truncation gives -3.
    // For 7 / -2 it stays 7, giving -3.
    __int128 moved;
    if (a >= 0)
        moved = b > 0 ? wide_a + wide_b / 2 : wide_a + (-wide_b - 1) / 2;
    else
        moved = b > 0 ? wide_a - (wide_b - 1) / 2 : wide_a - (-wide_b) / 2;
    return static_cast<int64_t>(moved / wide_b);
}

int64_t MulDivRounded(int32_t a, int32_t b, int32_t c) {
    return RoundedDivide(static_cast<int64_t>(a) * b, c);
}

int32_t RoundedSqrtOfProduct(int32_t a, int32_t b) {
    // A negative product has no real root; the not-a-number that sqrt returns becomes 0 in the
    // clamp.
    return RoundLongToInt(std::sqrt(static_cast<long double>(a) * b));
}

int32_t RoundedSqrtOfSumOfProducts(int32_t a, int32_t b, int32_t c, int32_t d) {
    return RoundLongToInt(std::sqrt(static_cast<long double>(a) * b + static_cast<long double>(c) * d));
}

int32_t SignOfDifferenceOfProducts(int32_t a, int32_t b, int32_t c, int32_t d) {
    // Both products of 32-bit factors are exact in 64 bits; in a double they
    // would round and two products that differ by 1 could look equal.
    const int64_t left = static_cast<int64_t>(a) * b;
    const int64_t right = static_cast<int64_t>(c) * d;
    return (left > right) - (left < right);
}

float FastInvSqrt(float x) {
    float y = BitsOf<float>(0x5F3759DFu - (BitsOf<uint32_t>(x) >> 1));
    // Each step corrects y by how far x * y * y is from 1; an exact y gives the factor 1.5 - 0.5 =
    // 1 and stays as it is.
    for (int step = 0; step < 2; ++step) y = static_cast<float>(y * (1.5f - 0.5f * x * y * y));
    return y;
}

double FastInvSqrt(double x) {
    double y = BitsOf<double>(0x5FE6E63C03E3F3D4ull - (BitsOf<uint64_t>(x) >> 1));
    for (int step = 0; step < 2; ++step) y = y * (1.5 - 0.5 * x * y * y);
    return y;
}

// For x = 0 the estimate is large but finite, so the product is 0 and not the not-a-number that 0
// times infinity would give.
double FastSqrt(double x) { return x * FastInvSqrt(x); }
