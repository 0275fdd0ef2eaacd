/*
 * Exercises how PictureData turns a picture source into reduced tiles of ink amounts, and how
 * those tiles live in the shared buffer cache. A typical test wraps a TestSource, which holds its
 * pixels in memory and counts the streams opened on it, asks GetTile for a fraction rectangle at a
 * reduction factor, and compares bytes. A stream count still at 1 shows that later tiles came from
 * data already decoded. Expected values are worked by hand, computed by numpy from the full-size
 * tile, or taken from transicc. Cache budget and picture clock outlive a test, so the fixture puts
 * both back.
 */
#include <gtest/gtest.h>

#include <tiffio.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ClonedPictureSource.h"
#include "ColorList.h"
#include "CreatePictureSource.h"
#include "CopyBufferedPictureSource.h"
#include "FromScratchPictureSource.h"
#include "ICCProfile.h"
#include "OvTestSupport.h"
#include "PictureBuffer.h"
#include "PictureData.h"
#include "PhotoshopTestBlocks.h"
#include "PictureTestSources.h"
#include "Separation.h"
#include "TiffPictureSource.h"

namespace {

using namespace KvelImg;
using kvelimgtest::PatternBytes;
using kvelimgtest::TestSource;
using Bytes = std::vector<uint8_t>;

// Tests may change the cache budget and install a clock that refers to one of their local
// variables. TearDown undoes both, so that the next test does not inherit a small budget or call a
// clock whose variable is gone.
class PictureDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kvelimgtest::PushResources(); }
    void TearDown() override {
        PictureBufferCache::Instance().SetBudget(fBudget);
        SetPictureClock(nullptr);
    }

    // Must stay declared before fTmp, whose initialiser asks it for the path; members are
    // initialised in order of declaration.
    ovtest::ScratchDir fScratch;
    ovtest::ScopedEnv fTmp{"TMPDIR", fScratch.Path()};
    // Read while the fixture is constructed, before the test body can change the budget, so
    // TearDown has the value to return to.
    int64_t fBudget = PictureBufferCache::Instance().GetBudget();
};

// Tile requests are fractions of the picture, so this one rectangle asks for everything at any
// size and any reduction factor.
const PictureFractionRect kWhole{0, 0, 1, 1};

// The tile's pixels, row after row without padding.
Bytes Pixels(const PictureBuffer& tile) {
    Bytes out;
    // Widened to size_t before the multiplication, so the product is not formed in 32 bits. For
    // the 250-pixel CMYK tile below it is 250 * 4 = 1000 bytes.
    const size_t row = static_cast<size_t>(tile.GetRectangle().Width()) * tile.GetBytesPerPixel();
    for (int32_t y = 0; y < tile.GetRectangle().Height(); ++y)
        out.insert(out.end(), tile.GetRow(y), tile.GetRow(y) + row);
    return out;
}

