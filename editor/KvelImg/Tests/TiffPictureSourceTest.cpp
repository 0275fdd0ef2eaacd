/*
 * Checks how TIFF files are presented as picture sources: colour space, channel names and order,
 * resolution, profile and the delivered lines. Most files are written here by libtiff from a
 * TiffSpec with a computable byte pattern, so the expected stream follows from the same spec
 * through FileLines. Files that libtiff would not write are put together byte by byte with
 * HandMadeTiff. Further tests compare against ImageMagick and the libtiff tools, and skip when
 * these or the Go image files are absent. Unusable input has to end in a refusal on opening, a
 * missing stream or the unreadable flag.
 */
#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ColorTable.h"
#include "ICCProfile.h"
#include "Compound.h"
#include "ImageFileTestSupport.h"
#include "PhotoshopTestBlocks.h"
#include "TiffPictureSource.h"

namespace {

using namespace KvelImg;
using namespace imgfiletest;

// A TIFF file written by libtiff field by field: `fields` sets the tags
// after the common ones, `sample` gives the bytes of each line.
struct TiffSpec {
    uint32_t width = 10;
    uint32_t height = 10;
    uint16_t bits = 8;
    uint16_t samples = 3;
    uint16_t photometric = PHOTOMETRIC_RGB;
    // Used for striped files only. With a tile width set, the tile size takes its place.
    uint32_t rowsPerStrip = 4;
    uint32_t tileWidth = 0;  // tiled when set
    uint32_t tileHeight = 0;
    uint16_t compression = COMPRESSION_NONE;
    // Runs after the common tags, so it can override them, as the planar test does, and before the
    // first data is written.
    std::function<void(TIFF*)> fields;
};

// Byte i of line y: a pattern that differs from line to line.
uint8_t PatternByte(uint32_t y, size_t i) { return static_cast<uint8_t>(y * 37 + i * 11 + 5); }

// The packed file lines the writer stores.
Bytes FileLines(const TiffSpec& spec) {
    // Lines are rounded up to whole bytes: 10 samples of 4 bits make 5 bytes.
    const size_t line = (size_t(spec.width) * spec.samples * spec.bits + 7) / 8;
    Bytes out;
    for (uint32_t y = 0; y < spec.height; ++y)
        for (size_t i = 0; i < line; ++i) out.push_back(PatternByte(y, i));
    return out;
}

// Writes the file a spec describes and tells whether libtiff took all of the data. The height must
// not be zero, since the line length is found by dividing by it. Tags are set before any data,
// because libtiff fixes the layout at the first write.
bool WriteTiff(const std::string& path, const TiffSpec& spec) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff) return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, spec.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, spec.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, spec.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, spec.samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, spec.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, spec.compression);
    if (spec.fields) spec.fields(tiff);
    const Bytes lines = FileLines(spec);
    const size_t line = lines.size() / spec.height;
    bool ok = true;
    if (spec.tileWidth) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, spec.tileWidth);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, spec.tileHeight);
        const size_t tileLine = (size_t(spec.tileWidth) * spec.samples * spec.bits + 7) / 8;
        // Tiles cover the image from the top left and may reach past its right and lower edges. An
        // image of 40 by 20 with tiles of 16 by 16 takes three across and two down.
        for (uint32_t ty = 0; ty < spec.height; ty += spec.tileHeight) {
            for (uint32_t tx = 0; tx < spec.width; tx += spec.tileWidth) {
                // Filled with zeros so that the part outside the image is defined. A reader that
                // let it through would show zeros in place of the pattern.
                Bytes tile(tileLine * spec.tileHeight, 0);
                // The byte where the tile starts in a line: the third tile of an RGB image starts
                // at 32 * 3 = 96. The division is exact because TIFF tile widths are multiples of
                // 16.
                const size_t offset = (size_t(tx) * spec.samples * spec.bits) / 8;
                // Both loops stop at the image edge. In the 40 by 20 example the third tile takes
                // 24 of its 48 bytes a line, and the lower row takes 4 of its 16 lines.
                for (uint32_t r = 0; r < spec.tileHeight && ty + r < spec.height; ++r)
                    for (size_t i = 0; i < tileLine && offset + i < line; ++i)
                        tile[r * tileLine + i] = lines[(ty + r) * line + offset + i];
                // After a failure `ok` stops further writes, but the file is still closed below.
                ok = ok && TIFFWriteTile(tiff, tile.data(), tx, ty, 0, 0) >= 0;
            }
        }
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, spec.rowsPerStrip);
        for (uint32_t y = 0; y < spec.height; ++y)
            ok = ok && TIFFWriteScanline(tiff, const_cast<uint8_t*>(&lines[y * line]), y, 0) >= 0;
    }
    TIFFClose(tiff);
    return ok;
}

class TiffPictureSourceTest : public ::testing::Test {
protected:
    // Writes a file into the test's folder and returns its location. Using a name twice replaces
    // the earlier file.
    KvelSys::FileSpec Write(const std::string& name, const TiffSpec& spec) {
        EXPECT_TRUE(WriteTiff(fFolder.File(name), spec));
        return Spec(fFolder.File(name));
    }
    KvelSys::FileSpec WriteBytes(const std::string& name, const std::string& bytes) {
        WriteFile(fFolder.File(name), bytes);
        return Spec(fFolder.File(name));
    }
    // Widens the path character by character, which is right for ASCII paths only.
    static KvelSys::FileSpec Spec(const std::string& path) { return KvelSys::FileSpec(uni16string(path.begin(), path.end())); }
    // The text with which the constructor refuses a file. The source is dropped at once, so
    // refusals that come later, while reading, do not show here.
    static uni16string Opening(const KvelSys::FileSpec& spec) {
        return Refusal([&] { TiffPictureSource source(spec); });
    }
    // Names in delivery order, colour and alpha channels together.
    static std::vector<uni16string> Names(const PictureSource& source) {
        std::vector<uni16string> names;
        for (int32_t i = 0; i < source.GetChannelCount(); ++i) names.push_back(source.GetChannelName(i));
        return names;
    }

