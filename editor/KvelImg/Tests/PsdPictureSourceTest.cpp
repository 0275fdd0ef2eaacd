#include <gtest/gtest.h>

#include <dirent.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ColorTable.h"
#include "Compound.h"
#include "CreatePictureSource.h"
#include "DebugPrintf.h"
#include "ICCProfile.h"
#include "ImageFileTestSupport.h"
#include "PhotoshopImageStream.h"
#include "PhotoshopTestBlocks.h"
#include "PictureTestSources.h"
#include "PsdPictureSource.h"

namespace {

using namespace KvelImg;
using namespace imgfiletest;
using photoshoptest::Display;
using photoshoptest::Join;
using photoshoptest::Prefixed;
using photoshoptest::Put16;
using photoshoptest::Put32;
using photoshoptest::Resource;

// A Photoshop file byte by byte: header, colour-mode data, resources, an
// empty layer section and the image data.
struct PsdSpec {
    std::string signature = "8BPS";
    uint16_t version = 1;
    uint16_t channels = 3;
    uint32_t height = 4;
    uint32_t width = 5;
    uint16_t depth = 8;
    uint16_t mode = 3;
    Bytes colorData;
    Bytes resources;
    uint16_t compression = 0;
    Bytes data;  // raw planes when empty
};

Bytes PsdFile(const PsdSpec& spec) {
    Bytes out(spec.signature.begin(), spec.signature.end());
    Put16(out, spec.version);
    out.resize(out.size() + 6, 0);
    Put16(out, spec.channels);
    Put32(out, spec.height);
    Put32(out, spec.width);
    Put16(out, spec.depth);
    Put16(out, spec.mode);
    Put32(out, static_cast<uint32_t>(spec.colorData.size()));
    out.insert(out.end(), spec.colorData.begin(), spec.colorData.end());
    Put32(out, static_cast<uint32_t>(spec.resources.size()));
    out.insert(out.end(), spec.resources.begin(), spec.resources.end());
    Put32(out, 0);
    Put16(out, spec.compression);
    if (spec.data.empty() && spec.compression == 0) {
        const size_t plane = size_t(spec.width) * spec.height * spec.depth / 8;
        for (size_t i = 0; i < plane * spec.channels; ++i) out.push_back(static_cast<uint8_t>(i * 7));
    }
    out.insert(out.end(), spec.data.begin(), spec.data.end());
    return out;
}

int OpenDescriptors() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir)) ++count;
        closedir(dir);
    }
    return count;
}

std::vector<std::string> gDebugMessages;
void CollectDebug(const std::string& message) { gDebugMessages.push_back(message); }

class PsdPictureSourceTest : public ::testing::Test {
protected:
    KvelSys::FileSpec Write(const std::string& name, const Bytes& bytes) {
        WriteFile(fFolder.File(name), bytes);
        return KvelSys::FileSpec(fFolder.File(name));
    }
    static uni16string Opening(const KvelSys::FileSpec& spec) {
        return Refusal([&] { PsdPictureSource source(spec); });
    }
    static std::vector<uni16string> Names(const PictureSource& source) {
        std::vector<uni16string> names;
        for (int32_t i = 0; i < source.GetChannelCount(); ++i) names.push_back(source.GetChannelName(i));
        return names;
    }
    static std::unique_ptr<PictureSource> Open(const std::string& path) {
        return std::unique_ptr<PictureSource>(CreatePictureSource(KvelSys::FileSpec(path)));
    }

    ovtest::ScratchDir fFolder;
};

