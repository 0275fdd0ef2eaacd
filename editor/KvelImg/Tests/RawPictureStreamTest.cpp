/*
 * Reads small in-memory pictures line by line through RawPictureStream and compares the bytes
 * handed out with the source array. The array holds its rows packed to whole bytes, while the
 * caller's buffer follows GetBytesPerLine, which can be larger. Each successful ReadLine moves on
 * by one row, so the order of the calls decides which row is checked.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "RawPictureStream.h"

namespace {

using namespace KvelImg;
using Bytes = std::vector<uint8_t>;

TEST(RawPictureStreamTest, ThreeLinesThenFalseWithoutTouchingTheBuffer) {
    const Bytes pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    RawPictureStream stream(pixels.data(), 3, 3, 1, 8);
    EXPECT_EQ(stream.GetWidth(), 3);
    EXPECT_EQ(stream.GetHeight(), 3);
    EXPECT_EQ(stream.GetChannelCount(), 1);
    EXPECT_EQ(stream.GetBitsPerComponent(), 8);
    Bytes line(static_cast<size_t>(stream.GetBytesPerLine()), 0xEE);
    // Three one-byte pixels need 3 bytes, yet the line size comes out as 16, so the last 13 bytes
    // are padding.
    ASSERT_EQ(line.size(), 16u);
    for (uint8_t row = 0; row < 3; ++row) {
        ASSERT_TRUE(stream.ReadLine(line.data(), line.data() + line.size()));
        EXPECT_EQ(Bytes(line.begin(), line.begin() + 3), (Bytes{uint8_t(3 * row + 1), uint8_t(3 * row + 2), uint8_t(3 * row + 3)}));
        // The first padding byte keeps its filler, because a read writes just the 3 picture bytes.
        EXPECT_EQ(line[3], 0xEE);
    }
    Bytes untouched(16, 0x55);
    EXPECT_FALSE(stream.ReadLine(untouched.data(), untouched.data() + untouched.size()));
    EXPECT_EQ(untouched, Bytes(16, 0x55));
    EXPECT_FALSE(stream.ReadLine(untouched.data(), untouched.data() + untouched.size()));
}

TEST(RawPictureStreamTest, OneBitLinesOfNinePixelsLieTwoBytesApart) {
    // Nine bits round up to two bytes, so the second row starts at index 2, not at bit 9.
    const Bytes pixels = {0xAA, 0x80, 0x55, 0x00};
    RawPictureStream stream(pixels.data(), 9, 2, 1, 1);
    Bytes line(16);
    ASSERT_TRUE(stream.ReadLine(line.data(), line.data() + line.size()));
    EXPECT_EQ(line[0], 0xAA);
    EXPECT_EQ(line[1], 0x80);
    ASSERT_TRUE(stream.ReadLine(line.data(), line.data() + line.size()));
    EXPECT_EQ(line[0], 0x55);
    EXPECT_EQ(line[1], 0x00);
    EXPECT_FALSE(stream.ReadLine(line.data(), line.data() + line.size()));
}

TEST(RawPictureStreamTest, SixteenBitRgbLinesAndRefusals) {
    Bytes pixels(2 * 6 * 2);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i);
    RawPictureStream stream(pixels.data(), 2, 2, 3, 16);
    Bytes line(static_cast<size_t>(stream.GetBytesPerLine()));
    ASSERT_TRUE(stream.ReadLine(line.data(), line.data() + line.size()));
    ASSERT_TRUE(stream.ReadLine(line.data(), line.data() + line.size()));
    // A row is 2 pixels × 3 channels × 2 bytes = 12 bytes, so the second row runs from 12 to 23.
    EXPECT_EQ(line[0], 12);
    EXPECT_EQ(line[11], 23);
    // A range shorter than a line buffer is refused, not overrun.
    RawPictureStream again(pixels.data(), 2, 2, 3, 16);
    Bytes shortLine(4);
    EXPECT_THROW(again.ReadLine(shortLine.data(), shortLine.data() + shortLine.size()), std::logic_error);
    EXPECT_THROW(RawPictureStream(pixels.data(), 2, -1, 3, 16), std::logic_error);
    EXPECT_THROW(RawPictureStream(nullptr, 2, 2, 3, 16), std::logic_error);
    // At 128 bits a pixel this width needs about 2^34 bytes, more than a 32-bit line size can
    // hold.
    EXPECT_THROW(RawPictureStream(pixels.data(), 0x7FFFFFFF, 1, 4, 32), std::logic_error);
    // An empty picture needs no pixels.
    RawPictureStream empty(nullptr, 0, 0, 3, 8);
    EXPECT_FALSE(empty.ReadLine(line.data(), line.data() + line.size()));
}

}  // namespace