    ovtest::ScratchDir fFolder;
};

TEST_F(TiffPictureSourceTest, DescriptionByPhotometricInterpretation) {
    const char inks[] = "Gold\0Silver\0";
    // One row for each way of describing the samples. Extra samples with a declared kind are named
    // after that kind, while those without one get a numbered name.
    const struct {
        const char* label;
        uint16_t photometric, samples;
        std::function<void(TIFF*)> fields;
        PictureColorSpace kind;
        int32_t colors, alphas;
        std::vector<uni16string> names;
    } rows[] = {
        {"cmyk", PHOTOMETRIC_SEPARATED, 4, [](TIFF* t) { TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK); }, kPictureCmyk,
         4, 0, {u"Cyan", u"Magenta", u"Yellow", u"Black"}},
        {"cmyk+2", PHOTOMETRIC_SEPARATED, 6, [](TIFF* t) { TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK); },
         kPictureCmyk, 4, 2, {u"Cyan", u"Magenta", u"Yellow", u"Black", u"AlphaChannel#0", u"AlphaChannel#1"}},
        {"cmyk+2 extra", PHOTOMETRIC_SEPARATED, 6,
         [](TIFF* t) {
             TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK);
             const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA, EXTRASAMPLE_ASSOCALPHA};
             TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 2, extra);
         },
         kPictureCmyk, 4, 2, {u"Cyan", u"Magenta", u"Yellow", u"Black", u"Unassociated Alpha", u"Associated Alpha"}},
        {"separated", PHOTOMETRIC_SEPARATED, 3, [](TIFF* t) { TIFFSetField(t, TIFFTAG_INKSET, INKSET_MULTIINK); },
         kPictureInks, 3, 0, {u"Channel #0", u"Channel #1", u"Channel #2"}},
        {"inks", PHOTOMETRIC_SEPARATED, 2,
         [&](TIFF* t) {
             TIFFSetField(t, TIFFTAG_INKSET, INKSET_MULTIINK);
             // The literal ends in a zero byte of its own and the compiler adds another. Leaving
             // out that last one gives 12 bytes: "Gold" and "Silver", each with its terminator.
             TIFFSetField(t, TIFFTAG_INKNAMES, static_cast<int>(sizeof inks - 1), inks);
         },
         kPictureInks, 2, 0, {u"Gold", u"Silver"}},
        {"white is zero", PHOTOMETRIC_MINISWHITE, 1, nullptr, kPictureInks, 1, 0, {u"Black"}},
        {"gray", PHOTOMETRIC_MINISBLACK, 1, nullptr, kPictureGray, 1, 0, {u"Gray"}},
        {"gray+alpha", PHOTOMETRIC_MINISBLACK, 2,
         [](TIFF* t) {
             const uint16_t extra[] = {EXTRASAMPLE_UNSPECIFIED};
             TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
         },
         kPictureGray, 1, 1, {u"Gray", u"Unspecified Alpha"}},
        {"rgb", PHOTOMETRIC_RGB, 3, nullptr, kPictureRgb, 3, 0, {u"Red", u"Green", u"Blue"}},
        {"lab", PHOTOMETRIC_CIELAB, 3, nullptr, kPictureLab, 3, 0, {u"L*", u"a*", u"b*"}},
        {"mask", PHOTOMETRIC_MASK, 1, nullptr, kPictureCmyk, 0, 1, {u"Alpha"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        TiffSpec spec;
        spec.photometric = row.photometric;
        spec.samples = row.samples;
        // The mask row is the one written with a single bit per sample.
        spec.bits = row.photometric == PHOTOMETRIC_MASK ? 1 : 8;
        spec.fields = row.fields;
        // The same file name serves each row, which works because the source of the row before is
        // already gone.
        TiffPictureSource source(Write("d.tif", spec));
        EXPECT_EQ(source.GetColorSpace(), row.kind);
        EXPECT_EQ(source.GetColorChannelCount(), row.colors);
        EXPECT_EQ(source.GetAlphaChannelCount(), row.alphas);
        EXPECT_EQ(Names(source), row.names);
        EXPECT_EQ(source.GetSourceKind(), 1);
        EXPECT_EQ(source.GetClipPath(), nullptr);
        EXPECT_FALSE(source.GetIccProfile());
        // The samples come through as the file holds them (Lab offset aside).
        Bytes expected = FileLines(spec);
        // The file holds a* and b* as signed bytes and the stream shifts them to start at zero: 0
        // becomes 128, and 200, which means -56, becomes 72.
        if (row.kind == kPictureLab)
            for (size_t i = 0; i < expected.size(); ++i)
                if (i % 3) expected[i] = static_cast<uint8_t>(expected[i] - 128);
        EXPECT_EQ(ReadAllLines(source), expected);
        EXPECT_FALSE(source.IsUnreadable());
    }
}

