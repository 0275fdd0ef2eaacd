// The object blender: its shared operations, pages rendered against
// Ghostscript (paths, strokes, text, clips, forms, transparency groups,
// tiling and shading patterns, shadings), the painting rules checked on the
// raster's values (overprint, fill under stroke, text knockout, selection)
// and hostile pages that must end in an engine exception or render within
// bounds.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BlenderTestSupport.h"
#include "GOContentEntryGuard.h"
#include "GOObjectFactory.h"
#include "GOPath.h"
#include "GOStandardFontMetrics.h"
#include "GprBlenderPainting.h"
#include "GprClipTestSupport.h"
#include "GprSimpleException.h"
#include "OvTestSupport.h"
#include "RasterTestSupport.h"
#include "RessImpl.h"
#include "VOZOrivuException.h"

using VOZOrivu::Private::RessHandle;
using VOZOrivu::Private::RessRect;

namespace {

using blendtest::BlendPdf;
using blendtest::Stream;

using blendtest::BlendFixture;

// FirstChar, LastChar and Widths of codes 32 to 126 as a standard font
// gives them.
std::string StandardWidths(const std::string& standard) {
    const GOStandardFontMetrics* metrics = GOStandardFontMetrics::Get(standard);
    std::string widths = "/FirstChar 32 /LastChar 126 /Widths [";
    for (int32_t code = 32; code <= 126; ++code) {
        double w = 0;
        if (metrics) metrics->WidthOfCode(code, w);
        widths += " " + std::to_string(static_cast<int32_t>(w));
    }
    return widths + " ]";
}

const std::string kStar = "100 190 m 159 10 l 5 120 l 195 120 l 41 10 l h ";
const std::string kCircle = "100 160 m 133 160 160 133 160 100 c 160 67 133 40 100 40 c 67 40 40 67 40 100 c "
                            "40 133 67 160 100 160 c h ";

// Bytes of mesh data: every value one byte.
std::string MeshBytes(const std::vector<int>& values) {
    std::string bytes;
    for (int v : values) bytes += static_cast<char>(static_cast<uint8_t>(v));
    return bytes;
}

// Meshes of types 4 to 7 in an Indexed space without functions: their
// vertices carry indexes (Decode 0 to 3, so byte 85 k is index k), looked
// up before the triangles are shaded.
std::map<int, std::string> IndexedMeshes() {
    const std::string indexed = "/ColorSpace [/Indexed /DeviceRGB 3 <FF000000FF000000FFFFFF00>] "
                                "/BitsPerCoordinate 8 /BitsPerComponent 8 ";
    const std::string free = MeshBytes({0, 10, 10, 0, 0, 100, 10, 85, 0, 10, 100, 170, 0, 110, 110, 255, 0, 200,
                                        110, 85, 0, 110, 200, 0});
    const std::string lattice = MeshBytes({10, 110, 0, 55, 110, 85, 100, 110, 170, 10, 200, 255, 55, 200, 170, 100,
                                           200, 85});
    // Patches of types 6 and 7, their corners indexes 0 to 3: inside a
    // patch the colours lie between the four colours the corners look up.
    const std::string coons = MeshBytes({0,   110, 10,  110, 23,  110, 36, 110, 49, 138, 49, 166, 49, 194, 49,
                                         194, 36,  194, 23,  194, 10,  166, 10, 138, 10, 0,  85, 170, 255});
    const std::string tensor =
        MeshBytes({0,   110, 58,  110, 71,  110, 84,  110, 97,  138, 97,  166, 97, 194, 97, 194, 84, 194, 71,
                   194, 58,  166, 58,  138, 58,  138, 71,  138, 84,  166, 84,  166, 71, 0,   85, 170, 255});
    return {{6, Stream("/ShadingType 4 /BitsPerFlag 8 /Decode [0 255 0 255 0 3] " + indexed, free)},
            {7, Stream("/ShadingType 5 /VerticesPerRow 3 /Decode [0 255 0 255 0 3] " + indexed, lattice)},
            {8, Stream("/ShadingType 6 /BitsPerFlag 8 /Decode [0 255 0 255 0 3] " + indexed, coons)},
            {9, Stream("/ShadingType 7 /BitsPerFlag 8 /Decode [0 255 0 255 0 3] " + indexed, tensor)}};
}

std::vector<BlendFixture> OracleFixtures() {
    const std::string form = "/XObject << /Fm 6 0 R >>";
    const std::string square = "0 0 1 rg 0 0 50 50 re f 1 0 0 rg 10 10 30 30 re f";
    return {
        {"fill-stroke", "0 0 1 rg 1 0 0 RG 12 w 30 30 140 100 re B", "", {}},
        {"star-evenodd", "0.2 0.6 0.2 rg " + kStar + "f*", "", {}},
        {"star-nonzero-gray", "0.3 g " + kStar + "f", "", {}},
        {"circle-stroke", "0 0.5 1 RG 6 w 1 J 1 j " + kCircle + "S", "", {}},
        {"dashed", "0 0 0 RG 4 w [12 6] 3 d 20 20 m 180 60 l 40 180 l S", "", {}},
        {"miter", "0.5 0 0.5 RG 10 w 0 j 20 100 m 100 120 l 180 100 l S 2 j 20 40 m 100 60 l 180 40 l S", "", {}},
        {"text-fill", "BT /F1 60 Tf 0 0.4 0 rg 10 80 Td (Hag) Tj ET", "", {}},
        // Spaces have no outline and are no missing glyphs.
        {"text-spaces", "BT /F1 30 Tf 0 0 0.5 rg 10 100 Td (Hi there, you) Tj 0 -40 Td ( a  b ) Tj ET", "", {}},
        // Small text and thin strokes: glyphs take the pixels whose centres
        // they cover (with thin stems kept), pens under a pixel draw
        // one-pixel lines, as the peers draw them.
        {"text-small",
         "BT /F1 7 Tf 0 0 0 rg 5 200 Td 9 TL (Small print at seven points, with commas; digits 0123456789.) Tj "
         "/F1 5 Tf T* (Five-point text: the quick brown fox jumps over the lazy dog.) Tj "
         "/F1 9 Tf 0.3 0 0 rg T* (Nine points in red: AVWMQ&%@ kerning? gjpqy) Tj "
         "/F1 6.3 Tf 0.37 0 Td T* (Offset by a fraction of a pixel: abcdefghijklmnopqrstuvwxyz) Tj ET",
         "", {}},
        {"strokes-thin",
         "0 0 0 RG 0.1 w 10 20.3 m 200 20.3 l S 0.3 w 10 30.6 m 200 30.6 l S 0.5 w 10 40.5 m 200 40.5 l S "
         "0.7 w 10 50.9 m 200 50.9 l S 0.25 w 20.5 60 m 20.5 200 l S 0.6 w 40.8 60 m 40.8 200 l S "
         "0.4 w 60 60 m 200 190 l S 0.2 w 60 100 m 120 200 l 200 110 l S 0 w 30 10 m 200 15 l S "
         "0.5 w [3 2] 0 d 10 5.5 m 200 5.5 l S [] 0 d "
         // Hatches two and three pixels apart, lines on pixel edges.
         "0.5 w 10 150 m 100 150 l 10 152 m 100 152 l 10 154 m 100 154 l 10 156 m 100 156 l "
         "10 158 m 100 158 l 10 160 m 100 160 l 10 162 m 100 162 l 10 164 m 100 164 l "
         "10 166 m 100 166 l 10 168 m 100 168 l S "
         "0.3 w 110 150 m 110 170 l 113 150 m 113 170 l 116 150 m 116 170 l "
         "119 150 m 119 170 l 122 150 m 122 170 l 125 150 m 125 170 l 128 150 m 128 170 l "
         "131 150 m 131 170 l 134 150 m 134 170 l 137 150 m 137 170 l S",
         "", {}},
        // Unembedded fonts that are no standard font are drawn with the
        // standard font of their kind.
        {"text-unembedded", "/Fm Do", form,
         {{6, Stream("/Type /XObject /Subtype /Form /BBox [0 0 216 216] /Resources << /Font << /F2 7 0 R /F3 9 0 R "
                     "/F4 11 0 R >> >>",
                     "BT /F2 24 Tf 10 170 Td (Arial, Bold) Tj /F3 20 Tf 0 -50 Td (Monospaced) Tj "
                     "/F4 22 Tf 0 -50 Td (A serif font) Tj ET")},
          {7, "<< /Type /Font /Subtype /TrueType /BaseFont /Arial,Bold /Encoding /WinAnsiEncoding "
              "/FontDescriptor 8 0 R " + StandardWidths("Helvetica-Bold") + " >>"},
          {8, "<< /Type /FontDescriptor /FontName /Arial,Bold /Flags 32 /ItalicAngle 0 /FontBBox [0 0 1000 1000] "
              "/Ascent 900 /Descent -200 /CapHeight 700 /StemV 120 >>"},
          {9, "<< /Type /Font /Subtype /TrueType /BaseFont /CourierNewPSMT /Encoding /WinAnsiEncoding "
              "/FontDescriptor 10 0 R " + StandardWidths("Courier") + " >>"},
          {10, "<< /Type /FontDescriptor /FontName /CourierNewPSMT /Flags 33 /ItalicAngle 0 /FontBBox [0 0 600 800] "
               "/Ascent 800 /Descent -200 /CapHeight 600 /StemV 80 >>"},
          {11, "<< /Type /Font /Subtype /Type1 /BaseFont /Georgia-Italic /Encoding /WinAnsiEncoding "
               "/FontDescriptor 12 0 R " + StandardWidths("Times-Italic") + " >>"},
          {12, "<< /Type /FontDescriptor /FontName /Georgia-Italic /Flags 98 /ItalicAngle -12 "
               "/FontBBox [0 0 1000 1000] /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >>"}}},
        {"mesh-indexed", "/S4 sh /S5 sh /S6 sh /S7 sh", "/Shading << /S4 6 0 R /S5 7 0 R /S6 8 0 R /S7 9 0 R >>",
         IndexedMeshes()},
        {"text-stroke", "BT /F1 70 Tf 1 Tr 2 w 0 0 1 RG 10 60 Td (OK) Tj ET", "", {}},
        {"text-rotated", "BT /F1 50 Tf 0.7071 0.7071 -0.7071 0.7071 60 30 Tm 0.6 0 0 rg (Rot) Tj ET", "", {}},
        {"clip", "q " + kCircle + "W n 0.9 0.1 0.1 rg 0 0 200 200 re f Q", "", {}},
        {"alpha", "/G1 gs 1 0 0 rg 20 20 120 120 re f 0 0 1 rg 60 60 120 120 re f",
         "/ExtGState << /G1 << /ca 0.5 >> >>", {}},
        {"form-scaled", "q 20 20 m 180 20 l 100 180 l h W n /Fm Do Q 1 0 0 1 100 0 cm /Fm Do", form,
         {{6, Stream("/Type /XObject /Subtype /Form /BBox [0 0 60 60] /Matrix [2 0 0 2 0 0]", square)}}},
        {"group-multiply",
         "0 1 0 rg 10 10 180 60 re f /G1 gs /Fm Do", form + " /ExtGState << /G1 << /BM /Multiply >> >>",
         {{6, Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency >>",
                     "0 0 1 rg 20 20 80 120 re f 1 0 0 rg 80 40 100 100 re f")}}},
        {"group-alpha",
         "0 1 0 rg 10 10 180 60 re f /G1 gs /Fm Do", form + " /ExtGState << /G1 << /ca 0.6 >> >>",
         {{6, Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency /I true >>",
                     "0 0 1 rg 20 20 80 120 re f 1 0 0 rg 80 40 100 100 re f")}}},
        {"group-knockout",
         "0 1 0 rg 10 10 180 60 re f /Fm Do", form + " /ExtGState << /G1 << /ca 0.5 >> >>",
         {{6, Stream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << /ExtGState << /G1 << /ca 0.5 "
                     ">> >> >> /Group << /S /Transparency /K true >>",
                     "/G1 gs 0 0 1 rg 20 20 80 120 re f 1 0 0 rg 60 40 100 100 re f")}}},
        {"blend-screen", "0 0.5 1 rg 10 10 180 100 re f /G1 gs 1 0.5 0 rg 60 60 120 120 re f",
         "/ExtGState << /G1 << /BM /Screen >> >>", {}},
        {"tiling-colored", "/Pattern cs /P1 scn 10 10 180 180 re f", "/Pattern << /P1 6 0 R >>",
         {{6, Stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 25 /YStep 25 "
                     "/Matrix [1 0 0 1 3 7] /Resources << >>",
                     "1 0 0 rg 0 0 10 10 re f 0 0 1 rg 10 10 10 10 re f")}}},
        {"tiling-uncolored", "/CS1 cs 0 0.6 0 /P1 scn " + kCircle + "f",
         "/Pattern << /P1 6 0 R >> /ColorSpace << /CS1 [/Pattern /DeviceRGB] >>",
         {{6, Stream("/PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 16 16] /XStep 16 /YStep 16 "
                     "/Resources << >>",
                     "0 0 1 rg 2 2 8 8 re f 12 12 m 16 8 l 16 16 l h f")}},
         // At 150 dpi the cells fall between pixels: the peers place them
         // apart (gs and mutool agree on 91% of the page).
         0.98},
        {"shading-axial", "q 20 20 160 160 re W n /Sh1 sh Q", "/Shading << /Sh1 6 0 R >>",
         {{6, "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [20 0 180 0] /Extend [true true] /Function "
              "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>"}}},
        {"shading-pattern-radial", "/Pattern cs /P1 scn 10 10 180 180 re f", "/Pattern << /P1 6 0 R >>",
         {{6, "<< /PatternType 2 /Matrix [1 0 0 1 20 0] /Shading << /ShadingType 3 /ColorSpace /DeviceRGB "
              "/Coords [80 100 0 80 100 70] /Extend [false true] /Function << /FunctionType 2 /Domain [0 1] "
              "/C0 [1 1 0] /C1 [0 0.5 0] /N 1 >> >> >>"}}},
    };
}

