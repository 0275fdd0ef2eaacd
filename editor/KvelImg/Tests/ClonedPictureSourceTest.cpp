/*
 * Checks a picture source that copies a model's lines into a file in its constructor and then
 * serves streams from that file. The fixture points TMPDIR at a scratch folder, so the tests can
 * find the clone's file by name and measure, shorten or miss it. Models come from TestSource with
 * patterned pixels, which lets streamed lines be compared with the originals. File sizes follow
 * from one rule: each line is padded to a multiple of 16 bytes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "ClonedPictureSource.h"
#include "OvTestSupport.h"
#include "PictureTestSources.h"

namespace {

using namespace KvelImg;
using kvelimgtest::PatternBytes;
using kvelimgtest::TestSource;
using Bytes = std::vector<uint8_t>;

class ClonedPictureSourceTest : public ::testing::Test {
protected:
    std::string Folder() const { return fScratch.File("Palvenne-" + std::to_string(geteuid())); }
    std::string CloneFile(const std::string& name) const { return Folder() + "/" + name; }

    ovtest::ScratchDir fScratch;
    // Must stay below fScratch: members initialise in declaration order, and this one needs the
    // scratch path.
    ovtest::ScopedEnv fTmp{"TMPDIR", fScratch.Path()};
};

// Gives -1 when stat fails, which keeps a file that is gone distinct from an empty one of size 0.
int64_t SizeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

TEST_F(ClonedPictureSourceTest, LinesArePaddedToSixteenBytesInNumberedPrivateFiles) {
    TestSource model(kPictureRgb, 300, 200, 3, 0, 8, PatternBytes(180000, 1));
    model.resolution = 72;
    model.compression = 1;
    ClonedPictureSource first(model);
    // A line holds 300 * 3 = 900 bytes, and the next multiple of 16 is 912.
    EXPECT_EQ(SizeOf(CloneFile("ClonedImageFile.dat")), 200 * 912);
    struct stat st;
    ASSERT_EQ(stat(CloneFile("ClonedImageFile.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ClonedPictureSource second(model);
    // The first clone is still alive and holds the plain name, so the second gets a number.
    EXPECT_EQ(SizeOf(CloneFile("ClonedImageFile 1.dat")), 200 * 912);
    // The model says 72, yet the clone is expected to report 300.
    EXPECT_DOUBLE_EQ(first.GetHorizontalResolution(), 300.0);
    EXPECT_DOUBLE_EQ(first.GetVerticalResolution(), 300.0);
    EXPECT_EQ(first.GetCompression(), 1);
    EXPECT_EQ(first.GetSourceKind(), 1);
    EXPECT_EQ(first.GetChannelName(1), u"Green");
    EXPECT_EQ(first.GetChannelInfo(2).GetType(), ChannelInfo::kColor);
    EXPECT_TRUE(first.IsSameAs(first));
    // Sameness means the same object: two clones of one model differ.
    EXPECT_FALSE(first.IsSameAs(second));
    EXPECT_FALSE(first.IsSameAs(model));

    auto stream = second.CreateStream();
    Bytes line(912);
    for (int32_t y = 0; y < 200; ++y) {
        ASSERT_TRUE(stream->ReadLine(line.data(), line.data() + line.size())) << y;
        // The last 12 bytes of each line are padding and are left out of the comparison.
        ASSERT_EQ(Bytes(line.begin(), line.begin() + 900),
                  Bytes(model.pixels->begin() + y * 900, model.pixels->begin() + (y + 1) * 900))
            << y;
    }
    EXPECT_FALSE(stream->ReadLine(line.data(), line.data() + line.size()));
}

TEST_F(ClonedPictureSourceTest, PalettesAreSharedAndAlphaNamesAndTheFlagTaken) {
    const Bytes entries = {0, 0, 0, 255, 255, 255};
    TestSource model(kPictureGray, 4, 2, 1, 1, 8, PatternBytes(16, 2));
    model.colorTable = std::make_shared<ColorTable>(entries.data(), 2, 3, 8);
    model.names = {u"Gray", u"Mask"};
    model.SetUnreadable(true);
    ClonedPictureSource clone(model);
    // Compares pointers, so an equal copy of the table would fail here.
    EXPECT_EQ(clone.GetColorTable(), model.colorTable);
    EXPECT_EQ(clone.GetChannelName(1), u"Mask");
    EXPECT_EQ(clone.GetChannelInfo(1).GetType(), ChannelInfo::kAlpha);
    EXPECT_TRUE(clone.IsUnreadable());
    EXPECT_EQ(clone.GetClipPath(), nullptr);
    EXPECT_THROW(clone.GetChannelName(2), std::out_of_range);
}

TEST_F(ClonedPictureSourceTest, TheFileGoesWithTheCloneAndItsStreams) {
    TestSource model(kPictureGray, 10, 3, 1, 0, 8, PatternBytes(30, 3));
    std::shared_ptr<PictureStream> stream;
    {
        ClonedPictureSource clone(model);
        stream = clone.CreateStream();
        EXPECT_EQ(SizeOf(CloneFile("ClonedImageFile.dat")), 48);
    }
    // The name goes with the clone even though a stream is still open.
    EXPECT_EQ(SizeOf(CloneFile("ClonedImageFile.dat")), -1);
    // Unlinked, still open: the stream reads on.
    Bytes line(16);
    ASSERT_TRUE(stream->ReadLine(line.data(), line.data() + line.size()));
    EXPECT_EQ(Bytes(line.begin(), line.begin() + 10), Bytes(model.pixels->begin(), model.pixels->begin() + 10));
    stream.reset();
    ClonedPictureSource next(model);
    EXPECT_EQ(SizeOf(CloneFile("ClonedImageFile.dat")), 48);
}

TEST_F(ClonedPictureSourceTest, AnEarlyEndAndACutFileGiveWholeLinesOnly) {
    TestSource model(kPictureGray, 10, 5, 1, 0, 8, PatternBytes(50, 4));
    model.linesDelivered = 3;
    ClonedPictureSource clone(model);
    // Three delivered lines of 16 bytes are kept; the two that never came take no space.
    EXPECT_EQ(SizeOf(CloneFile("ClonedImageFile.dat")), 48);
    // 40 bytes are two whole lines and half of a third, so the third read must fail.
    ASSERT_EQ(truncate(CloneFile("ClonedImageFile.dat").c_str(), 40), 0);
    auto stream = clone.CreateStream();
    Bytes line(16);
    EXPECT_TRUE(stream->ReadLine(line.data(), line.data() + line.size()));
    EXPECT_TRUE(stream->ReadLine(line.data(), line.data() + line.size()));
    EXPECT_FALSE(stream->ReadLine(line.data(), line.data() + line.size()));
}

TEST_F(ClonedPictureSourceTest, ErrorsOfTheModelPassOn) {
    TestSource model(kPictureGray, 10, 2, 1, 0, 8, PatternBytes(20, 6));
    model.throwOnStream = true;
    EXPECT_THROW(ClonedPictureSource clone(model), std::runtime_error);
}

}  // namespace
