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

namespace {

// The 62 bits of the magnitude from bit `shift` on (higher bits dropped).
int64_t BitsFrom(const TBigInt::Value& x, unsigned shift) {
    const auto& backend = x.backend();
    const unsigned limbBits = sizeof(TBigInt::Limb) * 8;
    const size_t at = shift / limbBits;
    const unsigned offset = shift % limbBits;
    const size_t size = backend.size();
    uint64_t bits = at < size ? backend.limbs()[at] >> offset : 0;
    if (offset && at + 1 < size) bits |= backend.limbs()[at + 1] << (limbBits - offset);
    return static_cast<int64_t>(bits & ((uint64_t(1) << 62) - 1));
}

}  // namespace

// The rationals reduce fractions of thousands of bits, where a binary
// greatest common divisor takes a subtraction and a shift of the whole
// magnitude per bit. Lehmer's steps run Euclid's quotients on the leading
// 62 bits alone, in machine words, for as long as they are sure to be the
// true quotients, and then apply them to the magnitudes at once; what is
// left in two words goes to the binary method.
TBigInt TBigInt::Gcd(const TBigInt& a, const TBigInt& b) {
    if (a.IsZero() && b.IsZero()) return One();
    Value u = boost::multiprecision::abs(a.fValue);
    Value v = boost::multiprecision::abs(b.fValue);
    if (u < v) u.swap(v);
    Value nu, nv, term;
    while (v.backend().size() > 2) {
        // u >= v > 2^128: both leading parts are taken from the same bit.
        const unsigned shift = static_cast<unsigned>(boost::multiprecision::msb(u)) + 1 - 62;
        __int128 uh = BitsFrom(u, shift), vh = BitsFrom(v, shift);
        __int128 ca = 1, cb = 0, cc = 0, cd = 1;
        // Knuth's conditions: the quotient of the leading parts, taken with
        // both bounds of the cofactors, is the same, so it is the true one.
        // The sums stay within [0, 2^62], so the divisions are floors.
        while (vh + cc != 0 && vh + cd != 0) {
            const int64_t q = static_cast<int64_t>(uh + ca) / static_cast<int64_t>(vh + cc);
            if (q != static_cast<int64_t>(uh + cb) / static_cast<int64_t>(vh + cd)) break;
            __int128 t = ca - q * cc;
            ca = cc;
            cc = t;
            t = cb - q * cd;
            cb = cd;
            cd = t;
            t = uh - q * vh;
            uh = vh;
            vh = t;
        }
        if (cb == 0) {
            // Not even one quotient was sure: one step of full division.
            Value r = u % v;
            u.swap(v);
            v.swap(r);
            continue;
        }
        // The cofactors are below 2^62 in magnitude, and the two new values
        // are consecutive remainders of Euclid's sequence: non-negative,
        // the first the larger. The three scratch values keep their words
        // from one step to the next.
        nu = u;
        nu *= static_cast<long long>(ca);
        term = v;
        term *= static_cast<long long>(cb);
        nu += term;
        nv = u;
        nv *= static_cast<long long>(cc);
        term = v;
        term *= static_cast<long long>(cd);
        nv += term;
        u.swap(nu);
        v.swap(nv);
    }
    if (v.is_zero()) return TBigInt(u);
    // v fits two words; u may still be long.
    Value r = u % v;
    return TBigInt(Value(boost::multiprecision::gcd(v, r)));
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
