#pragma once
// Exact fractions of two big integers. A rational is not kept reduced and
// its denominator may be negative: it is reduced only when an operation
// leaves a denominator longer than two 32-bit words, since a greatest
// common divisor costs more than a slightly longer fraction.
#include <cstdint>

#include "TBigInt.h"

namespace ADT {

class TRational {
public:
    // 0 / 1.
    TRational() : fDenominator(1) {}
    TRational(const TBigInt& numerator, const TBigInt& denominator)
        : fNumerator(numerator), fDenominator(denominator) {}
    static TRational FromIntegers(int32_t numerator, int32_t denominator) {
        return TRational(TBigInt(numerator), TBigInt(denominator));
    }

    const TBigInt& Numerator() const { return fNumerator; }
    const TBigInt& Denominator() const { return fDenominator; }

    // Toward minus and plus infinity.
    TBigInt Floor() const;
    TBigInt Ceiling() const;
    // floor(value + 1/2).
    TBigInt RoundHalfUp() const;
    // -1 below a - 1/2, 0 in [a - 1/2, a + 1/2), +1 from a + 1/2 on.
    int32_t CellCompare(const TBigInt& a) const;
    // By the greatest common divisor, unless that is one.
    void Reduce();
    // Reduced when the denominator is longer than two words.
    void ReduceIfLong();

    // (A - B) / (C - B).
    static TRational ParameterOf(const TRational& a, const TRational& b, const TRational& c);
    // (1 - t) B + t C.
    static TRational Lerp(const TRational& t, const TRational& b, const TRational& c);
    TRational MultiplyInt(int32_t n) const;
    double ToDouble() const { return TBigInt::RatioToDouble(fNumerator, fDenominator); }

    static TRational Add(const TRational& a, const TRational& b);
    static TRational Subtract(const TRational& a, const TRational& b);
    static TRational Multiply(const TRational& a, const TRational& b);
    static TRational Divide(const TRational& a, const TRational& b);
    void AddInPlace(const TRational& b) { *this = Add(*this, b); }
    void SubtractInPlace(const TRational& b) { *this = Subtract(*this, b); }
    void MultiplyInPlace(const TRational& b) { *this = Multiply(*this, b); }
    // a /= a gives 1/1.
    void DivideInPlace(const TRational& b);
    // k - r.
    static TRational IntegerMinus(int32_t k, const TRational& r);
    // The sign of a - b, whatever the signs of the denominators.
    static int32_t Compare(const TRational& a, const TRational& b) {
        return CompareFractions(a.fNumerator, a.fDenominator, b.fNumerator, b.fDenominator);
    }
    // The same for an / ad against bn / bd, without making either fraction.
    static int32_t CompareFractions(const TBigInt& an, const TBigInt& ad, const TBigInt& bn, const TBigInt& bd);

private:
    // Numerator and denominator with the denominator made positive.
    void Positive(TBigInt& numerator, TBigInt& denominator) const;

    TBigInt fNumerator;
    TBigInt fDenominator;
};

}  // namespace ADT
