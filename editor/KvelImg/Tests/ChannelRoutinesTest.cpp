/*
 * Checks the routines that convert packed samples: mapping colour space numbers, raising bit
 * depths, joining and splitting colour and alpha, and inverting colour. The later tests cover
 * InvertChannelStreamWrapper, which reorders and inverts the channels of another stream as its
 * lines are read, or passes them through unchanged when its order and flags do not fit the stream.
 * Expected bytes are written out by hand, with samples packed from the high bit down.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ChannelRoutines.h"
#include "InlinePictureStream.h"

namespace {

using namespace KvelImg;
using Bytes = std::vector<uint8_t>;

// Returns the message of a std::logic_error, or an empty string when the call returns normally.
// Exceptions of other types pass through and fail the test.
std::string Thrown(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::logic_error& error) {
        return error.what();
    }
    return {};
}

TEST(ChannelRoutinesTest, MappingBothWaysAndItsErrors) {
    const std::vector<std::pair<int32_t, KvelColor::ColorSpace>> pairs = {
        {0, KvelColor::None}, {1, KvelColor::Cmyk}, {2, KvelColor::Inks}, {3, KvelColor::Gray},
        {4, KvelColor::Rgb},  {5, KvelColor::Hsb},  {6, KvelColor::Lab}};
    for (const auto& pair : pairs) {
        EXPECT_EQ(MapToKvelColorColorSpace(pair.first), pair.second);
        EXPECT_EQ(MapFromKvelColorColorSpace(pair.second), pair.first);
    }
    EXPECT_EQ(Thrown([] { MapToKvelColorColorSpace(7); }), "<KvelImg::MapToKvelColorColorSpace> Unknown colorspace.");
    EXPECT_EQ(Thrown([] { MapToKvelColorColorSpace(-1); }), "<KvelImg::MapToKvelColorColorSpace> Unknown colorspace.");
    // The two sides number their spaces differently: 6 is Lab on the picture side, but no
    // KvelColor space has that value.
    EXPECT_EQ(Thrown([] { MapFromKvelColorColorSpace(6); }), "<KvelImg::MapFromKvelColorColorSpace> Unknown colorspace.");
    EXPECT_EQ(Thrown([] { MapFromKvelColorColorSpace(-2); }),
              "<KvelImg::MapFromKvelColorColorSpace> Unknown colorspace.");
    for (int32_t kind = -1; kind < 8; ++kind)
        EXPECT_EQ(IsThreeComponentColorSpace(kind), kind == 4 || kind == 5 || kind == 6) << kind;
}

TEST(ChannelRoutinesTest, RaisingScaledAndZeroExtended) {
    struct Case {
        int32_t bits, target;
        bool zero;
        size_t count;
        Bytes in, expected;
    };
    // Scaling repeats the bits, so full intensity stays full: 4-bit 7 becomes 0x77 and 15 becomes
    // 0xFF. Zero extension keeps the number, giving 0x07 and 0x0F. Results stay packed: the 2-bit
    // samples 0, 1, 2, 3 in 0x1B become 0, 5, 10, 15 in 0x05 0xAF.
    const std::vector<Case> cases = {
        {4, 8, false, 3, {0x07, 0xF0}, {0x00, 0x77, 0xFF}},
        {4, 8, true, 3, {0x07, 0xF0}, {0x00, 0x07, 0x0F}},
        {1, 8, false, 2, {0x40}, {0x00, 0xFF}},
        {1, 2, false, 2, {0x40}, {0x30}},
        {2, 4, false, 4, {0x1B}, {0x05, 0xAF}},
        {8, 16, false, 1, {0xAB}, {0xAB, 0xAB}},
        {8, 16, true, 1, {0xAB}, {0x00, 0xAB}},
        {8, 32, false, 1, {0x12}, {0x12, 0x12, 0x12, 0x12}},
        {16, 32, true, 1, {0x12, 0x34}, {0, 0, 0x12, 0x34}},
        // Nothing to raise.
        {8, 8, false, 1, {0x12}, {0}},
    };
    for (const Case& c : cases) {
        // Starts at zero, so the case with equal depths shows that nothing is written at all.
        Bytes out(c.expected.size(), 0);
        RaiseBitDepth(c.in.data(), c.bits, out.data(), c.target, c.count, c.zero);
        EXPECT_EQ(out, c.expected) << c.bits << "->" << c.target << " " << c.zero;
    }
    // In place, the doubling runs from the end.
    Bytes shared = {0x12, 0x34, 0, 0};
    // Working forwards, the second copy of 0x12 would overwrite 0x34 before it was read.
    DoubleBitDepthScaled(shared.data(), shared.data(), 8, 2);
    EXPECT_EQ(shared, (Bytes{0x12, 0x12, 0x34, 0x34}));
    Bytes untouched = {1, 2};
    // A depth of 3 bits is not one the doubling handles, and the buffer stays as it was.
    DoubleBitDepthZeroExtended(untouched.data(), untouched.data(), 3, 1);
    EXPECT_EQ(untouched, (Bytes{1, 2}));
}

TEST(ChannelRoutinesTest, JoinAndSplitTwoPixels) {
    const Bytes color = {1, 2, 3, 4, 5, 6}, alpha = {100, 101};
    Bytes joined(8);
    // The sizes are bits per pixel, not per sample: 24 for three colour bytes, then 8 for alpha.
    InterleaveSamples(color.data(), 24, alpha.data(), 8, 2, joined.data());
    EXPECT_EQ(joined, (Bytes{1, 2, 3, 100, 4, 5, 6, 101}));
    Bytes c(6), a(2);
    SplitSamples(joined.data(), 24, 8, 2, c.data(), a.data());
    EXPECT_EQ(c, color);
    EXPECT_EQ(a, alpha);
    // Three 1-bit colour samples and a 1-bit alpha per pixel: 101 1, 010 0.
    const Bytes bitColor = {0xA8}, bitAlpha = {0x80};
    Bytes bits(1);
    InterleaveSamples(bitColor.data(), 3, bitAlpha.data(), 1, 2, bits.data());
    // The pixels need not end on byte boundaries: 1011 followed by 0100 gives 0xB4.
    EXPECT_EQ(bits[0], 0xB4);
    Bytes bc(1), ba(1);
    SplitSamples(bits.data(), 3, 1, 2, bc.data(), ba.data());
    EXPECT_EQ(bc[0], 0xA8);
    EXPECT_EQ(ba[0], 0x80);
    // 4-bit colour and 8-bit alpha: the colour is raised to 8 bits first.
    const Bytes nibbles = {0x1F}, mask = {0x40, 0x80};
    Bytes channels(4);
    InterleaveChannels(nibbles.data(), 4, 1, mask.data(), 8, 1, 2, channels.data(), false);
    EXPECT_EQ(channels, (Bytes{0x11, 0x40, 0xFF, 0x80}));
    // The last argument selects zero extension, so 15 becomes 0x0F instead of 0xFF; the mask
    // already has 8 bits and does not change.
    InterleaveChannels(nibbles.data(), 4, 1, mask.data(), 8, 1, 2, channels.data(), true);
    EXPECT_EQ(channels, (Bytes{0x01, 0x40, 0x0F, 0x80}));
}

TEST(ChannelRoutinesTest, CmykInversionLeavesAlpha) {
    Bytes pixel = {0, 0, 0, 0};
    InvertColorSamples(pixel.data(), 32, 0, 1);
    EXPECT_EQ(pixel, (Bytes{255, 255, 255, 255}));
    Bytes withAlpha = {0, 10, 20, 30, 77, 1, 2, 3, 4, 88};
    // Each pixel is 32 colour bits followed by 8 alpha bits, so 77 and 88 are stepped over.
    InvertColorSamples(withAlpha.data(), 32, 8, 2);
    EXPECT_EQ(withAlpha, (Bytes{255, 245, 235, 225, 77, 254, 253, 252, 251, 88}));
    Bytes bits = {0xB4};
    // 101 1, 010 0 becomes 010 1, 101 0.
    InvertColorSamples(bits.data(), 3, 1, 2);
    EXPECT_EQ(bits[0], 0x5A);
}

// The stream decides the buffer size, which may include padding after the samples; only the packed
// bytes are returned, so padding cannot upset a comparison.
Bytes ReadFirstLine(PictureStream& stream) {
    Bytes line(static_cast<size_t>(stream.GetBytesPerLine()));
    EXPECT_TRUE(stream.ReadLine(line.data(), line.data() + line.size()));
    const size_t packed = static_cast<size_t>(PackedLineSize(stream.GetBitsPerComponent(), stream.GetChannelCount(),
                                                             stream.GetWidth()));
    return Bytes(line.begin(), line.begin() + static_cast<long>(packed));
}

// Builds a stream of a single line over its own copy of the bytes, so a temporary may be passed
// in.
std::shared_ptr<PictureStream> Over(const Bytes& bytes, int32_t width, int32_t channels, int32_t bits) {
    return std::make_shared<InlinePictureStream>(std::make_shared<Bytes>(bytes), width, 1, channels, bits);
}

TEST(InvertChannelStreamWrapperTest, ActiveInactiveAndSwapping) {
    const Bytes five = {1, 2, 3, 4, 5, 11, 12, 13, 14, 15};
    struct Case {
        std::vector<int32_t> order;
        Bytes flags;
        bool active;
        Bytes expected;
    };
    // The wrapper is active only if order and flags both have one entry per channel, every entry
    // names an existing channel, and something would change. Otherwise the line passes through as
    // it is. In the fourth case channels 0 and 4 are inverted: 1 becomes 254 and 15 becomes 240.
    const std::vector<Case> cases = {
        {{0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, false, five},
        {{0, 1, 2}, {0, 0, 0}, false, five},
        {{0, 1, 2, 4, 3}, {0, 0, 0, 0, 0}, true, {1, 2, 3, 5, 4, 11, 12, 13, 15, 14}},
        {{0, 1, 2, 3, 4}, {1, 0, 0, 0, 1}, true, {254, 2, 3, 4, 250, 244, 12, 13, 14, 240}},
        {{0, 1, 2, 4, 3}, {0, 0, 0, 0}, false, five},
        // An entry past the channel count would read outside the pixel.
        {{0, 1, 2, 5, 3}, {0, 0, 0, 0, 0}, false, five},
        {{0, 1, 2, -1, 3}, {0, 0, 0, 0, 0}, false, five},
        {{0, 1, 2, 3, 4, 0}, {0, 0, 0, 0, 0, 1}, false, five},
    };
    for (const Case& c : cases) {
        InvertChannelStreamWrapper wrapper(Over(five, 2, 5, 8), c.order, c.flags);
        EXPECT_EQ(wrapper.IsActive(), c.active) << c.order.size();
        EXPECT_EQ(ReadFirstLine(wrapper), c.expected) << c.order.size();
        Bytes line(16);
        EXPECT_FALSE(wrapper.ReadLine(line.data(), line.data() + line.size()));
    }
}

TEST(InvertChannelStreamWrapperTest, SixteenBitSamples) {
    const Bytes wide = {0x12, 0x34, 0xAB, 0xCD};
    // An active wrapper works on 8-bit samples, so the low bytes 0x34 and 0xCD are lost and the
    // high bytes are doubled on output. Flags apply to positions after reordering: flag 1 inverts
    // 0x12, now second, to 0xED. The inactive wrapper below keeps the full 16 bits.
    InvertChannelStreamWrapper swapped(Over(wide, 1, 2, 16), {1, 0}, {0, 1});
    EXPECT_TRUE(swapped.IsActive());
    EXPECT_EQ(ReadFirstLine(swapped), (Bytes{0xAB, 0xAB, 0xED, 0xED}));
    InvertChannelStreamWrapper passing(Over(wide, 1, 2, 16), {0, 1}, {0, 0});
    EXPECT_FALSE(passing.IsActive());
    EXPECT_EQ(ReadFirstLine(passing), wide);
    // 4-bit samples are packed back.
    InvertChannelStreamWrapper packed(Over({0x1F}, 1, 2, 4), {1, 0}, {0, 0});
    EXPECT_EQ(ReadFirstLine(packed), (Bytes{0xF1}));
}

}  // namespace