using GprObjectBlenderTest = blendtest::BlenderPageTest;

}  // namespace

TEST_F(GprObjectBlenderTest, BlendModeIndexTakesTheFirstKnownName) {
    const std::vector<std::pair<std::vector<std::string>, int32_t>> cases = {
        {{}, 0},           {{"Foo"}, 0},          {{"Foo", "Screen"}, 2}, {{"Normal"}, 0},
        {{"Compatible"}, 0}, {{"Multiply"}, 1},     {{"Overlay"}, 3},      {{"Darken"}, 4},
        {{"Lighten"}, 5},  {{"ColorDodge"}, 6},   {{"ColorBurn"}, 7},    {{"HardLight"}, 8},
        {{"SoftLight"}, 9}, {{"Difference"}, 10}, {{"Exclusion"}, 11},   {{"Hue"}, 12},
        {{"Saturation"}, 13}, {{"Color"}, 14},    {{"Luminosity"}, 15},  {{"Luminosity", "Hue"}, 15}};
    for (const auto& c : cases) {
        GTable<GBuffer> names;
        for (const std::string& name : c.first) names.Append(GBuffer(name.data(), static_cast<int32_t>(name.size())));
        EXPECT_EQ(GprBlendModeIndex(names), c.second) << (c.first.empty() ? "empty" : c.first.back());
    }
}

