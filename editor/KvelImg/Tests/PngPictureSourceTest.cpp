#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ColorTable.h"
#include "ICCProfile.h"
#include "ImageFileTestSupport.h"
#include "PngPictureSource.h"

namespace {

using namespace KvelImg;
using namespace imgfiletest;

void Put32(std::string& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>(v >> s));
}

std::string Chunk(const std::string& type, const std::string& data, bool goodCrc = true) {
    std::string out;
    Put32(out, static_cast<uint32_t>(data.size()));
    out += type + data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), static_cast<uInt>(type.size()));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    Put32(out, static_cast<uint32_t>(goodCrc ? crc : crc ^ 1));
    return out;
}

std::string Deflate(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()),
             static_cast<uLong>(data.size()));
    out.resize(size);
    return out;
}

// A PNG file written chunk by chunk, so that every field is the test's own.
struct PngBuilder {
    uint32_t width = 4;
    uint32_t height = 3;
    int depth = 8;
    int type = 2;
    std::string before;  // chunks between IHDR and IDAT
    std::string rows;    // unfiltered rows; made from a pattern when empty
    bool goodIdatCrc = true;

    int Channels() const { return type == 0 || type == 3 ? 1 : type == 4 ? 2 : type == 2 ? 3 : 4; }
    size_t RowBytes() const { return (static_cast<size_t>(width) * Channels() * depth + 7) / 8; }
    std::string Pattern() const {
        std::string out;
        for (uint32_t y = 0; y < height; ++y)
            for (size_t i = 0; i < RowBytes(); ++i) out.push_back(static_cast<char>(y * 31 + i * 7));
        return out;
    }
    std::string Build() const {
        std::string ihdr;
        Put32(ihdr, width);
        Put32(ihdr, height);
        ihdr += {static_cast<char>(depth), static_cast<char>(type), 0, 0, 0};
        const std::string samples = rows.empty() ? Pattern() : rows;
        std::string filtered;
        for (size_t at = 0; at + RowBytes() <= samples.size(); at += RowBytes())
            filtered += '\0' + samples.substr(at, RowBytes());
        return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + before +
               Chunk("IDAT", Deflate(filtered), goodIdatCrc) + Chunk("IEND", "");
    }
};

class PngPictureSourceTest : public ::testing::Test {
protected:
    KvelSys::FileSpec Write(const std::string& name, const std::string& bytes) {
        WriteFile(fFolder.File(name), bytes);
        return Spec(fFolder.File(name));
    }
    static KvelSys::FileSpec Spec(const std::string& path) { return KvelSys::FileSpec(uni16string(path.begin(), path.end())); }
    static uni16string Opening(const KvelSys::FileSpec& spec) {
        return Refusal([&] { PngPictureSource source(spec); });
    }

    ovtest::ScratchDir fFolder;
};

TEST_F(PngPictureSourceTest, RgbWithATransparencyChunkHasAnAlphaChannel) {
    PngBuilder png;
    png.before = Chunk("tRNS", std::string("\0\1\0\2\0\3", 6));
    PngPictureSource source(Write("t.png", png.Build()));
    EXPECT_EQ(source.GetColorSpace(), kPictureRgb);
    EXPECT_EQ(source.GetChannelCount(), 4);
    EXPECT_EQ(source.GetAlphaChannelCount(), 1);
    const std::vector<uni16string> names = {u"Red", u"Green", u"Blue", u"Alpha"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(source.GetChannelName(i), names[static_cast<size_t>(i)]);
    EXPECT_EQ(source.GetChannelInfo(3).GetType(), ChannelInfo::kAlpha);
    const Bytes pixels = ReadAllLines(source);
    ASSERT_EQ(pixels.size(), size_t(4 * 3 * 4));
    // The first pixel is 0, 7, 14 and opaque.
    EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 4), (Bytes{0, 7, 14, 255}));
    EXPECT_EQ(source.GetCompression(), 0);
    EXPECT_EQ(source.GetClipPath(), nullptr);
    EXPECT_FALSE(source.IsUnreadable());
}

