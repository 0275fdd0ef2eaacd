// Soft masks of graphics states, images and Type 3 text in the blender,
// checked on the values of the page raster at 72 dpi (device pixel (x, y)
// is user point (x + 0.5, 215.5 − y)).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BlenderTestSupport.h"
#include "GOContentEntryGuard.h"
#include "GprSimpleException.h"

using blendtest::BlendPdf;
using blendtest::Stream;

namespace {

class GprBlenderMasksTest : public blendtest::BlenderPageTest {
protected:
    // The planes, shape and ratio at user point (x, y) + 0.5.
    std::vector<double> At(const blendtest::Rendering& r, int32_t x, int32_t y) {
        if (!r.result.raster) return {};
        return blendtest::Values(*r.result.raster, x, 215 - y);
    }
    static double Alpha(const std::vector<double>& v) { return v.size() < 2 ? -1 : v[v.size() - 2] * v.back(); }
    // The greatest bytes the rendering's rasters held at once.
    static int64_t Peak(const blendtest::Rendering& r) {
        const auto& budget = r.result.owned.get_deleter().budget;
        return budget ? budget->Peak() : -1;
    }
};

struct Probe {
    int32_t x, y;
    double alpha;
    std::vector<double> rgb = {};  // empty: not checked
};

struct PageCase {
    std::string name;
    std::string content;
    std::string resources;
    std::map<int, std::string> extra;
    std::vector<Probe> probes;
    bool alphaIsShape = false;
};

void Check(const PageCase& c, const blendtest::Rendering& r,
           const std::function<std::vector<double>(int32_t, int32_t)>& at) {
    ASSERT_TRUE(r.result.raster) << c.name;
    for (const Probe& p : c.probes) {
        const std::vector<double> v = at(p.x, p.y);
        ASSERT_EQ(v.size(), 5u);
        EXPECT_NEAR(v[3] * v[4], p.alpha, 1e-6) << c.name << " at " << p.x << "," << p.y;
        for (size_t i = 0; i < p.rgb.size(); ++i)
            EXPECT_NEAR(v[i], p.rgb[i], 1e-6) << c.name << " at " << p.x << "," << p.y << " value " << i;
        if (c.alphaIsShape && p.alpha > 0) {
            EXPECT_NEAR(v[4], 1, 1e-9) << c.name << ": the mask went to the shape";
        }
    }
}

const std::string kMaskGroup = "/Type /XObject /Subtype /Form /Group << /S /Transparency >>";
const std::string kOnePixelImage = "/Type /XObject /Subtype /Image /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                              "/Filter /ASCIIHexDecode";

}  // namespace