TEST_F(GprObjectBlenderTest, DeviceMatrixAndRectangles) {
    const GMatrixBase<double> m = GprDeviceMatrixOfBox(0, 792, 72);
    EXPECT_DOUBLE_EQ(m.a * 0 + m.c * 792 + m.e, 0);
    EXPECT_DOUBLE_EQ(m.b * 0 + m.d * 792 + m.f, 0);
    EXPECT_DOUBLE_EQ(m.a * 612 + m.c * 0 + m.e, 612);
    EXPECT_DOUBLE_EQ(m.b * 612 + m.d * 0 + m.f, 792);
    const GMatrixBase<double> h = GprDeviceMatrixOfBox(10, 100, 144);
    EXPECT_DOUBLE_EQ(h.a * 10 + h.e, 0);
    EXPECT_DOUBLE_EQ(h.d * 50 + h.f, 100);
    // Intersections; touching rectangles keep their empty edge.
    const GprRect a{0, 0, 10, 10};
    EXPECT_TRUE((GprIntersectRects(a, GprRect{5, 5, 20, 20}) == GprRect{5, 5, 10, 10}));
    EXPECT_TRUE((GprIntersectRects(a, GprRect{20, 20, 30, 30}) == GprRect{0, 0, 0, 0}));
    EXPECT_TRUE((GprIntersectRects(a, GprRect{10, 0, 20, 10}) == GprRect{10, 0, 10, 10}));
    // Device boxes truncate toward zero; covering boxes take every pixel
    // touched; edges beyond the int range stop inside it; an edge that is
    // no number is refused.
    const GRectBase<double> fraction(0.5, -1.5, 10.7, 3.2);
    EXPECT_TRUE((GprDeviceBoxOf(fraction, GMatrixBase<double>()) == GprRect{0, -1, 10, 3}));
    EXPECT_TRUE((GprCoveringDeviceBoxOf(fraction, GMatrixBase<double>()) == GprRect{0, -2, 11, 4}));
    for (double edge : {1e30, 1e300}) {
        const GprRect huge = GprDeviceBoxOf(GRectBase<double>(-edge, 0, edge, 10), GMatrixBase<double>());
        EXPECT_LT(huge.x0, -2000000000);
        EXPECT_GT(huge.x1, 2000000000);
        EXPECT_FALSE(GprRaster::IsUnbounded(huge));
    }
    EXPECT_EQ(rastertest::ThrownId(
                  [&] { GprDeviceBoxOf(GRectBase<double>(0, 0, std::nan(""), 10), GMatrixBase<double>()); }),
              kGprRasterTooLarge);
    // Region subtraction.
    const RessHandle r = VOZOrivu::Private::MakeRectRegion(RessRect{0, 0, 10, 10});
    const RessHandle s = VOZOrivu::Private::MakeRectRegion(RessRect{0, 0, 5, 10});
    EXPECT_FALSE(VOZOrivu::SubtractRegions(RessHandle(), s, false));
    EXPECT_EQ(VOZOrivu::SubtractRegions(r, RessHandle(), false).get(), r.get());
    EXPECT_EQ(VOZOrivu::SubtractRegions(r, s, false)->Area(), 50);
}

