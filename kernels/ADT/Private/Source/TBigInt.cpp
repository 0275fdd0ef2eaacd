#include "TBigInt.h"

#include <boost/multiprecision/integer.hpp>

namespace ADT {

const TBigInt& TBigInt::Zero() {
    static const TBigInt zero;
    return zero;
}

const TBigInt& TBigInt::One() {
    static const TBigInt one(1);
    return one;
}

int32_t TBigInt::Length() const {
    if (fValue.is_zero()) return 0;
    const auto bits = boost::multiprecision::msb(boost::multiprecision::abs(fValue)) + 1;
    return static_cast<int32_t>((bits + 31) / 32);
}

uint32_t TBigInt::Word(int32_t index) const {
    if (index < 0 || index >= Length()) return 0;
    const auto& backend = fValue.backend();
    const size_t bitsPerLimb = sizeof(Limb) * 8;
    const size_t bit = size_t(index) * 32;
    const size_t limb = bit / bitsPerLimb;
    if (limb >= backend.size()) return 0;
    return static_cast<uint32_t>(backend.limbs()[limb] >> (bit % bitsPerLimb));
}

bool TBigInt::Divide(const TBigInt& a, const TBigInt& b, TBigInt& quotient, TBigInt& remainder) {
    if (b.IsZero()) return false;
    Value q;
    Value r;
    boost::multiprecision::divide_qr(a.fValue, b.fValue, q, r);
    quotient.fValue = q;
    remainder.fValue = r;
    return true;
}

TBigInt TBigInt::Quotient(const TBigInt& a, const TBigInt& b) {
    if (b.IsZero()) return TBigInt();
    return TBigInt(Value(a.fValue / b.fValue));
}

void TBigInt::ShiftRight(int32_t bits) {
    if (bits <= 0) return;
    const bool negative = fValue.sign() < 0;
    Value magnitude = boost::multiprecision::abs(fValue);
    magnitude >>= static_cast<unsigned>(bits);
    fValue = negative ? Value(-magnitude) : magnitude;
}

TBigInt TBigInt::ShiftedRight(int32_t bits) const {
    TBigInt shifted(*this);
    shifted.ShiftRight(bits);
    return shifted;
}

TBigInt TBigInt::ShiftLeft(int32_t bits) const {
    if (bits <= 0) return *this;
    return TBigInt(Value(fValue << static_cast<unsigned>(bits)));
}

TBigInt TBigInt::Gcd(const TBigInt& a, const TBigInt& b) {
    if (a.IsZero() && b.IsZero()) return One();
    return TBigInt(Value(boost::multiprecision::gcd(a.fValue, b.fValue)));
}

TBigInt TBigInt::Gcd3(const TBigInt& a, const TBigInt& b, const TBigInt& c) {
    const TBigInt first = Gcd(a, b);
    if (first == One()) return first;
    return Gcd(first, c);
}

int32_t TBigInt::CompareMagnitude(const TBigInt& a, const TBigInt& b) {
    const int c = boost::multiprecision::abs(a.fValue).compare(boost::multiprecision::abs(b.fValue));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int32_t TBigInt::Compare(const TBigInt& a, const TBigInt& b) {
    const int c = a.fValue.compare(b.fValue);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int32_t TBigInt::CompareProducts(const TBigInt& a, const TBigInt& b, const TBigInt& c, const TBigInt& d) {
    static_assert(sizeof(Limb) == sizeof(uint64_t), "a word of the magnitude is 64 bits");
    uint64_t ma, mb, mc, md;
    if (a.SmallMagnitude(ma) && b.SmallMagnitude(mb) && c.SmallMagnitude(mc) && d.SmallMagnitude(md)) {
        using Wide = unsigned __int128;
        const Wide left = Wide(ma) * mb, right = Wide(mc) * md;
        // Zero has the sign +1, so a product of zero is never negative.
        const bool leftNegative = left != 0 && a.Sign() != b.Sign();
        const bool rightNegative = right != 0 && c.Sign() != d.Sign();
        if (leftNegative != rightNegative) return leftNegative ? -1 : 1;
        const int32_t byMagnitude = left < right ? -1 : (left > right ? 1 : 0);
        return leftNegative ? -byMagnitude : byMagnitude;
    }
    return Compare(a * b, c * d);
}

int32_t TBigInt::ToInt32() const {
    const uint32_t low = Word(0);
    return static_cast<int32_t>(Sign() < 0 ? 0u - low : low);
}

double TBigInt::ScaledToDouble(int32_t words) const {
    if (words < 0) words = 0;
    long double value = 0;
    for (int32_t i = Length() - 1; i >= words; --i) value = value * 4294967296.0L + Word(i);
    return static_cast<double>(Sign() < 0 ? -value : value);
}

double TBigInt::RatioToDouble(const TBigInt& a, const TBigInt& b) {
    const int32_t shorter = a.Length() < b.Length() ? a.Length() : b.Length();
    const int32_t k = shorter - 2;
    return a.ScaledToDouble(k) / b.ScaledToDouble(k);
}

void TBigInt::Print(std::ostream& out) const { out << fValue.str(); }

}  // namespace ADT
