// Bit sets over enumerations: values naming several bits, containment,
// overlap and the word operations.
#include <gtest/gtest.h>

#include "Flags.h"

namespace {

// AB names two bits, which tells whole-value tests from single-bit ones, and High needs the top
// bit of an unsigned word.
enum class Kind : uint32_t { A = 0x1, B = 0x2, AB = 0x3, High = 0x80000000, All = 0xFFFFFFFF };
using KindFlags = KvelSys::Core::Flags<Kind>;

}  // namespace

TEST(FlagsTest, EmptyByDefaultAndHoldsAllThirtyTwoBits) {
    EXPECT_TRUE(KindFlags().IsEmpty());
    EXPECT_EQ(KindFlags(Kind::All).GetBits(), 0xFFFFFFFFu);
    EXPECT_EQ(KindFlags(Kind::High).GetBits(), 0x80000000u);
    EXPECT_EQ(sizeof(KindFlags), 4u);
}

// Containing needs all bits of the argument, intersecting just one. For A and AB, 1 & 3 gives 1:
// not zero, so they overlap, but not 3, so AB is not contained.
TEST(FlagsTest, ContainsAndIntersectsCompareWholeValues) {
    const KindFlags ab(Kind::AB);
    EXPECT_TRUE(ab.Contains(Kind::A));
    EXPECT_TRUE(ab.Contains(Kind::AB));
    EXPECT_FALSE(KindFlags(Kind::A).Contains(Kind::AB));
    EXPECT_TRUE(KindFlags(Kind::A).Intersects(Kind::AB));
    EXPECT_FALSE(KindFlags(Kind::A).Intersects(Kind::B));
    // The empty set is contained in any set, yet overlaps none.
    EXPECT_TRUE(ab.Contains(KindFlags()));
    EXPECT_FALSE(ab.Intersects(KindFlags()));
}

TEST(FlagsTest, SetClearAndOperators) {
    KindFlags flags(Kind::A);
    flags.Set(Kind::High);
    EXPECT_EQ(flags.GetBits(), 0x80000001u);
    // Clearing a bit that is not set does no harm: 0x80000001 without 0x3 leaves 0x80000000.
    flags.Clear(Kind::AB);
    EXPECT_EQ(flags.GetBits(), 0x80000000u);
    EXPECT_EQ((KindFlags(Kind::A) | Kind::B), KindFlags(Kind::AB));
    EXPECT_EQ((KindFlags(Kind::AB) & Kind::B), KindFlags(Kind::B));
    // The complement also sets bits that have no name of their own in the enumeration.
    EXPECT_EQ((~KindFlags(Kind::A)).GetBits(), 0xFFFFFFFEu);
    EXPECT_NE(KindFlags(Kind::A), KindFlags(Kind::B));
    EXPECT_EQ(KindFlags(0x5u).GetBits(), 5u);
}
