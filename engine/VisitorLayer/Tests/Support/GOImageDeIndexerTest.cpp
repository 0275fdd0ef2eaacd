// Indexed images expanded to their base colours on demand, and images of
// few colours indexed into palettes and packed into few bits: the byte of a
// component, reads that end inside a pixel, indices above hival, row
// padding, the 256-colour limit, the packed widths, the 8-bit palette, an
// image whose dictionary promises far more than its data hold, and a real
// file's Indexed image against pdfimages.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GADoc.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GMemoryInStream.h"
#include "GOColorPalette.h"
#include "GOColorTestSupport.h"
#include "GOImageDeIndexer.h"
#include "GOImageIndexing.h"
#include "GOImageResource.h"
#include "GOImageTestSupport.h"
#include "GOObjectFactory.h"
#include "GOSimpleException.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

class GOImageDeIndexerTest : public gocolortest::ColorTest {
protected:
    goimgtest::ResourceImage* Image(int32_t width, int32_t height, int32_t bits, const GAObject& space,
                                    const std::vector<uint8_t>& bytes) {
        const GTable<GAFilter> none;
        const GAStream stream(fDoc,
                              Dict({{"Width", Num(width)},
                                    {"Height", Num(height)},
                                    {"BitsPerComponent", Num(bits)},
                                    {"ColorSpace", space}}),
                              goimgtest::Bytes(bytes), none, 0);
        fImages.emplace_back(new goimgtest::ResourceImage(new GOImageResource(stream)));
        return fImages.back().get();
    }
    GAArray Indexed(const char* base, int32_t hival, const std::string& lookup) {
        return Arr({Name("Indexed"), Name(base), Num(hival), Str(lookup)});
    }

    std::vector<std::unique_ptr<goimgtest::ResourceImage>> fImages;
};

std::vector<uint8_t> GOImgIdxRead(GInStream& stream, int32_t max) {
    GBuffer out;
    const int32_t got = stream.Read(out, max);
    if (got < 0) return {};
    return std::vector<uint8_t>(out.Data(), out.Data() + got);
}

std::vector<uint8_t> GOImgIdxAll(GInStream& stream) {
    const GBuffer all = goimgtest::ReadAll(stream);
    return std::vector<uint8_t>(all.Data(), all.Data() + all.Length());
}

TEST_F(GOImageDeIndexerTest, ComponentsBecomeTruncatedBytesOfTheirRange) {
    struct Case {
        double v;
        GORange range;
        uint8_t byte;
    };
    for (const Case& c : std::vector<Case>{{0.5, {0, 1}, 127},
                                           {0.0, {0, 1}, 0},
                                           {1.0, {0, 1}, 255},
                                           {50.0, {0, 100}, 127},
                                           {0.0, {-128, 127}, 128},
                                           {2.0, {0, 1}, 255},
                                           {-1.0, {0, 1}, 0},
                                           {0.5, {1, 1}, 0}})
        EXPECT_EQ(GOImageDeIndexer::ComponentToByte(c.v, c.range), c.byte) << c.v;
}