// Every fixture psd-tools wrote, against its own decoding of the planes.
TEST_F(PsdPictureSourceTest, PsdToolsFixturesReadAsPsdToolsDecodesThem) {
    ASSERT_EQ(ovtest::RunTool({kPython, ovtest::SourceFile("editor/KvelImg/Tests/make_psd_fixtures.py"),
                               fFolder.Path()}),
              0);
    std::istringstream manifest(ovtest::ReadFileBytes(fFolder.File("manifest.txt")));
    std::string name;
    int32_t width, height, depth, channels, kind, colors, alphas, seen = 0;
    while (manifest >> name >> width >> height >> depth >> channels >> kind >> colors >> alphas) {
        SCOPED_TRACE(name);
        ++seen;
        auto source = Open(fFolder.File(name + ".psd"));
        ASSERT_NE(dynamic_cast<PsdPictureSource*>(source.get()), nullptr);
        EXPECT_EQ(source->GetWidth(), width);
        EXPECT_EQ(source->GetHeight(), height);
        EXPECT_EQ(source->GetBitsPerComponent(), depth);
        EXPECT_EQ(source->GetChannelCount(), channels);
        EXPECT_EQ(source->GetColorSpace(), static_cast<PictureColorSpace>(kind));
        EXPECT_EQ(source->GetColorChannelCount(), colors);
        EXPECT_EQ(source->GetAlphaChannelCount(), alphas);
        EXPECT_EQ(source->GetCompression(), 0);
        int32_t lines = 0;
        const Bytes rows = ReadAllLines(*source, &lines);
        EXPECT_EQ(lines, height);
        const std::string expected = ovtest::ReadFileBytes(fFolder.File(name + ".rows"));
        EXPECT_TRUE(rows == Bytes(expected.begin(), expected.end()));
    }
    EXPECT_EQ(seen, 21);
}

// CMYK with an alpha channel as ImageMagick writes it (run-length, a
// negative layer count and no channel resources), against its own reading
// of the merged image; and psd-tools' 8-bit fixtures against it too.
TEST_F(PsdPictureSourceTest, ImageMagickReadsTheMergedImageAsWeDo) {
    if (!ovtest::HaveTool("convert")) GTEST_SKIP() << "ImageMagick is missing";
    Bytes pixels;
    for (size_t i = 0; i < 37 * 23 * 5; ++i) pixels.push_back(static_cast<uint8_t>(i * 131 / 7 + i / 37));
    WriteFile(fFolder.File("in.cmyka"), pixels);
    const std::string path = fFolder.File("magick.psd");
    ASSERT_EQ(ovtest::RunTool({"convert", "-size", "37x23", "-depth", "8", "cmyka:" + fFolder.File("in.cmyka"),
                               "-compress", "RLE", path}),
              0);
    auto source = Open(path);
    EXPECT_EQ(source->GetColorSpace(), kPictureInks);
    EXPECT_EQ(source->GetColorChannelCount(), 4);
    EXPECT_EQ(source->GetAlphaChannelCount(), 1);
    EXPECT_EQ(source->GetChannelInfo(4).GetType(), ChannelInfo::kExtraAlpha1);
    const std::string magick = ToolOutput({"convert", path + "[0]", "-depth", "8", "cmyka:-"});
    EXPECT_EQ(ReadAllLines(*source), Bytes(magick.begin(), magick.end()));
    EXPECT_EQ(ReadAllLines(*source), pixels);

    ASSERT_EQ(ovtest::RunTool({kPython, ovtest::SourceFile("editor/KvelImg/Tests/make_psd_fixtures.py"),
                               fFolder.Path()}),
              0);
    for (const auto& [name, format] : std::vector<std::pair<std::string, std::string>>{
             {"cmyk8", "cmyk:-"}, {"rgb8", "rgb:-"}, {"gray8", "gray:-"}, {"cmyk16", "cmyk:-"}, {"rgb16", "rgb:-"}}) {
        SCOPED_TRACE(name);
        const std::string file = fFolder.File(name + ".psd");
        const bool wide = name.find("16") != std::string::npos;
        const std::string theirs =
            ToolOutput({"convert", file + "[0]", "-endian", "MSB", "-depth", wide ? "16" : "8", format});
        EXPECT_EQ(ReadAllLines(*Open(file)), Bytes(theirs.begin(), theirs.end()));
    }
}