TEST_F(GprBlenderMasksTest, SoftMasksOfTheGraphicsState) {
    const std::string blue = "/G1 gs 0 0 1 rg 0 0 216 216 re f";
    auto mask = [](const std::string& entries) {
        return "/ExtGState << /G1 << /SMask << " + entries + " /G 6 0 R >> >> >>";
    };
    const std::vector<PageCase> cases = {
        // The 50 % grey opaque square: alpha 1 inside, 0 elsewhere.
        {"alpha", blue, mask("/S /Alpha"),
         {{6, Stream(kMaskGroup + " /BBox [20 20 150 150]", "0.5 g 40 40 60 60 re f")}},
         {{60, 60, 1, {0, 0, 1}}, {130, 130, 0}, {180, 180, 0}, {5, 5, 0}}},
        {"alpha with TR 1 - x", blue,
         mask("/S /Alpha /TR << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>"),
         {{6, Stream(kMaskGroup + " /BBox [20 20 150 150]", "0.5 g 40 40 60 60 re f")}},
         {{60, 60, 0}, {130, 130, 1}, {180, 180, 1}}},
        {"luminosity BC [1], nothing painted", blue, mask("/S /Luminosity /BC [1]"),
         {{6, Stream("/Type /XObject /Subtype /Form /BBox [20 20 150 150] /Group << /S /Transparency /CS "
                     "/DeviceGray >>",
                     "")}},
         {{60, 60, 1}, {180, 180, 1}}},
        // Two numbers for an RGB group: the backdrop is black.
        {"luminosity BC of two numbers", blue, mask("/S /Luminosity /BC [1 1]"),
         {{6, Stream("/Type /XObject /Subtype /Form /BBox [20 20 150 150] /Group << /S /Transparency /CS "
                     "/DeviceRGB >>",
                     "1 1 1 rg 40 40 60 60 re f")}},
         {{60, 60, 1}, {130, 130, 0}, {180, 180, 0}}},
        {"luminosity BC of a hundred numbers", blue,
         mask("/S /Luminosity /BC [" + [] {
             std::string n;
             for (int i = 0; i < 100; ++i) n += "1 ";
             return n;
         }() + "]"),
         {{6, Stream(kMaskGroup + " /BBox [20 20 150 150]", "1 g 40 40 60 60 re f")}},
         {{60, 60, 1}, {130, 130, 0}, {180, 180, 0}}},
        {"alpha is shape", "/G1 gs 0 0 1 rg 0 0 216 216 re f",
         "/ExtGState << /G1 << /AIS true /SMask << /S /Luminosity /G 6 0 R >> >> >>",
         {{6, Stream(kMaskGroup + " /BBox [0 0 216 216]", "0.5 g 0 0 216 216 re f")}},
         {{60, 60, 0.5, {0, 0, 1}}},
         true},
        // The group's box lies outside the page: the outside value (the
        // backdrop's luminosity) holds everywhere.
        {"group box outside the area", blue, mask("/S /Luminosity /BC [0.6]"),
         {{6, Stream("/Type /XObject /Subtype /Form /BBox [300 300 400 400] /Group << /S /Transparency /CS "
                     "/DeviceGray >>",
                     "0 g 300 300 100 100 re f")}},
         {{60, 60, 0.6}, {200, 10, 0.6}}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const blendtest::Rendering r = Render(BlendPdf(c.content, c.resources, c.extra), RGB());
        Check(c, r, [&](int32_t x, int32_t y) { return At(r, x, y); });
    }
}

TEST_F(GprBlenderMasksTest, Images) {
    const std::string image = "/XObject << /Im1 6 0 R >>";
    const std::string place = "q 100 0 0 100 50 50 cm /Im1 Do Q";
    const std::string stencil = "/Type /XObject /Subtype /Image /Width 2 /Height 1 /ImageMask true "
                                "/BitsPerComponent 1 /Filter /ASCIIHexDecode";
    const std::vector<PageCase> cases = {
        {"outside the clip", "q 0 0 10 10 re W n " + place + " Q", image,
         {{6, Stream(kOnePixelImage + " /Width 1 /Height 1", "FF0000>")}},
         {{100, 100, 0}}},
        // A matrix that collapses the unit square covers no area.
        {"collapsed", "q 160 120 0 0 30 50 cm /Im1 Do Q", image,
         {{6, Stream(kOnePixelImage + " /Width 1 /Height 1", "FF0000>")}},
         {{110, 110, 0}, {70, 80, 0}}},
        // Turned 45 degrees: the box's corners stay transparent.
        {"rotated", "q 70.71 70.71 -70.71 70.71 108 30 cm /Im1 Do Q", image,
         {{6, Stream(kOnePixelImage + " /Width 1 /Height 1", "FF0000>")}},
         {{108, 100, 1, {1, 0, 0}}, {45, 35, 0}, {170, 35, 0}}},
        // Along the device axes an image covers every pixel it touches, its
        // samples stretched over them (red | blue over x 50 to 71, y 50 to
        // 61); mirrored, the samples swap sides.
        {"widened to the pixels it touches", "q 19.8 0 0 9.8 50.6 50.6 cm /Im1 Do Q", image,
         {{6, Stream(kOnePixelImage + " /Width 2 /Height 1", "FF00000000FF>")}},
         {{50, 55, 1, {1, 0, 0}}, {59, 55, 1, {1, 0, 0}}, {61, 55, 1, {0, 0, 1}}, {70, 55, 1, {0, 0, 1}},
          {55, 50, 1}, {55, 60, 1}, {49, 55, 0}, {71, 55, 0}, {55, 49, 0}, {55, 61, 0}}},
        {"mirrored", "q -19.8 0 0 -9.8 70.4 60.4 cm /Im1 Do Q", image,
         {{6, Stream(kOnePixelImage + " /Width 2 /Height 1", "FF00000000FF>")}},
         {{50, 55, 1, {0, 0, 1}}, {70, 55, 1, {1, 0, 0}}, {55, 50, 1}, {55, 60, 1}, {49, 55, 0}, {71, 55, 0}}},
        {"turned by a quarter", "q 0 19.8 -9.8 0 60.4 50.6 cm /Im1 Do Q", image,
         {{6, Stream(kOnePixelImage + " /Width 2 /Height 1", "FF00000000FF>")}},
         {{55, 50, 1, {1, 0, 0}}, {55, 59, 1, {1, 0, 0}}, {55, 61, 1, {0, 0, 1}}, {55, 70, 1, {0, 0, 1}},
          {50, 55, 1}, {60, 55, 1}, {49, 55, 0}, {61, 55, 0}, {55, 49, 0}, {55, 71, 0}}},
        // Edges on the pixel grid but for computing noise stay where they are.
        {"on the pixel grid", "q 20.0000001 0 0 9.9999999 50 50 cm /Im1 Do Q", image,
         {{6, Stream(kOnePixelImage + " /Width 2 /Height 1", "FF00000000FF>")}},
         {{50, 55, 1, {1, 0, 0}}, {69, 55, 1, {0, 0, 1}}, {70, 55, 0}, {55, 59, 1}, {55, 60, 0}, {49, 55, 0}}},
        // Marked samples (0) take the fill colour; the others leave the page.
        {"red image mask", "1 0 0 rg " + place, image, {{6, Stream(stencil, "40>")}},
         {{75, 100, 1, {1, 0, 0}}, {125, 100, 0}}},
        {"pattern image mask", "/Pattern cs /P1 scn " + place, image + " /Pattern << /P1 7 0 R >>",
         {{6, Stream(stencil, "40>")},
          {7, Stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
                     "/Resources << >>",
                     "0 1 0 rg 0 0 10 10 re f")}},
         {{75, 100, 1, {0, 1, 0}}, {125, 100, 0}}},
        // Colours pre-blended with white are restored.
        {"Matte [1 1 1]", place, image,
         {{6, Stream(kOnePixelImage + " /Width 1 /Height 1 /SMask 7 0 R", "BF7F7F>")},
          {7, Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                     "/Matte [1 1 1] /Filter /ASCIIHexDecode",
                     "80>")}},
         {{100, 100, 128 / 255.0, {1 + (191 / 255.0 - 1) * 255 / 128.0, 1 + (127 / 255.0 - 1) * 255 / 128.0,
                                   1 + (127 / 255.0 - 1) * 255 / 128.0}}}},
        // The image's own SMask applies, not the graphics state's.
        {"SMask over a soft mask", "/G1 gs " + place,
         image + " /ExtGState << /G1 << /SMask << /S /Alpha /G 8 0 R >> >> >>",
         {{6, Stream(kOnePixelImage + " /Width 1 /Height 1 /SMask 7 0 R", "FF0000>")},
          {7, Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                     "/Filter /ASCIIHexDecode",
                     "FF>")},
          {8, Stream(kMaskGroup + " /BBox [0 0 216 216]", "")}},
         {{100, 100, 1, {1, 0, 0}}}},
        {"inline image under a soft mask", "/G1 gs q 100 0 0 100 50 50 cm BI /W 1 /H 1 /CS /RGB /BPC 8 /F /AHx ID\n"
         "FF0000>\nEI Q",
         "/ExtGState << /G1 << /SMask << /S /Alpha /G 8 0 R >> >> >>",
         {{8, Stream(kMaskGroup + " /BBox [0 0 216 216]", "0 g 0 0 100 216 re f")}},
         {{75, 100, 1, {1, 0, 0}}, {125, 100, 0}}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const blendtest::Rendering r = Render(BlendPdf(c.content, c.resources, c.extra), RGB());
        Check(c, r, [&](int32_t x, int32_t y) { return At(r, x, y); });
    }
    // An image outside the clip makes no raster: the rendering holds the
    // page raster only.
    const blendtest::Rendering alone = Render(BlendPdf(""), RGB());
    const blendtest::Rendering clipped =
        Render(BlendPdf(cases[0].content, cases[0].resources, cases[0].extra), RGB());
    EXPECT_EQ(Peak(clipped), Peak(alone));
}