TEST_F(TiffPictureSourceTest, PhotoshopResourcesNameOrderAndComplementTheExtraChannels) {
    using namespace photoshoptest;
    const Bytes triangle = Join({LengthRecord(0, 3), Knot(1, 0, 0), Knot(1, 1, 0), Knot(1, 1, 1)});
    // The names and the display records belong together by position: "Mask" goes with the first
    // record and "Gold" with the second. The path is found by name, since the last resource
    // repeats "Outline".
    const Bytes block = Join({Resource(1006, "", Prefixed({"Mask", "Gold"})),
                              Resource(1007, "", Join({Display(0, {0, 0, 65535}, 0), Display(2, {0, 0, 65535, 0}, 2)})),
                              Resource(2000, "Outline", triangle), Resource(2999, "", Prefixed({"Outline"}))});
    TiffSpec spec;
    spec.photometric = PHOTOMETRIC_SEPARATED;
    spec.samples = 6;
    spec.fields = [&](TIFF* t) {
        TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK);
        TIFFSetField(t, TIFFTAG_PHOTOSHOP, static_cast<uint32_t>(block.size()), block.data());
    };
    // Done before the source is made, because the clip path comes back as a KvelObj object.
    KvelObj::Initialize();
    TiffPictureSource source(Write("psd.tif", spec));
    EXPECT_EQ(source.GetColorChannelCount(), 5);
    EXPECT_EQ(source.GetAlphaChannelCount(), 1);
    // The file has the mask before the spot, but colour channels are delivered ahead of alpha
    // channels, so "Gold" moves up to fifth place.
    EXPECT_EQ(Names(source), (std::vector<uni16string>{u"Cyan", u"Magenta", u"Yellow", u"Black", u"Gold", u"Mask"}));
    EXPECT_EQ(source.GetChannelInfo(4).GetType(), ChannelInfo::kColor);
    EXPECT_EQ(source.GetChannelInfo(5).GetType(), ChannelInfo::kExtraAlpha3);
    EXPECT_EQ(source.GetChannelInfo(0).GetName(), u"Cyan");
    // The caller owns the returned path, so it goes straight into a unique_ptr.
    std::unique_ptr<KvelObj::Compound> clip(source.GetClipPath());
    EXPECT_TRUE(clip);
    const Bytes file = FileLines(spec);
    const Bytes pixels = ReadAllLines(source);
    ASSERT_EQ(pixels.size(), file.size());
    for (size_t p = 0; p < pixels.size() / 6; ++p) {
        const uint8_t* in = &file[p * 6];
        const uint8_t* out = &pixels[p * 6];
        // The last two samples change places and the spot is complemented. In the first pixel the
        // file holds 49 and 60 there, which arrive as 195 and 49.
        ASSERT_EQ(Bytes(out, out + 6), (Bytes{in[0], in[1], in[2], in[3], uint8_t(255 - in[5]), in[4]})) << p;
    }

    // Resources that describe more channels than the extra samples: the
    // smaller count.
    spec.samples = 5;
    TiffPictureSource fewer(Write("fewer.tif", spec));
    EXPECT_EQ(fewer.GetChannelCount(), 5);
    EXPECT_EQ(ReadAllLines(fewer).size(), FileLines(spec).size());

    // Gray: the colour channel is described as "Black".
    spec.photometric = PHOTOMETRIC_MINISBLACK;
    // One gray sample and two extra ones. The spot counts as a second colour channel, which leaves
    // the mask as the only alpha.
    spec.samples = 3;
    TiffPictureSource gray(Write("gray.tif", spec));
    // The description and the channel name come from different places and differ here: one says
    // "Black" and the other "Gray".
    EXPECT_EQ(gray.GetChannelInfo(0).GetName(), u"Black");
    EXPECT_EQ(gray.GetChannelName(0), u"Gray");
    EXPECT_EQ(gray.GetColorChannelCount(), 2);
    EXPECT_EQ(gray.GetAlphaChannelCount(), 1);
}

TEST_F(TiffPictureSourceTest, APaletteIsDeliveredAsEightBitRgb) {
    TiffSpec spec;
    spec.photometric = PHOTOMETRIC_PALETTE;
    spec.samples = 1;
    spec.bits = 4;
    spec.fields = [](TIFF* t) {
        // Each column follows a rule of its own, so swapped channels or a wrong index would show
        // in the result.
        uint16_t map[3][16];
        for (int i = 0; i < 16; ++i) {
            map[0][i] = static_cast<uint16_t>(i * 0x1111);
            map[1][i] = static_cast<uint16_t>(0xFF00 - i * 0x0100);
            map[2][i] = static_cast<uint16_t>(0x1234);
        }
        TIFFSetField(t, TIFFTAG_COLORMAP, map[0], map[1], map[2]);
    };
    TiffPictureSource source(Write("p.tif", spec));
    EXPECT_EQ(source.GetColorSpace(), kPictureRgb);
    EXPECT_EQ(source.GetColorChannelCount(), 3);
    EXPECT_EQ(source.GetAlphaChannelCount(), 0);
    // The delivered depth is 8, although the file stores 4-bit indices and the table has 16-bit
    // entries.
    EXPECT_EQ(source.GetBitsPerComponent(), 8);
    ASSERT_TRUE(source.GetColorTable());
    EXPECT_EQ(source.GetColorTable()->GetEntries(), 16);
    EXPECT_EQ(source.GetColorTable()->GetBits(), 16);
    const Bytes lines = FileLines(spec);
    const Bytes pixels = ReadAllLines(source);
    ASSERT_EQ(pixels.size(), size_t(10 * 10 * 3));
    for (size_t p = 0; p < 100; ++p) {
        // A line is 5 bytes with two pixels in each, the left one in the high half. The first byte
        // is 0x05, so pixel 0 has index 0 and pixel 1 has index 5.
        const uint8_t packed = lines[(p / 10) * 5 + (p % 10) / 2];
        const int index = (p % 2) ? packed & 15 : packed >> 4;
        // The high byte of each 16-bit value, whatever the machine's order.
        ASSERT_EQ(pixels[p * 3], (index * 0x1111) >> 8) << p;
        // Index 5 gives 0xFF00 - 0x0500 = 0xFA00, delivered as 0xFA.
        ASSERT_EQ(pixels[p * 3 + 1], (0xFF00 - index * 0x0100) >> 8) << p;
        ASSERT_EQ(pixels[p * 3 + 2], 0x12) << p;
    }
}