// The clipping path's anchors, in pixels, against ImageMagick's rendering of
// the same resource as an SVG path.
TEST_F(PsdPictureSourceTest, TheClippingPathIsImageMagicksPath) {
    if (!ovtest::HaveTool("identify")) GTEST_SKIP() << "ImageMagick is missing";
    ASSERT_EQ(ovtest::RunTool({kPython, ovtest::SourceFile("editor/KvelImg/Tests/make_psd_fixtures.py"),
                               fFolder.Path()}),
              0);
    const std::string file = fFolder.File("rgb8.psd");
    const std::string svg = ToolOutput({"identify", "-format", "%[8BIM:1999,2998:#1]", file});
    const size_t d = svg.find(" d=\"");
    ASSERT_NE(d, std::string::npos);
    std::istringstream in(svg.substr(d + 4, svg.find('"', d + 4) - d - 4));
    std::vector<ClipPathPoint> theirs;
    std::string word;
    while (in >> word) {
        const int pairs = word == "C" ? 3 : word == "M" || word == "L" ? 1 : 0;
        ClipPathPoint p;
        for (int i = 0; i < pairs; ++i) in >> p.x >> p.y;
        if (pairs) theirs.push_back(p);
    }
    PhotoshopImageStream reader{KvelSys::FileSpec(file)};
    std::vector<ClipPathPoint> ours;
    const auto& segments = reader.GetInfo().GetClipPath().GetSegments();
    ASSERT_FALSE(segments.empty());
    ours.push_back(segments.front().start);
    for (const ClipPathSegment& s : segments)
        if (s.kind != ClipPathSegment::kClose) ours.push_back(s.end);
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        EXPECT_NEAR(ours[i].x * reader.GetWidth(), theirs[i].x, 1e-5 * reader.GetWidth()) << i;
        EXPECT_NEAR(ours[i].y * reader.GetHeight(), theirs[i].y, 1e-5 * reader.GetHeight()) << i;
    }
    // A closed subpath of three knots: the move, two curves, the curve back
    // and the close, no line.
    ASSERT_EQ(segments.size(), 4u);
    EXPECT_EQ(segments[2].kind, ClipPathSegment::kCurve);
    EXPECT_EQ(segments[3].kind, ClipPathSegment::kClose);
}

TEST_F(PsdPictureSourceTest, NamesKindsAndDisplayColoursOfTheFixtures) {
    ASSERT_EQ(ovtest::RunTool({kPython, ovtest::SourceFile("editor/KvelImg/Tests/make_psd_fixtures.py"),
                               fFolder.Path()}),
              0);
    // Unicode names replace the case-folded ones; the spot comes before
    // the alpha channel that the display information lists first.
    auto spot = Open(fFolder.File("cmykalphaspot.psd"));
    EXPECT_EQ(Names(*spot),
              (std::vector<uni16string>{u"Cyan", u"Magenta", u"Yellow", u"Black", u"PANTONE 485 C", u"Mask"}));
    EXPECT_EQ(spot->GetChannelInfo(4).GetType(), ChannelInfo::kColor);
    EXPECT_EQ(spot->GetChannelInfo(5).GetType(), ChannelInfo::kExtraAlpha3);
    EXPECT_EQ(spot->GetChannelInfo(4).HasDisplayColor(), 1);
    // Stored inverted: 65535, 0, 0, 65535 is magenta and yellow.
    EXPECT_EQ(spot->GetChannelInfo(4).GetDisplayColor().GetCmyk(), (std::vector<float>{0, 1, 1, 0}));
    auto cmyk = Open(fFolder.File("cmyk8.psd"));
    EXPECT_EQ(cmyk->GetColorSpace(), kPictureCmyk);
    EXPECT_EQ(Names(*cmyk), (std::vector<uni16string>{u"Cyan", u"Magenta", u"Yellow", u"Black"}));
    EXPECT_EQ(Open(fFolder.File("rgbalpha.psd"))->GetChannelInfo(3).GetType(), ChannelInfo::kAlpha);
    auto gray = Open(fFolder.File("gray8.psd"));
    EXPECT_EQ(gray->GetChannelName(0), u"Gray");
    EXPECT_EQ(gray->GetChannelInfo(0).GetName(), u"Black");
    EXPECT_DOUBLE_EQ(gray->GetHorizontalResolution(), 225.0);
    EXPECT_DOUBLE_EQ(Open(fFolder.File("gray16.psd"))->GetVerticalResolution(), 300.0);
    auto grayAlpha = Open(fFolder.File("grayalpha.psd"));
    EXPECT_EQ(Names(*grayAlpha), (std::vector<uni16string>{u"Black", u"Mask"}));
    auto indexed = Open(fFolder.File("indexed8.psd"));
    EXPECT_EQ(Names(*indexed), (std::vector<uni16string>{u"Channel 1", u"Channel 2", u"Channel 3"}));
    ASSERT_TRUE(indexed->GetColorTable());
    EXPECT_EQ(indexed->GetColorTable()->GetEntries(), 256);
    EXPECT_TRUE(Open(fFolder.File("rgb16.psd"))->GetIccProfile());
    EXPECT_FALSE(Open(fFolder.File("rgb8.psd"))->GetIccProfile());
    KvelObj::Initialize();
    std::unique_ptr<KvelObj::Compound> clip(Open(fFolder.File("rgb8.psd"))->GetClipPath());
    EXPECT_TRUE(clip);
    EXPECT_EQ(Open(fFolder.File("cmyk8.psd"))->GetClipPath(), nullptr);
    EXPECT_EQ(Names(*Open(fFolder.File("multi8.psd"))), (std::vector<uni16string>{u"Gold", u"Silver"}));
}