// The request covers a tenth of each side, yet the tile returned is the complete reduced level:
// 1000x600 at factor 4 is 250x150. Later requests that fall inside it must return the same object,
// not an equal copy.
TEST_F(PictureDataTest, AQuarterLevelTileTakesTheWholeLevelAndServesRequestsInsideIt) {
    auto source = std::make_shared<TestSource>(kPictureCmyk, 1000, 600, 4, 0, 8, PatternBytes(2400000, 1));
    auto picture = PictureData::Create(source);
    auto tile = picture->GetTile(PictureFractionRect{0.5, 0.5, 0.6, 0.6}, 4, nullptr, false);
    EXPECT_EQ(tile->GetRectangle(), (PictureRect{0, 0, 250, 150}));
    EXPECT_EQ(tile->GetBytesPerPixel(), 4);
    // GetTiles is indexed by the power of two and not by the factor: factor 1 is level 0, 2 is
    // level 1 and 4 is level 2.
    EXPECT_EQ(picture->GetTiles(2).size(), 1u);
    // Taken after the first tile exists, so an unchanged count after the next request shows that
    // nothing new was put in the cache.
    const size_t buffers = PictureBufferCache::Instance().GetBufferCount();
    EXPECT_EQ(picture->GetTile(PictureFractionRect{0.1, 0.2, 0.3, 0.4}, 4, nullptr, false), tile);
    EXPECT_EQ(PictureBufferCache::Instance().GetBufferCount(), buffers);
    // Outside 0 to 1 is clamped first.
    EXPECT_EQ(picture->GetTile(PictureFractionRect{-5, -5, 7, 7}, 4, nullptr, false), tile);
    EXPECT_EQ(source->streams, 1);
    // Level indices follow powers of two, so factor 3 has no level and is refused with a
    // logic_error instead of being rounded to a neighbour.
    EXPECT_THROW(picture->GetTile(kWhole, 3, nullptr, false), std::logic_error);
    // A corner at full size: pixels 0..256 widened, clamped.
    auto corner = picture->GetTile(PictureFractionRect{0, 0, 0.1, 0.1}, 1, nullptr, false);
    // A tenth of 1000x600 is 100x60 pixels, which is widened to 256x256 here.
    EXPECT_EQ(corner->GetRectangle(), (PictureRect{0, 0, 256, 256}));
    // Compares row 10 of the tile with the same row of the source. The tile's row is 256 * 4 =
    // 1024 bytes, while a source line is 1000 * 4 = 4000 bytes, hence the offset of 10 * 4000.
    EXPECT_EQ(Bytes(corner->GetRow(10), corner->GetRow(10) + 1024),
              Bytes(source->pixels->begin() + 10 * 4000, source->pixels->begin() + 10 * 4000 + 1024));
    EXPECT_EQ(source->streams, 1);
}