namespace {

// A Type 3 font as /F1: A an uncoloured square, B a coloured blue
// triangle, C an uncoloured square that sets blue, D a square painted at
// alpha 0.3; E has no procedure; F is a bitmap whose left half paints.
std::map<int, std::string> Type3Font() {
    return {
        {5, "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
            "/CharProcs << /sq 6 0 R /tri 7 0 R /blue 8 0 R /faint 9 0 R /bits 10 0 R >> /Encoding << /Type "
            "/Encoding /Differences [65 /sq /tri /blue /faint /none /bits] >> /FirstChar 65 /LastChar 70 "
            "/Widths [500 500 500 500 500 500] /Resources << /ExtGState << /A << /ca 0.3 >> >> >> >>"},
        {6, Stream("", "1000 0 0 0 1000 1000 d1 0 0 1000 1000 re f")},
        {7, Stream("", "1000 0 d0 0 0 1 rg 0 0 m 1000 0 l 500 1000 l h f")},
        {8, Stream("", "1000 0 0 0 1000 1000 d1 0 0 1 rg 0 0 1000 1000 re f")},
        {9, Stream("", "1000 0 0 0 1000 1000 d1 /A gs 0 0 1000 1000 re f")},
        // A bitmap glyph: an inline stencil whose left sample paints.
        {10, Stream("", "1000 0 0 0 1000 1000 d1 q 1000 0 0 1000 0 0 cm BI /W 2 /H 1 /IM true /BPC 1 /F /AHx ID\n"
                        "40>\nEI Q")},
    };
}

}  // namespace

