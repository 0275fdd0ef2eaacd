/*
 * Builds small inline images in memory and checks the picture source made from them: its
 * description, expanded pixels, comparison, error reports and streams. The fixture opens a
 * document to own the dictionary values, and Inline turns those values and raw bytes into an
 * image. A test then wraps that image in a source and reads it back by whole lines or by runs of
 * pixels. Damaged input is expected to give a source marked unreadable instead of an exception.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ColorTable.h"
#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GOInitialize.h"
#include "GOInlineImage.h"
#include "InlinePictureSource.h"

namespace {

using namespace KvelImg;
using Bytes = std::vector<uint8_t>;

class InlinePictureSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDoc.Open();
    }
    // The document is closed and its handle replaced by an empty one before GOTerminate, so that
    // fDoc does not hold on to an object of a layer that has been shut down.
    void TearDown() override {
        if (fDoc.IsValid())
            fDoc.Close();
        fDoc = GADoc();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    GAName Name(const char* text) const { return GAName(fDoc, GBuffer(text), kGADirect); }
    GANumber Num(double v) const { return GANumber(fDoc, v, kGADirect); }
    GAArray Arr(std::initializer_list<GAObject> items) const {
        GAArray array(fDoc, kGADirect);
        for (const GAObject& item : items)
            array.Append(item);
        return array;
    }

    // An inline image of the dictionary entries, holding `data` as stored.
    std::unique_ptr<GOInlineImage> Inline(std::initializer_list<std::pair<const char*, GAObject>> entries,
                                          const Bytes& data) {
        std::unique_ptr<GOInlineImage> image(new GOInlineImage());
        const GADict dict = image->GetDict();
        for (const auto& e : entries) {
            // Elements of an initializer list are const, so the mode is changed on a copy of the
            // handle.
            GAObject value(e.second);
            // The helpers make direct objects of fDoc. They become inline objects of the
            // dictionary's own document before they are put into it.
            value.ChangeMode(kGAInline, dict.GetDoc());
            dict.Put(GName(e.first), value);
        }
        const GBuffer bytes(data.data(), static_cast<int32_t>(data.size()));
        GMemoryInStream in(bytes);
        // The data is read after the dictionary is complete, the order in which both stand in a
        // content stream, where the entries describe the bytes that follow.
        image->ReadData(in);
        return image;
    }

    GADoc fDoc;
};

Bytes ReadLines(PictureStream& stream) {
    Bytes out;
    Bytes line(static_cast<size_t>(stream.GetBytesPerLine()));
    // The line buffer may be longer than the packed samples, so only its front is kept. Ten
    // one-bit pixels, for example, take 2 bytes per line whatever GetBytesPerLine answers.
    const size_t packed =
        static_cast<size_t>(PackedLineSize(stream.GetBitsPerComponent(), stream.GetChannelCount(), stream.GetWidth()));
    while (stream.ReadLine(line.data(), line.data() + line.size()))
        out.insert(out.end(), line.begin(), line.begin() + static_cast<std::ptrdiff_t>(packed));
    return out;
}

// The dictionary has neither a colour space nor a depth, and the mask still comes out as one bit
// of gray. Ten pixels pack into 2 bytes, so 10 lines use all 20 bytes, which must come back
// unchanged. A channel index past the single channel throws.
TEST_F(InlinePictureSourceTest, AnImageMaskIsOneBlackGrayChannel) {
    auto image = Inline({{"IM", GABool(fDoc, true, kGADirect)}, {"W", Num(10)}, {"H", Num(10)}}, Bytes(20, 0xC0));
    InlinePictureSource source(*image);
    EXPECT_EQ(source.GetColorSpace(), kPictureGray);
    EXPECT_EQ(source.GetColorChannelCount(), 1);
    EXPECT_EQ(source.GetAlphaChannelCount(), 0);
    EXPECT_EQ(source.GetChannelName(0), u"Black");
    EXPECT_THROW(source.GetChannelName(1), std::out_of_range);
    EXPECT_EQ(source.GetBitsPerComponent(), 1);
    EXPECT_EQ(source.GetSourceKind(), 0);
    EXPECT_FALSE(source.IsUnreadable());
    auto stream = source.CreateStream();
    EXPECT_EQ(ReadLines(*stream), Bytes(20, 0xC0));
}

// Palette entry i is (16i, 255 - i, i). Three 4-bit indices fill 12 bits, so a line takes 2 bytes
// and its last half byte is padding: 0x01 0x20 gives entries 0, 1, 2 and 0xF3 0x40 gives 15, 3, 4.
// Entry 15 becomes 240, 240, 15. Six pixels of three channels make the 18 bytes.
TEST_F(InlinePictureSourceTest, AFourBitIndexedImageExpandsItsPalette) {
    std::string palette;
    for (int i = 0; i < 16; ++i)
        palette += {char(i * 16), char(255 - i), char(i)};
    // The palette length, 16 entries of 3 bytes, is passed as 48 because the first byte is zero
    // and would end a C string at once.
    auto image = Inline({{"CS", Arr({Name("I"), Name("RGB"), Num(15), GAString(fDoc, GBuffer(palette.data(), 48), kGADirect)})},
                         {"BPC", Num(4)},
                         {"W", Num(3)},
                         {"H", Num(2)}},
                        {0x01, 0x20, 0xF3, 0x40});
    InlinePictureSource source(*image);
    EXPECT_EQ(source.GetBitsPerComponent(), 8);
    EXPECT_EQ(source.GetColorChannelCount(), 3);
    EXPECT_EQ(source.GetColorSpace(), kPictureRgb);
    ASSERT_TRUE(source.GetColorTable());
    ASSERT_EQ(source.GetPixels()->size(), 18u);
    EXPECT_FALSE(source.IsUnreadable());
    const Bytes expected = {0, 255, 0, 16, 254, 1, 32, 253, 2, 240, 240, 15, 48, 252, 3, 64, 251, 4};
    auto stream = source.CreateStream();
    EXPECT_EQ(ReadLines(*stream), expected);
}

TEST_F(InlinePictureSourceTest, FiltersGiveTheCompression) {
    // DCT comes second in the filter array and still decides the answer. The data is only ASCII85
    // for four zero bytes and its end mark, not a JPEG, so the compression has to come from the
    // filter names.
    auto dct = Inline({{"CS", Name("G")}, {"BPC", Num(8)}, {"W", Num(2)}, {"H", Num(2)},
                       {"F", Arr({Name("A85"), Name("DCT")})}},
                      {'z', '~', '>'});
    EXPECT_EQ(InlinePictureSource(*dct).GetCompression(), 1);
    auto plain = Inline({{"CS", Name("G")}, {"BPC", Num(8)}, {"W", Num(2)}, {"H", Num(2)}}, {1, 2, 3, 4});
    EXPECT_EQ(InlinePictureSource(*plain).GetCompression(), 0);
}

// The first two images are separate objects with equal content, so sameness cannot rest on
// identity; the third differs in its last byte alone. IsSameInlineImage compares with an image
// directly, without a second source having to be built.
TEST_F(InlinePictureSourceTest, SameDictionaryAndBytesAreTheSame) {
    auto a = Inline({{"CS", Name("RGB")}, {"BPC", Num(8)}, {"W", Num(2)}, {"H", Num(1)}}, {1, 2, 3, 4, 5, 6});
    auto b = Inline({{"CS", Name("RGB")}, {"BPC", Num(8)}, {"W", Num(2)}, {"H", Num(1)}}, {1, 2, 3, 4, 5, 6});
    auto c = Inline({{"CS", Name("RGB")}, {"BPC", Num(8)}, {"W", Num(2)}, {"H", Num(1)}}, {1, 2, 3, 4, 5, 7});
    InlinePictureSource first(*a);
    EXPECT_TRUE(first.IsSameAs(InlinePictureSource(*b)));
    EXPECT_FALSE(first.IsSameAs(InlinePictureSource(*c)));
    EXPECT_TRUE(first.IsSameInlineImage(*b));
    EXPECT_FALSE(first.IsSameInlineImage(*c));
    EXPECT_EQ(first.GetChannelName(2), u"Blue");
}

TEST_F(InlinePictureSourceTest, RunsOfAOneBitImage) {
    auto image = Inline({{"CS", Name("G")}, {"BPC", Num(1)}, {"W", Num(8)}, {"H", Num(2)}}, {0x00, 0x1F});
    InlinePictureSource source(*image);
    // CreateStream returns the general stream type, and ReadRun is reached through the random
    // access one, so the cast has to succeed first.
    auto stream = std::dynamic_pointer_cast<RandomAccessPictureStream>(source.CreateStream());
    ASSERT_TRUE(stream);
    Bytes run(6, 0x77);
    ASSERT_TRUE(stream->ReadRun(3, 1, run.data(), 2));
    EXPECT_EQ(run[0], 0xFF);
    EXPECT_EQ(run[1], 0xFF);
    ASSERT_TRUE(stream->ReadRun(1, 1, run.data(), 2));
    EXPECT_EQ(run[0], 0x00);
    EXPECT_EQ(run[1], 0x00);
    EXPECT_FALSE(stream->ReadRun(3, 1, run.data(), 6));
}

TEST_F(InlinePictureSourceTest, ShortDataKeepsWhatWasReadAndMarksTheSourceUnreadable) {
    // Four by three gray pixels need 12 bytes and only 5 are given. The source keeps those 5,
    // fills the other 7 with zeros and still delivers three lines.
    auto image = Inline({{"CS", Name("G")}, {"BPC", Num(8)}, {"W", Num(4)}, {"H", Num(3)}}, {9, 8, 7, 6, 5});
    InlinePictureSource source(*image);
    EXPECT_TRUE(source.IsUnreadable());
    int reports = 0;
    source.ReportErrors([&](const KvelSys::Core::Error& e) {
        ++reports;
        EXPECT_EQ(e.GetMessageText(), u"UNREADABLE DATA");
    });
    EXPECT_EQ(reports, 1);
    auto stream = source.CreateStream();
    EXPECT_EQ(ReadLines(*stream), (Bytes{9, 8, 7, 6, 5, 0, 0, 0, 0, 0, 0, 0}));
}

// The declared picture would need 65535 * 65535 * 3 bytes, about 12.9 GB, against 10 bytes of
// data. The declared width is still reported, but the pixel vector stays empty, and both ReadLine
// and ReadRun must answer false instead of reaching into it.
TEST_F(InlinePictureSourceTest, AHugeDeclaredSizeAllocatesNothing) {
    auto image =
        Inline({{"CS", Name("RGB")}, {"BPC", Num(8)}, {"W", Num(65535)}, {"H", Num(65535)}}, Bytes(10, 0x33));
    InlinePictureSource source(*image);
    EXPECT_TRUE(source.IsUnreadable());
    EXPECT_EQ(source.GetWidth(), 65535);
    EXPECT_TRUE(source.GetPixels()->empty());
    auto stream = source.CreateStream();
    Bytes line(static_cast<size_t>(stream->GetBytesPerLine()));
    EXPECT_FALSE(stream->ReadLine(line.data(), line.data() + line.size()));
    auto run = std::dynamic_pointer_cast<RandomAccessPictureStream>(stream);
    Bytes pixel(3);
    EXPECT_FALSE(run->ReadRun(0, 0, pixel.data(), 1));
}

}  // namespace