TEST_F(PsdPictureSourceTest, TheReaderDescribesTheFile) {
    PsdSpec spec;
    spec.channels = 4;
    spec.mode = 4;
    spec.resources = Join({Resource(1006, "", Prefixed({"Gold", "gold", "Mask"})),
                           Resource(1007, "", Join({Display(2, {0, 0, 65535, 0}, 2), Display(2, {0, 0, 0, 0}, 2)})),
                           Resource(2000, "Short", Bytes(25, 0))});
    spec.channels = 5;
    PhotoshopImageStream reader(Write("r.psd", PsdFile(spec)));
    EXPECT_EQ(reader.GetColorModel(), Separations);
    // "gold" is "Gold" case aside: one channel.
    ASSERT_EQ(reader.GetInfo().GetChannels().size(), 5u);
    EXPECT_EQ(reader.GetInfo().GetChannels()[4].name, u"Gold");
    EXPECT_EQ(reader.GetInfo().GetChannels()[4].kind, KvelSys::KvelImageInfo::Spot);
    EXPECT_TRUE(reader.GetInfo().GetClipPath().IsEmpty());
    EXPECT_EQ(reader.GetRowBytes(), 25);
    Bytes row(25);
    EXPECT_TRUE(reader.AdvanceRows(3));
    EXPECT_TRUE(reader.ReadRow(row.data()));
    EXPECT_FALSE(reader.ReadRow(row.data()));
    EXPECT_EQ(reader.GetCurrentRow(), 4u);
    EXPECT_FALSE(reader.AdvanceRows(1));
    EXPECT_EQ(reader.GetCurrentRow(), 4u);
    EXPECT_TRUE(reader.SetRow(0));
    const std::vector<uint8_t>* first = reader.ReadRowToBuffer();
    ASSERT_NE(first, nullptr);
    // The first bytes of the planes' rows, inverted: 0, then 20 × 7.
    EXPECT_EQ((*first)[0], 255);
    EXPECT_EQ((*first)[1], static_cast<uint8_t>(~(20 * 7)));
    EXPECT_EQ((*reader.ReadRowToBuffer())[0], static_cast<uint8_t>(~(5 * 7)));
}

// A spot given in Lab (L 50, a and b 0) shows as a middle gray.
TEST_F(PsdPictureSourceTest, ALabSpotColourIsConvertedForDisplay) {
    kvelimgtest::PushResources();
    PsdSpec spec;
    spec.channels = 5;
    spec.mode = 4;
    spec.resources = Join({Resource(1006, "", Prefixed({"Gray Spot"})),
                           Resource(1007, "", Display(7, {5000, 0, 0, 0}, 2))});
    PsdPictureSource source(Write("lab.psd", PsdFile(spec)));
    const ChannelInfo info = source.GetChannelInfo(4);
    ASSERT_EQ(info.GetDisplayColor().GetRgb().size(), 3u);
    for (float v : info.GetDisplayColor().GetRgb()) {
        EXPECT_GT(v, 0.3f);
        EXPECT_LT(v, 0.7f);
    }
    const std::vector<float>& cmyk = info.GetDisplayColor().GetCmyk();
    ASSERT_EQ(cmyk.size(), 4u);
    EXPECT_GT(cmyk[0] + cmyk[1] + cmyk[2] + cmyk[3], 0.2f);
}