TEST_F(TiffPictureSourceTest, SixteenBitSamplesAreDeliveredMostSignificantByteFirst) {
    TiffSpec spec;
    spec.bits = 16;
    spec.fields = [](TIFF*) {};
    TiffPictureSource source(Write("16.tif", spec));
    EXPECT_EQ(source.GetBitsPerComponent(), 16);
    // The writer stored the pattern's bytes in the machine's order.
    Bytes expected = FileLines(spec);
    // Swaps each pair, which turns the low-byte-first order of a little-endian machine into the
    // stream's order.
    for (size_t i = 0; i + 1 < expected.size(); i += 2) std::swap(expected[i], expected[i + 1]);
    EXPECT_EQ(ReadAllLines(source), expected);
}

TEST_F(TiffPictureSourceTest, ResolutionAndItsUnit) {
    const struct {
        uint16_t unit;
        // Resolutions are reported per inch: 300 per centimetre is 300 * 2.54 = 762. Without a
        // unit the number is taken as it stands.
        double resolution;
    } rows[] = {{RESUNIT_INCH, 300}, {RESUNIT_CENTIMETER, 762}, {RESUNIT_NONE, 300}};
    for (const auto& row : rows) {
        TiffSpec spec;
        spec.fields = [&](TIFF* t) {
            TIFFSetField(t, TIFFTAG_XRESOLUTION, 300.0);
            TIFFSetField(t, TIFFTAG_YRESOLUTION, 300.0);
            TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, row.unit);
        };
        TiffPictureSource source(Write("r.tif", spec));
        EXPECT_NEAR(source.GetHorizontalResolution(), row.resolution, 1e-6);
        EXPECT_NEAR(source.GetVerticalResolution(), row.resolution, 1e-6);
    }
    TiffPictureSource none(Write("none.tif", TiffSpec()));
    // A file without resolution tags reports 300.
    EXPECT_EQ(none.GetHorizontalResolution(), 300);
}

TEST_F(TiffPictureSourceTest, StripsTallerThanTheImageAndTilesPastItsWidth) {
    TiffSpec strip;
    // The strip could hold 64 lines but the image has 10, so the stream has to stop at the image
    // height.
    strip.rowsPerStrip = 64;
    TiffPictureSource tall(Write("tall.tif", strip));
    int32_t lines = 0;
    EXPECT_EQ(ReadAllLines(tall, &lines), FileLines(strip));
    EXPECT_EQ(lines, 10);

    TiffSpec tiled;
    tiled.width = 40;
    tiled.height = 20;
    // Three tiles span 48 pixels for a width of 40, and two rows of tiles span 32 lines for a
    // height of 20. The surplus must not be delivered.
    tiled.tileWidth = 16;
    tiled.tileHeight = 16;
    TiffPictureSource tiles(Write("tiled.tif", tiled));
    EXPECT_EQ(ReadAllLines(tiles, &lines), FileLines(tiled));
    EXPECT_EQ(lines, 20);
}

TEST_F(TiffPictureSourceTest, RefusalsWhenMade) {
    TiffSpec planar;
    // Overrides the contiguous layout set by WriteTiff. Samples stored in separate planes are
    // refused.
    planar.fields = [](TIFF* t) { TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_SEPARATE); };
    EXPECT_EQ(Opening(Write("planar.tif", planar)), u"UNSUPPORTED TIFF");
    TiffSpec lab4;
    lab4.photometric = PHOTOMETRIC_CIELAB;
    // Lab is accepted with three samples. A fourth leads to a refusal, although an extra sample is
    // fine beside gray.
    lab4.samples = 4;
    EXPECT_EQ(Opening(Write("lab4.tif", lab4)), u"UNSUPPORTED TIFF");
    TiffSpec ojpeg;
    ojpeg.photometric = PHOTOMETRIC_YCBCR;
    EXPECT_EQ(Opening(WriteBytes("text.tif", "II*\0 not really")), u"UNABLE TO OPEN");
    // Nothing was written under this name, and the refusal differs from the one for a file that
    // exists but cannot be opened.
    EXPECT_EQ(Opening(Spec(fFolder.File("missing.tif"))), u"FILE DOES NOT EXIST");
    TiffSpec rgbOfOne;
    // RGB needs three samples, so a single one contradicts the photometric tag.
    rgbOfOne.samples = 1;
    EXPECT_EQ(Opening(Write("rgb1.tif", rgbOfOne)), u"UNSUPPORTED TIFF");
}

TEST_F(TiffPictureSourceTest, TheProfileTagIsReadOnce) {
    const std::string profile = ovtest::ReadFileBytes(kSrgbProfile);
    ASSERT_FALSE(profile.empty());
    TiffSpec spec;
    spec.fields = [&](TIFF* t) { TIFFSetField(t, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(profile.size()), profile.data()); };
    const KvelSys::FileSpec file = Write("icc.tif", spec);
    TiffPictureSource source(file);
    // The first request reads the tag from the file and has to happen before the file is removed
    // below.
    std::shared_ptr<KvelColor::ICCProfile> read = source.GetIccProfile();
    ASSERT_TRUE(read);
    const std::vector<uint8_t> data = read->GetData();
    EXPECT_EQ(std::string(data.begin(), data.end()), profile);
    std::filesystem::remove(fFolder.File("icc.tif"));
    // The same object comes back with the file gone, so it was kept from the first request.
    EXPECT_EQ(source.GetIccProfile(), read);
    // Making a stream needs the file again, so without it the result is null and no exception is
    // thrown.
    EXPECT_EQ(source.CreateStream(), nullptr);
}