TEST_F(PngPictureSourceTest, APaletteIsDeliveredAsRgbAndKeptAsAColourTable) {
    PngBuilder png;
    png.type = 3;
    png.depth = 2;
    png.before = Chunk("PLTE", std::string("\x10\x20\x30\x40\x50\x60\x70\x80\x90\xA0\xB0\xC0", 12));
    png.rows = std::string("\x1B\x00\xE4", 3);  // 0 1 2 3 / 0 0 0 0 / 3 2 1 0
    PngPictureSource source(Write("p.png", png.Build()));
    EXPECT_EQ(source.GetColorSpace(), kPictureRgb);
    EXPECT_EQ(source.GetColorChannelCount(), 3);
    EXPECT_EQ(source.GetAlphaChannelCount(), 0);
    EXPECT_EQ(source.GetBitsPerComponent(), 8);
    ASSERT_TRUE(source.GetColorTable());
    EXPECT_EQ(source.GetColorTable()->GetEntries(), 4);
    EXPECT_EQ(source.GetColorTable()->GetComponents(), 3);
    EXPECT_EQ(source.GetColorTable()->GetBits(), 8);
    const Bytes pixels = ReadAllLines(source);
    ASSERT_EQ(pixels.size(), size_t(4 * 3 * 3));
    EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 12),
              (Bytes{0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0}));
    EXPECT_EQ(Bytes(pixels.end() - 3, pixels.end()), (Bytes{0x10, 0x20, 0x30}));
}

TEST_F(PngPictureSourceTest, ResolutionFromThePhysicalSizeChunk) {
    const struct {
        std::string phys;
        double resolution;
    } rows[] = {{std::string("\0\0\x2E\x23\0\0\x2E\x23\1", 9), 11811 * 2.54 / 100},
                {std::string("\0\0\x2E\x23\0\0\x2E\x23\0", 9), 300},
                {std::string(), 300}};
    for (const auto& row : rows) {
        PngBuilder png;
        if (!row.phys.empty()) png.before = Chunk("pHYs", row.phys);
        PngPictureSource source(Write("r.png", png.Build()));
        EXPECT_NEAR(source.GetHorizontalResolution(), row.resolution, 1e-9);
        EXPECT_NEAR(source.GetVerticalResolution(), row.resolution, 1e-9);
        EXPECT_NEAR(source.GetHorizontalResolution(), 300, 0.01);
    }
}

TEST_F(PngPictureSourceTest, SixteenBitRgbDeliversSixBytesAPixelMostSignificantFirst) {
    PngBuilder png;
    png.depth = 16;
    png.rows.assign(png.RowBytes() * png.height, '\0');
    png.rows[0] = '\x12';
    png.rows[1] = '\x34';
    PngPictureSource source(Write("16.png", png.Build()));
    EXPECT_EQ(source.GetBitsPerComponent(), 16);
    const Bytes pixels = ReadAllLines(source);
    EXPECT_EQ(pixels.size(), size_t(4 * 3 * 6));
    EXPECT_EQ(pixels[0], 0x12);
    EXPECT_EQ(pixels[1], 0x34);
}

TEST_F(PngPictureSourceTest, OpeningRefusals) {
    EXPECT_EQ(Opening(Write("not.png", std::string("GIF89a and more bytes"))), u"UNSUPPORTED PNG");
    EXPECT_EQ(Opening(Spec(fFolder.File("missing.png"))), u"FILE DOES NOT EXIST");
    PngBuilder png;
    png.type = 5;
    EXPECT_EQ(Opening(Write("type5.png", png.Build())), u"UNSUPPORTED PNG");
    png.type = 0;
    png.depth = 3;
    EXPECT_EQ(Opening(Write("depth3.png", png.Build())), u"UNSUPPORTED PNG");
}

TEST_F(PngPictureSourceTest, TheProfileChunkIsReadWithThePixels) {
    const std::string profile = ovtest::ReadFileBytes(kSrgbProfile);
    ASSERT_FALSE(profile.empty());
    PngBuilder png;
    png.before = Chunk("iCCP", std::string("sRGB\0\0", 6) + Deflate(profile));
    PngPictureSource source(Write("icc.png", png.Build()));
    std::shared_ptr<KvelColor::ICCProfile> read = source.GetIccProfile();
    ASSERT_TRUE(read);
    const std::vector<uint8_t> data = read->GetData();
    EXPECT_EQ(std::string(data.begin(), data.end()), profile);
    PngBuilder plain;
    PngPictureSource none(Write("plain.png", plain.Build()));
    EXPECT_FALSE(none.GetIccProfile());
}