TEST_F(PsdPictureSourceTest, RefusalsWhenMade) {
    gDebugMessages.clear();
    const KvelSys::DebugPrintfHook previous = KvelSys::SetDebugPrintfHook(CollectDebug);
    const auto with = [](auto change) {
        PsdSpec spec;
        change(spec);
        return PsdFile(spec);
    };
    const struct {
        const char* label;
        Bytes file;
        const char16_t* refusal;
    } rows[] = {
        {"version 2", with([](PsdSpec& s) { s.version = 2; }), u"PSD UNKNOWN VERSION"},
        {"8BPX", with([](PsdSpec& s) { s.signature = "8BPX"; }), u"PSD INCORRECT HEADER"},
        {"depth 12", with([](PsdSpec& s) { s.depth = 12; }), u"UNSUPPORTED BIT DEPTH"},
        {"depth 24", with([](PsdSpec& s) { s.depth = 24; }), u"UNSUPPORTED BIT DEPTH"},
        {"1-bit gray of 2", with([](PsdSpec& s) { s.depth = 1, s.mode = 1, s.channels = 2; }), u"UNSUPPORTED COLOR MODE"},
        {"bitmap", with([](PsdSpec& s) { s.mode = 0; }), u"UNSUPPORTED COLOR MODE"},
        {"duotone", with([](PsdSpec& s) { s.mode = 8; }), u"UNSUPPORTED COLOR MODE"},
        {"rgb spot", with([](PsdSpec& s) {
             s.channels = 4;
             s.resources = Join({Resource(1006, "", Prefixed({"Gold"})), Resource(1007, "", Display(2, {}, 2))});
         }),
         u"UNSUPPORTED RGB WITH SPOTS"},
        {"lab alpha", with([](PsdSpec& s) {
             s.channels = 4, s.mode = 9;
             s.resources = Join({Resource(1006, "", Prefixed({"Mask"})), Resource(1007, "", Display(0, {}, 0))});
         }),
         u"UNSUPPORTED LAB WITH ALPHA"},
        {"lab spot", with([](PsdSpec& s) {
             s.channels = 4, s.mode = 9;
             s.resources = Join({Resource(1006, "", Prefixed({"Gold"})), Resource(1007, "", Display(7, {}, 2))});
         }),
         u"UNSUPPORTED LAB WITH SPOTS"},
        {"display first", with([](PsdSpec& s) { s.resources = Resource(1007, "", Display(0, {}, 0)); }),
         u"UNKOWN ERROR"},
        {"zip", with([](PsdSpec& s) { s.compression = 2; }), u"UNSUPPORTED COMPRESSION"},
        {"no 8BIM", with([](PsdSpec& s) { s.resources = Bytes(12, 'x'); }), u"PSD INCORRECT HEADER"},
        {"short resolution", with([](PsdSpec& s) { s.resources = Resource(1005, "", Bytes(8, 0)); }),
         u"PSD INCORRECT HEADER"},
        {"65535 channels", with([](PsdSpec& s) { s.channels = 65535; s.data = {0}; }), u"UNSUPPORTED PSD"},
        {"57 channels", with([](PsdSpec& s) { s.channels = 57; s.data = {0}; }), u"UNSUPPORTED PSD"},
        {"width 2^31", with([](PsdSpec& s) { s.width = 0x80000000u; s.data = {0}; }), u"UNSUPPORTED PSD"},
        {"height 30001", with([](PsdSpec& s) { s.height = 30001; s.data = {0}; }), u"UNSUPPORTED PSD"},
        {"palette of 767", with([](PsdSpec& s) { s.mode = 2, s.channels = 1, s.colorData = Bytes(767, 1); }),
         u"UNSUPPORTED PSD"},
        {"resource size 0xFFFFFFFF",
         with([](PsdSpec& s) { s.resources = Resource(1005, "", Bytes(16, 0), 0xFFFFFFFF); }), u"UNKOWN ERROR"},
        {"run-length counts past the end", with([](PsdSpec& s) {
             s.compression = 1;
             for (int i = 0; i < 12; ++i) Put16(s.data, 0xFFFF);
         }),
         u"UNEXPECTED END OF FILE"},
        {"raw rows past the end", with([](PsdSpec& s) { s.data = {0}; s.width = 100; }), u"UNEXPECTED END OF FILE"},
        {"colour data past the end", with([](PsdSpec& s) { s.colorData = Bytes(4, 0); }), u"(none)"},
    };
    const int descriptors = OpenDescriptors();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(Opening(Write("bad.psd", row.file)), row.refusal);
    }
    EXPECT_EQ(OpenDescriptors(), descriptors);
    KvelSys::SetDebugPrintfHook(previous);
    EXPECT_NE(std::find(gDebugMessages.begin(), gDebugMessages.end(),
                        "Unknown compression mode 2 in PhotoShop image file"),
              gDebugMessages.end());
    EXPECT_EQ(Refusal([] { RefusePhotoshopFile(14); }), u"");
    EXPECT_EQ(Refusal([] { RefusePhotoshopFile(0); }), u"UNKOWN ERROR");
}