// ImageMagick's samples of a file, in the layout the source describes.
Bytes MagickSamples(const std::string& path, const PictureSource& source) {
    const int32_t bits = source.GetBitsPerComponent();
    // Colour spaces other than RGB are asked for as gray, so this suits sources with one channel
    // besides the RGB ones.
    std::string layout = source.GetColorSpace() == kPictureRgb ? (source.GetChannelCount() == 4 ? "rgba" : "rgb") : "gray";
    // The byte order matters for 16-bit samples, where the stream has the high byte first.
    std::vector<std::string> args = {"convert", path, "-endian", "MSB", "-depth", std::to_string(bits)};
    // White-is-zero files carry ink amounts: the complement of the gray.
    if (source.GetColorSpace() == kPictureInks) args.push_back("-negate");
    args.push_back(layout + ":-");
    const std::string out = ToolOutput(args);
    return Bytes(out.begin(), out.end());
}

// The lines with the bits that pad each to a whole byte cleared: their
// value is nobody's.
Bytes WithoutPadding(Bytes lines, const PictureSource& source) {
    const int64_t bits = int64_t(source.GetBitsPerComponent()) * source.GetChannelCount() * source.GetWidth();
    const size_t line = static_cast<size_t>((bits + 7) / 8);
    // With 13 one-bit pixels a line takes 2 bytes and 3 bits are spare, so the last byte is masked
    // with 0xF8.
    const int spare = static_cast<int>(line * 8 - static_cast<size_t>(bits));
    // An empty line must return here, because the loop below would then advance by zero and not
    // end.
    if (spare == 0 || line == 0) return lines;
    for (size_t end = line; end <= lines.size(); end += line) lines[end - 1] &= static_cast<uint8_t>(0xFF << spare);
    return lines;
}

TEST_F(TiffPictureSourceTest, TheGoTiffsEqualImageMagickAndTiffinfo) {
    // One file stands for the whole folder: without it the test skips and does not fail.
    if (!Exists(std::string(kGoTiffs) + "/video-001.tiff") || !ovtest::HaveTool("convert") ||
        !ovtest::HaveTool("tiffinfo"))
        GTEST_SKIP() << "x/image test files, ImageMagick or tiffinfo missing";
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kGoTiffs)) {
        if (entry.path().extension() != ".tiff") continue;
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        TiffPictureSource source(Spec(path));
        // The padding is cleared on both sides, so only bits that belong to pixels are compared.
        EXPECT_EQ(WithoutPadding(ReadAllLines(source), source), WithoutPadding(MagickSamples(path, source), source));
        EXPECT_FALSE(source.IsUnreadable());
        const std::string info = ToolOutput({"tiffinfo", path});
        EXPECT_NE(info.find("Image Width: " + std::to_string(source.GetWidth()) +
                            " Image Length: " + std::to_string(source.GetHeight())),
                  std::string::npos);
        // A palette picture is delivered as three colours but stored as one index sample, so the
        // file's count is 1 plus the alpha channels.
        const int32_t samples = source.GetColorTable() ? 1 + source.GetAlphaChannelCount() : source.GetChannelCount();
        EXPECT_NE(info.find("Samples/Pixel: " + std::to_string(samples)), std::string::npos);
        // The delivered depth of a palette picture is 8 whatever the file says, so there is
        // nothing to compare for it.
        if (!source.GetColorTable()) {
            EXPECT_NE(info.find("Bits/Sample: " + std::to_string(source.GetBitsPerComponent())), std::string::npos);
        }
        ++compared;
    }
    // Fixes the number of files, so the test cannot pass with some of them missing.
    EXPECT_EQ(compared, 16);
}