// The channel names a picture reports belong to the inks it shows, not to the samples it was
// given. CMYK keeps the source's names; RGB reports four process inks, and its alpha moves from
// index 3 to index 4 with its own name kept.
TEST_F(PictureDataTest, CmykWithoutProfileKeepsItsNamesAndRgbIsShownAsCmykWithItsAlpha) {
    auto cmyk = std::make_shared<TestSource>(kPictureCmyk, 4, 4, 4, 0, 8, Bytes(64, 7));
    cmyk->names = {u"C", u"M", u"Y", u"K"};
    auto picture = PictureData::Create(cmyk);
    EXPECT_EQ(picture->GetChannelName(1), u"M");
    // Building a tile also prepares the separation source, so the names are asked for on both
    // sides of this call to show that they do not change with it.
    picture->GetTile(kWhole, 1, nullptr, false);
    EXPECT_EQ(picture->GetChannelName(3), u"K");
    EXPECT_EQ(picture->GetColorChannelCount(), 4);

    Bytes pixels;
    // Sixteen white pixels whose alpha rises by 10 from pixel to pixel. The colour is constant, so
    // the alpha values alone tell the pixels apart.
    for (int i = 0; i < 16; ++i)
        pixels.insert(pixels.end(), {255, 255, 255, uint8_t(i * 10)});
    auto rgb = std::make_shared<TestSource>(kPictureRgb, 4, 4, 3, 1, 8, pixels);
    rgb->names = {u"Red", u"Green", u"Blue", u"Mask"};
    auto shown = PictureData::Create(rgb);
    const std::vector<uni16string> expected = {u"Cyan", u"Magenta", u"Yellow", u"Black", u"Mask"};
    EXPECT_EQ(shown->GetChannelCount(), 5);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(shown->GetChannelName(i), expected[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(shown->GetChannelInfo(4).GetType(), ChannelInfo::kAlpha);
    EXPECT_EQ(shown->GetChannelInfo(0).GetType(), ChannelInfo::kColor);
    auto tile = shown->GetTile(kWhole, 1, nullptr, false);
    EXPECT_EQ(tile->GetBytesPerPixel(), 5);
    // Pixel (3, 2) is number 2 * 4 + 3 = 11 in reading order, so its alpha of 11 * 10 = 110 must
    // arrive unconverted as the fifth byte.
    EXPECT_EQ(tile->GetPixel(3, 2)[4], 110);
    // Cyan and black are summed and allowed up to 2, which leaves room for rounding in the profile
    // conversion.
    EXPECT_LE(tile->GetPixel(0, 0)[0] + tile->GetPixel(0, 0)[3], 2);  // white takes no ink
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(shown->GetChannelName(i), expected[static_cast<size_t>(i)]) << i;
    // The source is still RGB; it is the separation source behind the tiles that holds the
    // converted CMYK.
    EXPECT_EQ(shown->GetSeparationSource()->GetColorSpace(), kPictureCmyk);
}

// Grey samples measure light and tiles measure ink, so each value is taken from 255: black 0
// becomes full ink 255, 100 becomes 155 and white 255 becomes 0. The separation source is
// accordingly of the ink kind, not grey.
TEST_F(PictureDataTest, GrayTilesHoldInkAmounts) {
    auto gray = std::make_shared<TestSource>(kPictureGray, 3, 1, 1, 0, 8, Bytes{0, 100, 255});
    auto picture = PictureData::Create(gray);
    auto tile = picture->GetTile(kWhole, 1, nullptr, false);
    EXPECT_EQ(Pixels(*tile), (Bytes{255, 155, 0}));
    EXPECT_EQ(picture->GetSeparationSource()->GetColorSpace(), kPictureInks);
}

TEST_F(PictureDataTest, NamesLoseOnlyTheirLastExtension) {
    const std::string path = fScratch.File("cover.v2.tif");
    // The temporary stream closes at the end of this statement, so the file exists with its
    // content before the FileSpec is made.
    std::ofstream(path) << "x";
    auto picture = PictureData::Create(std::make_shared<TestSource>(kPictureGray, 1, 1, 1, 0, 8, Bytes{0}));
    // With neither a file nor a name set, the name is an empty string.
    EXPECT_EQ(picture->GetName(), u"");
    picture->SetFileSpec(std::make_shared<KvelSys::FileSpec>(path));
    EXPECT_EQ(picture->GetName(), u"cover.v2");
    // A name set explicitly wins over the one derived from the file, which stays attached.
    picture->SetName(u"Other");
    EXPECT_EQ(picture->GetName(), u"Other");
}

// MakeChannelList pairs separations known to the SeparationManager with channel indices of the
// picture. An RGB picture is listed by the four process inks it is shown in, and a picture without
// a colour space gives an empty list.
TEST_F(PictureDataTest, ChannelListsOfProcessAndNamedInks) {
    auto rgb = PictureData::Create(std::make_shared<TestSource>(kPictureRgb, 1, 1, 3, 0, 8, Bytes(3, 0)));
    const KvelColor::ChannelList list = MakeChannelList(rgb);
    EXPECT_EQ(list.GetAllValue(), -1);
    ASSERT_EQ(list.size(), 4u);
    const auto& manager = KvelColor::SeparationManager::Instance();
    // The manager's first four separations are the process inks, and their values here are the
    // channel positions 0 to 3.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(list.GetValue(*manager.FindByIndex(i)->second), i);
    auto source = std::make_shared<TestSource>(kPictureInks, 1, 1, 2, 0, 8, Bytes(2, 0));
    source->names = {u"black", u"No Such Ink 4711"};
    const KvelColor::ChannelList inks = MakeChannelList(PictureData::Create(source));
    // Two channels go in and one entry comes out: the ink name unknown to the manager is left out,
    // while lower-case "black" still finds the process black.
    ASSERT_EQ(inks.size(), 1u);
    EXPECT_EQ(&inks.begin()->GetSeparation(), manager.FindByIndex(3)->second.get());
    // The value is the channel's place in this picture, 0, and not the place of black in the
    // manager, 3.
    EXPECT_EQ(inks.begin()->value, 0);
    auto none = std::make_shared<TestSource>(kPictureNone, 1, 1, 1, 0, 8, Bytes(1, 0));
    EXPECT_TRUE(MakeChannelList(PictureData::Create(none)).empty());
}

// Block means of numpy over the full-size tile, at every factor.
void ExpectBlockMeans(PictureData& picture, const ovtest::ScratchDir& scratch, const char* what) {
    // The helper runs several times within a test, so the trace adds to a failure which picture it
    // was checking.
    SCOPED_TRACE(what);
    // The full-size tile is both the input of the script and the reference for the reduced ones.
    // An error already present at full size would therefore pass here; other tests compare the
    // full-size tile with outside values.
    auto full = picture.GetTile(kWhole, 1, nullptr, false);
    const int32_t w = full->GetRectangle().Width(), h = full->GetRectangle().Height();
    const int32_t n = full->GetBytesPerPixel();
    const Bytes fullPixels = Pixels(*full);
    {
        // The inner block closes the stream, which flushes it to disk before the script opens the
        // file.
        std::ofstream out(scratch.File("full.raw"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(fullPixels.data()), static_cast<std::streamsize>(fullPixels.size()));
    }
    ASSERT_EQ(ovtest::RunTool({"/usr/bin/python3", ovtest::SourceFile("editor/KvelImg/Tests/block_mean.py"),
                               scratch.File("full.raw"), std::to_string(w), std::to_string(h), std::to_string(n),
                               scratch.File("means.raw"), "2", "4", "8", "16"}),
              0);
    const std::string means = ovtest::ReadFileBytes(scratch.File("means.raw"));
    // Position in means.raw. The script's results for the four factors lie one behind another
    // without headers, so the loop has to visit the factors in the order given on the command line
    // and advance by each tile's size.
    size_t at = 0;
    for (const int32_t f : {2, 4, 8, 16}) {
        auto tile = picture.GetTile(kWhole, f, nullptr, false);
        const Bytes ours = Pixels(*tile);
        // The width rounds up, so a partial block at the edge still gets a pixel: 333 at factor 16
        // gives (333 + 15) / 16 = 21, where plain division would give 20.
        ASSERT_EQ(tile->GetRectangle().Width(), (w + f - 1) / f);
        // Checked before the comparison because the iterators below would otherwise run past the
        // end of a short result.
        ASSERT_LE(at + ours.size(), means.size());
        EXPECT_EQ(ours, Bytes(means.begin() + static_cast<std::ptrdiff_t>(at),
                              means.begin() + static_cast<std::ptrdiff_t>(at + ours.size())))
            << "factor " << f;
        at += ours.size();
    }
}

TEST_F(PictureDataTest, TilesOfEveryFactorAreNumpyBlockMeans) {
    // Named inks (four process and a spot) shown as they are; sizes that
    // leave partial blocks at the right and the bottom.
    auto spot = std::make_shared<TestSource>(kPictureInks, 333, 217, 5, 0, 8, PatternBytes(333 * 217 * 5, 11));
    spot->names = {u"Cyan", u"Magenta", u"Yellow", u"Black", u"PANTONE 485 C"};
    auto inks = PictureData::Create(spot);
    ExpectBlockMeans(*inks, fScratch, "inks");
    EXPECT_EQ(inks->GetChannelName(4), u"PANTONE 485 C");
    // Five tiles have been built by now, the full size and four reductions, all from a single
    // decode.
    EXPECT_EQ(spot->streams, 1);
    // 16-bit RGB with alpha, converted to CMYK in the same pass.
    auto rgb = std::make_shared<TestSource>(kPictureRgb, 301, 155, 3, 1, 16, PatternBytes(301 * 155 * 8, 12));
    auto converted = PictureData::Create(rgb);
    ExpectBlockMeans(*converted, fScratch, "rgb");
    EXPECT_EQ(rgb->streams, 1);
}

// The full-size tile of a 16-bit RGB picture (`samples`, most significant
// byte first) agrees with transicc to the default CMYK profile.
void ExpectTransiccAgrees(const PictureBuffer& tile, const uint8_t* samples, int32_t w, int32_t h,
                          const ovtest::ScratchDir& scratch) {
    // Both profiles come from the same defaults the program uses, destination side for CMYK and
    // source side for RGB, so that transicc starts from identical data.
    const std::vector<uint8_t> profileBytes =
        KvelColor::DefaultProfiles::Instance().GetDefaultProfile(KvelColor::Cmyk, KvelColor::kDestinationSide)->GetData();
    const std::vector<uint8_t> rgbBytes =
        KvelColor::DefaultProfiles::Instance().GetDefaultProfile(KvelColor::Rgb, KvelColor::kSourceSide)->GetData();
    {
        // Each profile is written through a temporary that closes at the end of its statement; the
        // sample file closes with the block. All three are complete before the tool starts.
        std::ofstream(scratch.File("cmyk.icc"), std::ios::binary)
            .write(reinterpret_cast<const char*>(profileBytes.data()), static_cast<std::streamsize>(profileBytes.size()));
        std::ofstream(scratch.File("rgb.icc"), std::ios::binary)
            .write(reinterpret_cast<const char*>(rgbBytes.data()), static_cast<std::streamsize>(rgbBytes.size()));
        std::ofstream in(scratch.File("in.txt"));
        // Seventeen significant digits carry a double through text without loss, so the 16-bit
        // precision of the samples survives the trip.
        in.precision(17);
        for (size_t p = 0; p < static_cast<size_t>(w) * static_cast<size_t>(h); ++p) {
            for (size_t c = 0; c < 3; ++c) {
                // A pixel is three samples of two bytes, so sample c of pixel p starts at p * 6 +
                // c * 2. The two bytes are joined and scaled to the 0 to 255 range the tool reads:
                // 0x80 0x00 is 32768, which becomes about 127.502.
                const uint8_t* s = samples + p * 6 + c * 2;
                in << (s[0] * 256 + s[1]) / 65535.0 * 255 << ' ';
            }
            in << '\n';
        }
    }
    ovtest::ToolStreams streams;
    streams.input = scratch.File("in.txt");
    streams.output = scratch.File("out.txt");
    // The picture data converts with the setting 2, the engine's intent 3.
    ASSERT_EQ(ovtest::RunTool({"transicc", "-n", "-t2", "-i" + scratch.File("rgb.icc"),
                               "-o" + scratch.File("cmyk.icc")},
                              streams),
              0);
    // With -n the tool prints bare numbers, four inks per input line and in the input's order, so
    // plain extraction in the same pixel order matches them up.
    std::istringstream out(ovtest::ReadFileBytes(scratch.File("out.txt")));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            for (int32_t c = 0; c < 4; ++c) {
                double theirs = 0;
                out >> theirs;
                // Stops at the first missing or unreadable number; otherwise the remaining pixels
                // would be compared with a meaningless value.
                ASSERT_TRUE(out);
                // transicc reports ink in percent, so 50 becomes 127.5 on the tile's scale. The
                // tolerance of one step covers the rounding of the tile to 8 bits.
                EXPECT_NEAR(tile.GetPixel(x, y)[c], theirs * 255 / 100, 1.0) << x << "," << y << " ink " << c;
            }
}

// The pattern gives 512 pixels with 16-bit samples, and the source's own bytes are handed to the
// helper as the reference input.
TEST_F(PictureDataTest, RgbTilesAgreeWithTransicc) {
    if (!ovtest::HaveTool("transicc"))
        GTEST_SKIP() << "transicc is missing";
    const int32_t w = 64, h = 8;
    auto rgb = std::make_shared<TestSource>(kPictureRgb, w, h, 3, 0, 16, PatternBytes(w * h * 6, 13));
    auto picture = PictureData::Create(rgb);
    auto tile = picture->GetTile(kWhole, 1, nullptr, false);
    ExpectTransiccAgrees(*tile, rgb->pixels->data(), w, h, fScratch);
}

// Every line of a fresh stream of the source, packed.
Bytes SourceLines(PictureSource& source) {
    std::shared_ptr<PictureStream> stream = source.CreateStream();
    Bytes out, line(static_cast<size_t>(stream->GetBytesPerLine()));
    // The line buffer is sized by GetBytesPerLine, which may include padding. Just the packed part
    // is kept, so that a caller can index the result by pixel without knowing the padding.
    const size_t packed = static_cast<size_t>(
        PackedLineSize(stream->GetBitsPerComponent(), stream->GetChannelCount(), stream->GetWidth()));
    while (stream->ReadLine(line.data(), line.data() + line.size()))
        out.insert(out.end(), line.begin(), line.begin() + static_cast<std::ptrdiff_t>(packed));
    return out;
}

// Goes through the general factory instead of naming a reader, so the test below can also check
// that a TIFF file reaches TiffPictureSource.
std::shared_ptr<PictureSource> OpenFile(const std::string& path) {
    return std::shared_ptr<PictureSource>(CreatePictureSource(KvelSys::FileSpec(path)));
}

constexpr const char* kGoTiffs = "/usr/share/gocode/src/golang.org/x/image/testdata";

// Image files as the readers deliver them: a 16-bit RGB TIFF (deflate with
// a predictor) and a CMYK TIFF whose fifth sample is a spot named in its
// Photoshop resources, the inks ImageMagick's.
TEST_F(PictureDataTest, TilesOfRealTiffFilesAreNumpyBlockMeansAndTransiccColours) {
    const std::string rgbPath = std::string(kGoTiffs) + "/video-001-16bit.tiff";
    const std::string base = std::string(kGoTiffs) + "/video-001-uncompressed.tiff";
    if (!std::ifstream(rgbPath).good() || !std::ifstream(base).good() || !ovtest::HaveTool("transicc") ||
        !ovtest::HaveTool("convert"))
        GTEST_SKIP() << "tools or test files missing";
    auto rgbSource = OpenFile(rgbPath);
    ASSERT_NE(dynamic_cast<TiffPictureSource*>(rgbSource.get()), nullptr);
    ASSERT_EQ(rgbSource->GetBitsPerComponent(), 16);
    ASSERT_EQ(rgbSource->GetColorSpace(), kPictureRgb);
    // Drained from a separate stream before PictureData sees the source. These are the unconverted
    // samples that transicc needs, most significant byte first.
    const Bytes rgbSamples = SourceLines(*rgbSource);
    auto rgb = PictureData::Create(rgbSource);
    ExpectBlockMeans(*rgb, fScratch, "16-bit rgb");
    ExpectTransiccAgrees(*rgb->GetTile(kWhole, 1, nullptr, false), rgbSamples.data(), rgbSource->GetWidth(),
                         rgbSource->GetHeight(), fScratch);

    std::string inks;
    ASSERT_EQ(ovtest::RunToolCapture({"convert", base, "-colorspace", "CMYK", "-depth", "8", "cmyk:-"}, inks), 0);
    // The size is written out here because raw CMYK output carries no header; the check on the
    // byte count below ties it to what ImageMagick delivered.
    const uint32_t w = 150, h = 103;
    ASSERT_EQ(inks.size(), size_t(w) * h * 4);
    Bytes pixels;
    for (size_t p = 0; p < size_t(w) * h; ++p) {
        pixels.insert(pixels.end(), inks.begin() + static_cast<std::ptrdiff_t>(p * 4),
                      inks.begin() + static_cast<std::ptrdiff_t>(p * 4 + 4));
        // A made-up spot amount that varies along and between rows, cut to 8 bits: pixel 151 gives
        // 1057 + 3 = 1060, stored as 36.
        pixels.push_back(static_cast<uint8_t>(p * 7 + p / w * 3));
    }
    using namespace photoshoptest;
    // One resource carries the spot's name and the other its display entry. With them in the file,
    // the reader has to count the fifth sample as a colour channel with that name, as the checks
    // after opening require.
    const Bytes block = Join({Resource(1006, "", Prefixed({"PANTONE 485 C"})),
                              Resource(1007, "", Display(2, {0, 65535, 65535, 0}, 2))});
    const std::string cmykPath = fScratch.File("spot.tif");
    {
        TIFF* tiff = TIFFOpen(cmykPath.c_str(), "w");
        ASSERT_NE(tiff, nullptr);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, w);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, h);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 5);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        // Sixteen rows to a strip spread the 103 rows over seven strips, the last with 7 rows, so
        // the reader also meets a short strip.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
        // This tag takes a count and then a pointer through variable arguments, so the count needs
        // the cast to the exact 32-bit type libtiff reads.
        TIFFSetField(tiff, TIFFTAG_PHOTOSHOP, static_cast<uint32_t>(block.size()), block.data());
        // Rows go in from top to bottom because libtiff cannot write compressed scanlines in
        // random order.
        for (uint32_t y = 0; y < h; ++y)
            ASSERT_GE(TIFFWriteScanline(tiff, &pixels[y * w * 5], y, 0), 0);
        // Closing writes the last strip and the directory; the file cannot be opened as a TIFF
        // before that.
        TIFFClose(tiff);
    }
    auto cmykSource = OpenFile(cmykPath);
    ASSERT_EQ(cmykSource->GetColorSpace(), kPictureCmyk);
    ASSERT_EQ(cmykSource->GetColorChannelCount(), 5);
    EXPECT_EQ(cmykSource->GetChannelName(4), u"PANTONE 485 C");
    auto cmyk = PictureData::Create(cmykSource);
    auto full = cmyk->GetTile(kWhole, 1, nullptr, false);
    ASSERT_EQ(full->GetBytesPerPixel(), 5);
    // The file stores a spot's inverted amounts, as it does for ink planes.
    for (size_t p = 4; p < pixels.size(); p += 5) pixels[p] = static_cast<uint8_t>(~pixels[p]);
    // Just the spot was flipped in the expected data, so the 36 stored for pixel 151 must show as
    // 219 while the four process inks come through as they were written.
    EXPECT_EQ(Pixels(*full), pixels);
    EXPECT_EQ(cmyk->GetChannelName(4), u"PANTONE 485 C");
    ExpectBlockMeans(*cmyk, fScratch, "cmyk and a spot");
}

