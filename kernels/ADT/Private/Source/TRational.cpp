/*
 * Computes on fractions by cross multiplication, leaving them unreduced while the denominator fits
 * two words. Each operation that can lengthen the denominator builds its result first and then
 * passes it through ReduceIfLong, so chained calls stay bounded in length. Because a denominator
 * may be negative, rounding and comparison must take its sign into account rather than read the
 * numerator's alone.
 */
#include "TRational.h"

namespace ADT {

void TRational::Positive(TBigInt& numerator, TBigInt& denominator) const {
    const bool flip = fDenominator.Sign() < 0;
    numerator = flip ? fNumerator.Negate() : fNumerator;
    denominator = flip ? fDenominator.Negate() : fDenominator;
}

TBigInt TRational::Floor() const {
    TBigInt q;
    TBigInt r;
    // A failed division yields zero. The quotient is cut toward zero, so only a negative value
    // with a remainder needs the step down: -7/2 gives -3, then -4.
    if (!TBigInt::Divide(fNumerator, fDenominator, q, r)) return TBigInt();
    const bool negative = !fNumerator.IsZero() && fNumerator.Sign() != fDenominator.Sign();
    if (!r.IsZero() && negative) q -= TBigInt::One();
    return q;
}

TBigInt TRational::Ceiling() const {
    TBigInt q;
    TBigInt r;
    if (!TBigInt::Divide(fNumerator, fDenominator, q, r)) return TBigInt();
    const bool positive = !fNumerator.IsZero() && fNumerator.Sign() == fDenominator.Sign();
    if (!r.IsZero() && positive) q += TBigInt::One();
    return q;
}

TBigInt TRational::RoundHalfUp() const {
    if (fDenominator == TBigInt::One()) return fNumerator;
    // Division cuts toward zero, so the half is added for values from zero up, while negative
    // values move away from zero by just under a half to keep ties going up: -7/2 stays -7 and
    // gives -3, -5/3 becomes -6/3 and gives -2.
    const bool negative = !fNumerator.IsZero() && fNumerator.Sign() != fDenominator.Sign();
    TBigInt shifted;
    if (!negative)
        shifted = fNumerator + fDenominator.ShiftedRight(1);
    else if (fNumerator.Sign() < 0)
        shifted = fNumerator - (fDenominator - TBigInt::One()).ShiftedRight(1);
    else
        shifted = fNumerator - (fDenominator + TBigInt::One()).ShiftedRight(1);
    return TBigInt::Quotient(shifted, fDenominator);
}

int32_t TRational::CellCompare(const TBigInt& a) const {
    TBigInt n;
    TBigInt d;
    // Multiplying the bounds by d keeps the order only for a positive d. Doubling avoids halves:
    // for a = 3, 5/2 compares 10 with 10 and 14 and gives 0, while 7/2 reaches 14 and gives 1.
    Positive(n, d);
    const TBigInt twice = n + n;
    const TBigInt twiceA = a + a;
    if (TBigInt::Less(twice, d * (twiceA - TBigInt::One()))) return -1;
    if (TBigInt::Less(twice, d * (twiceA + TBigInt::One()))) return 0;
    return 1;
}

void TRational::Reduce() {
    const TBigInt g = TBigInt::Gcd(fNumerator, fDenominator);
    if (g == TBigInt::One()) return;
    fNumerator = TBigInt::Quotient(fNumerator, g);
    fDenominator = TBigInt::Quotient(fDenominator, g);
}

void TRational::ReduceIfLong() {
    if (fDenominator.Length() > 2) Reduce();
}

// B's denominator cancels out of the quotient, which keeps the products shorter. C must differ
// from B, or the denominator becomes zero.
TRational TRational::ParameterOf(const TRational& a, const TRational& b, const TRational& c) {
    TRational r((a.fNumerator * b.fDenominator - b.fNumerator * a.fDenominator) * c.fDenominator,
                (c.fNumerator * b.fDenominator - b.fNumerator * c.fDenominator) * a.fDenominator);
    r.ReduceIfLong();
    return r;
}

// All terms share the denominator t.d * b.d * c.d. With t = 1/2, B = 1/1 and C = 3/1 the result is
// 4/2, left unreduced.
TRational TRational::Lerp(const TRational& t, const TRational& b, const TRational& c) {
    TRational r(b.fNumerator * c.fDenominator * (t.fDenominator - t.fNumerator) +
                    t.fNumerator * c.fNumerator * b.fDenominator,
                t.fDenominator * b.fDenominator * c.fDenominator);
    r.ReduceIfLong();
    return r;
}

TRational TRational::MultiplyInt(int32_t n) const {
    TRational r(fNumerator * TBigInt(n), fDenominator);
    r.ReduceIfLong();
    return r;
}

TRational TRational::Add(const TRational& a, const TRational& b) {
    // Equal denominators are kept instead of multiplied, so 1/4 + 1/4 gives 2/4 and not 8/16.
    TRational r = a.fDenominator == b.fDenominator
                      ? TRational(a.fNumerator + b.fNumerator, a.fDenominator)
                      : TRational(a.fNumerator * b.fDenominator + b.fNumerator * a.fDenominator,
                                  a.fDenominator * b.fDenominator);
    r.ReduceIfLong();
    return r;
}

TRational TRational::Subtract(const TRational& a, const TRational& b) {
    TRational r = a.fDenominator == b.fDenominator
                      ? TRational(a.fNumerator - b.fNumerator, a.fDenominator)
                      : TRational(a.fNumerator * b.fDenominator - b.fNumerator * a.fDenominator,
                                  a.fDenominator * b.fDenominator);
    r.ReduceIfLong();
    return r;
}

TRational TRational::Multiply(const TRational& a, const TRational& b) {
    TRational r(a.fNumerator * b.fNumerator, a.fDenominator * b.fDenominator);
    r.ReduceIfLong();
    return r;
}

TRational TRational::Divide(const TRational& a, const TRational& b) {
    // The sign of b moves into the denominator: 1/2 by -3/1 gives 1/-6. A zero b leaves a zero
    // denominator.
    TRational r(a.fNumerator * b.fDenominator, a.fDenominator * b.fNumerator);
    r.ReduceIfLong();
    return r;
}

void TRational::DivideInPlace(const TRational& b) {
    if (&b == this) {
        *this = TRational(TBigInt::One(), TBigInt::One());
        return;
    }
    *this = Divide(*this, b);
}

TRational TRational::IntegerMinus(int32_t k, const TRational& r) {
    // The denominator is r's own and cannot grow, so no reduction is tried: 2 - 3/4 gives 5/4.
    return TRational(TBigInt(k) * r.fDenominator - r.fNumerator, r.fDenominator);
}

// For 1/-2 against 1/3 the products 3 and -2 compare as +1, and the negative denominator turns
// that into -1. A zero denominator on either side makes the result 0.
int32_t TRational::CompareFractions(const TBigInt& an, const TBigInt& ad, const TBigInt& bn, const TBigInt& bd) {
    // an/ad - bn/bd has the sign of (an bd - bn ad) / (ad bd): the
    // denominators' signs turn the comparison of the cross products
    // instead of both fractions being made positive first.
    return ad.Sign() * bd.Sign() * TBigInt::CompareProducts(an, bd, bn, ad);
}

}  // namespace ADT