TEST_F(GOImageDeIndexerTest, ReadsDeliverWholePixelsAndKeepTheSurplus) {
    // Index 0 dark red, 1 green; 200 lies above hival and looks up hival.
    const std::string lookup = {char(0x80), char(0), char(0), char(0), char(0xFF), char(0)};
    goimgtest::ResourceImage* image = Image(4, 1, 8, Indexed("DeviceRGB", 1, lookup), {0, 1, 200, 0});
    GOImageDeIndexer expander(*image);
    EXPECT_EQ(expander.GetComponentCount(), 3);
    // Five bytes of a 3-component expansion: the second pixel's last byte
    // waits for the next read.
    EXPECT_EQ(GOImgIdxRead(expander, 5), (std::vector<uint8_t>{0x80, 0, 0, 0, 0xFF}));
    std::unique_ptr<GInStream> clone(expander.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(GOImgIdxRead(expander, 1), (std::vector<uint8_t>{0}));
    EXPECT_EQ(GOImgIdxAll(expander), (std::vector<uint8_t>{0, 0xFF, 0, 0x80, 0, 0}));
    EXPECT_EQ(GOImgIdxRead(expander, 10), std::vector<uint8_t>{});
    // The clone goes on from where it was made, pending byte included.
    EXPECT_EQ(GOImgIdxAll(*clone), (std::vector<uint8_t>{0, 0, 0xFF, 0, 0x80, 0, 0}));
    expander.Rewind();
    EXPECT_EQ(GOImgIdxRead(expander, 3), (std::vector<uint8_t>{0x80, 0, 0}));
}

TEST_F(GOImageDeIndexerTest, NarrowSamplesLoseTheirRowPadding) {
    // Two rows of ten 1-bit indices into a gray palette.
    const std::string lookup = {char(0x10), char(0xF0)};
    goimgtest::ResourceImage* image =
        Image(10, 2, 1, Indexed("DeviceGray", 1, lookup), {0xAA, 0x80, 0x0F, 0xC0});
    image->SetTrickle(true);
    GOImageDeIndexer expander(*image);
    EXPECT_EQ(GOImgIdxAll(expander),
              (std::vector<uint8_t>{0xF0, 0x10, 0xF0, 0x10, 0xF0, 0x10, 0xF0, 0x10, 0xF0, 0x10,  //
                                    0x10, 0x10, 0x10, 0x10, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}));
}

TEST_F(GOImageDeIndexerTest, OnlyIndexedImagesExpand) {
    goimgtest::ResourceImage* image = Image(1, 1, 8, Name("DeviceRGB"), {1, 2, 3});
    try {
        GOImageDeIndexer expander(*image);
        ADD_FAILURE() << "no exception";
    } catch (const GException& e) {
        EXPECT_EQ(e.GetID(), 1116001);
    }
}

// A source of one byte per sample.
std::unique_ptr<GInStream> GOImgIdxSamples(const std::vector<uint8_t>& bytes, std::unique_ptr<GBuffer>& keep) {
    keep.reset(new GBuffer(goimgtest::Bytes(bytes)));
    return std::unique_ptr<GInStream>(new GMemoryInStream(*keep));
}

TEST_F(GOImageDeIndexerTest, IndexingSkipsRowPaddingAndStopsAtTheColourLimit) {
    std::unique_ptr<GBuffer> keep;
    // 1 bit, 10 pixels a row: 6 padding samples follow each row. They hold
    // a value no pixel has, which would be a third colour if it were read.
    std::vector<uint8_t> rows;
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 10; ++x) rows.push_back(static_cast<uint8_t>((x + row) % 2));
        for (int p = 0; p < 6; ++p) rows.push_back(7);
    }
    GOColorPalette palette;
    std::unique_ptr<GInStream> indices(IndexImageSamples(GOImgIdxSamples(rows, keep).release(), 10, 2, 1, 1, palette));
    ASSERT_NE(indices, nullptr);
    ASSERT_EQ(palette.GetCount(), 2);
    EXPECT_EQ(palette.GetByte(0, 0), 0);
    EXPECT_EQ(palette.GetByte(1, 0), 255);  // 1 of 1 bit in 8 bits
    const std::vector<uint8_t> got = GOImgIdxAll(*indices);
    ASSERT_EQ(got.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(got[i], (i % 10 + i / 10) % 2) << i;

    // Exactly 256 colours index; a 257th gives the source back, rewound,
    // with the palette empty.
    for (int colours : {256, 257}) {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < colours; ++i) {
            pixels.push_back(static_cast<uint8_t>(i));
            pixels.push_back(static_cast<uint8_t>(i >> 8));
            pixels.push_back(7);
        }
        GInStream* source = GOImgIdxSamples(pixels, keep).release();
        GOColorPalette p;
        std::unique_ptr<GInStream> result(IndexImageSamples(source, colours, 1, 3, 8, p));
        if (colours == 256) {
            EXPECT_NE(result.get(), source);
            EXPECT_EQ(p.GetCount(), 256);
            EXPECT_EQ(p.GetEntrySize(), 3);
            EXPECT_EQ(GOImgIdxAll(*result).size(), 256u);
        } else {
            EXPECT_EQ(result.get(), source);
            EXPECT_EQ(p.GetCount(), 0);
            EXPECT_EQ(GOImgIdxAll(*result).size(), pixels.size());
        }
    }
    // Data that end before the last pixel give the source back too.
    GInStream* source = GOImgIdxSamples({1, 2, 3}, keep).release();
    GOColorPalette short_;
    std::unique_ptr<GInStream> result(IndexImageSamples(source, 2, 2, 1, 8, short_));
    EXPECT_EQ(result.get(), source);
    EXPECT_EQ(short_.GetCount(), 0);
}