TEST_F(PictureDataTest, EvictedTilesAreRebuiltFromTheSeparationSourceWithoutASecondDecode) {
    double now = 5000;
    // Time stands still unless the test moves it, so the age of each tile is exact. The lambda
    // refers to now, which is declared first and therefore outlives the picture.
    SetPictureClock([&now] { return now; });
    auto source = std::make_shared<TestSource>(kPictureCmyk, 600, 600, 4, 0, 8, PatternBytes(600 * 600 * 4, 21));
    auto picture = PictureData::Create(source);
    PictureBufferCache& cache = PictureBufferCache::Instance();
    cache.Clear();
    // The full-size tile takes 600 * 600 * 4 = 1,440,000 bytes and the half-size one 360,000.
    // Either fits alone, but together they are 1,800,000 and over this budget.
    cache.SetBudget(1600000);
    // The pixels are copied and the tile itself is let go, so the test holds no reference to it
    // when the cache has to choose what to drop.
    const Bytes first = Pixels(*picture->GetTile(kWhole, 1, nullptr, false));
    now += 1000;
    picture->GetTile(kWhole, 2, nullptr, false);
    now += 1000;
    picture->GetTile(kWhole, 4, nullptr, false);
    // The full-size tile was the oldest and went when the cache ran over.
    EXPECT_TRUE(picture->GetTiles(0).empty());
    EXPECT_EQ(picture->GetTiles(1).size() + picture->GetTiles(2).size(), 2u);
    now += 1000;
    auto again = picture->GetTile(kWhole, 1, nullptr, false);
    EXPECT_EQ(Pixels(*again), first);
    // The rebuilt tile equals the first one although the source was not opened again, which shows
    // that the separation source outlived the evicted tile.
    EXPECT_EQ(source->streams, 1);
    // Bringing back the full-size tile would exceed the budget beside the other two, so the cache
    // has to make room again.
    EXPECT_LE(cache.GetTotal(), cache.GetBudget());
    cache.Clear();
}