// Every PngSuite file, and an interlaced copy of each, against pypng.
TEST_F(PngPictureSourceTest, ThePngSuiteEqualsPypngAndIdentify) {
    if (!Exists(std::string(kPngSuite) + "/basn0g01.png")) GTEST_SKIP() << "PngSuite missing (golang-1.19-src)";
    ASSERT_EQ(ovtest::RunTool({kPython, ovtest::SourceFile("editor/KvelImg/Tests/make_png_expectations.py"), kPngSuite,
                               fFolder.Path()}),
              0);
    std::ifstream manifest(fFolder.File("manifest.txt"));
    std::string name;
    int width, height, channels, bits, compared = 0;
    const bool magick = ovtest::HaveTool("identify");
    while (manifest >> name >> width >> height >> channels >> bits) {
        SCOPED_TRACE(name);
        const bool copy = name.compare(0, 6, "adam7-") == 0;
        const std::string path = copy ? fFolder.File(name) : std::string(kPngSuite) + "/" + name;
        PngPictureSource source(Spec(path));
        EXPECT_EQ(source.GetWidth(), width);
        EXPECT_EQ(source.GetHeight(), height);
        EXPECT_EQ(source.GetChannelCount(), channels);
        EXPECT_EQ(source.GetBitsPerComponent(), bits);
        const std::string expected = ovtest::ReadFileBytes(fFolder.File(name + ".raw"));
        EXPECT_EQ(ReadAllLines(source), Bytes(expected.begin(), expected.end()));
        EXPECT_FALSE(source.IsUnreadable());
        if (magick && !copy) {
            std::istringstream described(ToolOutput({"identify", "-format", "%w %h %[channels] %z", path}));
            int w = 0, h = 0, z = 0;
            std::string layout;
            described >> w >> h >> layout >> z;
            EXPECT_EQ(w, width);
            EXPECT_EQ(h, height);
            EXPECT_EQ(z, bits);
            const bool gray = layout.find("gray") != std::string::npos;
            EXPECT_EQ(source.GetColorSpace(), gray ? kPictureGray : kPictureRgb) << layout;
            EXPECT_EQ(source.GetAlphaChannelCount(), layout.back() == 'a' ? 1 : 0) << layout;
        }
        ++compared;
    }
    EXPECT_GE(compared, 70);
}

TEST_F(PngPictureSourceTest, LowBitGrayAndGrayWithTransparencyAreDescribedAsDelivered) {
    PngBuilder png;
    png.type = 0;
    png.depth = 1;
    png.before = Chunk("tRNS", std::string("\0\1", 2));
    png.rows = std::string("\xA0\x50\x00", 3);
    PngPictureSource source(Write("g1t.png", png.Build()));
    EXPECT_EQ(source.GetBitsPerComponent(), 8);
    EXPECT_EQ(source.GetAlphaChannelCount(), 1);
    EXPECT_EQ(source.GetChannelName(1), u"Alpha");
    const Bytes pixels = ReadAllLines(source);
    ASSERT_EQ(pixels.size(), size_t(4 * 3 * 2));
    EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 8), (Bytes{255, 0, 0, 255, 255, 0, 0, 255}));
}