TEST_F(GOImageDeIndexerTest, IndicesPackIntoTheFewestBitsAndPalettesScaleTo8Bits) {
    struct Case {
        int colours;
        int32_t bits;
    };
    for (const Case& c : std::vector<Case>{{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 4}, {16, 4}, {17, 8}}) {
        GOColorPalette palette;
        palette.Reset(1);
        for (int i = 0; i < c.colours; ++i) {
            const uint8_t entry = static_cast<uint8_t>(i);
            palette.Append(&entry);
        }
        std::unique_ptr<GBuffer> keep;
        std::vector<uint8_t> row;
        for (int i = 0; i < 5; ++i) row.push_back(static_cast<uint8_t>(i % c.colours));
        GInStream* indices = GOImgIdxSamples(row, keep).release();
        int32_t bits = 0;
        std::unique_ptr<GInStream> packed(PackIndexSamples(indices, true, palette, 5, bits));
        EXPECT_EQ(bits, c.bits) << c.colours;
        if (c.bits == 8) {
            EXPECT_EQ(packed.get(), indices);
        } else {
            EXPECT_NE(packed.get(), indices);
            EXPECT_EQ(GOImgIdxAll(*packed).size(), static_cast<size_t>((5 * c.bits + 7) / 8)) << c.colours;
        }
    }
    // Three colours in 2 bits: 0 1 2 0 1 -> 00 01 10 00 | 01 000000.
    GOColorPalette three;
    three.Reset(1);
    for (uint8_t i = 0; i < 3; ++i) three.Append(&i);
    std::unique_ptr<GBuffer> keep;
    std::unique_ptr<GInStream> borrowed = GOImgIdxSamples({0, 1, 2, 0, 1}, keep);
    int32_t bits = 0;
    {
        std::unique_ptr<GInStream> packed(PackIndexSamples(borrowed.get(), false, three, 5, bits));
        EXPECT_EQ(bits, 2);
        EXPECT_EQ(GOImgIdxAll(*packed), (std::vector<uint8_t>{0x18, 0x40}));
    }
    // The stream it did not own is still there.
    borrowed->Rewind();
    EXPECT_EQ(GOImgIdxAll(*borrowed).size(), 5u);

    GOColorPalette four, eight;
    four.Reset(2);
    const uint8_t entry[] = {15, 8};
    four.Append(entry);
    ConvertPaletteTo8Bits(4, four, eight);
    ASSERT_EQ(eight.GetCount(), 1);
    EXPECT_EQ(eight.GetByte(0, 0), 255);
    EXPECT_EQ(eight.GetByte(0, 1), 136);
}

TEST_F(GOImageDeIndexerTest, AnImageThatPromisesMoreThanItsDataEndsCleanly) {
    std::vector<uint8_t> data(1024);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 3);
    const std::string lookup = {char(1), char(2), char(3), char(4), char(5), char(6), char(7), char(8), char(9)};
    goimgtest::ResourceImage* image = Image(1000000, 1000000, 8, Indexed("DeviceRGB", 2, lookup), data);
    GOImageDeIndexer expander(*image);
    size_t total = 0;
    GBuffer out;
    int32_t got;
    while ((got = expander.Read(out, 1 << 20)) > 0) total += static_cast<size_t>(got);
    EXPECT_EQ(total, 3 * data.size());
    // Indexing the same samples gives them back: the data end long before
    // the pixels the dictionary names.
    GOColorPalette palette;
    GInStream* source = image->GetSampleStream(false);
    std::unique_ptr<GInStream> result(IndexImageSamples(source, 1000000, 1000000, 1, 8, palette));
    EXPECT_EQ(result.get(), source);
    EXPECT_EQ(palette.GetCount(), 0);
    // At 1 bit as well, through the bit expander.
    goimgtest::ResourceImage* narrow = Image(1000000, 1000000, 1, Indexed("DeviceRGB", 2, lookup), data);
    GOImageDeIndexer bits(*narrow);
    total = 0;
    while ((got = bits.Read(out, 1 << 20)) > 0) total += static_cast<size_t>(got);
    EXPECT_EQ(total, 3 * 8 * data.size());
}

