/*
 * Checks the default channel names and the palette class that turns packed indices into colour
 * entries. The naming tests cover whole lists as well as single names by index. The palette tests
 * share one table of four RGB entries and compare expanded bytes exactly, with filler bytes
 * showing what Expand must not touch. Equality, palettes stored below 8 bits and refused arguments
 * are checked too.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "ColorTable.h"

namespace {

using namespace KvelImg;
using Bytes = std::vector<uint8_t>;
using Names = std::vector<uni16string>;

TEST(ChannelNamesTest, DefaultChannelNames) {
    struct Case {
        PictureColorSpace kind;
        int32_t count;
        Names expected;
    };
    // The count takes in alpha channels: CMYK with 5 gives four colours and one alpha. A count
    // below the number of colours does not cut the list, as RGB with 2 shows, while inks with 0 or
    // -1 give an empty list.
    const std::vector<Case> cases = {
        {kPictureCmyk, 5, {u"Cyan", u"Magenta", u"Yellow", u"Black", u"AlphaChannel#0"}},
        {kPictureRgb, 2, {u"Red", u"Green", u"Blue"}},
        {kPictureNone, 2, {u"ColorChannel#0", u"ColorChannel#1"}},
        {kPictureInks, 0, {}},
        {kPictureInks, -1, {}},
        {kPictureGray, 3, {u"Gray", u"AlphaChannel#0", u"AlphaChannel#1"}},
        {kPictureHsb, 3, {u"Hue", u"Saturation", u"Value"}},
        {kPictureLab, 4, {u"L*", u"a*", u"b*", u"AlphaChannel#0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultChannelNames(c.kind, c.count), c.expected) << c.kind << " " << c.count;
}

TEST(ChannelNamesTest, DefaultChannelName) {
    // Alpha numbers start after the colours: index 2 less the one gray channel is alpha 1.
    EXPECT_EQ(DefaultChannelName(kPictureGray, 2), u"AlphaChannel#1");
    EXPECT_EQ(DefaultChannelName(kPictureInks, 7), u"ColorChannel#7");
    EXPECT_EQ(DefaultChannelName(kPictureNone, 0), u"ColorChannel#0");
    EXPECT_EQ(DefaultChannelName(kPictureCmyk, 3), u"Black");
    EXPECT_EQ(DefaultChannelName(kPictureCmyk, 4), u"AlphaChannel#0");
    EXPECT_EQ(DefaultChannelName(kPictureRgb, 3), u"AlphaChannel#0");
    EXPECT_EQ(DefaultChannelName(kPictureLab, 1), u"a*");
    EXPECT_EQ(AlphaChannelName(12), u"AlphaChannel#12");
}

const Bytes kPalette = {10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42};

TEST(ColorTableTest, TwoBitIndicesExpandToTheirEntries) {
    ColorTable table(kPalette.data(), 4, 3, 8);
    EXPECT_EQ(table.GetComponents(), 3);
    // 0x1B is 00 01 10 11 in bits, the indices 0 to 3 from the high end down.
    const Bytes indices = {0x1B};
    // The thirteenth byte is a guard against writing past four entries of three bytes.
    Bytes out(13, 0x77);
    table.Expand(out.data(), indices.data(), 2, 4, 0);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 12), kPalette);
    EXPECT_EQ(out[12], 0x77);
}

TEST(ColorTableTest, ExtraBytesAreLeftForTheCaller) {
    ColorTable table(kPalette.data(), 4, 3, 8);
    // Index then one extra sample per pixel.
    const Bytes samples = {3, 200, 1, 201};
    Bytes out(8, 0x77);
    // Each output pixel takes 3 + 1 bytes; the fourth keeps its 0x77 because Expand skips it.
    table.Expand(out.data(), samples.data(), 8, 2, 1);
    EXPECT_EQ(out, (Bytes{40, 41, 42, 0x77, 20, 21, 22, 0x77}));
    // 1-bit indices with one extra 1-bit sample: index bits are 0 and 2.
    const Bytes packed = {0x20};
    table.Expand(out.data(), packed.data(), 1, 2, 1);
    EXPECT_EQ(out, (Bytes{10, 11, 12, 0x77, 20, 21, 22, 0x77}));
}

TEST(ColorTableTest, WideIndicesAreLittleEndianAndIndicesPastTheEndTakeTheLastEntry) {
    ColorTable table(kPalette.data(), 4, 3, 8);
    // The pairs read as 2, 65535 and 4. Read with the high byte first, the 2 would become 512 and
    // land on the last entry.
    const Bytes wide = {2, 0, 0xFF, 0xFF, 4, 0};
    Bytes out(9);
    table.Expand(out.data(), wide.data(), 16, 3, 0);
    EXPECT_EQ(out, (Bytes{30, 31, 32, 40, 41, 42, 40, 41, 42}));
    // The second index is 0x80000000, which would be negative as a signed number; it must still
    // count as past the end.
    const Bytes quads = {1, 0, 0, 0, 0, 0, 0, 0x80};
    Bytes two(6);
    table.Expand(two.data(), quads.data(), 32, 2, 0);
    EXPECT_EQ(two, (Bytes{20, 21, 22, 40, 41, 42}));
    const Bytes past = {4, 255, 0};
    table.Expand(out.data(), past.data(), 8, 3, 0);
    EXPECT_EQ(out, (Bytes{40, 41, 42, 40, 41, 42, 10, 11, 12}));
    // An index depth of 3 bits is refused.
    EXPECT_THROW(table.Expand(out.data(), past.data(), 3, 1, 0), std::logic_error);
}

TEST(ColorTableTest, EqualTablesThatAreDifferentObjects) {
    ColorTable a(kPalette.data(), 4, 3, 8);
    ColorTable b(kPalette.data(), 4, 3, 8);
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.IsEqual(a));
    Bytes other = kPalette;
    // Changes just the last component of the last entry, so the comparison has to reach the end.
    other[11] = 0;
    EXPECT_TRUE(a != ColorTable(other.data(), 4, 3, 8));
    EXPECT_TRUE(a != ColorTable(kPalette.data(), 3, 3, 8));
    EXPECT_TRUE(a != ColorTable(kPalette.data(), 4, 3, 4));
}

TEST(ColorTableTest, PackedPalettesExpandToBytes) {
    // Two gray entries at 4 bits: 0x0 and 0xF.
    const Bytes packed = {0x0F};
    ColorTable table(packed.data(), 2, 1, 4);
    // The 4-bit value 15 scales to the full 255, not to 15 or 240.
    EXPECT_EQ(table.GetExpanded(), (Bytes{0, 255}));
    EXPECT_THROW(ColorTable(packed.data(), 0, 1, 8), std::logic_error);
}

}  // namespace
