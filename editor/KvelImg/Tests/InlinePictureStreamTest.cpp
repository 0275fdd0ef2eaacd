/*
 * Drives the inline picture stream directly on hand-made pixel vectors, with no document or image
 * behind it. ReadLine copies packed lines one after another, whereas ReadRun takes any pixel
 * position and writes one byte per sample, scaling lower depths up to 0..255. Both are checked at
 * the ends of the line, the picture and the vector.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "InlinePictureStream.h"

namespace {

using namespace KvelImg;
using Bytes = std::vector<uint8_t>;

// The constructor takes these shared pixels, then width, height, channels and bits per component.
std::shared_ptr<Bytes> Pixels(Bytes bytes) { return std::make_shared<Bytes>(std::move(bytes)); }

TEST(InlinePictureStreamTest, ReadsPackedLinesAndStopsAtTheEnd) {
    // 3 pixels of 2 channels at 4 bits: 3 bytes per line, no padding.
    InlinePictureStream stream(Pixels({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}), 3, 2, 2, 4);
    Bytes line(static_cast<size_t>(stream.GetBytesPerLine()));
    // The buffer is larger than the 3 packed bytes, so the checks look only at its front.
    ASSERT_EQ(line.size(), 16u);
    ASSERT_TRUE(stream.ReadLine(line.data(), line.data() + line.size()));
    EXPECT_EQ(Bytes(line.begin(), line.begin() + 3), (Bytes{0x12, 0x34, 0x56}));
    ASSERT_TRUE(stream.ReadLine(line.data(), line.data() + line.size()));
    EXPECT_EQ(Bytes(line.begin(), line.begin() + 3), (Bytes{0x78, 0x9A, 0xBC}));
    EXPECT_FALSE(stream.ReadLine(line.data(), line.data() + line.size()));
}

TEST(InlinePictureStreamTest, AShortVectorAnswersFalseWithoutReadingPast) {
    // Claims 3 lines of 4 bytes; holds a line and a half.
    InlinePictureStream stream(Pixels({1, 2, 3, 4, 5, 6}), 4, 3, 1, 8);
    Bytes line(16);
    EXPECT_TRUE(stream.ReadLine(line.data(), line.data() + line.size()));
    EXPECT_FALSE(stream.ReadLine(line.data(), line.data() + line.size()));
    Bytes run(4, 0x77);
    EXPECT_TRUE(stream.ReadRun(0, 0, run.data(), 4));
    EXPECT_FALSE(stream.ReadRun(0, 1, run.data(), 4));
    EXPECT_TRUE(stream.ReadRun(0, 1, run.data(), 2));
    EXPECT_EQ(run[1], 6);
    EXPECT_FALSE(stream.ReadRun(0, 2, run.data(), 1));

    InlinePictureStream packed(Pixels({0xFF}), 16, 2, 1, 1);
    EXPECT_FALSE(packed.ReadRun(8, 0, run.data(), 1));
    EXPECT_FALSE(packed.ReadRun(0, 1, run.data(), 1));
}

TEST(InlinePictureStreamTest, RunsAtTheRightEdge) {
    // 5 RGB pixels at 8 bits.
    Bytes bytes;
    for (uint8_t i = 0; i < 15; ++i)
        bytes.push_back(i);
    InlinePictureStream stream(Pixels(bytes), 5, 1, 3, 8);
    Bytes run(6, 0x77);
    ASSERT_TRUE(stream.ReadRun(3, 0, run.data(), 2));
    EXPECT_EQ(run, (Bytes{9, 10, 11, 12, 13, 14}));
    EXPECT_FALSE(stream.ReadRun(3, 0, run.data(), 3));
    // A start at the width is refused even for an empty run.
    EXPECT_FALSE(stream.ReadRun(5, 0, run.data(), 0));
    EXPECT_FALSE(stream.ReadRun(-1, 0, run.data(), 1));
    EXPECT_FALSE(stream.ReadRun(2, 0, run.data(), -1));
    EXPECT_FALSE(stream.ReadRun(0, 1, run.data(), 1));
    EXPECT_FALSE(stream.ReadRun(0, -1, run.data(), 1));
}

TEST(InlinePictureStreamTest, OneBitRunStartingMidByte) {
    // Two lines of 12 one-bit pixels: 2 bytes each.
    InlinePictureStream stream(Pixels({0xFF, 0xFF, 0xB6, 0xD0}), 12, 2, 1, 1);
    Bytes run(8, 0x77);
    ASSERT_TRUE(stream.ReadRun(3, 1, run.data(), 7));
    // Bits 3..9 of 1011 0110 1101: 1 0110 11.
    EXPECT_EQ(run, (Bytes{255, 0, 255, 255, 0, 255, 255, 0x77}));
    // The two pixels give 0 and 255; run[2] still holds the 255 of the earlier run, so nothing was
    // written past the count.
    ASSERT_TRUE(stream.ReadRun(10, 1, run.data(), 2));
    EXPECT_EQ(run[0], 0);
    EXPECT_EQ(run[1], 255);
    EXPECT_EQ(run[2], 255);
}

TEST(InlinePictureStreamTest, RunsOfTwoAndSixteenBitPictures) {
    // 3 pixels of 2 channels at 2 bits: 12 bits, 2 bytes.
    InlinePictureStream twoBit(Pixels({0x1B, 0xE0}), 3, 1, 2, 2);
    Bytes run(4);
    // The bytes hold 00 01 10 11 and 11 10 00 00. Pixels 1 and 2 are the values 2, 3 and 3, 2,
    // scaled by 85.
    ASSERT_TRUE(twoBit.ReadRun(1, 0, run.data(), 2));
    EXPECT_EQ(run, (Bytes{170, 255, 255, 170}));
    InlinePictureStream wide(Pixels({0x12, 0x34, 0xAB, 0xCD}), 2, 1, 1, 16);
    ASSERT_TRUE(wide.ReadRun(1, 0, run.data(), 1));
    // Of a 16-bit sample the high byte is kept.
    EXPECT_EQ(run[0], 0xAB);
}

TEST(InlinePictureStreamTest, RefusesMissingPixels) {
    EXPECT_THROW(InlinePictureStream(nullptr, 1, 1, 1, 8), std::logic_error);
}

}  // namespace