TEST_F(PngPictureSourceTest, DamagedDataKeepsThePixelsAndIsReportedUnreadable) {
    PngBuilder png;
    png.width = 64;
    png.height = 64;
    png.goodIdatCrc = false;
    PngPictureSource badCrc(Write("crc.png", png.Build()));
    EXPECT_EQ(ReadAllLines(badCrc).size(), size_t(64 * 64 * 3));
    EXPECT_TRUE(badCrc.IsUnreadable());

    // Rows cut short: those read stay, zeros after them.
    png.goodIdatCrc = true;
    const std::string whole = png.Build();
    PngPictureSource cut(Write("cut.png", whole.substr(0, whole.size() - 40)));
    const Bytes pixels = ReadAllLines(cut);
    EXPECT_EQ(pixels.size(), size_t(64 * 64 * 3));
    EXPECT_TRUE(cut.IsUnreadable());
    int calls = 0;
    cut.ReportErrors([&](const KvelSys::Core::Error&) { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST_F(PngPictureSourceTest, HostileFilesEndInARefusalOrTheUnreadableFlag) {
    // A header of 100000 x 100000 pixels is refused before any allocation.
    PngBuilder huge;
    huge.width = huge.height = 100000;
    huge.rows = std::string(huge.RowBytes(), '\0');
    const KvelSys::FileSpec hugeFile = Write("huge.png", huge.Build());
    EXPECT_LT(PeakRiseOf([&] { EXPECT_EQ(Opening(hugeFile), u"UNSUPPORTED PNG"); }), int64_t(64) << 20);

    // 9000 x 9000 fits every budget, but not a file of a few hundred bytes:
    // deflate cannot make that many rows of it.
    PngBuilder claims;
    claims.type = 0;
    claims.width = claims.height = 9000;
    claims.rows = std::string(claims.RowBytes() * 2, '\0');
    const KvelSys::FileSpec claimsFile = Write("claims.png", claims.Build());
    EXPECT_LT(PeakRiseOf([&] { EXPECT_EQ(Opening(claimsFile), u"UNSUPPORTED PNG"); }), int64_t(64) << 20);

    // A profile that inflates past the chunk limit is dropped, not held.
    PngBuilder bomb;
    bomb.before = Chunk("iCCP", std::string("bomb\0\0", 6) + Deflate(std::string(size_t(80) << 20, '\0')));
    const KvelSys::FileSpec bombFile = Write("bomb.png", bomb.Build());
    EXPECT_LT(PeakRiseOf([&] {
                  PngPictureSource source(bombFile);
                  EXPECT_FALSE(source.GetIccProfile());
                  EXPECT_EQ(ReadAllLines(source).size(), size_t(4 * 3 * 3));
              }),
              int64_t(64) << 20);

    // Indices past a short palette, and a transparency chunk longer than it.
    PngBuilder shortPalette;
    shortPalette.type = 3;
    shortPalette.before = Chunk("PLTE", std::string("\1\2\3\4\5\6", 6));
    shortPalette.rows = std::string(shortPalette.RowBytes() * 3, '\xFF');
    PngPictureSource indices(Write("short.png", shortPalette.Build()));
    EXPECT_EQ(ReadAllLines(indices).size(), size_t(4 * 3 * 3));
    shortPalette.before += Chunk("tRNS", std::string(5, '\x80'));
    const uni16string longTrns = Refusal([&] {
        PngPictureSource source(Write("trns.png", shortPalette.Build()));
        const Bytes pixels = ReadAllLines(source);
        EXPECT_EQ(pixels.size(), size_t(4 * 3) * static_cast<size_t>(source.GetChannelCount()));
    });
    EXPECT_TRUE(longTrns == u"(none)" || longTrns == u"UNSUPPORTED PNG");

    // Each file cut at every eighth of its length.
    for (int type : {2, 3, 6}) {
        PngBuilder png;
        png.type = type;
        png.width = png.height = 40;
        if (type == 3) png.before = Chunk("PLTE", std::string(768, '\x40'));
        const std::string whole = png.Build();
        for (int eighth = 1; eighth < 8; ++eighth) {
            SCOPED_TRACE(type * 10 + eighth);
            const KvelSys::FileSpec file = Write("cut.png", whole.substr(0, whole.size() * eighth / 8));
            const uni16string refusal = Refusal([&] {
                PngPictureSource source(file);
                const Bytes pixels = ReadAllLines(source);
                EXPECT_EQ(pixels.size(), size_t(40 * 40) * static_cast<size_t>(source.GetChannelCount()));
                EXPECT_TRUE(source.IsUnreadable());
            });
            EXPECT_TRUE(refusal == u"(none)" || refusal == u"UNSUPPORTED PNG");
        }
    }
}

}  // namespace
