/*
 * Checks the stream that hands a picture source to the PDF engine as one run of bytes, one byte
 * per sample, line after line. The first tests read it directly and compare small hand-made
 * pictures: pieces that cross line ends, rewinding, cloning, sources that stop early and other bit
 * depths. The PDF tests start the engine, pass the stream to GOImage::SetData, save a one-page
 * file and let qpdf, pdfimages and pdftoppm judge it. Expected pixels there are worked out from
 * the source bytes, independently of the stream.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ColorTable.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GAFlateFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOImage.h"
#include "GOImageResource.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GPathName.h"
#include "GRectBase.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"
#include "PictureSourceGInStream.h"
#include "PictureTestSources.h"

namespace {

using namespace KvelImg;
using kvelimgtest::TestSource;
using Bytes = std::vector<uint8_t>;

// Copies as many bytes as the buffer's Length reports, since a read can deliver less than was
// asked for.
Bytes Delivered(const GBuffer& buffer) { return Bytes(buffer.Data(), buffer.Data() + buffer.Length()); }

// Collects a stream in pieces of the given size. The loop ends on the -1 that marks the end, and a
// result of 0 would end it too. Piece sizes that do not divide the line length make reads cross
// line ends.
Bytes ReadEverything(GInStream& stream, int32_t piece) {
    Bytes out;
    GBuffer buffer;
    while (stream.Read(buffer, piece) > 0) {
        const Bytes got = Delivered(buffer);
        out.insert(out.end(), got.begin(), got.end());
    }
    return out;
}

// Bytes 1 to 18 in two lines of nine, so a byte's value is its position plus one and a skipped or
// repeated byte shows at once.
std::shared_ptr<TestSource> Rgb3x2() {
    Bytes pixels(18);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i + 1);
    return std::make_shared<TestSource>(kPictureRgb, 3, 2, 3, 0, 8, pixels);
}

TEST(PictureSourceGInStreamTest, ReadsLinesAsOneRunOfBytes) {
    PictureSourceGInStream stream(Rgb3x2());
    EXPECT_EQ(stream.GetTotalSize(), 18);
    GBuffer buffer;
    // Ten bytes are one more than a line holds, so this read has to join the first line with the
    // start of the second.
    ASSERT_EQ(stream.Read(buffer, 10), 10);
    EXPECT_EQ(Delivered(buffer), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ASSERT_EQ(stream.Read(buffer, 10), 8);
    EXPECT_EQ(Delivered(buffer), (Bytes{11, 12, 13, 14, 15, 16, 17, 18}));
    // The end of the data is the engine's end of stream.
    EXPECT_EQ(stream.Read(buffer, 10), -1);
    EXPECT_EQ(buffer.Length(), 0);
    // Even a request for nothing reports the end once the data is used up.
    EXPECT_EQ(stream.Read(buffer, 0), -1);
}

// A clone starts at the first byte whatever the position of the original, and reading it does not
// move the original.
TEST(PictureSourceGInStreamTest, RewindAndCloneStartAgain) {
    auto source = Rgb3x2();
    PictureSourceGInStream stream(source);
    GBuffer buffer;
    ASSERT_EQ(stream.Read(buffer, 7), 7);
    std::unique_ptr<GInStream> clone(stream.Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(ReadEverything(*clone, 5), Delivered(GBuffer(source->pixels->data(), 18)));
    // The original stood at byte 7 and goes on with 8, 9 and 10, across the line end after 9, as
    // if the clone had not been read.
    ASSERT_EQ(stream.Read(buffer, 3), 3);
    EXPECT_EQ(Delivered(buffer), (Bytes{8, 9, 10}));
    stream.Rewind();
    ASSERT_EQ(stream.Read(buffer, 4), 4);
    EXPECT_EQ(Delivered(buffer), (Bytes{1, 2, 3, 4}));
    // One stream of the source for the original, one for the clone and one for the rewind: going
    // back means opening the source again.
    EXPECT_EQ(source->streams, 3);
    // Four of the 18 bytes have been read since the rewind, so a skip of 100 reports the 14 that
    // were left.
    EXPECT_EQ(stream.Skip(100), 14);
}

TEST(PictureSourceGInStreamTest, AStreamThatEndsEarlyEndsTheData) {
    auto source = Rgb3x2();
    // The source still claims two lines but delivers one, so the data ends after 9 bytes although
    // the picture's size promises 18.
    source->linesDelivered = 1;
    PictureSourceGInStream stream(source);
    // Only the line the stream delivered: no stale bytes for the second.
    EXPECT_EQ(ReadEverything(stream, 4), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(PictureSourceGInStream(source).Skip(1000), 9);
}

TEST(PictureSourceGInStreamTest, OtherDepthsBecomeOneBytePerSample) {
    // 1-bit grey at width 5: 0b10110 padded; scaled to 0 and 255.
    auto gray = std::make_shared<TestSource>(kPictureGray, 5, 2, 1, 0, 1, Bytes{0xB0, 0x48});
    PictureSourceGInStream one(gray);
    // 0xB0 is 10110 and 0x48 is 01001, each followed by three padding bits that must not appear as
    // samples. A piece of 3 does not divide the 5 samples of a line, so the expansion is also
    // tested across line ends.
    EXPECT_EQ(ReadEverything(one, 3), (Bytes{255, 0, 255, 255, 0, 0, 255, 0, 0, 255}));
    // 16 bits keep their high byte.
    auto deep = std::make_shared<TestSource>(kPictureRgb, 1, 1, 3, 0, 16, Bytes{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00});
    PictureSourceGInStream sixteen(deep);
    EXPECT_EQ(ReadEverything(sixteen, 100), (Bytes{0x12, 0xAB, 0xFF}));
    // Palette indices stay indices.
    auto indexed = std::make_shared<TestSource>(kPictureRgb, 3, 1, 1, 0, 4, Bytes{0x1F, 0x30});
    // Sixteen entries of three bytes make the 48. The colour space says RGB, but with a table
    // there is one sample per pixel.
    indexed->colorTable = std::make_shared<ColorTable>(std::vector<uint8_t>(48, 7).data(), 16, 3, 8);
    PictureSourceGInStream index(indexed);
    // Two 4-bit indices share a byte: 0x1F holds 1 and 15, 0x30 holds 3 and a padding half. Index
    // 15 stays 15 and is not scaled to 255 as a grey sample would be.
    EXPECT_EQ(ReadEverything(index, 100), (Bytes{1, 15, 3}));
}

TEST(PictureSourceGInStreamTest, AnEmptyPictureHasNoBytes) {
    auto empty = std::make_shared<TestSource>(kPictureRgb, 0, 4, 3, 0, 8, Bytes{});
    PictureSourceGInStream stream(empty);
    GBuffer buffer;
    // With a width of 0 there are four lines but no bytes, so the first read already reports the
    // end.
    EXPECT_EQ(stream.Read(buffer, 10), -1);
    EXPECT_THROW(PictureSourceGInStream(nullptr), std::logic_error);
}

// Pictures written as engine image data into a new PDF, checked by the
// independent tools.
class PictureSourceGInStreamPdfTest : public ::testing::Test {
protected:
    // The file layer is registered before the engine starts. If the start fails, the assertion
    // keeps the test body from running.
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    // Undoes SetUp in reverse: the engine is stopped first, and the object layer hooks are emptied
    // after it.
    void TearDown() override {
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    // Writes a one-page PDF that draws the picture at 72 pixels per inch;
    // `space` is the colour space the picture's samples are in.
    std::string Write(const std::shared_ptr<PictureSource>& source,
                      const std::function<GAObject(GADoc&)>& space, const std::string& name) {
        const int32_t w = source->GetWidth(), h = source->GetHeight();
        GODocument document(true);
        // The page is as many points wide and high as the picture has pixels. One pixel per point
        // is what gives 72 to the inch, and Render relies on it.
        document.InsertNewPage(0, GRectBase<double>(0, 0, w, h));
        GSharedObject<GOPage> page = document.GetPage(0);
        GADoc& doc = document.GetGADoc();
        // Describes a one-pixel image to begin with. SetData supplies the real size, channel count
        // and data later; the colour space is given here.
        GADict dict(doc, kGADirect);
        dict.Put(GName("Type"), GAName(doc, GBuffer("XObject"), kGADirect));
        dict.Put(GName("Subtype"), GAName(doc, GBuffer("Image"), kGADirect));
        dict.Put(GName("Width"), GANumber(doc, 1, kGADirect));
        dict.Put(GName("Height"), GANumber(doc, 1, kGADirect));
        dict.Put(GName("BitsPerComponent"), GANumber(doc, 8, kGADirect));
        dict.Put(GName("ColorSpace"), space(doc));
        // The length is passed explicitly because the three bytes are zeros and would read as an
        // empty C string. The stream is an indirect object, as PDF requires of streams.
        GAStream stream(doc, dict, GBuffer("\0\0\0", 3), GTable<GAFilter>(), kGAIndirect);
        GOImage image(new GOImageResource(stream));
        PictureSourceGInStream data(source);
        GTable<GAFilter> filters;
        filters.Append(GAFlateFilter(1, 1, 1, 8));
        // The depth is 8 whatever the source has, because the stream delivers one byte per sample.
        // The channel count is the source's own, so a palette picture passes 1.
        image.SetData(data, filters, w, h, source->GetChannelCount(), 8, false, true);
        GADict xobjects(doc, kGADirect);
        // The name must match the one the page content draws below, or the page would come out
        // empty.
        xobjects.Put(GName("Im0"), image.GetImageResource()->GetStream());
        GADict resources(doc, kGADirect);
        resources.Put(GName("XObject"), xobjects);
        page->GetDict().Put(GName("Resources"), resources);
        // An image fills the unit square, and the matrix stretches it over the page: a 13x6
        // picture gives "q 13 0 0 6 0 0 cm /Im0 Do Q".
        const std::string content = "q " + std::to_string(w) + " 0 0 " + std::to_string(h) + " 0 0 cm /Im0 Do Q";
        page->GetDict().Put(GName("Contents"), GAStream(doc, GADict(doc, kGADirect), GBuffer(content.c_str()),
                                                        GTable<GAFilter>(), kGAIndirect));
        const std::string path = fScratch.File(name);
        doc.Save(GADocSaveParams(0, GPathName(GString(path.c_str(), GUTF8Encoding::Instance())), 0, 0));
        return path;
    }

    // The image's line of `pdfimages -list`: width, height, components, bpc.
    std::vector<std::string> ImageListing(const std::string& path) {
        std::string out;
        EXPECT_EQ(ovtest::RunToolCapture({"pdfimages", "-list", path}, out), 0);
        std::istringstream lines(out);
        std::string line;
        // The first two lines are the column titles and a rule; the third describes the first
        // image, the sole one in these files.
        std::getline(lines, line);
        std::getline(lines, line);
        std::getline(lines, line);
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        return words;
    }

    // The page rendered at ten times the image's resolution, sampled at the
    // centre of each image pixel (at the image's own resolution the
    // renderer resamples).
    Bytes Render(const std::string& path, bool gray) {
        const std::string base = fScratch.File("render");
        // At 720 to the inch a point becomes ten rendered pixels. Smoothing is off so that
        // neighbouring samples do not blend, and -singlefile keeps a page number out of the output
        // name.
        std::vector<std::string> args = {"pdftoppm", "-r", "720", "-aa", "no", "-aaVector", "no", "-singlefile"};
        if (gray) args.push_back("-gray");
        args.push_back(path);
        args.push_back(base);
        EXPECT_EQ(ovtest::RunTool(args), 0);
        std::ifstream in(base + (gray ? ".pgm" : ".ppm"), std::ios::binary);
        std::string magic;
        int w = 0, h = 0, maxval = 0;
        in >> magic >> w >> h >> maxval;
        // A single whitespace byte separates the header from the pixels. Extraction leaves it in
        // the stream, and without this call all samples would be shifted by one byte.
        in.get();
        const Bytes all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t n = gray ? 1 : 3;
        Bytes out;
        // Starts at 5 and steps by 10 to hit the middle of each block: 13 image pixels render 130
        // wide and are read at 5, 15 and so on up to 125. The checked access throws if the file is
        // shorter than its header says.
        for (int y = 5; y < h; y += 10)
            for (int x = 5; x < w; x += 10)
                for (size_t c = 0; c < n; ++c) out.push_back(all.at((size_t(y) * size_t(w) + size_t(x)) * n + c));
        (void)maxval;
        return out;
    }

    bool HaveTools() const {
        return ovtest::HaveTool("qpdf") && ovtest::HaveTool("pdfimages") && ovtest::HaveTool("pdftoppm");
    }
    void Check(const std::string& path, const char* width, const char* height, const char* components) {
        // qpdf judges the structure of the file, and the listing shows what size and sample format
        // another reader finds in it.
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0);
        const auto listing = ImageListing(path);
        // The fields up to index 7 are read below, so a shorter line has to stop the check here.
        ASSERT_GE(listing.size(), 8u);
        EXPECT_EQ(listing[3], width);
        EXPECT_EQ(listing[4], height);
        EXPECT_EQ(listing[6], components);
        EXPECT_EQ(listing[7], "8");
    }

    ovtest::ScratchDir fScratch;
};

TEST_F(PictureSourceGInStreamPdfTest, OneBitSixteenBitAndPalettePicturesRenderAsTheirSamples) {
    if (!HaveTools()) GTEST_SKIP() << "qpdf or poppler tools missing";
    // 1-bit grey, 13 pixels wide so that lines end inside a byte.
    const Bytes bits = kvelimgtest::PatternBytes(2 * 6, 5);
    auto gray = std::make_shared<TestSource>(kPictureGray, 13, 6, 1, 0, 1, bits);
    const std::string grayPath = Write(gray, [](GADoc& d) { return GAName(d, GBuffer("DeviceGray"), kGADirect); }, "gray.pdf");
    Check(grayPath, "13", "6", "1");
    Bytes expected;
    // The leftmost pixel is the highest bit: x = 9 lies in the second byte of its line, at shift 7
    // - 1 = 6. A set bit is white, 255.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 13; ++x) expected.push_back((bits[size_t(y * 2 + x / 8)] >> (7 - x % 8)) & 1 ? 255 : 0);
    EXPECT_EQ(Render(grayPath, true), expected);

    // 16-bit RGB: the high byte of every sample.
    const Bytes deepBytes = kvelimgtest::PatternBytes(9 * 4 * 6, 9);
    auto deep = std::make_shared<TestSource>(kPictureRgb, 9, 4, 3, 0, 16, deepBytes);
    const std::string deepPath = Write(deep, [](GADoc& d) { return GAName(d, GBuffer("DeviceRGB"), kGADirect); }, "deep.pdf");
    Check(deepPath, "9", "4", "3");
    expected.clear();
    // Samples are stored high byte first, so stepping by two picks the high bytes: 216 source
    // bytes give 108 expected samples, three for each of 36 pixels.
    for (size_t i = 0; i < deepBytes.size(); i += 2) expected.push_back(deepBytes[i]);
    EXPECT_EQ(Render(deepPath, false), expected);

    // A palette picture: the renderer looks the indices up.
    Bytes palette = kvelimgtest::PatternBytes(4 * 3, 3);
    const Bytes indices = {0, 1, 2, 3, 3, 2, 1, 0, 2, 2, 0, 1};
    auto indexed = std::make_shared<TestSource>(kPictureRgb, 4, 3, 1, 0, 8, indices);
    indexed->colorTable = std::make_shared<ColorTable>(palette.data(), 4, 3, 8);
    const std::string indexedPath = Write(
        indexed,
        [&](GADoc& d) {
            // Builds the array form of an indexed space: the base space, the highest index, 3 for
            // four entries, and the 12 palette bytes as a string.
            GAArray space(d, kGADirect);
            space.Append(GAName(d, GBuffer("Indexed"), kGADirect));
            space.Append(GAName(d, GBuffer("DeviceRGB"), kGADirect));
            space.Append(GANumber(d, 3, kGADirect));
            space.Append(GAString(d, GBuffer(palette.data(), 12), kGADirect));
            return space;
        },
        "indexed.pdf");
    // One component, since the file stores indices; the three colour values appear when the page
    // is rendered.
    Check(indexedPath, "4", "3", "1");
    expected.clear();
    // Index 2 stands for palette bytes 6, 7 and 8. Had the stream scaled the indices or expanded
    // them to colours, these lookups would not match.
    for (uint8_t i : indices)
        for (int c = 0; c < 3; ++c) expected.push_back(palette[size_t(i) * 3 + size_t(c)]);
    EXPECT_EQ(Render(indexedPath, false), expected);
}

}  // namespace