TEST_F(GprObjectBlenderTest, PagesAgreeWithGhostscript) {
    if (!ovtest::HaveTool("gs")) GTEST_SKIP() << "Ghostscript not installed";
    ExpectAgreementWithGhostscript(OracleFixtures());
}

namespace {

// The values of pixel (x, y): planes, then shape and opacity ratio.
std::vector<double> At(const blendtest::Rendering& rendering, int32_t x, int32_t y) {
    if (!rendering.result.raster) return {};
    return blendtest::Values(*rendering.result.raster, x, y);
}

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, double tolerance,
                const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance) << what << " value " << i;
}

void ExpectValues(const std::vector<double>& got, const std::vector<double>& want, const std::string& what) {
    ExpectNear(got, want, 1e-6, what);
}

// The largest alpha (shape x ratio) of the raster.
double MaxAlpha(const GprRaster& raster) {
    GTable<double> pairs;
    raster.ReadShapeAndOpacity(0, raster.PixelCount(), pairs);
    double most = 0;
    for (int32_t i = 0; i + 1 < pairs.Count(); i += 2) most = std::max(most, pairs[i] * pairs[i + 1]);
    return most;
}

}  // namespace

// Device CMYK paints onto a CMYK page with cyan 1 under the overprint
// settings; a spot colour over cyan; RGB over spot ink.
TEST_F(GprObjectBlenderTest, OverprintDecidesWhichChannelsAPaintChanges) {
    const std::string cyan = "1 0 0 0 k 0 0 216 216 re f ";
    const std::string spot = "/CS1 cs 1 scn 0 0 216 216 re f ";
    const std::string resources = "/ExtGState << /OP1 << /OP true /op true /OPM 1 >> /OP0 << /OP true /op true "
                                  "/OPM 0 >> >> /ColorSpace << /CS1 [/Separation /Gold /DeviceCMYK << "
                                  "/FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.2 1 0] /N 1 >>] >>";
    struct Case {
        std::string name;
        std::string content;
        std::vector<double> want;  // C M Y K Gold shape ratio
    };
    const std::vector<Case> cases = {
        {"nonzero overprint keeps cyan", cyan + "/OP1 gs 0 0 0 1 k 0 0 100 100 re f", {1, 0, 0, 1, 0, 1, 1}},
        {"mode 0 paints every process channel", cyan + "/OP0 gs 0 0 0 1 k 0 0 100 100 re f", {0, 0, 0, 1, 0, 1, 1}},
        {"no overprint", cyan + "0 0 0 1 k 0 0 100 100 re f", {0, 0, 0, 1, 0, 1, 1}},
        {"spot over cyan keeps the process channels", cyan + "/OP1 gs " + spot, {1, 0, 0, 0, 1, 1, 1}},
        {"spot without overprint clears them", cyan + spot, {0, 0, 0, 0, 1, 1, 1}},
        {"RGB over spot keeps the spot", spot + "/OP1 gs 1 0 0 rg 0 0 100 100 re f", {0, 1, 1, 0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        GSharedObject<GprChannelSet> channels(new GprChannelSet());
        const std::string path = fScratch.File("op.pdf");
        gprtest::WriteFile(path, BlendPdf(c.content, resources));
        fPage = gprtest::OpenPage(path);
        ASSERT_TRUE(fPage.page);
        // The spot gets its channel as the page's colours are gathered.
        channels->AddSpotColorant(GBuffer("Gold"), nullptr, 0);
        blendtest::Rendering r = blendtest::RenderPage(*fPage.page, 72, CMYK(), false, channels.Get());
        ExpectValues(At(r, 50, 150), c.want, c.name);
    }
}

TEST_F(GprObjectBlenderTest, OverprintRecordsAndLayers) {
    GSharedObject<GprChannelSet> channels(new GprChannelSet());
    channels->AddSpotColorant(GBuffer("Gold"), nullptr, 0);
    GprRasterContext cmyk;
    cmyk.colorSpace = CMYK();
    cmyk.channels = channels;
    const GprOverprintInfo plain = GprBuildOverprintInfo(true, true, true, CMYK(), cmyk);
    EXPECT_EQ(plain.mode, GprOverprintInfo::kNonZero);
    const GprOverprintInfo shaded = GprBuildOverprintInfo(true, true, false, CMYK(), cmyk);
    EXPECT_EQ(shaded.mode, GprOverprintInfo::kPaintedFlags);
    EXPECT_EQ(shaded.processPainted.Count(), 4);
    EXPECT_EQ(shaded.spotPainted.Count(), 1);
    EXPECT_EQ(shaded.spotPainted[0], 0);
    EXPECT_EQ(GprBuildOverprintInfo(false, true, true, CMYK(), cmyk).mode, GprOverprintInfo::kNone);
    const GprOverprintInfo rgb = GprBuildOverprintInfo(true, true, true, RGB(), cmyk);
    EXPECT_EQ(rgb.mode, GprOverprintInfo::kPaintedFlags);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(rgb.processPainted[i], 1);
    // A layer only where overprint meets a blend mode other than Normal.
    GprRaster target;
    target.InitTransparent(GprRect{0, 0, 4, 4}, CMYK(), channels.Get());
    const auto budget = std::make_shared<GprRasterBudget>(GprRasterBudget::kDefaultLimit);
    EXPECT_TRUE(GprOverprintLayer(GprRect{0, 0, 4, 4}, 1, true, target, budget).HasLayer());
    EXPECT_FALSE(GprOverprintLayer(GprRect{0, 0, 4, 4}, 0, true, target, budget).HasLayer());
    EXPECT_FALSE(GprOverprintLayer(GprRect{0, 0, 4, 4}, 1, false, target, budget).HasLayer());
    EXPECT_EQ(budget->InUse(), 0);
}

// Pixels of the painting rules, on a CMYK page.
TEST_F(GprObjectBlenderTest, FillStrokeAndTextKnockout) {
    const std::string res = "/ExtGState << /S5 << /CA 0.5 >> /H << /ca 0.5 >> /HK << /ca 0.5 /TK false >> >>";
    // Stroke alpha 0.5 over an opaque fill: the fill is cut out under the
    // stroke, which shows the (transparent) backdrop, not the fill.
    blendtest::Rendering r = Render(BlendPdf("/S5 gs 1 0 0 0 k 0 1 0 0 K 20 w 50 50 100 100 re B", res), CMYK());
    ExpectValues(At(r, 100, 100), {1, 0, 0, 0, 1, 1}, "fill inside");
    ExpectValues(At(r, 50, 216 - 100), {0, 1, 0, 0, 1, 0.5}, "stroke over fill");
    // Opaque: the stroke area has the stroke colour only.
    r = Render(BlendPdf("1 0 0 0 k 0 1 0 0 K 20 w 50 50 100 100 re B", res), CMYK());
    ExpectValues(At(r, 50, 216 - 100), {0, 1, 0, 0, 1, 1}, "opaque stroke");
    // An overprinting stroke with the fill's alpha goes over the fill in one
    // layer with Normal, which is then multiplied: the fill's magenta shows
    // under the stroke's yellow, which overprints nonzero components only;
    // the layer's cyan, the backdrop's, is multiplied with it (as
    // Ghostscript's CMYK rendering has it: 191 of 255).
    const std::string multiply = "/ExtGState << /M << /OP true /OPM 1 /BM /Multiply >> >>";
    r = Render(BlendPdf("0.5 0 0 0 k 0 0 216 216 re f /M gs 0 1 0 0 k 0 0 1 0 K 20 w 50 50 100 100 re B", multiply),
               CMYK());
    ExpectValues(At(r, 50, 216 - 100), {0.75, 1, 1, 0, 1, 1}, "overprinting stroke over the fill");
    ExpectValues(At(r, 100, 100), {0.75, 1, 0, 0, 1, 1}, "fill multiplied");
    // A filled and stroked path with an empty stroke region paints its fill.
    r = Render(BlendPdf("1 0 0 0 k 0 1 0 0 K 20 w 50 50 100 100 re W n 0 0 m 0 216 l S 60 60 50 50 re B", res),
               CMYK());
    ExpectValues(At(r, 85, 216 - 85), {1, 0, 0, 0, 1, 1}, "fill without stroke");
    // Overlapping glyphs under alpha 0.5: with knockout each pixel is painted
    // once; without, the overlap is painted twice.
    const std::string glyphs = "BT /F1 120 Tf -50 Tc 1 0 0 0 k 10 60 Td (OO) Tj ET";
    r = Render(BlendPdf("/H gs " + glyphs, res), CMYK());
    ASSERT_TRUE(r.result.raster);
    EXPECT_NEAR(MaxAlpha(*r.result.raster), 0.5, 1e-9);
    r = Render(BlendPdf("/HK gs " + glyphs, res), CMYK());
    ASSERT_TRUE(r.result.raster);
    EXPECT_NEAR(MaxAlpha(*r.result.raster), 0.75, 1e-9);
    // A render mode that neither fills nor strokes paints nothing.
    r = Render(BlendPdf("BT /F1 120 Tf 3 Tr 10 60 Td (OO) Tj ET", res), CMYK());
    ASSERT_TRUE(r.result.raster);
    EXPECT_EQ(MaxAlpha(*r.result.raster), 0);
}

TEST_F(GprObjectBlenderTest, SelectionGatesPainting) {
    const std::string page = BlendPdf("1 0 0 0 k 0 0 216 216 re f");
    blendtest::Rendering r = Render(page, CMYK(), 72, true);
    ASSERT_TRUE(r.result.raster);
    EXPECT_EQ(MaxAlpha(*r.result.raster), 0);
    // Selected, it paints.
    ASSERT_EQ(fPage.elements.size(), 1u);
    fPage.elements[0]->PushSelection(true);
    r = blendtest::RenderPage(*fPage.page, 72, CMYK(), true);
    ASSERT_TRUE(r.result.raster);
    EXPECT_EQ(MaxAlpha(*r.result.raster), 1);
}

// A shading pattern paints the shading's Background outside the shading's
// coverage; the sh operator leaves those pixels untouched.
TEST_F(GprObjectBlenderTest, ShadingBackground) {
    const std::string shading = "/ShadingType 2 /ColorSpace /DeviceCMYK /Background [0 0 1 0] /Coords [50 0 100 0] "
                                "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0 0] /C1 [0 1 0 0] /N 1 >>";
    const std::string pattern = "/Pattern << /P1 << /PatternType 2 /Shading << " + shading + " >> >> >>";
    blendtest::Rendering r = Render(BlendPdf("/Pattern cs /P1 scn 0 0 216 216 re f", pattern), CMYK());
    ExpectValues(At(r, 20, 100), {0, 0, 1, 0, 1, 1}, "pattern outside coverage");
    ExpectNear(At(r, 50, 100), {1, 0, 0, 0, 1, 1}, 0.02, "pattern start");
    r = Render(BlendPdf("/Sh1 sh", "/Shading << /Sh1 << " + shading + " >> >>"), CMYK());
    ExpectValues(At(r, 20, 100), {0, 0, 0, 0, 0, 0}, "sh outside coverage");
    ExpectNear(At(r, 50, 100), {1, 0, 0, 0, 1, 1}, 0.02, "sh start");
    // A shading whose box misses the raster paints Background everywhere.
    const std::string away = "/Pattern << /P1 << /PatternType 2 /Shading << " + shading +
                             " /BBox [60 1000 90 1100] >> >> >>";
    r = Render(BlendPdf("/Pattern cs /P1 scn 0 0 216 216 re f", away), CMYK());
    ExpectValues(At(r, 60, 100), {0, 0, 1, 0, 1, 1}, "box outside");
}

// An uncoloured pattern paints its cell's shapes in the colour of its use.
TEST_F(GprObjectBlenderTest, UncolouredPatternTakesTheColourOfItsUse) {
    const std::map<int, std::string> cell = {
        {6, Stream("/PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Resources << >>",
                   "1 0 0 0 k 0 0 5 10 re f")}};
    blendtest::Rendering r = Render(
        BlendPdf("/CS1 cs 0 0 1 0 /P1 scn 0 0 216 216 re f",
                 "/Pattern << /P1 6 0 R >> /ColorSpace << /CS1 [/Pattern /DeviceCMYK] >>", cell),
        CMYK());
    ExpectValues(At(r, 2, 100), {0, 0, 1, 0, 1, 1}, "shape");
    ExpectValues(At(r, 7, 100), {0, 0, 0, 0, 0, 0}, "gap");
}

TEST_F(GprObjectBlenderTest, FormsOutsideTheRasterAreNotEntered) {
    // The form's content would end the rendering: an image without a
    // height.
    const std::map<int, std::string> form = {
        {6, Stream("/Type /XObject /Subtype /Form /BBox [0 0 50 50] /Resources << /XObject << /Im 7 0 R >> >>",
                   "40 0 0 40 5 5 cm /Im Do")},
        {7, Stream("/Type /XObject /Subtype /Image /Width 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                   std::string(1, '\0'))}};
    EXPECT_EQ(RenderFails(BlendPdf("1 0 0 1 500 500 cm /Fm Do", "/XObject << /Fm 6 0 R >>", form), CMYK()), 0);
    EXPECT_NE(RenderFails(BlendPdf("1 0 0 1 50 50 cm /Fm Do", "/XObject << /Fm 6 0 R >>", form), CMYK()), 0);
}

// A glyph that neither the font nor its stand-in has draws nothing and the
// page goes on: an unembedded font's code mapped to a glyph name no font
// has, and a code mapped to .notdef in the unembedded Helvetica (one that
// the program's own encoding leaves out too), beside a glyph that is drawn
// and a path after the text.
TEST_F(GprObjectBlenderTest, MissingGlyphDrawsNothing) {
    const std::string res = "/Font << /F1 5 0 R /F2 6 0 R /F3 7 0 R >>";
    const std::map<int, std::string> fonts = {
        {6, "<< /Type /Font /Subtype /Type1 /BaseFont /NoSuchFontAnywhere /FirstChar 0 /LastChar 255 "
            "/Encoding << /Differences [66 /noSuchGlyphAnywhere] >> >>"},
        {7, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
            "/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [1 /.notdef] >> >>"}};
    for (const auto& missing : {std::pair<const char*, const char*>{"/F2", "42"}, {"/F3", "01"}}) {
        const std::string font = missing.first;
        const std::string code = missing.second;
        SCOPED_TRACE(font);
        // Only the missing glyph: the text paints nothing.
        blendtest::Rendering r = Render(BlendPdf("BT " + font + " 100 Tf 5 60 Td <" + code + "> Tj ET", res, fonts),
                                        CMYK());
        ASSERT_TRUE(r.result.raster);
        EXPECT_EQ(MaxAlpha(*r.result.raster), 0);
        // The glyph after it is drawn in its place further on, and the path
        // after the text is painted.
        r = Render(BlendPdf("BT " + font + " 100 Tf 5 60 Td <" + code + "49> Tj ET 1 0 0 0 k 0 0 20 20 re f", res,
                            fonts),
                   CMYK());
        ASSERT_TRUE(r.result.raster);
        ExpectValues(At(r, 10, 216 - 10), {1, 0, 0, 0, 1, 1}, "path after the text");
        double inked = 0;
        for (int32_t x = 0; x < 216; ++x)
            for (int32_t y = 216 - 140; y < 216 - 60; ++y) inked += At(r, x, y).back() > 0.5 ? 1 : 0;
        EXPECT_GT(inked, 50) << "the I";
    }
}

// What arrives without a raster is skipped; a walk without content gives
// none.
TEST_F(GprObjectBlenderTest, NothingWithoutContent) {
    GprRasterContext context;
    context.colorSpace = CMYK();
    context.channels = GSharedObject<GprChannelSet>(new GprChannelSet());
    GprObjectBlender blender(GMatrixBase<double>(), GprRect{0, 0, 10, 10}, context);
    blender.SetRenderAll(true);
    GBuffer data;
    GOPath path;
    blender.VisitPath(&path);
    blender.VisitText(nullptr);
    blender.VisitShading(nullptr);
    blender.BeginForm(nullptr);
    const GprBlendResult result = blender.TakeResult();
    EXPECT_EQ(result.raster, nullptr);
    EXPECT_FALSE(result.IsOwned());
}

// Hostile pages end with an engine exception or render, in bounded memory.
TEST_F(GprObjectBlenderTest, HostilePages) {
    std::map<int, std::string> nested;
    const int32_t depth = 70;
    for (int32_t i = 0; i < depth; ++i) {
        const std::string next = i + 1 < depth ? "/Fm Do" : "0 0 0 1 k 0 0 10 10 re f";
        nested[6 + i] = Stream("/Type /XObject /Subtype /Form /BBox [0 0 216 216] /Group << /S /Transparency >> "
                               "/Resources << /XObject << /Fm " + std::to_string(7 + i) + " 0 R >> >>",
                               next);
    }
    struct Case {
        std::string name;
        std::string content;
        std::string resources;
        std::map<int, std::string> extra;
        std::vector<int32_t> outcomes;  // 0: renders; -1: any engine exception
        std::string media;
    };
    const std::string form = "/XObject << /Fm 6 0 R >>";
    const std::vector<Case> cases = {
        {"form paints itself", "/Fm Do", form,
         {{6, Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << /XObject << /Fm 6 0 R >> >>",
                     "0 0 0 1 k 0 0 10 10 re f /Fm Do")}},
         {0}, "0 0 216 216"},
        {"group paints itself", "/Fm Do", form,
         {{6, Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency >> "
                     "/Resources << /XObject << /Fm 6 0 R >> >>",
                     "0 0 0 1 k 0 0 10 10 re f /Fm Do")}},
         {0}, "0 0 216 216"},
        {"pattern uses itself", "/Pattern cs /P1 scn 0 0 216 216 re f", "/Pattern << /P1 6 0 R >>",
         {{6, Stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 "
                     "/Resources << /Pattern << /P1 6 0 R >> >>",
                     "/Pattern cs /P1 scn 0 0 10 10 re f")}},
         {0}, "0 0 216 216"},
        {"70 nested groups", "/Fm Do", form, nested, {0, GOContentEntryGuard::kTooDeepMessage}, "0 0 216 216"},
        {"XStep 1e-6", "/Pattern cs /P1 scn 0 0 216 216 re f", "/Pattern << /P1 6 0 R >>",
         {{6, Stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 0.000001 /YStep 20 "
                     "/Resources << >>",
                     "0 0 0 1 k 0 0 10 10 re f")}},
         {-1}, "0 0 216 216"},
        // The cell's box is far larger than the raster: only its part on
        // the raster is copied as the cell's backdrop.
        {"huge cell", "/Pattern cs /P1 scn 0 0 216 216 re f", "/Pattern << /P1 6 0 R >>",
         {{6, Stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 100000 100000] /XStep 100000 "
                     "/YStep 100000 /Resources << >>",
                     "0 0 0 1 k 0 0 10 10 re f")}},
         {0}, "0 0 216 216"},
        {"singular matrix", "0 0 0 0 0 0 cm 0 0 0 1 k 0 0 100 100 re f 0 0 100 100 re S", "", {}, {0},
         "0 0 216 216"},
        {"huge group box", "/Fm Do", form,
         {{6, Stream("/Type /XObject /Subtype /Form /BBox [-1000000000000000000000000000000 -1000000000000000000000000000000 1000000000000000000000000000000 1000000000000000000000000000000] /Group << /S /Transparency >>",
                     "0 0 0 1 k 0 0 10 10 re f")}},
         {0}, "0 0 216 216"},
        {"MediaBox 1e30", "0 0 0 1 k 0 0 10 10 re f", "", {}, {kGprRasterTooLarge},
         "0 0 1000000000000000000000000000000 1000000000000000000000000000000"},
        {"200 x 200 in", "0 0 0 1 k 0 0 10 10 re f", "", {}, {kGprRasterTooLarge},
         "0 0 14400 14400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t dpi = c.name == "200 x 200 in" ? 300 : 72;
        const int32_t got = RenderFails(BlendPdf(c.content, c.resources, c.extra, c.media), CMYK(), dpi);
        const bool any = got != 0 && std::find(c.outcomes.begin(), c.outcomes.end(), -1) != c.outcomes.end();
        EXPECT_TRUE(any || std::find(c.outcomes.begin(), c.outcomes.end(), got) != c.outcomes.end())
            << "ended with " << got;
    }
}