// A PNG as 8-bit RGB rows, with its colour type and depth as stored.
struct GOImgIdxPNG {
    int32_t width = 0, height = 0, colorType = -1, depth = 0;
    std::vector<uint8_t> rgb;
};

bool GOImgIdxReadPNG(const std::string& path, GOImgIdxPNG& out) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    out.width = static_cast<int32_t>(png_get_image_width(png, info));
    out.height = static_cast<int32_t>(png_get_image_height(png, info));
    out.colorType = png_get_color_type(png, info);
    out.depth = png_get_bit_depth(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    out.rgb.assign(rowBytes * static_cast<size_t>(out.height), 0);
    std::vector<png_bytep> rows(static_cast<size_t>(out.height));
    for (int32_t y = 0; y < out.height; ++y) rows[y] = out.rgb.data() + rowBytes * static_cast<size_t>(y);
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return rowBytes == static_cast<size_t>(out.width) * 3;
}

TEST_F(GOImageDeIndexerTest, ACorpusIndexedImageMatchesPdfimages) {
    const std::string dir = ovtest::CorpusDir();
    if (dir.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("pdfimages")) GTEST_SKIP() << "pdfimages missing";
    const std::string file = dir + "/issue4379.pdf";
    ovtest::ScratchDir scratch;
    std::string messages;
    ASSERT_EQ(ovtest::RunToolCapture({"pdfimages", "-png", "-f", "1", "-l", "1", file, scratch.File("img")}, messages),
              0)
        << messages;
    GOImgIdxPNG png;
    ASSERT_TRUE(GOImgIdxReadPNG(scratch.File("img-000.png"), png));

    GADoc doc(GPathName(GString(file.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
    GAObject object;
    doc.GetObject(object, 2);
    ASSERT_EQ(object.GetType(), kGAStream);
    goimgtest::ResourceImage image(new GOImageResource(GAStream(object)));
    int32_t width = 0, height = 0;
    image.GetSize(width, height);
    ASSERT_EQ(width, png.width);
    ASSERT_EQ(height, png.height);
    GOImageDeIndexer expander(image);
    const std::vector<uint8_t> ours = GOImgIdxAll(expander);
    ASSERT_EQ(ours.size(), png.rgb.size());
    // The palette: 0 a mid gray, 1 red.
    const std::vector<std::vector<int>> palette = {{0x81, 0x81, 0x81}, {0xFF, 0, 0}};
    const auto near = [](const uint8_t* a, const std::vector<int>& b) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > 1) return false;
        return true;
    };
    // A 1-bit image of two colours pdfimages writes as its index bits in
    // gray; otherwise as the colours themselves.
    const bool bilevel = png.depth == 1 && png.colorType == PNG_COLOR_TYPE_GRAY;
    std::map<int, std::vector<int>> seen;  // pdfimages value -> our colour
    int64_t mismatches = 0;
    for (size_t p = 0; p < ours.size(); p += 3) {
        const uint8_t* mine = &ours[p];
        const bool inPalette = near(mine, palette[0]) || near(mine, palette[1]);
        if (!inPalette) ++mismatches;
        if (bilevel) {
            const std::vector<int> colour = {mine[0], mine[1], mine[2]};
            auto found = seen.emplace(png.rgb[p], colour).first;
            if (found->second != colour) ++mismatches;
        } else if (!near(mine, {png.rgb[p], png.rgb[p + 1], png.rgb[p + 2]})) {
            ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
    if (bilevel) {
        // Both pdfimages values stand for one colour each, and not the same.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_NE(seen.begin()->second, seen.rbegin()->second);
    }
}

}  // namespace