// A Unicode name count of 2^31 and names that run past their resource end
// the names, not the file.
TEST_F(PsdPictureSourceTest, NameCountsPastTheResourceEndTheNames) {
    PsdSpec spec;
    spec.channels = 4;
    spec.mode = 4;
    Bytes names;
    Put32(names, 0x80000000u);
    names.resize(12, 0);
    spec.resources = Join({Resource(1006, "", Prefixed({"Gold"})), Resource(1045, "", names)});
    PsdPictureSource source(Write("n.psd", PsdFile(spec)));
    EXPECT_EQ(source.GetChannelCount(), 4);
}

// Every file cut at every eighth of its length, then a byte short: a
// refusal or fewer rows, never more memory or open files than a file's worth.
TEST_F(PsdPictureSourceTest, CutFilesEndInARefusalOrShortStreams) {
    ASSERT_EQ(ovtest::RunTool({kPython, ovtest::SourceFile("editor/KvelImg/Tests/make_psd_fixtures.py"),
                               fFolder.Path()}),
              0);
    std::istringstream manifest(ovtest::ReadFileBytes(fFolder.File("manifest.txt")));
    std::string line;
    const int descriptors = OpenDescriptors();
    const int64_t rise = PeakRiseOf([&] {
        while (std::getline(manifest, line)) {
            const std::string name = line.substr(0, line.find(' '));
            const std::string whole = ovtest::ReadFileBytes(fFolder.File(name + ".psd"));
            for (size_t eighth = 0; eighth <= 8; ++eighth) {
                SCOPED_TRACE(name + " cut " + std::to_string(eighth));
                const size_t cut = eighth == 8 ? whole.size() - 1 : whole.size() * eighth / 8;
                WriteFile(fFolder.File("cut.psd"), whole.substr(0, cut));
                const uni16string refusal = Refusal([&] {
                    PsdPictureSource source(KvelSys::FileSpec(fFolder.File("cut.psd")));
                    int32_t lines = 0;
                    ReadAllLines(source, &lines);
                    EXPECT_LT(lines, source.GetHeight());
                });
                EXPECT_TRUE(refusal == u"UNEXPECTED END OF FILE" || refusal == u"PSD INCORRECT HEADER" ||
                            refusal == u"UNKOWN ERROR" || refusal == u"(none)")
                    << std::string(refusal.begin(), refusal.end());
            }
        }
    });
    EXPECT_LT(rise, int64_t(64) << 20);
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST_F(PsdPictureSourceTest, ALockedFileCannotBeOpened) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const KvelSys::FileSpec spec = Write("locked.psd", PsdFile(PsdSpec()));
    chmod(fFolder.File("locked.psd").c_str(), 0);
    EXPECT_EQ(Opening(spec), u"UNABLE TO OPEN");
}

TEST_F(PsdPictureSourceTest, RunLengthHeadersOfMinus128DoNothing) {
    PsdSpec spec;
    spec.channels = 1;
    spec.mode = 1;
    spec.width = 3;
    spec.height = 1;
    spec.compression = 1;
    // -128, then a run of three 9s.
    Put16(spec.data, 3);
    spec.data.insert(spec.data.end(), {0x80, 0xFE, 9});
    PsdPictureSource source(Write("rle.psd", PsdFile(spec)));
    EXPECT_EQ(ReadAllLines(source), (Bytes{9, 9, 9}));
    // A run past the row fails the row.
    spec.data = {};
    Put16(spec.data, 2);
    spec.data.insert(spec.data.end(), {0xFC, 9});
    PsdPictureSource longer(Write("rle2.psd", PsdFile(spec)));
    int32_t lines = 0;
    ReadAllLines(longer, &lines);
    EXPECT_EQ(lines, 0);
}

}  // namespace