// The rasters alive at once in one rendering are bounded together: groups
// nested four deep need five page-sized rasters.
TEST_F(GprObjectBlenderTest, RasterMemoryIsBounded) {
    std::map<int, std::string> nested;
    for (int32_t i = 0; i < 4; ++i)
        nested[6 + i] = Stream("/Type /XObject /Subtype /Form /BBox [0 0 216 216] /Group << /S /Transparency >> "
                               "/Resources << /XObject << /Fm " + std::to_string(7 + i) + " 0 R >> >>",
                               i < 3 ? "/Fm Do" : "0 0 0 1 k 0 0 10 10 re f");
    const std::string page = BlendPdf("/Fm Do", "/XObject << /Fm 6 0 R >>", nested);
    // A page raster of CMYK: 216 x 216 pixels of 6 doubles.
    const int64_t one = GprRasterBudget::RasterBytes(216 * 216, 4);
    const int64_t old = GprRasterBudget::SetDefaultLimit(one * 3);
    const int32_t tight = RenderFails(page, CMYK());
    GprRasterBudget::SetDefaultLimit(one * 5);
    const int32_t enough = RenderFails(page, CMYK());
    GprRasterBudget::SetDefaultLimit(old);
    EXPECT_EQ(tight, kGprRasterMemoryExceeded);
    EXPECT_EQ(enough, 0);
}

// An Indexed shading's function gives indexes beyond 1: each is looked up
// in the table, the highest too.
TEST_F(GprObjectBlenderTest, IndexedShadingLooksUpEveryIndex) {
    const std::string shading = "/Shading << /Sh1 << /ShadingType 2 /ColorSpace [/Indexed /DeviceRGB 2 "
                                "<FF000000FF000000FF>] /Coords [0 0 216 0] /Extend [true true] /Function "
                                "<< /FunctionType 2 /Domain [0 1] /Range [0 2] /C0 [0] /C1 [2] /N 1 >> >> >>";
    blendtest::Rendering r = Render(BlendPdf("/Sh1 sh", shading), RGB());
    ExpectValues(At(r, 10, 100), {1, 0, 0, 1, 1}, "index 0");
    ExpectValues(At(r, 108, 100), {0, 1, 0, 1, 1}, "index 1");
    ExpectValues(At(r, 205, 100), {0, 0, 1, 1, 1}, "index 2");
}