TEST_F(PictureDataTest, ATileHeldPastItsPictureIsEvictedWithoutReachingIt) {
    double now = 5000;
    SetPictureClock([&now] { return now; });
    PictureBufferCache& cache = PictureBufferCache::Instance();
    cache.Clear();
    // Declared outside the block so that the tile outlives both the picture and its source.
    std::shared_ptr<PictureBuffer> held;
    {
        auto source = std::make_shared<TestSource>(kPictureCmyk, 40, 40, 4, 0, 8, PatternBytes(6400, 22));
        auto picture = PictureData::Create(source);
        held = picture->GetTile(kWhole, 1, nullptr, false);
        // Merged away from the list, still in the cache.
        picture->GetTile(kWhole, 2, nullptr, false);
    }
    // The tile's link to its picture must read as null once the picture is destroyed; the trimming
    // below would otherwise follow it to a dead object.
    EXPECT_EQ(held->GetOwner(), nullptr);
    now += 1e6;
    cache.Trim();
    cache.Purge(0, 1 << 30);
    EXPECT_EQ(cache.GetBufferCount(), 0u);
    // Leaving the cache does not free a tile somebody still holds: its 40 rows of 160 bytes are
    // still reported.
    EXPECT_EQ(held->GetByteSize(), 40 * 160);
    cache.Clear();
}

