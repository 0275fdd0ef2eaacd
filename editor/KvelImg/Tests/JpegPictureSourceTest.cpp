/*
 * Checks the JPEG picture source against files whose header fields the tests set themselves and
 * against other decoders. WriteJpeg encodes a JpegSpec with libjpeg, the fixture stores the bytes
 * in a scratch folder, and a source is opened on the path. Opening settles the description and may
 * refuse the file; damage in the pixel data shows only once lines have been read, so several tests
 * ask IsUnreadable after ReadAllLines. Sample files are compared with djpeg, ImageMagick and
 * Pillow, and hostile ones must end in a refusal or the unreadable flag within a memory limit.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "ICCProfile.h"
#include "ImageFileTestSupport.h"
#include "JpegPictureSource.h"

namespace {

using namespace KvelImg;
using namespace imgfiletest;

// What a fixture holds: libjpeg writes it, so each header field is the
// test's own.
struct JpegSpec {
    int width = 16;
    int height = 8;
    int components = 3;
    J_COLOR_SPACE input = JCS_RGB;
    J_COLOR_SPACE stored = JCS_UNKNOWN;  // libjpeg's default for the input
    bool jfif = true;
    // JFIF density unit: 0 gives only a pixel aspect ratio, 1 means dots per inch and 2 dots per
    // centimetre.
    int unit = 0;
    int xDensity = 1;
    int yDensity = 1;
    bool progressive = false;
    std::vector<uint8_t> profile;  // written as APP2 pieces of `piece` bytes
    // Must be above zero, as it divides the profile size, and small enough that a piece with its
    // 14 header bytes fits the 65533 data bytes of one marker.
    size_t piece = 1000;
};

// Sample c of pixel (x, y): a pattern that differs per channel.
uint8_t Sample(int x, int y, int c) { return static_cast<uint8_t>(x * 13 + y * 29 + c * 71); }

Bytes WriteJpeg(const JpegSpec& spec) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The standard error handler ends the process on a fatal error, so a spec has to be one that
    // libjpeg can encode.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* data = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer itself; data and size are final only after
    // jpeg_finish_compress, and the caller has to free the buffer.
    jpeg_mem_dest(&info, &data, &size);
    info.image_width = static_cast<JDIMENSION>(spec.width);
    info.image_height = static_cast<JDIMENSION>(spec.height);
    info.input_components = spec.components;
    info.in_color_space = spec.input;
    // Uses in_color_space to choose the stored colour space and resets the other parameters, so it
    // comes after the input fields and before the overrides below.
    jpeg_set_defaults(&info);
    if (spec.stored != JCS_UNKNOWN) jpeg_set_colorspace(&info, spec.stored);
    // Set after jpeg_set_colorspace, which itself decides whether a JFIF header is written and
    // would undo the choice of the spec.
    info.write_JFIF_header = spec.jfif ? TRUE : FALSE;
    info.density_unit = static_cast<UINT8>(spec.unit);
    info.X_density = static_cast<UINT16>(spec.xDensity);
    info.Y_density = static_cast<UINT16>(spec.yDensity);
    jpeg_set_quality(&info, 100, TRUE);
    if (spec.progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // Rounds up: 2500 bytes in pieces of 1000 need 3 markers, and an empty profile needs none.
    const size_t count = (spec.profile.size() + spec.piece - 1) / spec.piece;
    for (size_t i = 0; i < count; ++i) {
        // An ICC piece starts with the identifier and its zero byte, then the piece number counted
        // from 1 and the total. Both are single bytes, so a profile can have at most 255 pieces.
        std::vector<uint8_t> marker = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0,
                                       static_cast<uint8_t>(i + 1), static_cast<uint8_t>(count)};
        const size_t from = i * spec.piece;
        const size_t to = std::min(spec.profile.size(), from + spec.piece);
        marker.insert(marker.end(), spec.profile.begin() + static_cast<std::ptrdiff_t>(from),
                      spec.profile.begin() + static_cast<std::ptrdiff_t>(to));
        // Extra markers are accepted only between jpeg_start_compress and the first scanline.
        jpeg_write_marker(&info, JPEG_APP0 + 2, marker.data(), static_cast<unsigned>(marker.size()));
    }
    std::vector<uint8_t> row(static_cast<size_t>(spec.width * spec.components));
    for (int y = 0; y < spec.height; ++y) {
        for (int x = 0; x < spec.width; ++x)
            for (int c = 0; c < spec.components; ++c) row[static_cast<size_t>(x * spec.components + c)] = Sample(x, y, c);
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    // The bytes are copied before the buffer is freed; jpeg_destroy_compress does not release
    // memory handed out by jpeg_mem_dest.
    Bytes out(data, data + size);
    jpeg_destroy_compress(&info);
    std::free(data);
    return out;
}

class JpegPictureSourceTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = fFolder.File(name);
        WriteFile(path, bytes);
        return path;
    }
    std::string Write(const std::string& name, const JpegSpec& spec) { return Write(name, WriteJpeg(spec)); }
    static KvelSys::FileSpec Spec(const std::string& path) { return KvelSys::FileSpec(AnsiStringToUni16Path(path)); }
    // Widens char by char without decoding, so a path given here has to be ASCII.
    static uni16string AnsiStringToUni16Path(const std::string& path) { return uni16string(path.begin(), path.end()); }

    ovtest::ScratchDir fFolder;
};

TEST_F(JpegPictureSourceTest, ResolutionFromTheDensityFields) {
    // Only a JFIF header with a known unit and nonzero densities counts: inches are taken as they
    // are, and 100 per centimetre becomes 100 * 2.54 = 254. No header, unit 0, zero density and
    // the unknown unit 3 all give 300.
    const struct {
        bool jfif;
        int unit, x, y;
        double horizontal, vertical;
    } rows[] = {
        {true, 1, 150, 300, 150, 300},   {true, 2, 100, 100, 254, 254}, {false, 0, 1, 1, 300, 300},
        {true, 0, 72, 72, 300, 300},     {true, 1, 0, 0, 300, 300},     {true, 3, 72, 72, 300, 300},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.unit * 1000 + row.x);
        JpegSpec spec;
        spec.jfif = row.jfif;
        spec.unit = row.unit;
        spec.xDensity = row.x;
        spec.yDensity = row.y;
        Bytes bytes = WriteJpeg(spec);
        if (row.unit == 3) {
            // libjpeg writes only units it knows: patch the JFIF unit byte.
            ASSERT_EQ(std::memcmp(&bytes[6], "JFIF", 4), 0);
            // The start marker and the APP0 marker take 4 bytes, the length 2, "JFIF" with its
            // zero byte 5 and the version 2, which puts the unit at offset 13.
            bytes[13] = 3;
        }
        JpegPictureSource source(Spec(Write("d.jpg", bytes)));
        EXPECT_DOUBLE_EQ(source.GetHorizontalResolution(), row.horizontal);
        EXPECT_DOUBLE_EQ(source.GetVerticalResolution(), row.vertical);
    }
}

TEST_F(JpegPictureSourceTest, DescriptionByColourSpace) {
    // The description follows the colours delivered, not the ones stored. RGB input is stored as
    // YCbCr by default or as RGB on request, and both are described as RGB; likewise CMYK and YCCK
    // are both described as CMYK.
    const struct {
        int components;
        J_COLOR_SPACE input, stored;
        PictureColorSpace kind;
        std::vector<uni16string> names;
    } rows[] = {
        {1, JCS_GRAYSCALE, JCS_UNKNOWN, kPictureGray, {u"Gray"}},
        {3, JCS_RGB, JCS_UNKNOWN, kPictureRgb, {u"Red", u"Green", u"Blue"}},
        {3, JCS_RGB, JCS_RGB, kPictureRgb, {u"Red", u"Green", u"Blue"}},
        {4, JCS_CMYK, JCS_UNKNOWN, kPictureCmyk, {u"Cyan", u"Magenta", u"Yellow", u"Black"}},
        {4, JCS_CMYK, JCS_YCCK, kPictureCmyk, {u"Cyan", u"Magenta", u"Yellow", u"Black"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.names.size() * 10 + row.stored);
        JpegSpec spec;
        spec.components = row.components;
        spec.input = row.input;
        spec.stored = row.stored;
        JpegPictureSource source(Spec(Write("k.jpg", spec)));
        EXPECT_EQ(source.GetColorSpace(), row.kind);
        EXPECT_EQ(source.GetWidth(), 16);
        EXPECT_EQ(source.GetHeight(), 8);
        EXPECT_EQ(source.GetBitsPerComponent(), 8);
        EXPECT_EQ(source.GetAlphaChannelCount(), 0);
        EXPECT_EQ(source.GetSourceKind(), 1);
        EXPECT_EQ(source.GetCompression(), 1);
        EXPECT_EQ(source.GetClipPath(), nullptr);
        EXPECT_EQ(source.GetColorTable(), nullptr);
        ASSERT_EQ(source.GetColorChannelCount(), static_cast<int32_t>(row.names.size()));
        for (size_t i = 0; i < row.names.size(); ++i) EXPECT_EQ(source.GetChannelName(static_cast<int32_t>(i)), row.names[i]);
        int32_t lines = 0;
        const Bytes pixels = ReadAllLines(source, &lines);
        EXPECT_EQ(lines, 8);
        EXPECT_EQ(pixels.size(), size_t(16 * 8) * row.names.size());
        // Asked after the lines were read, since a source does not know of damage before it
        // decodes.
        EXPECT_FALSE(source.IsUnreadable());
    }
}

TEST_F(JpegPictureSourceTest, ChannelNamesPastTheColourChannelsAreTheBases) {
    JpegSpec spec;
    spec.components = 4;
    spec.input = JCS_CMYK;
    JpegPictureSource source(Spec(Write("c.jpg", spec)));
    // Index 4 is the first one past the four inks, so it is named as alpha channel 0 although the
    // source reports no alpha channels.
    EXPECT_EQ(source.GetChannelName(4), u"AlphaChannel#0");
}

// libjpeg writes CMYK with an Adobe marker and hands the samples back as stored. The source has to
// return the complement, so a stored 0 reads as full ink, 255.
TEST_F(JpegPictureSourceTest, CmykSamplesAreInkAmounts) {
    JpegSpec spec;
    spec.components = 4;
    spec.input = JCS_CMYK;
    spec.width = 8;
    spec.height = 8;
    const std::string path = Write("cmyk.jpg", spec);
    // libjpeg's own decode of the file, as stored.
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    Bytes stored;
    // One line of 8 pixels with four components; libjpeg does not convert CMYK by default, so the
    // row holds the stored values.
    std::vector<uint8_t> row(8 * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW pointer = row.data();
        jpeg_read_scanlines(&info, &pointer, 1);
        stored.insert(stored.end(), row.begin(), row.end());
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);

    JpegPictureSource source(Spec(path));
    const Bytes pixels = ReadAllLines(source);
    ASSERT_EQ(pixels.size(), stored.size());
    for (size_t i = 0; i < pixels.size(); ++i) ASSERT_EQ(pixels[i], 255 - stored[i]) << i;
}

TEST_F(JpegPictureSourceTest, TwoComponentsAreRefused) {
    JpegSpec spec;
    spec.components = 2;
    // With an unknown colour space libjpeg accepts any number of components. The file is therefore
    // a well-formed JPEG, and the refusal is due to its two components alone.
    spec.input = JCS_UNKNOWN;
    spec.jfif = false;
    const std::string path = Write("two.jpg", spec);
    EXPECT_EQ(Refusal([&] { JpegPictureSource source(Spec(path)); }), u"UNSUPPORTED JPG");
}

TEST_F(JpegPictureSourceTest, OpeningRefusals) {
    WriteFile(fFolder.File("text.jpg"), std::string("not a jpeg at all"));
    // Refusal catches ImageException only, so any other exception from the constructor fails the
    // test. A file that exists but is no JPEG gets a different message from one that is absent.
    EXPECT_EQ(Refusal([&] { JpegPictureSource source(Spec(fFolder.File("text.jpg"))); }), u"UNSUPPORTED JPG");
    EXPECT_EQ(Refusal([&] { JpegPictureSource source(Spec(fFolder.File("missing.jpg"))); }), u"FILE DOES NOT EXIST");
}

TEST_F(JpegPictureSourceTest, AProfileSplitOverMarkersIsJoinedAtTheFirstDecode) {
    const std::string bytes = ovtest::ReadFileBytes(kSrgbProfile);
    ASSERT_FALSE(bytes.empty());
    JpegSpec spec;
    spec.profile.assign(bytes.begin(), bytes.end());
    // Makes three markers: a profile of 3000 bytes gives pieces of 1001, 1001 and 998. Equality
    // with the file then shows that the pieces were joined in order and without their headers.
    spec.piece = bytes.size() / 3 + 1;
    JpegPictureSource source(Spec(Write("icc.jpg", spec)));
    std::shared_ptr<KvelColor::ICCProfile> profile = source.GetIccProfile();
    ASSERT_TRUE(profile);
    const std::vector<uint8_t> data = profile->GetData();
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    // The decode that read it also left the pixels.
    EXPECT_EQ(ReadAllLines(source).size(), size_t(16 * 8 * 3));

    JpegSpec damaged = spec;
    // 64 bytes are less than the 128-byte header of an ICC profile. Such a profile is dropped, and
    // the picture itself still opens.
    damaged.profile.assign(64, 0x55);
    JpegPictureSource invalid(Spec(Write("bad-icc.jpg", damaged)));
    EXPECT_FALSE(invalid.GetIccProfile());
}

TEST_F(JpegPictureSourceTest, TheGoImagesEqualDjpeg) {
    if (!ovtest::HaveTool("djpeg")) GTEST_SKIP() << "djpeg missing";
    int compared = 0;
    // The iterator throws when the folder does not exist, so absent images fail the test instead
    // of skipping it.
    for (const auto& entry : std::filesystem::directory_iterator(kGoImages)) {
        const std::string name = entry.path().filename().string();
        // CMYK is left out because the PNM output holds gray or RGB samples; that image has its
        // own test.
        if (entry.path().extension() != ".jpeg" || name.find("cmyk") != std::string::npos) continue;
        const std::string path = std::string(kGoImages) + "/" + name;
        if (!Exists(path)) continue;
        SCOPED_TRACE(name);
        JpegPictureSource source(Spec(path));
        const Bytes expected = PnmSamples(ToolOutput({"djpeg", "-pnm", path}));
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(ReadAllLines(source), expected);
        // The "truncated" one lacks scans but ends in a proper EOI marker:
        // libjpeg, and djpeg, see no damage.
        EXPECT_FALSE(source.IsUnreadable());
        ++compared;
    }
    // Keeps the test from passing when the folder holds few or no matching images.
    EXPECT_GE(compared, 24);
}

TEST_F(JpegPictureSourceTest, TheGoCmykImageEqualsImageMagicksInkAmounts) {
    const std::string path = std::string(kGoImages) + "/video-001.cmyk.jpeg";
    if (!Exists(path) || !ovtest::HaveTool("convert")) GTEST_SKIP() << "no CMYK JPEG or ImageMagick";
    JpegPictureSource source(Spec(path));
    ASSERT_EQ(source.GetColorSpace(), kPictureCmyk);
    // The raw "cmyk:" format has no header, just four bytes per pixel, so the output can be
    // compared with the packed lines as it is.
    const std::string magick = ToolOutput({"convert", path, "-depth", "8", "cmyk:-"});
    ASSERT_FALSE(magick.empty());
    EXPECT_EQ(ReadAllLines(source), Bytes(magick.begin(), magick.end()));
    // Pillow complements Adobe CMYK the same way.
    const std::string pillow = ToolOutput(
        {kPython, "-c", "import sys,PIL.Image as I; sys.stdout.buffer.write(I.open(sys.argv[1]).tobytes())", path});
    // Pillow is optional: ToolOutput gives an empty string when the command fails, and the
    // comparison is then left out.
    if (!pillow.empty()) {
        // ReadAllLines opens a new stream on each call, so the same source can be read again from
        // its first line.
        EXPECT_EQ(ReadAllLines(source), Bytes(pillow.begin(), pillow.end()));
    }
}

TEST_F(JpegPictureSourceTest, DataCutShortKeepsThePixelsAndIsReportedUnreadable) {
    JpegSpec spec;
    spec.width = 64;
    spec.height = 64;
    Bytes bytes = WriteJpeg(spec);
    // Removing the last quarter leaves the header whole, so the file still opens and only pixel
    // data is lacking.
    bytes.resize(bytes.size() * 3 / 4);
    JpegPictureSource source(Spec(Write("cut.jpg", bytes)));
    // Still false here, because opening reads the header but does not decode the picture.
    EXPECT_FALSE(source.IsUnreadable());
    // The full 64 * 64 * 3 = 12288 bytes arrive in spite of the cut; the flag, not the number of
    // lines, tells the caller about the loss.
    EXPECT_EQ(ReadAllLines(source).size(), size_t(64 * 64 * 3));
    EXPECT_TRUE(source.IsUnreadable());
    int calls = 0;
    source.ReportErrors([&](const KvelSys::Core::Error& error) {
        ++calls;
        EXPECT_EQ(error.GetMessageText(), u"UNREADABLE DATA");
    });
    EXPECT_EQ(calls, 1);
}

// A frame header of the given size (SOF0) after SOI, with nothing else.
Bytes HeaderOnly(uint16_t width, uint16_t height) {
    // Starts from a complete 16 by 8 baseline JPEG and alters only the size in its frame header,
    // so the scan holds far less data than the new size calls for.
    Bytes bytes = WriteJpeg(JpegSpec());
    for (size_t i = 2; i + 9 < bytes.size(); ++i) {
        // The marker is followed by a 2-byte length and a precision byte, which puts the height at
        // +5 and the width at +7, high byte first. 65500 is written as 0xFF 0xDC. The loop bound
        // keeps +8 inside the vector.
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 5] = static_cast<uint8_t>(height >> 8);
            bytes[i + 6] = static_cast<uint8_t>(height);
            bytes[i + 7] = static_cast<uint8_t>(width >> 8);
            bytes[i + 8] = static_cast<uint8_t>(width);
            return bytes;
        }
    }
    return {};
}

TEST_F(JpegPictureSourceTest, HostileFilesEndInARefusalOrTheUnreadableFlag) {
    const std::string huge = Write("huge.jpg", HeaderOnly(65500, 65500));
    // Decoded, the picture would take 65500 * 65500 * 3 bytes, about 12.9 GB. The refusal has to
    // come from the constructor, and the peak may rise by less than 64 MiB on the way to it. Where
    // the peak cannot be read the rise counts as 0.
    const int64_t rise = PeakRiseOf([&] {
        EXPECT_EQ(Refusal([&] { JpegPictureSource source(Spec(huge)); }), u"UNSUPPORTED JPG");
    });
    EXPECT_LT(rise, int64_t(64) << 20);

    // Within every budget, but more than the file can hold.
    const std::string claims = Write("claims.jpg", HeaderOnly(9000, 9000));
    // 9000 * 9000 * 3 bytes are 243 MB, so a decode into memory would go well past the limit of 64
    // MiB. The size has to be judged against the file before the pixels are allocated.
    EXPECT_LT(PeakRiseOf([&] {
                  EXPECT_EQ(Refusal([&] { JpegPictureSource source(Spec(claims)); }), u"UNSUPPORTED JPG");
              }),
              int64_t(64) << 20);

    JpegSpec spec;
    spec.width = 200;
    spec.height = 120;
    // Progressive files spread the picture over several scans, so a cut removes detail from all of
    // it, whereas in a baseline file it removes the lower lines.
    for (bool progressive : {false, true}) {
        spec.progressive = progressive;
        const Bytes whole = WriteJpeg(spec);
        for (int eighth = 1; eighth < 8; ++eighth) {
            SCOPED_TRACE(eighth);
            // Keeps the first one to seven eighths of the file, so the early cuts may fall within
            // the headers and the later ones within the pixel data.
            const std::string path = Write("cut.jpg", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(
                                                                               whole.size() * eighth / 8)));
            const uni16string refusal = Refusal([&] {
                JpegPictureSource source(Spec(path));
                const Bytes pixels = ReadAllLines(source);
                // A cut file that opens may deliver nothing, but if it delivers pixels it has to
                // be marked unreadable.
                EXPECT_TRUE(pixels.empty() || source.IsUnreadable());
                // There is no outcome in between: either no line or the full 200 * 120 * 3 = 72000
                // bytes.
                EXPECT_TRUE(pixels.empty() || pixels.size() == size_t(200 * 120 * 3));
            });
            // A refusal with another message fails the test, as does an exception of another type,
            // which Refusal lets through.
            EXPECT_TRUE(refusal == u"(none)" || refusal == u"UNSUPPORTED JPG");
        }
    }
}

}  // namespace
