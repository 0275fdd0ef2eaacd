/*
 * Checks a picture source that drains a given stream in its constructor, stores the lines at a
 * chosen depth and can fill a caller's buffer in the same pass. Each test builds a small model,
 * makes the copy and reads it back through CreateStream. The buffer receives either a full-size
 * cut-out or block means made by a BoxReducer. Also covered are channel names after a change of
 * colour space, and models that stop early or are already marked unreadable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "BoxReducer.h"
#include "CopyBufferedPictureSource.h"
#include "OvTestSupport.h"
#include "PictureBuffer.h"
#include "PictureTestSources.h"

namespace {

using namespace KvelImg;
using kvelimgtest::PatternBytes;
using kvelimgtest::TestSource;
using Bytes = std::vector<uint8_t>;

class CopyBufferedPictureSourceTest : public ::testing::Test {
protected:
    ovtest::ScratchDir fScratch;
    ovtest::ScopedEnv fTmp{"TMPDIR", fScratch.Path()};
};

TEST_F(CopyBufferedPictureSourceTest, AOneBitCopyOfAGrayStreamStaysInMemory) {
    TestSource model(kPictureGray, 100, 10, 1, 0, 8, Bytes(1000, 0));
    // Every third sample is white, which gives the 1-bit copy a pattern that can be worked out by
    // hand.
    for (size_t i = 0; i < 1000; i += 3)
        (*model.pixels)[i] = 255;
    CopyBufferedPictureSource copy(model, 1, kPictureGray, 1, 0, model.CreateStream(), nullptr, nullptr);
    EXPECT_TRUE(copy.IsInMemory());
    // 100 one-bit pixels pack into 13 bytes, times 10 lines. Storage has no line padding, whereas
    // the stream's lines are 16 bytes long.
    EXPECT_EQ(copy.GetStorageSize(), 130);
    // The copy itself reports 8 bits, though the stream it makes delivers 1.
    EXPECT_EQ(copy.GetBitsPerComponent(), 8);
    EXPECT_EQ(copy.GetClipPath(), nullptr);
    auto stream = copy.CreateStream();
    EXPECT_EQ(stream->GetBitsPerComponent(), 1);
    Bytes line(static_cast<size_t>(stream->GetBytesPerLine()));
    ASSERT_EQ(line.size(), 16u);
    int lines = 0;
    while (stream->ReadLine(line.data(), line.data() + line.size()))
        ++lines;
    EXPECT_EQ(lines, 10);
    // The last line starts at sample 900, a multiple of 3, so bits 0, 3 and 6 from the left are
    // set. The read that ended the loop must leave the buffer as it was.
    EXPECT_EQ(line[0], 0x92);  // 1001 0010: pixels 90..97 of the last line
}

TEST_F(CopyBufferedPictureSourceTest, NamesFollowTheKinds) {
    TestSource inks(kPictureInks, 2, 2, 1, 0, 8, Bytes(4, 0));
    inks.names = {u"Spot"};
    // Ink to gray keeps the single colour channel's own name rather than the default for gray.
    CopyBufferedPictureSource gray(inks, 8, kPictureGray, 1, 0, inks.CreateStream(), nullptr, nullptr);
    EXPECT_EQ(gray.GetChannelName(0), u"Spot");
    EXPECT_EQ(gray.GetChannelInfo(0).GetName(), u"Spot");

    TestSource cmyk(kPictureCmyk, 2, 2, 4, 1, 8, Bytes(20, 0));
    cmyk.names = {u"Cyan", u"Magenta", u"Yellow", u"Black", u"Cutout"};
    // The stream has 3 + 1 channels where the model has 4 + 1. The temporary Bytes lives until
    // this declaration ends, after the constructor has returned.
    CopyBufferedPictureSource rgb(cmyk, 8, kPictureRgb, 3, 1,
                                  std::make_shared<RawPictureStream>(Bytes(16, 0).data(), 2, 0, 4, 8), nullptr,
                                  nullptr);
    EXPECT_EQ(rgb.GetChannelName(0), u"Red");
    EXPECT_EQ(rgb.GetChannelName(1), u"Green");
    EXPECT_EQ(rgb.GetChannelName(2), u"Blue");
    // The alpha name moves from index 4 in the model to index 3 in the copy, while the colours
    // take the RGB defaults.
    EXPECT_EQ(rgb.GetChannelName(3), u"Cutout");
    EXPECT_EQ(rgb.GetChannelInfo(3).GetType(), ChannelInfo::kAlpha);
    EXPECT_EQ(rgb.GetChannelInfo(0).GetType(), ChannelInfo::kColor);
}

TEST_F(CopyBufferedPictureSourceTest, AFullSizeBufferIsFilledInTheSamePass) {
    TestSource model(kPictureCmyk, 20, 6, 4, 0, 8, PatternBytes(480, 7));
    model.resolution = 150;
    PictureBuffer buffer(nullptr, PictureRect{3, 2, 9, 5}, 4);
    CopyBufferedPictureSource copy(model, 4, kPictureCmyk, 4, 0, model.CreateStream(), nullptr, nullptr, buffer);
    EXPECT_DOUBLE_EQ(copy.GetHorizontalResolution(), 150);
    // A model line is 20 * 4 = 80 bytes and column 3 starts at byte 12. The buffer gets the full
    // 8-bit samples although the copy keeps 4 bits.
    for (int32_t y = 0; y < 3; ++y)
        EXPECT_EQ(Bytes(buffer.GetRow(y), buffer.GetRow(y) + 24),
                  Bytes(model.pixels->begin() + (y + 2) * 80 + 12, model.pixels->begin() + (y + 2) * 80 + 36));
    auto stream = copy.CreateStream();
    EXPECT_EQ(stream->GetBitsPerComponent(), 4);
    Bytes line(48);
    ASSERT_TRUE(stream->ReadLine(line.data(), line.data() + line.size()));
    // Eight bits become four by dividing by 17 and truncating: 255 gives 15 and 16 gives 0.
    EXPECT_EQ(line[0] >> 4, (*model.pixels)[0] / 17);
    // Columns 15 to 20 run one past the last column, 19, of the model.
    PictureBuffer outside(nullptr, PictureRect{15, 0, 21, 2}, 4);
    EXPECT_THROW(CopyBufferedPictureSource(model, 8, kPictureCmyk, 4, 0, model.CreateStream(), nullptr, nullptr,
                                           outside),
                 std::logic_error);
}

TEST_F(CopyBufferedPictureSourceTest, ReducedBlocksStartEveryFourLinesAndRepeatTheLastLine) {
    Bytes pixels(5 * 10);
    // Values rise by 20 a line and 1 a column, up to 184, so they fit a byte and a misplaced block
    // changes the mean.
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 5; ++x)
            pixels[static_cast<size_t>(y * 5 + x)] = static_cast<uint8_t>(y * 20 + x);
    TestSource model(kPictureGray, 5, 10, 1, 0, 8, pixels);
    // Five columns and ten lines in blocks of 4 round up to 2 by 3 blocks.
    PictureBuffer buffer(nullptr, PictureRect{0, 0, 2, 3}, 1);
    BoxReducer reducer(4, 5, 1);
    CopyBufferedPictureSource copy(model, 8, kPictureGray, 1, 0, model.CreateStream(), nullptr, nullptr, buffer,
                                   reducer, 4);
    // Block means, columns past 5 and lines past 10 repeating the last.
    auto mean = [&](int32_t bx, int32_t by) {
        int sum = 0;
        for (int32_t y = by * 4; y < by * 4 + 4; ++y)
            for (int32_t x = bx * 4; x < bx * 4 + 4; ++x)
                sum += pixels[static_cast<size_t>(std::min(y, 9) * 5 + std::min(x, 4))];
        // Adding 8 rounds halves up: the first block sums to 504, or 31.5, and gives 32.
        return (sum + 8) / 16;
    };
    for (int32_t by = 0; by < 3; ++by)
        for (int32_t bx = 0; bx < 2; ++bx)
            EXPECT_EQ(buffer.GetRow(by)[bx], mean(bx, by)) << bx << "," << by;
    auto stream = copy.CreateStream();
    Bytes line(16);
    int lines = 0;
    while (stream->ReadLine(line.data(), line.data() + line.size()))
        ++lines;
    // The reduction affects the buffer alone; the copy still holds the 10 full lines.
    EXPECT_EQ(lines, 10);
    EXPECT_EQ(line[4], pixels[49]);
    // Made for lines of 4 samples where the model has 5, so the constructor must refuse it.
    BoxReducer wrong(4, 4, 1);
    EXPECT_THROW(CopyBufferedPictureSource(model, 8, kPictureGray, 1, 0, model.CreateStream(), nullptr, nullptr,
                                           buffer, wrong, 4),
                 std::logic_error);
}

TEST_F(CopyBufferedPictureSourceTest, LinesNotDeliveredAreZeroAndMarkTheCopy) {
    TestSource model(kPictureGray, 4, 4, 1, 0, 8, Bytes(16, 9));
    model.linesDelivered = 2;
    CopyBufferedPictureSource copy(model, 8, kPictureGray, 1, 0, model.CreateStream(), nullptr, nullptr);
    EXPECT_TRUE(copy.IsUnreadable());
    auto stream = copy.CreateStream();
    Bytes all;
    Bytes line(16);
    while (stream->ReadLine(line.data(), line.data() + line.size()))
        all.insert(all.end(), line.begin(), line.begin() + 4);
    // The copy keeps its full height of four lines, with zeros for the two that never came.
    EXPECT_EQ(all, (Bytes{9, 9, 9, 9, 9, 9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0}));
    TestSource whole(kPictureGray, 4, 4, 1, 0, 8, Bytes(16, 9));
    EXPECT_FALSE(CopyBufferedPictureSource(whole, 8, kPictureGray, 1, 0, whole.CreateStream(), nullptr, nullptr)
                     .IsUnreadable());
    // Now every line arrives, so the mark can come only from the model's own flag.
    whole.SetUnreadable(true);
    EXPECT_TRUE(CopyBufferedPictureSource(whole, 8, kPictureGray, 1, 0, whole.CreateStream(), nullptr, nullptr)
                    .IsUnreadable());
}

}  // namespace
