#pragma once
// A set of the bits of an enumeration, held in 32 bits: what changed, which
// permissions an operation needs. Values of the enumeration may name several
// bits at once; the set compares and combines whole words.
#include <cstdint>

namespace KvelSys {
namespace Core {

template <typename E>
class Flags {
public:
    constexpr Flags() = default;
    constexpr Flags(E value) : fBits(static_cast<uint32_t>(value)) {}
    constexpr explicit Flags(uint32_t bits) : fBits(bits) {}

    constexpr uint32_t GetBits() const { return fBits; }
    constexpr bool IsEmpty() const { return fBits == 0; }
    // Every bit of the other set is here.
    constexpr bool Contains(Flags other) const { return (fBits & other.fBits) == other.fBits; }
    // Some bit of the other set is here.
    constexpr bool Intersects(Flags other) const { return (fBits & other.fBits) != 0; }

    Flags& Set(Flags other) {
        fBits |= other.fBits;
        return *this;
    }
    Flags& Clear(Flags other) {
        fBits &= ~other.fBits;
        return *this;
    }
    Flags& operator|=(Flags other) { return Set(other); }
    Flags& operator&=(Flags other) {
        fBits &= other.fBits;
        return *this;
    }
    constexpr Flags operator|(Flags other) const { return Flags(fBits | other.fBits); }
    constexpr Flags operator&(Flags other) const { return Flags(fBits & other.fBits); }
    constexpr Flags operator~() const { return Flags(~fBits); }
    constexpr bool operator==(Flags other) const { return fBits == other.fBits; }
    constexpr bool operator!=(Flags other) const { return fBits != other.fBits; }

private:
    uint32_t fBits = 0;
};

}  // namespace Core
}  // namespace KvelSys
