#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <stdexcept>

#include "InlinePictureStream.h"
#include "PictureSource.h"

namespace {

using namespace KvelImg;

// A source described by its fields, streaming from memory.
class FakeSource : public PictureSource {
public:
    FakeSource(PictureColorSpace kind, int32_t colors, int32_t alphas, bool unreadable = false)
        : PictureSource(unreadable), fKind(kind), fColors(colors), fAlphas(alphas) {}

    std::shared_ptr<PictureStream> CreateStream() override {
        return std::make_shared<InlinePictureStream>(std::make_shared<std::vector<uint8_t>>(8u * GetChannelCount() * 2),
                                                     2, 4, GetChannelCount(), 8);
    }
    int32_t GetSourceKind() const override { return 2; }
    bool IsSameAs(const PictureSource& other) const override { return &other == this; }
    PictureColorSpace GetColorSpace() const override { return fKind; }
    int32_t GetWidth() const override { return 2; }
    int32_t GetHeight() const override { return 4; }
    int32_t GetBitsPerComponent() const override { return 8; }
    int32_t GetColorChannelCount() const override { return fColors; }
    int32_t GetAlphaChannelCount() const override { return fAlphas; }
    int32_t GetCompression() const override { return 0; }
    KvelObj::Compound* GetClipPath() const override { return nullptr; }
    std::shared_ptr<ColorTable> GetColorTable() const override { return {}; }
    std::shared_ptr<KvelColor::ICCProfile> GetIccProfile() const override { return {}; }

private:
    PictureColorSpace fKind;
    int32_t fColors;
    int32_t fAlphas;
};

TEST(PictureStreamTest, BytesPerLineRoundsThePackedLineUpToSixteen) {
    struct Case {
        int32_t bits, channels, width, expected;
    };
    for (const Case& c : {Case{1, 1, 1, 16}, Case{8, 4, 8, 32}, Case{8, 1, 33, 48}, Case{16, 3, 1, 16},
                          Case{1, 1, 129, 32}}) {
        InlinePictureStream stream(std::make_shared<std::vector<uint8_t>>(), c.width, 1, c.channels, c.bits);
        EXPECT_EQ(stream.GetBytesPerLine(), c.expected) << c.bits << " " << c.channels << " " << c.width;
    }
}

TEST(PictureStreamTest, LinesThatDoNotFitInThirtyTwoBitsAreRefusedWhenMade) {
    auto none = std::make_shared<std::vector<uint8_t>>();
    // 32 × 4 × 20000000 bits: 320 MB per line fits; 32 × 16 × 2^30 does not,
    // and its 32-bit product would wrap to a small size.
    EXPECT_NO_THROW(InlinePictureStream(none, 20000000, 1, 4, 32));
    EXPECT_THROW(InlinePictureStream(none, 1 << 30, 1, 16, 32), std::logic_error);
    EXPECT_THROW(InlinePictureStream(none, std::numeric_limits<int32_t>::max(), 1, 1, 8), std::logic_error);
    EXPECT_THROW(CheckedBytesPerLine(8, 1, -1), std::logic_error);
    EXPECT_EQ(PackedLineSize(32, 16, int64_t{1} << 30), int64_t{1} << 36);
}

TEST(PictureStreamTest, ReadLineRefusesAShortRangeAndWritesNothingPastIt) {
    auto pixels = std::make_shared<std::vector<uint8_t>>(40, 0xAB);
    InlinePictureStream stream(pixels, 20, 2, 1, 8);
    std::vector<uint8_t> buffer(32, 0);
    EXPECT_THROW(stream.ReadLine(buffer.data(), buffer.data() + 31), std::logic_error);
    EXPECT_EQ(buffer, std::vector<uint8_t>(32, 0));
    EXPECT_TRUE(stream.ReadLine(buffer.data(), buffer.data() + buffer.size()));
    EXPECT_EQ(buffer[19], 0xAB);
    EXPECT_EQ(buffer[20], 0);
}

TEST(PictureSourceTest, RgbWithAlphaNamesItsChannels) {
    FakeSource source(kPictureRgb, 3, 1);
    const std::vector<uni16string> expected = {u"Red", u"Green", u"Blue", u"AlphaChannel#0"};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(source.GetChannelName(i), expected[static_cast<size_t>(i)]);
    EXPECT_EQ(source.GetChannelName(4), u"AlphaChannel#1");
    EXPECT_EQ(source.GetChannelCount(), 4);
    EXPECT_EQ(source.GetChannelInfo(2).GetType(), ChannelInfo::kColor);
    EXPECT_EQ(source.GetChannelInfo(3).GetType(), ChannelInfo::kAlpha);
    EXPECT_EQ(source.GetChannelInfo(3).GetName(), u"AlphaChannel#0");
    EXPECT_EQ(source.GetChannelInfo(3).HasDisplayColor(), 0);
    EXPECT_EQ(source.GetHorizontalResolution(), 300.0);
    EXPECT_EQ(source.GetVerticalResolution(), 300.0);
}

TEST(PictureSourceTest, KindsWithoutNamesNumberTheirColourChannels) {
    for (PictureColorSpace kind : {kPictureNone, kPictureInks}) {
        FakeSource source(kind, 3, 0);
        EXPECT_EQ(source.GetChannelName(0), u"ColorChannel#0");
        EXPECT_EQ(source.GetChannelName(2), u"ColorChannel#2");
        EXPECT_EQ(source.GetChannelName(3), u"AlphaChannel#0");
    }
    EXPECT_EQ(FakeSource(kPictureCmyk, 4, 0).GetChannelName(3), u"Black");
    EXPECT_EQ(FakeSource(kPictureLab, 3, 0).GetChannelName(0), u"L*");
    EXPECT_EQ(FakeSource(kPictureHsb, 3, 0).GetChannelName(2), u"Value");
}

TEST(PictureSourceTest, ReportErrorsCallsOnlyForDamagedData) {
    FakeSource readable(kPictureGray, 1, 0);
    EXPECT_NO_THROW(readable.ReportErrors(PictureSource::ErrorCallback()));
    int calls = 0;
    readable.ReportErrors([&](const KvelSys::Core::Error&) { ++calls; });
    EXPECT_EQ(calls, 0);

    readable.SetUnreadable(true);
    EXPECT_TRUE(readable.IsUnreadable());
    EXPECT_THROW(readable.ReportErrors(PictureSource::ErrorCallback()), std::bad_function_call);
    std::unique_ptr<KvelSys::Core::Error> kept;
    readable.ReportErrors([&](const KvelSys::Core::Error& error) {
        ++calls;
        kept.reset(error.Clone());
    });
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(kept);
    EXPECT_NE(dynamic_cast<UnreadableDataError*>(kept.get()), nullptr);
    EXPECT_EQ(kept->GetCode(), 3);
    EXPECT_EQ(kept->GetMessageText(), u"UNREADABLE DATA");
    EXPECT_STREQ(kept->what(), "UNREADABLE DATA");
}

TEST(PictureSourceTest, ReadLineAfterTheLastLineIsFalse) {
    FakeSource source(kPictureRgb, 3, 0);
    auto stream = source.CreateStream();
    std::vector<uint8_t> line(static_cast<size_t>(stream->GetBytesPerLine()));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(stream->ReadLine(line.data(), line.data() + line.size()));
    EXPECT_FALSE(stream->ReadLine(line.data(), line.data() + line.size()));
    EXPECT_FALSE(stream->ReadLine(line.data(), line.data() + line.size()));
}

}  // namespace