// Variants that tiffcp and ImageMagick make of a Go file.
TEST_F(TiffPictureSourceTest, YCbCrJpegCmykLabAndTiledVariants) {
    const std::string base = std::string(kGoTiffs) + "/video-001-uncompressed.tiff";
    if (!Exists(base) || !ovtest::HaveTool("tiffcp") || !ovtest::HaveTool("tiff2rgba") || !ovtest::HaveTool("convert"))
        GTEST_SKIP() << "tools or test files missing";
    // YCbCr with JPEG compression: through the RGBA interface, as tiff2rgba.
    const std::string ycbcr = fFolder.File("ycbcr.tif");
    ASSERT_EQ(ovtest::RunTool({"tiffcp", "-c", "jpeg", "-r", "16", base, ycbcr}), 0);
    {
        TiffPictureSource source(Spec(ycbcr));
        EXPECT_EQ(source.GetCompression(), 1);
        EXPECT_EQ(source.GetColorChannelCount(), 3);
        // This route delivers four channels, although the file itself has no alpha sample.
        EXPECT_EQ(source.GetAlphaChannelCount(), 1);
        EXPECT_EQ(source.GetChannelName(3), u"Alpha");
        const std::string rgba = fFolder.File("rgba.tif");
        ASSERT_EQ(ovtest::RunTool({"tiff2rgba", "-c", "none", ycbcr, rgba}), 0);
        // tiff2rgba writes top line first, as the stream delivers.
        TiffPictureSource expected(Spec(rgba));
        EXPECT_EQ(ReadAllLines(source), ReadAllLines(expected));
        const Bytes magick = Bytes(ReadAllLines(expected));
        // Four bytes a pixel. `magick` holds the lines of the tiff2rgba file, and the size check
        // shows that the equality above did not compare two empty results.
        EXPECT_EQ(magick.size(), size_t(source.GetWidth()) * source.GetHeight() * 4);
    }
    // Tiled.
    const std::string tiled = fFolder.File("tiled.tif");
    ASSERT_EQ(ovtest::RunTool({"tiffcp", "-t", "-w", "32", "-l", "16", base, tiled}), 0);
    {
        TiffPictureSource source(Spec(tiled));
        // The reference comes from the file before tiling, because cutting it into tiles must
        // change no sample.
        EXPECT_EQ(ReadAllLines(source), MagickSamples(base, source));
    }
    // Separated CMYK with an alpha sample, per channel against ImageMagick.
    const std::string cmyk = fFolder.File("cmyka.tif");
    ASSERT_EQ(ovtest::RunTool({"convert", base, "-colorspace", "CMYK", "-alpha", "set", cmyk}), 0);
    {
        TiffPictureSource source(Spec(cmyk));
        ASSERT_EQ(source.GetColorSpace(), kPictureCmyk);
        // Four inks and the alpha sample, interleaved in this order, which is what the index p * 5
        // + c below relies on.
        ASSERT_EQ(source.GetChannelCount(), 5);
        const Bytes pixels = ReadAllLines(source);
        const char* channels[] = {"C", "M", "Y", "K", "A"};
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE(channels[c]);
            const std::string plane =
                ToolOutput({"convert", cmyk, "-channel", channels[c], "-separate", "-depth", "8", "gray:-"});
            ASSERT_EQ(plane.size() * 5, pixels.size());
            // Mismatches are counted, so a wrong channel gives one failure and not one for each
            // pixel.
            size_t differ = 0;
            // ImageMagick's separated CMYK plane of a channel is its ink
            // amount; its alpha plane is the opacity.
            for (size_t p = 0; p < plane.size(); ++p)
                differ += pixels[p * 5 + static_cast<size_t>(c)] != static_cast<uint8_t>(plane[p]);
            EXPECT_EQ(differ, 0u);
        }
    }
    // CIE L*a*b*, 8 and 16 bits.
    for (const char* depth : {"8", "16"}) {
        SCOPED_TRACE(depth);
        const std::string lab = fFolder.File(std::string("lab") + depth + ".tif");
        ASSERT_EQ(ovtest::RunTool({"convert", base, "-colorspace", "Lab", "-depth", depth, lab}), 0);
        TiffPictureSource source(Spec(lab));
        ASSERT_EQ(source.GetColorSpace(), kPictureLab);
        const Bytes pixels = ReadAllLines(source);
        // ImageMagick's raw Lab samples carry a* and b* offset by half the
        // range, as the stream does.
        const std::string magick =
            ToolOutput({"convert", lab, "-endian", "MSB", "-depth", depth, "-set", "colorspace", "sRGB", "rgb:-"});
        // The -set option relabels the picture without converting it, so the numbers that come out
        // are still Lab values. Equal sizes are required because both buffers share one index
        // below.
        ASSERT_EQ(magick.size(), pixels.size());
        // ImageMagick rounds 16-bit a* and b* through its own scale: a unit
        // apart at most.
        const size_t size = depth[0] == '8' ? 1 : 2;
        size_t differ = 0;
        for (size_t i = 0; i + size <= pixels.size(); i += size) {
            int ours = 0, theirs = 0;
            for (size_t b = 0; b < size; ++b) {
                // Puts the bytes together high byte first, so 0x12 and 0x34 give 0x1234. The
                // tolerance then applies to whole samples and not to single bytes.
                ours = ours << 8 | pixels[i + b];
                theirs = theirs << 8 | uint8_t(magick[i + b]);
            }
            differ += std::abs(ours - theirs) > 1;
        }
        EXPECT_EQ(differ, 0u);
    }
}