// MakeIndependent replaces a source that depends on PDF content with a clone holding the same
// pixels, and drops the linked object. If copying fails the exception reaches the caller, but the
// picture stays usable with a placeholder of the same size and channel count.
TEST_F(PictureDataTest, PicturesOfPdfContentBecomeClonesAndAFailedCloneLeavesTheFramedPlaceholder) {
    auto content = std::make_shared<TestSource>(kPictureCmyk, 5, 4, 4, 0, 8, PatternBytes(80, 31));
    content->sourceKind = 0;
    auto picture = PictureData::Create(content);
    picture->SetLinkedObject(PictureLinkedObject{content.get(), 1});
    picture->MakeIndependent();
    EXPECT_NE(dynamic_cast<ClonedPictureSource*>(picture->GetSource().get()), nullptr);
    EXPECT_EQ(picture->GetLinkedObject().object, nullptr);
    EXPECT_EQ(Pixels(*picture->GetTile(kWhole, 1, nullptr, false)), *content->pixels);

    auto failing = std::make_shared<TestSource>(kPictureCmyk, 5, 4, 4, 1, 8, PatternBytes(100, 32));
    failing->sourceKind = 0;
    auto broken = PictureData::Create(failing);
    // Set after Create, so that the failure falls in the copying and not in the construction of
    // the picture.
    failing->throwOnStream = true;
    EXPECT_THROW(broken->MakeIndependent(), std::runtime_error);
    EXPECT_EQ(broken->GetChannelCount(), 5);
    auto tile = broken->GetTile(kWhole, 1, nullptr, false);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x) {
            // The outermost pixels form a frame of full ink around a light inside. At 5x4 that is
            // 14 frame pixels of 255 and 3x2 inside pixels of 64, in all five channels.
            const bool frame = y == 0 || y == 3 || x == 0 || x == 4;
            for (int32_t c = 0; c < 5; ++c)
                EXPECT_EQ(tile->GetPixel(x, y)[c], frame ? 255 : 64) << x << "," << y;
        }
}

// Create takes a buffered source already in CMYK as the separation source itself, without a second
// copy. A buffered RGB picture has none at first, and giving it the CMYK source later through
// SetSource changes the source but leaves the separation source unset.
TEST_F(PictureDataTest, ABufferedCmykSourceIsItsOwnSeparationSource) {
    auto scratch = std::make_shared<FromScratchPictureSource>(3, 2, 4, 0, nullptr);
    auto inks = PictureData::Create(scratch);
    EXPECT_EQ(inks->GetSeparationSource(), scratch);
    auto rgb = PictureData::Create(std::make_shared<FromScratchPictureSource>(3, 2, kPictureRgb, 0, nullptr));
    EXPECT_EQ(rgb->GetSeparationSource(), nullptr);
    rgb->SetSource(scratch);
    EXPECT_EQ(rgb->GetSeparationSource(), nullptr);
    EXPECT_EQ(rgb->GetSource(), scratch);
}

}  // namespace
