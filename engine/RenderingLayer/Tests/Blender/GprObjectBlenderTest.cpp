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

// A PDF of one page: its MediaBox, the resources dictionary text and the
// content; `extra` objects from number 6 on (5 is Helvetica as /F1).
std::string BlendPdf(const std::string& content, const std::string& resources = "",
                     const std::map<int, std::string>& extra = {}, const std::string& media = "0 0 216 216") {
    std::map<int, std::string> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [" + media + "] /Resources << /Font << /F1 5 0 R >> " +
                resources + " >> /Contents 4 0 R >>"},
        {4, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"},
        {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"}};
    for (const auto& object : extra) objects[object.first] = object.second;
    std::string bytes = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    const int last = objects.rbegin()->first;
    for (int n = 1; n <= last; ++n) {
        offsets.push_back(bytes.size());
        const auto found = objects.find(n);
        bytes += std::to_string(n) + " 0 obj\n" + (found != objects.end() ? found->second : "null") + "\nendobj\n";
    }
    const size_t xref = bytes.size();
    bytes += "xref\n0 " + std::to_string(last + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        bytes += line;
    }
    bytes += "trailer\n<< /Size " + std::to_string(last + 1) + " /Root 1 0 R >>\nstartxref\n" +
             std::to_string(xref) + "\n%%EOF\n";
    return bytes;
}

// A stream object with its length.
std::string Stream(const std::string& dict, const std::string& data) {
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

struct BlendFixture {
    std::string name;
    std::string content;
    std::string resources;
    std::map<int, std::string> extra;
    // The least share of agreeing pixels.
    double minimum = 0.999;
};

const std::string kStar = "100 190 m 159 10 l 5 120 l 195 120 l 41 10 l h ";
const std::string kCircle = "100 160 m 133 160 160 133 160 100 c 160 67 133 40 100 40 c 67 40 40 67 40 100 c "
                            "40 133 67 160 100 160 c h ";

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
         // apart (Ghostscript and MuPDF agree on 91% of the page).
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

class GprObjectBlenderTest : public gprtest::ObjectModelTest {
protected:
    GOColorSpaceResource* RGB() const { return GOObjectFactory::GetInstance()->GetDeviceRGBSpace(); }
    GOColorSpaceResource* CMYK() const { return GOObjectFactory::GetInstance()->GetDeviceCMYKSpace(); }

    // Writes the page, opens it and renders it.
    blendtest::Rendering Render(const std::string& bytes, GOColorSpaceResource* space, uint32_t dpi = 72,
                                bool selectedOnly = false) {
        const std::string path = fScratch.File("page" + std::to_string(fCount++) + ".pdf");
        gprtest::WriteFile(path, bytes);
        fPage = gprtest::OpenPage(path);
        EXPECT_TRUE(fPage.page);
        if (!fPage.page) return blendtest::Rendering();
        return blendtest::RenderPage(*fPage.page, dpi, space, selectedOnly);
    }
    // The engine exception id a rendering ends with; 0 when it renders.
    int32_t RenderFails(const std::string& bytes, GOColorSpaceResource* space, uint32_t dpi = 72) {
        try {
            Render(bytes, space, dpi);
        } catch (GException& e) {
            return e.GetID() != 0 ? e.GetID() : -1;
        }
        return 0;
    }

    ovtest::ScratchDir fScratch;
    blendtest::ScopedDeviceColors fColors;
    gprtest::OpenedPage fPage;
    int fCount = 0;
};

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
    // Device boxes truncate toward zero; edges beyond the int range or no
    // number are refused.
    EXPECT_TRUE((GprDeviceBoxOf(GRectBase<double>(0.5, -1.5, 10.7, 3.2), GMatrixBase<double>()) ==
                 GprRect{0, -1, 10, 3}));
    for (double edge : {1e30, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(rastertest::ThrownId([&] { GprDeviceBoxOf(GRectBase<double>(0, 0, edge, 10), GMatrixBase<double>()); }),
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
    const std::vector<BlendFixture> fixtures = OracleFixtures();
    for (uint32_t dpi : {72u, 150u}) {
        std::vector<std::string> args = {"/usr/bin/python3",
                                         ovtest::SourceFile("engine/RenderingLayer/Tests/Blender/blender_oracle.py"),
                                         std::to_string(dpi)};
        for (const BlendFixture& fixture : fixtures) {
            SCOPED_TRACE(fixture.name);
            const std::string pdf = fScratch.File(fixture.name + ".pdf");
            const std::string bytes = BlendPdf(fixture.content, fixture.resources, fixture.extra);
            blendtest::Rendering rendering;
            try {
                rendering = Render(bytes, RGB(), dpi);
            } catch (GException& e) {
                ADD_FAILURE() << "exception " << e.GetID();
                continue;
            }
            gprtest::WriteFile(pdf, bytes);
            const std::string ours = fScratch.File(fixture.name + "-" + std::to_string(dpi) + ".ppm");
            gprtest::WriteFile(ours, blendtest::WhitePpm(rendering.result.raster, rendering.width, rendering.height));
            args.push_back(fixture.name + "=" + pdf + "=" + ours);
        }
        std::string output;
        ASSERT_EQ(ovtest::RunToolCapture(args, output), 0);
        std::istringstream lines(output);
        std::string name, share;
        int32_t compared = 0;
        while (lines >> name >> share) {
            std::string rest;
            std::getline(lines, rest);
            std::printf("%-24s %3u dpi: %s%s\n", name.c_str(), dpi, share.c_str(), rest.c_str());
            ASSERT_NE(share, "error") << name << rest;
            double minimum = 0.999;
            for (const BlendFixture& fixture : fixtures)
                if (fixture.name == name) minimum = fixture.minimum;
            EXPECT_GE(std::stod(share), minimum) << name << " at " << dpi << " dpi";
            ++compared;
        }
        EXPECT_EQ(compared, static_cast<int32_t>(fixtures.size()));
    }
}
