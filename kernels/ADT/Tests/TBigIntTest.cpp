// Exact integers and rationals: the edge cases of their rules (signs,
// truncating division, gcd, rounding, cells, conversions, printing, what
// stays inline), and seeded runs of 10^5 operations on operands of 1 to 40
// words near the 2^31, 2^32 and 2^64 boundaries beside GMP.
#include <gtest/gtest.h>

#include <gmp.h>

#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "TAllocator.h"
#include "TBigInt.h"
#include "TRational.h"
#include "TWordCache.h"

namespace {

using ADT::TBigInt;
using ADT::TRational;

// Exercises TBigInt and TRational in two ways: fixed cases with results worked out by hand, then
// long seeded runs beside GMP. In a run, one hex string is read by both libraries, the sign is
// applied to each, and the results meet as decimal text or as plain integers and doubles. The
// rationals rest on the integers, so a fault in division or gcd is easier to trace from the
// integer tests first. The draws come from one generator in sequence, so adding or moving one
// changes the operands that follow it.
std::string Text(const TBigInt& value) {
    std::ostringstream out;
    value.Print(out);
    return out.str();
}

// Takes text because many operands here do not fit the 32-bit integer constructors. Value reads a
// leading minus, and in the random runs also a 0x prefix.
TBigInt Big(const char* text) { return TBigInt(TBigInt::Value(text)); }

TEST(TBigIntTest, SignsLengthsAndProducts) {
    // The two-argument constructor holds the product of its arguments. (-2^31) * (-2^31) = 2^62
    // needs 63 bits, hence two 32-bit words and a positive sign.
    const TBigInt product(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Text(product), "4611686018427387904");
    EXPECT_EQ(product.Length(), 2);
    EXPECT_EQ(product.Sign(), 1);
    // The length counts words of the magnitude: 2^31 overflows a positive int32_t but still fits
    // one unsigned word.
    EXPECT_EQ(TBigInt(std::numeric_limits<int32_t>::min()).Length(), 1);
    const TBigInt x = Big("-123456789012345678901234567890");
    // There is a single form of zero, with sign 1 and no words, however it was reached. Cancelling
    // two negative values or negating the result must not leave a negative zero.
    const TBigInt zero = x - x;
    EXPECT_EQ(zero.Sign(), 1);
    EXPECT_EQ(zero.Length(), 0);
    EXPECT_EQ(zero.Negate().Sign(), 1);
    EXPECT_TRUE(zero.Negate().IsZero());
    EXPECT_EQ(TBigInt(5) * TBigInt::Zero(), TBigInt::Zero());
    EXPECT_EQ(TBigInt(-5) * TBigInt::One(), TBigInt(-5));
}

TEST(TBigIntTest, TruncatingDivisionAndGcd) {
    TBigInt q;
    TBigInt r;
    ASSERT_TRUE(TBigInt::Divide(TBigInt(-7), TBigInt(2), q, r));
    // The quotient is cut toward zero and the remainder takes the dividend's sign: -3 * 2 + -1 =
    // -7, and below, -3 * -2 + 1 = 7.
    EXPECT_EQ(Text(q) + " " + Text(r), "-3 -1");
    ASSERT_TRUE(TBigInt::Divide(TBigInt(7), TBigInt(-2), q, r));
    EXPECT_EQ(Text(q) + " " + Text(r), "-3 1");
    // A zero divisor leaves both outputs; Quotient gives 0.
    EXPECT_FALSE(TBigInt::Divide(TBigInt(7), TBigInt(0), q, r));
    // These are still the results of 7 / -2 above, so no other division into q and r may come
    // between.
    EXPECT_EQ(Text(q) + " " + Text(r), "-3 1");
    EXPECT_TRUE(TBigInt::Quotient(TBigInt(7), TBigInt(0)).IsZero());
    // The gcd of two zeros is 1, not 0, so a gcd can be used as a divisor without a test.
    EXPECT_EQ(TBigInt::Gcd(TBigInt(0), TBigInt(0)), TBigInt(1));
    EXPECT_EQ(TBigInt::Gcd(TBigInt(-12), TBigInt(18)), TBigInt(6));
    EXPECT_EQ(TBigInt::Gcd(TBigInt(0), TBigInt(-9)), TBigInt(9));
    EXPECT_EQ(TBigInt::Gcd3(TBigInt(12), TBigInt(18), TBigInt(8)), TBigInt(2));
    EXPECT_EQ(TBigInt::Gcd3(TBigInt(7), TBigInt(18), TBigInt(0)), TBigInt(1));
    // Shifts move the magnitude and keep the sign.
    EXPECT_EQ(TBigInt(-7).ShiftedRight(1), TBigInt(-3));
    EXPECT_EQ(TBigInt(-7).ShiftedRight(0), TBigInt(-7));
    EXPECT_EQ(TBigInt(-3).ShiftLeft(2), TBigInt(-12));
}

// Values of up to 128 bits allocate nothing; a sum past two words has three
// and shrinks back; longer magnitudes take buffers that the cache keeps.
TEST(TBigIntTest, InlineValuesAndTheWordCache) {
    ADT::TBasicAllocator* basic = ADT::BasicAllocator();
    ASSERT_NE(basic, nullptr);
    // The byte count belongs to an allocator shared by the whole process, so the test compares
    // with this starting value and not with zero.
    const int64_t before = basic->GetBytes();
    const TBigInt big = Big("18446744073709551615");  // 2^64 - 1
    const TBigInt sum = big + TBigInt(1);
    // 2^64 needs 65 bits, so the carry opens a third word; taking 1 away must drop that word
    // again.
    EXPECT_EQ(sum.Length(), 3);
    EXPECT_EQ((sum - TBigInt(1)).Length(), 2);
    // (2^64 - 1)^2 = 2^128 - 2^65 + 1 lies just below 2^128, so it fills the four inline words.
    const TBigInt wide = big * big;  // four words, still inline
    EXPECT_EQ(wide.Length(), 4);
    // Must be checked before the five-word square is made, since that one takes a buffer and
    // raises the count.
    EXPECT_EQ(basic->GetBytes(), before);
    const TBigInt square = sum * sum;  // 2^128: five words
    EXPECT_EQ(square.Length(), 5);
    EXPECT_EQ(Text(square), "340282366920938463463374607431768211456");
    EXPECT_GT(basic->GetBytes(), before);
    const int32_t cached = ADT::WordCache::Cached();
    {
        // 2^256 needs 257 bits, so nine words. Its buffer is given up at the closing brace, before
        // the cache is counted again.
        const TBigInt longer = square * square;
        EXPECT_EQ(longer.Length(), 9);
    }
    // Not a strict increase: if the buffer came out of the cache, returning it only restores the
    // earlier count.
    EXPECT_GE(ADT::WordCache::Cached(), cached);
}

TEST(TBigIntTest, ConversionsAndPrinting) {
    EXPECT_EQ(TBigInt(-5).ToInt32(), -5);
    EXPECT_EQ(Big("4294967301").ToInt32(), 5);  // 2^32 + 5: the low word
    EXPECT_EQ(Big("-4294967301").ToInt32(), -5);
    EXPECT_EQ(Big("12345678901234567890").ToDouble(), 12345678901234567890.0);
    // The argument counts 32-bit words to scale down by: 2^64 / 2^(2 * 32) = 1. A negative count,
    // as in the next check, leaves the value unscaled.
    EXPECT_EQ(Big("18446744073709551616").ScaledToDouble(2), 1.0);
    EXPECT_EQ(Big("18446744073709551616").ScaledToDouble(-3), 18446744073709551616.0);
    const TBigInt huge = TBigInt(1).ShiftLeft(3000);
    // 2^3000 is far past the range of a double, so converting each side first would give infinity
    // over infinity. The ratio has to be scaled before it is converted.
    EXPECT_EQ(TBigInt::RatioToDouble(huge, huge.ShiftedRight(1)), 2.0);
    EXPECT_EQ(TBigInt::RatioToDouble(TBigInt(1), TBigInt(4)), 0.25);
    EXPECT_EQ(Text(TBigInt()), "0");
    EXPECT_EQ(Text(Big("-79228162514264337593543950335")), "-79228162514264337593543950335");
    // By magnitude 9 exceeds 3, giving 1; with signs -9 is below 3, giving -1.
    EXPECT_EQ(TBigInt::CompareMagnitude(TBigInt(-9), TBigInt(3)), 1);
    EXPECT_EQ(TBigInt::Compare(TBigInt(-9), TBigInt(3)), -1);
    EXPECT_TRUE(TBigInt::Equal(TBigInt(4, 5), TBigInt(20)));
}

TEST(TRationalTest, RoundingCellsAndArithmetic) {
    auto R = [](int32_t n, int32_t d) { return TRational::FromIntegers(n, d); };
    EXPECT_EQ(R(3, 2).RoundHalfUp(), TBigInt(2));
    // Halves go up toward plus infinity, not away from zero: floor(-3/2 + 1/2) = -1. The cases
    // that follow put the minus sign in the denominator or in both parts.
    EXPECT_EQ(R(-3, 2).RoundHalfUp(), TBigInt(-1));
    EXPECT_EQ(R(3, -2).RoundHalfUp(), TBigInt(-1));
    EXPECT_EQ(R(-1, 2).RoundHalfUp(), TBigInt(0));
    EXPECT_EQ(R(-3, -2).RoundHalfUp(), TBigInt(2));
    EXPECT_EQ(R(7, 1).RoundHalfUp(), TBigInt(7));
    // The cell of a runs from a - 1/2, included, to a + 1/2, excluded, so 0 means RoundHalfUp
    // would give a. Thus 1/2 lies in the cell of 1 and above that of 0, while -1/2 lies in the
    // cell of 0.
    EXPECT_EQ(R(1, 2).CellCompare(TBigInt(1)), 0);
    EXPECT_EQ(R(1, 2).CellCompare(TBigInt(0)), 1);
    EXPECT_EQ(R(-1, 2).CellCompare(TBigInt(0)), 0);
    EXPECT_EQ(R(1, -2).CellCompare(TBigInt(0)), 0);
    EXPECT_EQ(R(-3, 2).CellCompare(TBigInt(0)), -1);
    // Truncating division would give 0 here; Floor has to step down when a negative value leaves a
    // remainder.
    EXPECT_EQ(R(-1, 3).Floor(), TBigInt(-1));
    EXPECT_EQ(R(1, 3).Ceiling(), TBigInt(1));
    EXPECT_EQ(R(6, 3).Floor(), TBigInt(2));
    EXPECT_EQ(R(6, 3).Ceiling(), TBigInt(2));
    EXPECT_EQ(R(1, -3).Floor(), TBigInt(-1));
    // Not reduced while the denominator is short; equal denominators add
    // the numerators.
    const TRational sum = TRational::Add(R(1, 6), R(1, 6));
    EXPECT_EQ(sum.Numerator(), TBigInt(2));
    EXPECT_EQ(sum.Denominator(), TBigInt(6));
    TRational twice = R(2, 5);
    // The operand is the target itself, so its parts must be read before they are overwritten.
    twice.AddInPlace(twice);
    EXPECT_EQ(twice.Numerator(), TBigInt(4));
    TRational self = R(-3, 7);
    // Writing the new numerator -3 * 7 = -21 first and then using it for the denominator would
    // spoil the result; the expected value is exactly 1/1.
    self.DivideInPlace(self);
    EXPECT_EQ(self.Numerator(), TBigInt(1));
    EXPECT_EQ(self.Denominator(), TBigInt(1));
    const TRational cross = TRational::Multiply(R(2, 4), R(3, 9));
    EXPECT_EQ(cross.Numerator(), TBigInt(6));
    EXPECT_EQ(cross.Denominator(), TBigInt(36));
    // A denominator past two words is reduced.
    const TRational big(Big("36893488147419103232"), Big("73786976294838206464"));  // 2^65 / 2^66
    // The plain product has denominator 3 * 2^66, three words long, so it is reduced to 1/2,
    // unlike 6/36 above.
    const TRational longer = TRational::Multiply(big, R(3, 3));
    EXPECT_EQ(longer.Numerator(), TBigInt(1));
    EXPECT_EQ(longer.Denominator(), TBigInt(2));
    EXPECT_EQ(TRational::IntegerMinus(2, R(1, 3)).Numerator(), TBigInt(5));
    // The parameter of 3 between 1 and 5 is (3 - 1) / (5 - 1) = 1/2; Lerp goes the other way, 0 +
    // 1/4 * 8 = 2.
    EXPECT_EQ(TRational::Compare(TRational::ParameterOf(R(3, 1), R(1, 1), R(5, 1)), R(1, 2)), 0);
    EXPECT_EQ(TRational::Compare(TRational::Lerp(R(1, 4), R(0, 1), R(8, 1)), R(2, 1)), 0);
    EXPECT_EQ(R(3, 4).MultiplyInt(-2).Numerator(), TBigInt(-6));
    EXPECT_EQ(R(1, -4).ToDouble(), -0.25);
    // Cross products alone would mislead: 1 * 3 = 3 against -1 * -2 = 2 says greater, though -1/2
    // is less than -1/3. The negative denominator must turn the answer round.
    EXPECT_EQ(TRational::Compare(R(1, -2), R(-1, 3)), -1);
}

// --- Beside GMP --------------------------------------------------------

struct Gmp {
    mpz_t v;
    Gmp() { mpz_init(v); }
    ~Gmp() { mpz_clear(v); }
    // An mpz_t points to its limbs, so a member-wise copy would have them cleared twice.
    Gmp(const Gmp&) = delete;
    std::string Text() const {
        char* text = mpz_get_str(nullptr, 10, v);
        std::string out(text);
        // GMP allocated the string with its own functions, so it goes back through the matching
        // one, which also wants the size with the closing zero.
        void (*release)(void*, size_t);
        mp_get_memory_functions(nullptr, nullptr, &release);
        release(text, out.size() + 1);
        return out;
    }
};

// A random value of 1 to 40 words, its words near the boundaries, as hex.
std::string RandomHex(std::mt19937& random) {
    static const uint32_t kWords[] = {0, 1, 2, 0x7fffffff, 0x80000000, 0x80000001, 0xfffffffe, 0xffffffff};
    // Three draws in four allow 1 to 3 words, around the inline limit; the rest allow up to 40.
    const int32_t words = 1 + static_cast<int32_t>(random() % (random() % 4 ? 3 : 40));
    std::string hex;
    char buffer[16];
    for (int32_t i = 0; i < words; ++i) {
        const uint32_t w = random() % 3 ? kWords[random() % 8] : static_cast<uint32_t>(random());
        // Padding to eight digits keeps each word at its place: 2 then 1 must read as 2 * 2^32 +
        // 1, not as 0x21. Leading words may be zero, so the value can be shorter than the count
        // drawn, or zero.
        std::snprintf(buffer, sizeof buffer, "%08x", w);
        hex += buffer;
    }
    return hex;
}

TEST(TBigIntTest, AgreesWithGmp) {
    std::mt19937 random(36102);
    for (int32_t step = 0; step < 100000; ++step) {
        const std::string ha = RandomHex(random);
        const std::string hb = RandomHex(random);
        const bool na = random() % 2;
        const bool nb = random() % 2;
        const TBigInt a = TBigInt(TBigInt::Value((na ? "-0x" : "0x") + ha));
        const TBigInt b = TBigInt(TBigInt::Value((nb ? "-0x" : "0x") + hb));
        Gmp ga, gb, r, s;
        mpz_set_str(ga.v, ha.c_str(), 16);
        mpz_set_str(gb.v, hb.c_str(), 16);
        if (na) mpz_neg(ga.v, ga.v);
        if (nb) mpz_neg(gb.v, gb.v);
        ASSERT_EQ(Text(a), ga.Text());
        // Bits rounded up to words: 33 bits give (33 + 31) / 32 = 2. Zero is apart because
        // mpz_sizeinbase reports 1 for it.
        ASSERT_EQ(a.Length(), mpz_sgn(ga.v) ? static_cast<int32_t>((mpz_sizeinbase(ga.v, 2) + 31) / 32) : 0);
        switch (step % 8) {
            case 0: {
                mpz_add(r.v, ga.v, gb.v);
                ASSERT_EQ(Text(a + b), r.Text());
                break;
            }
            case 1: {
                mpz_sub(r.v, ga.v, gb.v);
                ASSERT_EQ(Text(a - b), r.Text());
                break;
            }
            case 2: {
                mpz_mul(r.v, ga.v, gb.v);
                ASSERT_EQ(Text(a * b), r.Text());
                break;
            }
            case 3: {
                TBigInt q;
                TBigInt rem;
                // GMP stops the program on a zero divisor; that case is checked with fixed values
                // above.
                if (mpz_sgn(gb.v) == 0) break;
                ASSERT_TRUE(TBigInt::Divide(a, b, q, rem));
                mpz_tdiv_qr(r.v, s.v, ga.v, gb.v);
                ASSERT_EQ(Text(q), r.Text());
                ASSERT_EQ(Text(rem), s.Text());
                break;
            }
            case 4: {
                mpz_gcd(r.v, ga.v, gb.v);
                // GMP gives 0 for two zeros, where Gcd gives 1.
                if (mpz_sgn(r.v) == 0) mpz_set_ui(r.v, 1);
                ASSERT_EQ(Text(TBigInt::Gcd(a, b)), r.Text());
                break;
            }
            case 5: {
                const int32_t c = mpz_cmp(ga.v, gb.v);
                // mpz_cmp promises only the sign of its result, so it is brought to -1, 0 or 1
                // first.
                ASSERT_EQ(TBigInt::Compare(a, b), c < 0 ? -1 : (c > 0 ? 1 : 0));
                const int32_t m = mpz_cmpabs(ga.v, gb.v);
                ASSERT_EQ(TBigInt::CompareMagnitude(a, b), m < 0 ? -1 : (m > 0 ? 1 : 0));
                break;
            }
            case 6: {
                const int32_t bits = static_cast<int32_t>(random() % 200);
                // The tdiv form drops bits of the magnitude, as ShiftedRight does: -7 by one bit
                // gives -3, where a floor shift would give -4.
                mpz_tdiv_q_2exp(r.v, ga.v, bits);
                ASSERT_EQ(Text(a.ShiftedRight(bits)), r.Text());
                mpz_mul_2exp(s.v, ga.v, bits);
                ASSERT_EQ(Text(a.ShiftLeft(bits)), s.Text());
                break;
            }
            default: {
                const uint32_t low = static_cast<uint32_t>(mpz_getlimbn(ga.v, 0) & 0xffffffffu);
                // The limb is that of the magnitude, so the sign is applied modulo 2^32: low word
                // 5 becomes 0xfffffffb, which is -5.
                ASSERT_EQ(a.ToInt32(), static_cast<int32_t>(na ? 0u - low : low));
                // mpz_get_d truncates, so the comparison must allow a difference in the last bits.
                ASSERT_DOUBLE_EQ(a.ToDouble(), mpz_get_d(ga.v)) << ha;
            }
        }
    }
}

TEST(TRationalTest, RoundingAgreesWithGmp) {
    std::mt19937 random(36120);
    for (int32_t step = 0; step < 100000; ++step) {
        const std::string hn = RandomHex(random);
        std::string hd = RandomHex(random);
        const bool nn = random() % 2;
        const bool nd = random() % 2;
        Gmp n, d, two, r, t;
        mpz_set_str(n.v, hn.c_str(), 16);
        mpz_set_str(d.v, hd.c_str(), 16);
        if (mpz_sgn(d.v) == 0) continue;
        if (nn) mpz_neg(n.v, n.v);
        if (nd) mpz_neg(d.v, d.v);
        const TRational q(TBigInt(TBigInt::Value((nn ? "-0x" : "0x") + hn)),
                          TBigInt(TBigInt::Value((nd ? "-0x" : "0x") + hd)));
        mpz_fdiv_q(r.v, n.v, d.v);
        ASSERT_EQ(Text(q.Floor()), r.Text());
        mpz_cdiv_q(r.v, n.v, d.v);
        ASSERT_EQ(Text(q.Ceiling()), r.Text());
        // floor(n / d + 1/2) = floor((2n + d) / 2d).
        mpz_mul_2exp(two.v, n.v, 1);
        mpz_add(two.v, two.v, d.v);
        mpz_mul_2exp(t.v, d.v, 1);
        // Holds for a negative d too: 3 / -2 gives floor((6 - 2) / -4) = -1.
        mpz_fdiv_q(r.v, two.v, t.v);
        ASSERT_EQ(Text(q.RoundHalfUp()), r.Text()) << hn << "/" << hd;
        // The cell of a: the rounding of the value itself, or a neighbour.
        const int32_t offset = static_cast<int32_t>(random() % 3) - 1;
        Gmp cell;
        mpz_add_ui(cell.v, r.v, 0);
        if (offset > 0) mpz_add_ui(cell.v, cell.v, 1);
        if (offset < 0) mpz_sub_ui(cell.v, cell.v, 1);
        char* text = mpz_get_str(nullptr, 10, cell.v);
        const TBigInt a{TBigInt::Value(text)};
        void (*release)(void*, size_t);
        mp_get_memory_functions(nullptr, nullptr, &release);
        release(text, std::strlen(text) + 1);
        // With a one above the rounding, the value lies below a's cell and the result is -1; with
        // a one below, it is 1.
        ASSERT_EQ(q.CellCompare(a), -offset);
    }
}

}  // namespace