// A little-endian TIFF of one strip, with the entries given (tag, type,
// count, value) and `strip` bytes after the directory.
std::string HandMadeTiff(std::vector<std::array<uint32_t, 4>> entries, const std::string& strip) {
    // TIFF wants the entries in ascending order of tag. Arrays compare by their first element,
    // which is the tag, so a plain sort is enough.
    std::sort(entries.begin(), entries.end());
    // The length is given because the header contains a zero byte, which would end the string
    // early.
    std::string out("II*\0", 4);
    auto put16 = [&](uint32_t v) { out += {char(v), char(v >> 8)}; };
    auto put32 = [&](uint32_t v) { out += {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    // The directory follows the 8-byte header directly.
    put32(8);
    put16(static_cast<uint32_t>(entries.size()));
    // Header, entry count, 12 bytes for each entry and the 4 bytes that end the directory: nine
    // entries put the strip at 8 + 2 + 108 + 4 = 122.
    const uint32_t stripAt = 8 + 2 + 12 * static_cast<uint32_t>(entries.size()) + 4;
    for (auto entry : entries) {
        put16(entry[0]);
        put16(entry[1]);
        put32(entry[2]);
        const uint32_t value = entry[3] == UINT32_MAX ? stripAt : entry[3];
        // A single 16-bit value fills the first half of the 4-byte field and zeros fill the rest.
        // Other types are written as one 32-bit number, so entries with several values are not
        // supported.
        if (entry[1] == 3 && entry[2] == 1) {
            put16(value);
            put16(0);
        } else {
            put32(value);
        }
    }
    // A next-directory offset of zero marks the end of the chain.
    put32(0);
    return out + strip;
}

// The entries of a gray 8-bit image; UINT32_MAX stands for the strip's offset.
std::vector<std::array<uint32_t, 4>> GrayEntries(uint32_t width, uint32_t height, uint32_t stripBytes) {
    // The rows per strip equal the height, so the image is one strip. `stripBytes` is written as
    // given and need not match the width and height, which the tests make use of.
    return {{256, 4, 1, width},      {257, 4, 1, height}, {258, 3, 1, 8},          {259, 3, 1, 1},
            {262, 3, 1, 1},          {273, 4, 1, UINT32_MAX}, {277, 3, 1, 1},      {278, 4, 1, height},
            {279, 4, 1, stripBytes}};
}

// Changes an entry that is already there and sets its count to 1. A tag that is not in the list is
// not added.
void Replace(std::vector<std::array<uint32_t, 4>>& entries, uint32_t tag, uint32_t type, uint32_t value) {
    for (auto& entry : entries)
        if (entry[0] == tag) entry = {tag, type, 1, value};
}

TEST_F(TiffPictureSourceTest, HostileFilesEndInARefusalOrTheUnreadableFlag) {
    auto check = [&](const std::string& label, const std::string& bytes) {
        SCOPED_TRACE(label);
        const KvelSys::FileSpec file = WriteBytes(label + ".tif", bytes);
        // Measures the memory used by opening and reading together, since a large buffer could be
        // requested in either step.
        const int64_t rise = PeakRiseOf([&] {
            const uni16string refusal = Refusal([&] {
                TiffPictureSource source(file);
                int32_t lines = 0;
                ReadAllLines(source, &lines);
                // Three endings are accepted once the file is open: all lines delivered, the
                // picture marked unreadable, or no stream to be had.
                EXPECT_TRUE(lines == source.GetHeight() || source.IsUnreadable() || !source.CreateStream());
            });
            EXPECT_TRUE(refusal == u"(none)" || refusal == u"UNSUPPORTED TIFF" || refusal == u"UNABLE TO OPEN")
                << std::string(refusal.begin(), refusal.end());
        });
        // 64 mebibytes, far below what the sizes claimed in these files would take.
        EXPECT_LT(rise, int64_t(64) << 20);
    };
    // Exactly the samples of an 8 by 8 gray image with one byte each.
    const std::string strip(64, '\x40');
    // A consistent file, which shows that the hand-made layout itself can be read.
    check("plain", HandMadeTiff(GrayEntries(8, 8, 64), strip));
    // Claims 100000 * 100000 = 10,000,000,000 bytes in a single strip while the file has 64.
    check("huge", HandMadeTiff(GrayEntries(100000, 100000, 64), strip));
    auto entries = GrayEntries(100000, 100000, 64);
    // One line a strip would need 100000 strips, but the directory gives the place of one.
    Replace(entries, 278, 4, 1);
    check("huge rows", HandMadeTiff(entries, strip));
    entries = GrayEntries(8, 8, 64);
    // Zero rows a strip would be a division by zero in a plain strip count.
    Replace(entries, 278, 4, 0);
    check("rows per strip 0", HandMadeTiff(entries, strip));
    entries = GrayEntries(8, 8, 64);
    // Replaces the placeholder, so the strip is said to start a gibibyte into a file of 186 bytes.
    Replace(entries, 273, 4, 1u << 30);
    check("strip past the end", HandMadeTiff(entries, strip));
    // libtiff takes an 8-bit palette image without its ColorMap for gray;
    // of fewer bits it refuses the file.
    entries = GrayEntries(8, 8, 64);
    // Photometric value 3 means palette, and no colour map is added.
    Replace(entries, 262, 3, 3);
    {
        TiffPictureSource gray(WriteBytes("no colormap.tif", HandMadeTiff(entries, strip)));
        EXPECT_EQ(gray.GetColorSpace(), kPictureGray);
        EXPECT_FALSE(gray.GetColorTable());
    }
    Replace(entries, 258, 3, 4);
    // The strip size follows the lower depth: 8 * 8 * 4 / 8 = 32 bytes. That leaves the missing
    // colour map as the fault under test.
    Replace(entries, 279, 4, 32);
    // Either text will do, since the refusal may come from libtiff or from the source's own
    // checks.
    const uni16string noMap = Opening(WriteBytes("no colormap 4.tif", HandMadeTiff(entries, strip)));
    EXPECT_TRUE(noMap == u"UNSUPPORTED TIFF" || noMap == u"UNABLE TO OPEN");
    entries = GrayEntries(8, 8, 64);
    // A depth of 12 bits is a valid TIFF but is refused by the source.
    Replace(entries, 258, 3, 12);
    EXPECT_EQ(Opening(WriteBytes("12 bits.tif", HandMadeTiff(entries, strip))), u"UNSUPPORTED TIFF");
    entries = GrayEntries(8, 8, 64);
    // Lab with four samples again, this time without libtiff writing the file.
    Replace(entries, 262, 3, 8);
    Replace(entries, 277, 3, 4);
    EXPECT_EQ(Opening(WriteBytes("lab4.tif", HandMadeTiff(entries, strip))), u"UNSUPPORTED TIFF");

    // A tiled file of 490 bytes whose one tile would take a gigabyte: no
    // file that small holds it.
    static const char tiledBomb[] =
        "\x49\x49\x2a\x00\xca\x00\x00\x00\x80\x3f\xc0\x10\x38\x24\x16\x0d\x07\x84\x42\x61\x50\x37\x70\x00"
        "\x23\x0b\x88\x44\x62\x2d\xd0\x00\x8a\x25\x17\x8c\x41\x19\x80\x01\x9c\x66\x3d\x11\x5d\x80\x08\x91"
        "\xf9\x24\x25\x54\x00\x2a\xc9\x65\x50\x54\xc8\x00\xcd\x2b\x98\x22\x00\x07\x79\x84\xae\x69\x32\x9a"
        "\xc9\x65\xf2\xd9\xcc\x92\x53\x27\x9e\xc7\xe4\x72\x1a\x0c\x7a\x3b\x1b\xa2\xc6\x62\xd1\x4a\x4c\x62"
        "\x1f\x0d\xa6\xc6\x60\x55\x18\x94\x04\x80\x3f\xc0\x10\x38\x24\x16\x0d\x07\x84\x42\x61\x50\x37\x70"
        "\x00\x23\x0b\x88\x44\x62\x2d\xd0\x00\x8a\x25\x17\x8c\x41\x19\x80\x01\x9c\x66\x3d\x11\x5d\x80\x08"
        "\x91\xf9\x24\x25\x54\x00\x2a\xc9\x65\x50\x54\xc8\x00\xcd\x2b\x98\x22\x00\x07\x79\x84\xae\x69\x32"
        "\x9a\xc9\x65\xf2\xd9\xcc\x92\x53\x27\x9e\xc7\xe4\x72\x1a\x0c\x7a\x3b\x1b\xa2\xc6\x62\xd1\x4a\x4c"
        "\x62\x1f\x0d\xa6\xc6\x60\x55\x18\x94\x04\x11\x00\x00\x01\x03\x00\x01\x00\x00\x00\x18\x00\x00\x00"
        "\x01\x01\x03\x00\x01\x00\x00\x00\x10\x00\x00\x00\x02\x01\x03\x00\x03\x00\x00\x00\x9c\x01\x00\x00"
        "\x03\x01\x03\x00\x01\x00\x00\x00\x00\x00\x00\x05\x06\x01\x03\x00\x01\x00\x00\x00\x02\x00\x00\x00"
        "\x0a\x01\x03\x00\x01\x00\x00\x00\x01\x00\x00\x00\x12\x01\x03\x00\x01\x00\x00\x00\x01\x00\x00\x00"
        "\x15\x01\x03\x00\x01\x00\x00\x00\x03\x00\x00\x00\x1c\x01\x03\x00\x01\x00\x00\x00\x01\x00\x00\x00"
        "\x29\x01\x03\x00\x02\x00\x00\x00\x00\x00\x01\x00\x3d\x01\x03\x00\x01\x00\x00\x00\x02\x00\x00\x00"
        "\x3e\x01\x05\x00\x02\x00\x00\x00\xda\x01\x00\x00\x3f\x01\x05\x00\x06\x00\x00\x00\xaa\x01\x00\x00"
        "\x42\x01\x03\x00\x01\x00\x00\x00\x0f\x14\x00\x00\x43\x01\x03\x00\x01\x00\x00\x00\x10\xff\xf8\x00"
        "\x44\x01\x04\x00\x02\x00\x00\x00\xa2\x01\x00\x00\x45\x01\x03\x00\x02\x00\x00\x00\x61\x00\x61\x00"
        "\x00\x00\x00\x00\x08\x00\x08\x00\x08\x00\x08\x00\x00\x00\x69\x00\x00\x00\x85\xeb\x51\x00\x00\x00"
        "\x80\x00\xc3\xf5\xa8\x00\x00\x00\x00\x02\xcd\xcc\x4c\x00\x00\x00\x00\x01\xcd\xcc\x4c\x00\x00\x00"
        "\x80\x00\xcd\xcc\x4c\x00\x00\x00\x00\x02\x8f\xc2\xf5\x00\x00\x00\x00\x10\x37\x1a\xa0\x00\x00\x00"
        "\x00\x02\x2b\x87\x0a\x00\x00\x00\x20\x00";
    // The explicit length keeps the zero bytes inside the data and leaves out the one the compiler
    // adds at the end.
    check("tile of a gigabyte", std::string(tiledBomb, sizeof(tiledBomb) - 1));

    // Every file cut at every eighth of its length.
    const std::string whole = ovtest::ReadFileBytes(std::string(kGoTiffs) + "/video-001-tile-64x64.tiff");
    for (const std::string& file : {whole, HandMadeTiff(GrayEntries(8, 8, 64), strip)}) {
        // The hand-made file has 186 bytes and its strip starts at 122. The cuts up to 5/8, at 116
        // bytes, end inside the directory, while those at 139 and 162 bytes leave a partial strip.
        // The full length is not tried here.
        for (int eighth = 1; eighth < 8; ++eighth)
            check("cut" + std::to_string(eighth), file.substr(0, file.size() * eighth / 8));
    }
}

TEST_F(TiffPictureSourceTest, AStripThatCannotBeDecodedEndsTheStreamAndMarksThePicture) {
    TiffSpec spec;
    spec.width = 64;
    spec.height = 64;
    // Eight strips of eight lines, so the damage touches one strip and the others stay intact.
    spec.rowsPerStrip = 8;
    spec.compression = COMPRESSION_ADOBE_DEFLATE;
    ASSERT_TRUE(WriteTiff(fFolder.File("z.tif"), spec));
    std::string bytes = ovtest::ReadFileBytes(fFolder.File("z.tif"));
    // Damage the deflate stream of the first strip, which starts at 8.
    for (size_t i = 8; i < 40; ++i) bytes[i] = '\x7F';
    TiffPictureSource source(WriteBytes("damaged.tif", bytes));
    int32_t lines = 0;
    ReadAllLines(source, &lines);
    // The stream has to end early and must not fill the damaged lines with made-up samples. The
    // flag is what tells this apart from a picture that simply ended.
    EXPECT_LT(lines, 64);
    EXPECT_TRUE(source.IsUnreadable());
}

}  // namespace