TEST_F(GprBlenderMasksTest, Type3Text) {
    const std::string alpha = "/ExtGState << /H << /ca 0.5 >> /K << /ca 0.5 /TK false >> >>";
    // Two glyphs 100 points wide, 50 apart: they overlap on x 60 to 110.
    const std::string two = "BT /F1 100 Tf 10 50 Td 1 0 0 rg (AA) Tj ET";
    const std::vector<PageCase> cases = {
        {"knockout on", "/H gs " + two, alpha, Type3Font(),
         {{30, 100, 0.5, {1, 0, 0}}, {80, 100, 0.5, {1, 0, 0}}, {130, 100, 0.5}, {170, 100, 0}}},
        {"knockout off", "/K gs " + two, alpha, Type3Font(),
         {{30, 100, 0.5, {1, 0, 0}}, {80, 100, 0.75, {1, 0, 0}}, {130, 100, 0.5}}},
        {"uncoloured glyph setting blue", "BT /F1 100 Tf 10 50 Td 1 0 0 rg (C) Tj ET", "", Type3Font(),
         {{50, 100, 1, {1, 0, 0}}}},
        {"coloured glyph", "BT /F1 100 Tf 10 50 Td 1 0 0 rg (B) Tj ET", "", Type3Font(),
         {{60, 60, 1, {0, 0, 1}}, {15, 140, 0}}},
        // Its own colours also under a fill of fewer components.
        {"coloured glyph under the default grey fill", "BT /F1 100 Tf 10 50 Td (B) Tj ET", "", Type3Font(),
         {{60, 60, 1, {0, 0, 1}}, {15, 140, 0}}},
        {"coloured glyph under a grey fill", "BT /F1 100 Tf 10 50 Td 0.5 g (B) Tj ET", "", Type3Font(),
         {{60, 60, 1, {0, 0, 1}}}},
        {"coloured glyph under a CMYK fill", "BT /F1 100 Tf 10 50 Td 0 0 0 1 k (B) Tj ET", "", Type3Font(),
         {{60, 60, 1, {0, 0, 1}}}},
        {"code without procedure", "BT /F1 100 Tf 10 50 Td 1 0 0 rg (E) Tj ET", "", Type3Font(), {{50, 100, 0}}},
        {"procedure's own alpha", "BT /F1 100 Tf 10 50 Td 0 1 0 rg (D) Tj ET", "", Type3Font(),
         {{50, 100, 1, {0, 1, 0}}}},
        {"text alpha over the procedure's", "/H gs BT /F1 100 Tf 10 50 Td 0 1 0 rg (D) Tj ET", alpha, Type3Font(),
         {{50, 100, 0.5, {0, 1, 0}}}},
        {"bitmap glyph", "BT /F1 100 Tf 10 50 Td 0 0 1 rg (F) Tj ET", "", Type3Font(),
         {{30, 100, 1, {0, 0, 1}}, {90, 100, 0}}},
        {"invisible text", "BT /F1 100 Tf 3 Tr 10 50 Td 0 1 0 rg (A) Tj ET", "", Type3Font(), {{50, 100, 0}}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const blendtest::Rendering r = Render(BlendPdf(c.content, c.resources, c.extra), RGB());
        Check(c, r, [&](int32_t x, int32_t y) { return At(r, x, y); });
    }
    // One glyph with knockout on is composited without a knockout group: it
    // holds what the same glyph with knockout off holds.
    const blendtest::Rendering on = Render(BlendPdf("/H gs BT /F1 100 Tf 10 50 Td (A) Tj ET", alpha, Type3Font()), RGB());
    const blendtest::Rendering off = Render(BlendPdf("/K gs BT /F1 100 Tf 10 50 Td (A) Tj ET", alpha, Type3Font()), RGB());
    const blendtest::Rendering twoOn = Render(BlendPdf("/H gs " + two, alpha, Type3Font()), RGB());
    EXPECT_EQ(Peak(on), Peak(off));
    EXPECT_GT(Peak(twoOn), Peak(on));
    // Elements inside a glyph procedure paint though only the text is selected.
    Render(BlendPdf("BT /F1 100 Tf 10 50 Td 1 0 0 rg (A) Tj ET", "", Type3Font()), RGB());
    ASSERT_EQ(fPage.elements.size(), 1u);
    fPage.elements[0]->PushSelection(true);
    const blendtest::Rendering selected = blendtest::RenderPage(*fPage.page, 72, RGB(), true);
    EXPECT_NEAR(Alpha(At(selected, 50, 100)), 1, 1e-9);
}

// Hostile pages render within bounds or end in an engine exception.
TEST_F(GprBlenderMasksTest, HostilePages) {
    // A 1 × 1 image over the whole page, rendered at 2400 dpi in one band.
    {
        const std::string bytes = BlendPdf("q 216 0 0 216 0 0 cm /Im1 Do Q", "/XObject << /Im1 6 0 R >>",
                                           {{6, Stream(kOnePixelImage + " /Width 1 /Height 1", "FF0000>")}});
        Render(bytes, RGB());
        ASSERT_TRUE(fPage.page);
        const GMatrixBase<double> device = GprDeviceMatrixOfBox(0, 216, 2400);
        GprRasterContext context;
        context.colorSpace = RGB();
        context.channels = GSharedObject<GprChannelSet>(new GprChannelSet());
        GprObjectBlender blender(device, GprRect{0, 3000, 7200, 3016}, context);
        blender.SetRenderAll(true);
        fPage.page->Accept(blender);
        const GprBlendResult band = blender.TakeResult();
        ASSERT_TRUE(band.raster);
        EXPECT_NEAR(blendtest::Values(*band.raster, 7199, 3015)[0], 1, 1e-9);
        EXPECT_NEAR(blendtest::Values(*band.raster, 0, 3000)[4], 1, 1e-9);
    }
    // A header of 10^5 × 10^5 samples over three bytes.
    {
        const blendtest::Rendering r =
            Render(BlendPdf("q 216 0 0 216 0 0 cm /Im1 Do Q", "/XObject << /Im1 6 0 R >>",
                            {{6, Stream(kOnePixelImage + " /Width 100000 /Height 100000", "FF0000>")}}),
                   RGB());
        ASSERT_TRUE(r.result.raster);
        EXPECT_EQ(Alpha(At(r, 100, 100)), 0);
    }
    // Damaged image data end the rendering with an engine exception.
    EXPECT_NE(RenderFails(BlendPdf("q 216 0 0 216 0 0 cm /Im1 Do Q", "/XObject << /Im1 6 0 R >>",
                                   {{6, Stream("/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace "
                                               "/DeviceGray /BitsPerComponent 8 /Filter /FlateDecode",
                                               "x\x9c not deflate data at all")}}),
                          RGB()),
              0);
    // An image whose SMask has an SMask of its own: the inner one is never read.
    {
        const std::string gray = "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                                 "/BitsPerComponent 8 /Filter /ASCIIHexDecode";
        const blendtest::Rendering r =
            Render(BlendPdf("q 216 0 0 216 0 0 cm /Im1 Do Q", "/XObject << /Im1 6 0 R >>",
                            {{6, Stream(kOnePixelImage + " /Width 1 /Height 1 /SMask 7 0 R", "FF0000>")},
                             {7, Stream(gray + " /SMask 7 0 R", "80>")}}),
                   RGB());
        EXPECT_NEAR(Alpha(At(r, 100, 100)), 128 / 255.0, 1e-9);
    }
    // A Type 3 glyph showing its own font draws its own square only.
    {
        std::map<int, std::string> font = Type3Font();
        font[5] = "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
                  "/CharProcs << /sq 6 0 R >> /Encoding << /Type /Encoding /Differences [65 /sq] >> /FirstChar 65 "
                  "/LastChar 65 /Widths [1000] /Resources << /Font << /F1 5 0 R >> >> >>";
        font[6] = Stream("", "1000 0 0 0 1000 1000 d1 0 0 500 500 re f BT /F1 2000 Tf 0 0 Td (A) Tj ET");
        const blendtest::Rendering r = Render(BlendPdf("BT /F1 100 Tf 10 50 Td (A) Tj ET", "", font), RGB());
        EXPECT_NEAR(Alpha(At(r, 30, 70)), 1, 1e-9);
        EXPECT_EQ(Alpha(At(r, 100, 130)), 0);
    }
    // A soft mask whose group paints under the same soft mask.
    {
        const std::string state = "/ExtGState << /G1 << /SMask << /S /Alpha /G 6 0 R >> >> >>";
        const blendtest::Rendering r =
            Render(BlendPdf("/G1 gs 0 0 1 rg 0 0 216 216 re f", state,
                            {{6, Stream(kMaskGroup + " /BBox [0 0 216 216] /Resources << " +
                                            "/ExtGState << /G1 << /SMask << /S /Alpha /G 6 0 R >> >> >> >>",
                                        "0 g 0 0 100 216 re f /G1 gs 0 0 216 216 re f")}}),
                   RGB());
        EXPECT_NEAR(Alpha(At(r, 50, 100)), 1, 1e-9);
        // The inner paint is masked by a mask that cannot be drawn again.
        EXPECT_EQ(Alpha(At(r, 150, 100)), 0);
    }
    // 10^5 knocked-out Type 3 glyphs: each glyph goes into the knockout
    // group as it is made, so the rasters alive stay few.
    {
        const std::string text(100000, 'A');
        const blendtest::Rendering r = Render(
            BlendPdf("/H gs BT /F1 3 Tf 5 100 Td -1.4999 Tc 1 0 0 rg (" + text + ") Tj ET",
                     "/ExtGState << /H << /ca 0.5 >> >>", Type3Font()),
            RGB());
        EXPECT_NEAR(Alpha(At(r, 6, 101)), 0.5, 1e-9);
        const int64_t page = GprRasterBudget::RasterBytes(216 * 216, 3);
        EXPECT_LT(Peak(r), 3 * page);
    }
}
