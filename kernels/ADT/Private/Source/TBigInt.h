#pragma once
// Exact integers of any size over Boost.Multiprecision's cpp_int: 128 bits
// inline (coordinates, their products and sums allocate nothing), longer
// magnitudes in word buffers of the word cache. Lengths are counted in
// 32-bit words (0 for zero); zero has the sign +1. Division truncates (the
// remainder takes the dividend's sign) and a zero divisor changes nothing.
#include <cstdint>
#include <ostream>

#include <boost/multiprecision/cpp_int.hpp>

#include "TWordCache.h"

namespace ADT {

// A small value sets the first words of cpp_int's inline storage only, and
// copies, comparisons and destruction read that storage through its length:
// where g++ sees a value made it takes the words past the length for read
// uninitialised, which they are not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
class TBigInt {
public:
    using Limb = boost::multiprecision::limb_type;
    using Value = boost::multiprecision::number<
        boost::multiprecision::cpp_int_backend<128, 0, boost::multiprecision::signed_magnitude,
                                               boost::multiprecision::unchecked, TWordAllocator<Limb>>,
        boost::multiprecision::et_off>;

    TBigInt() = default;
    TBigInt(int32_t n) : fValue(n) {}
    // The exact product of two 32-bit integers.
    TBigInt(int32_t a, int32_t b) : fValue(static_cast<int64_t>(a) * b) {}
    explicit TBigInt(const Value& value) : fValue(value) {}

    static const TBigInt& Zero();
    static const TBigInt& One();

    int32_t Sign() const { return fValue.sign() < 0 ? -1 : 1; }
    bool IsZero() const { return fValue.is_zero(); }
    // 32-bit words of the magnitude.
    int32_t Length() const;
    // The magnitude's word `index`, least significant first.
    uint32_t Word(int32_t index) const;
    // Always normalised: nothing to do.
    void Normalize() {}

    TBigInt Negate() const { return TBigInt(Value(-fValue)); }
    friend TBigInt operator+(const TBigInt& a, const TBigInt& b) { return TBigInt(Value(a.fValue + b.fValue)); }
    friend TBigInt operator-(const TBigInt& a, const TBigInt& b) { return TBigInt(Value(a.fValue - b.fValue)); }
    friend TBigInt operator*(const TBigInt& a, const TBigInt& b) { return TBigInt(Value(a.fValue * b.fValue)); }
    TBigInt& operator+=(const TBigInt& b) {
        fValue += b.fValue;
        return *this;
    }
    TBigInt& operator-=(const TBigInt& b) {
        fValue -= b.fValue;
        return *this;
    }
    TBigInt& operator*=(const TBigInt& b) {
        fValue *= b.fValue;
        return *this;
    }

    // Truncating division; a zero divisor leaves both outputs as they were
    // (false).
    static bool Divide(const TBigInt& a, const TBigInt& b, TBigInt& quotient, TBigInt& remainder);
    // Zero for a zero divisor.
    static TBigInt Quotient(const TBigInt& a, const TBigInt& b);
    // The magnitude shifted, the sign kept (a negative value rounds toward
    // zero); n <= 0 changes nothing.
    void ShiftRight(int32_t bits);
    TBigInt ShiftedRight(int32_t bits) const;
    TBigInt ShiftLeft(int32_t bits) const;
    // Non-negative; Gcd(0, 0) = 1.
    static TBigInt Gcd(const TBigInt& a, const TBigInt& b);
    static TBigInt Gcd3(const TBigInt& a, const TBigInt& b, const TBigInt& c);

    static int32_t CompareMagnitude(const TBigInt& a, const TBigInt& b);
    static int32_t Compare(const TBigInt& a, const TBigInt& b);
    // The sign of a * b - c * d. The exact predicates compare such products
    // all the time, mostly of coordinates that fit a word: those are
    // multiplied in 128 bits without making any big integer.
    static int32_t CompareProducts(const TBigInt& a, const TBigInt& b, const TBigInt& c, const TBigInt& d);
    static bool Less(const TBigInt& a, const TBigInt& b) { return Compare(a, b) < 0; }
    static bool Greater(const TBigInt& a, const TBigInt& b) { return Compare(a, b) > 0; }
    static bool Equal(const TBigInt& a, const TBigInt& b) { return Compare(a, b) == 0; }
    friend bool operator==(const TBigInt& a, const TBigInt& b) { return a.fValue == b.fValue; }
    friend bool operator!=(const TBigInt& a, const TBigInt& b) { return a.fValue != b.fValue; }
    friend bool operator<(const TBigInt& a, const TBigInt& b) { return a.fValue < b.fValue; }

    // The value, when its magnitude fits one 64-bit word.
    bool GetSmall(__int128& value) const {
        uint64_t magnitude;
        if (!SmallMagnitude(magnitude)) return false;
        value = Sign() < 0 ? -__int128(magnitude) : __int128(magnitude);
        return true;
    }
    // The least significant word with the sign applied, unchecked.
    int32_t ToInt32() const;
    double ToDouble() const { return ScaledToDouble(0); }
    // The value without its `words` least significant words.
    double ScaledToDouble(int32_t words) const;
    // a / b without overflow for huge operands.
    static double RatioToDouble(const TBigInt& a, const TBigInt& b);

    // Decimal, "-" before a negative value.
    void Print(std::ostream& out) const;
    const Value& GetValue() const { return fValue; }

private:
    // The magnitude, when it fits one 64-bit word.
    bool SmallMagnitude(uint64_t& magnitude) const {
        const auto& backend = fValue.backend();
        if (backend.size() != 1) return false;
        magnitude = backend.limbs()[0];
        return true;
    }

    Value fValue;
};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

inline std::ostream& operator<<(std::ostream& out, const TBigInt& value) {
    value.Print(out);
    return out;
}

}  // namespace ADT
