// Function-based and mesh shadings through the engine's shading
// rasteriser: unit cases, and the same shadings against Ghostscript's
// separation plates of the document they are read from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "ConverterScene.h"
#include "DefaultShadingPaintGetter.h"
#include "FrontEnd.h"
#include "GOFunctionTestSupport.h"
#include "GOObjectFactory.h"
#include "GOShading.h"
#include "GOShadingResource.h"
#include "ObjectCollector.h"
#include "PathBuilder.h"
#include "ShadingPaint.h"
#include "PlateComparison.h"

namespace default_shading_test {

using namespace KvelSc;

// Component i drives process separation i.
KvelColor::ChannelList ProcessChannels(int32_t count) {
    KvelColor::ChannelList channels;
    for (int32_t i = 0; i < count; ++i) channels.GetEntries().emplace_back(i, &scscene::Process(i));
    return channels;
}

// A square page of `size` points shown at `pixels` by `pixels`. The geometry takes its rectangle
// in thousandths of a point, so 144 points at 576 pixels gives four pixels to the point.
ConverterSettings PageSettings(int32_t size, double pixels) {
    ConverterSettings s;
    s.geometry.Set(KvelObj::Rectangle(0, 0, size * 1000, size * 1000), pixels, pixels, false);
    s.left = 0, s.top = 0, s.right = pixels, s.bottom = pixels, s.width = pixels, s.height = pixels;
    for (int32_t i = 0; i < 4; ++i) s.colourants.push_back({0.0f, scscene::SharedProcess(i)});
    // Colourant i sits at index i, so a test can read cyan at offset 0 of a pixel's four floats
    // and black at offset 3.
    for (int32_t i = 0; i < 4; ++i) s.colourantIndex.push_back(i);
    s.colourantCount = 4;
    return s;
}

// A function-based shading over the page of `size` points: cyan along x,
// magenta along y.
const char kXyFunction[] = "{ 0 0 }";

// Turns PDF objects given as text into shading paints. Open, from the base, must come before
// Paint, which builds its shading from the current object 1. The paint gets a bare pointer, and
// elements keeps the GOShading behind it alive until the test ends.
class DefaultShadingTest : public gofntest::FunctionTest {
protected:
    // The shading of object 1 as a paint (the engine objects live as long
    // as the test).
    // Component i drives process separation i; a gray shading's one
    // component drives the Black one.
    std::shared_ptr<const KvelPaint::Paint> Paint(KvelPaint::Paint::Type type, int32_t components,
                                                  bool gray = false) {
        auto* resource =
            static_cast<GOShadingResource*>(GOObjectFactory::GetInstance()->CreateShadingResource(Object(1)));
        elements.push_back(std::make_unique<GOShading>(resource));
        KvelColor::ChannelList channels = ProcessChannels(components);
        // The black list replaces the one built from components, so that count has no effect for a
        // gray shading.
        if (gray) {
            channels = KvelColor::ChannelList();
            channels.GetEntries().emplace_back(0, &scscene::Process(3));
        }
        return std::make_shared<KvelPaint::DefaultShadingPaint>(type, KvelPaint::Transformation(), nullptr, channels,
                                                                KvelPaint::PdfRectangle(), nullptr,
                                                                elements.back().get(), nullptr);
    }

    // Object 1 is the shading and object 2 its calculator function. The matrix stretches the unit
    // domain over 144 points, so page point (72, 36) calls the function with x 0.5 and y 0.25.
    // outputs must match the colour space and what code leaves on the stack: 4 for DeviceCMYK, 1
    // for DeviceGray.
    std::map<int, std::string> FunctionBased(const char* space, const char* code, int32_t outputs) {
        std::string range;
        for (int32_t i = 0; i < outputs; ++i) range += " 0 1";
        return {{1, std::string("<< /ShadingType 1 /ColorSpace /") + space +
                        " /Domain [0 1 0 1] /Matrix [144 0 0 144 0 0] /Function 2 0 R >>"},
                {2, gofntest::StreamBody("/FunctionType 4 /Domain [0 1 0 1] /Range [" + range + " ]", code)}};
    }

    std::vector<std::unique_ptr<GOShading>> elements;
};

// Collects the spans of line y over pixels 0 to n, then lets each write its four floats a pixel at
// its own x. Pixels under no span keep -1, which lies outside the 0 to 1 of an ink, so a gap fails
// a comparison. The spans stay in list for the caller to examine.
std::vector<float> Values(PaintGetter& getter, const ConverterSettings& s, double y, int32_t n, SpanList& list) {
    list.clear();
    getter.AddSpan(s, list, nullptr, y, {0, n}, 0, &getter);
    std::vector<float> out(static_cast<size_t>(n) * 4, -1.0f);
    RenderTarget target;
    target.stride = 4;
    for (const SpanRecord& r : list)
        getter.GetSpanValues(target, {r.x, r.width}, out.data() + static_cast<size_t>(r.x) * 4, nullptr);
    return out;
}


// kXyFunction leaves x y 0 0 on the stack: cyan follows x, magenta follows y, and yellow stays 0.
// With one pixel to the point, the tolerance of 0.02 is just under three pixels of the ramp.
TEST_F(DefaultShadingTest, AFunctionBasedShadingGivesItsColoursOnTheCoveredPixels) {
    Open(FunctionBased("DeviceCMYK", kXyFunction, 4));
    ResourceManager manager;
    const ConverterSettings s = PageSettings(144, 144);
    auto paint = Paint(KvelPaint::Paint::FunctionShading, 4);
    auto getter = CreatePaintGetter(s, paint, {0, 0, 144, 144}, nullptr, nullptr);
    ASSERT_NE(dynamic_cast<DefaultShadingPaintGetter*>(getter.get()), nullptr);
    EXPECT_FALSE(getter->HasAlpha());
    SpanList list;
    for (double y : {10.5, 70.5, 140.5}) {
        const std::vector<float> v = Values(*getter, s, y, 144, list);
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list[0].state, static_cast<uint32_t>(kColourVaries));
        for (int32_t x = 2; x < 142; ++x) {
            EXPECT_NEAR(v[static_cast<size_t>(x) * 4], (x + 0.5) / 144, 0.02) << x << " " << y;
            EXPECT_NEAR(v[static_cast<size_t>(x) * 4 + 1], (144 - y) / 144, 0.02) << x << " " << y;
            EXPECT_EQ(v[static_cast<size_t>(x) * 4 + 2], 0.0f);
        }
    }
    // Cut to the object's box.
    auto boxed = CreatePaintGetter(s, paint, {20, 0, 50.5, 144}, nullptr, nullptr);
    // The box from 20 to 50.5 takes in pixel 50 although it covers half of it: 20 to 50 are 31
    // pixels.
    Values(*boxed, s, 30.5, 144, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].x, 20);
    EXPECT_EQ(list[0].width, 31);
}

// Where the colour changes by a fraction of a level from pixel to pixel,
// the rasteriser's runs of one colour stay within half a level of the
// colour at each pixel's centre.
TEST_F(DefaultShadingTest, RunsOfOneColourStayWithinHalfALevel) {
    Open(FunctionBased("DeviceCMYK", kXyFunction, 4));
    ResourceManager manager;
    const int32_t n = 576;
    const ConverterSettings s = PageSettings(144, n);
    auto getter = CreatePaintGetter(s, Paint(KvelPaint::Paint::FunctionShading, 4), {0, 0, double(n), double(n)},
                                    nullptr, nullptr);
    SpanList list;
    const std::vector<float> v = Values(*getter, s, 200.5, n, list);
    ASSERT_FALSE(list.empty());
    // Half a level is about 0.00196, and the small term leaves room for float rounding. Cyan grows
    // by 1/576 a pixel, about 0.44 of a level, so a colour taken from two pixels away would be off
    // by 0.0035 and break the bound.
    const double bound = 0.5 / 255 + 1e-6;
    double worst = 0;
    for (int32_t x = 0; x < n; ++x)
        worst = std::max(worst, std::fabs(v[static_cast<size_t>(x) * 4] - (x + 0.5) / n));
    EXPECT_LE(worst, bound);
}

// DeviceGray 1 is white, so it has to reach the Black separation as 0 and not as 1. The three
// corners share that value, which leaves nothing for interpolation to change.
TEST_F(DefaultShadingTest, GreyValuesAreLightness) {
    // A white triangle over the page: no black ink.
    std::string data;
    // Decode maps 65535 to 300, so the corners are (0, 0), (300, 0) and (0, 300). The page's far
    // corner (144, 144) adds up to 288, under the 300 of the slanted side, so the triangle covers
    // the whole page.
    for (const auto& p : {std::make_pair(0, 0), std::make_pair(65535, 0), std::make_pair(0, 65535)}) {
        // A vertex is six bytes: a flag, two 16-bit coordinates with the high byte first, and a
        // gray byte. Flag 0 starts a new triangle. The zero is added as a character, since a
        // string literal would end at it.
        data += '\0';
        data += static_cast<char>(p.first >> 8), data += static_cast<char>(p.first & 255);
        data += static_cast<char>(p.second >> 8), data += static_cast<char>(p.second & 255);
        data += static_cast<char>(255);
    }
    Open({{1, gofntest::StreamBody("/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 16 /BitsPerComponent 8 "
                                   "/BitsPerFlag 8 /Decode [0 300 0 300 0 1]",
                                   data)}});
    ResourceManager manager;
    const ConverterSettings s = PageSettings(144, 72);
    KvelColor::ChannelList black;
    black.GetEntries().emplace_back(0, &scscene::Process(3));
    auto* resource = static_cast<GOShadingResource*>(GOObjectFactory::GetInstance()->CreateShadingResource(Object(1)));
    elements.push_back(std::make_unique<GOShading>(resource));
    auto paint = std::make_shared<KvelPaint::DefaultShadingPaint>(KvelPaint::Paint::FreeFormShading,
                                                                  KvelPaint::Transformation(), nullptr, black,
                                                                  KvelPaint::PdfRectangle(), nullptr,
                                                                  elements.back().get(), nullptr);
    auto getter = CreatePaintGetter(s, paint, {0, 0, 72, 72}, nullptr, nullptr);
    SpanList list;
    const std::vector<float> v = Values(*getter, s, 30.5, 72, list);
    ASSERT_FALSE(list.empty());
    for (int32_t x = 0; x < 72; ++x) EXPECT_EQ(v[static_cast<size_t>(x) * 4 + 3], 0.0f) << x;
}

// Without a GOShading a getter is still created, but it adds no span, so Values has nothing to
// read.
TEST_F(DefaultShadingTest, AShadingWithoutEngineObjectPaintsNothing) {
    ResourceManager manager;
    const ConverterSettings s = PageSettings(144, 72);
    auto paint = std::make_shared<KvelPaint::DefaultShadingPaint>(KvelPaint::Paint::CoonsPatchShading,
                                                                  KvelPaint::Transformation(), nullptr,
                                                                  ProcessChannels(4), KvelPaint::PdfRectangle(),
                                                                  nullptr, nullptr, nullptr);
    auto getter = CreatePaintGetter(s, paint, {0, 0, 72, 72}, nullptr, nullptr);
    SpanList list;
    Values(*getter, s, 30.5, 72, list);
    EXPECT_TRUE(list.empty());
}

// The shading drawn by "sh" through a clip of the page and, as a content
// object, a rectangle filled with the shading paint read from the same
// document; separation rows against Ghostscript's plates.
TEST_F(DefaultShadingTest, FunctionBasedAndMeshShadingsAgreeWithGhostscript) {
    const std::string python = ovtest::FindTool("/usr/bin/python3");
    if (python.empty() || !ovtest::HaveTool("gs")) GTEST_SKIP() << "python3 or gs missing";
    // Object 1 must be the shading, as both Paint and the page's resources look there. gray
    // selects the black channel for the paint and swaps the limit on the worst difference for a
    // check against the function itself.
    struct Case {
        const char* name;
        KvelPaint::Paint::Type type;
        std::map<int, std::string> objects;
        bool gray = false;
    };
    std::vector<Case> cases;
    // Leaves x, y, (x + y) / 2 and 0 on the stack, so three inks ramp in different directions: at
    // x 0.5 and y 1, yellow is 0.75.
    cases.push_back({"function-based", KvelPaint::Paint::FunctionShading,
                     FunctionBased("DeviceCMYK", "{ 2 copy add 2 div 0 }", 4)});
    // Gray y^2 + x/2 of a calculator function: Ghostscript paints it as
    // patches that stray up to six levels from the function where it
    // curves, so beside the share within 3/255 our plate is held to the
    // function itself at every pixel centre.
    cases.push_back({"gray function-based", KvelPaint::Paint::FunctionShading,
                     FunctionBased("DeviceGray", "{ dup mul exch 0.5 mul add }", 1), true});
    // A free-form mesh of two triangles, CMYK colours per vertex.
    {
        std::string data;
        // A vertex is nine bytes: flag, x, y and four ink values. Decode spreads the coordinates
        // over 144 points, so x 2000 lies at about 4.4 points.
        const auto put = [&](int flag, int x, int y, std::vector<int> c) {
            data += static_cast<char>(flag);
            data += static_cast<char>(x >> 8), data += static_cast<char>(x & 255);
            data += static_cast<char>(y >> 8), data += static_cast<char>(y & 255);
            for (int v : c) data += static_cast<char>(v);
        };
        put(0, 2000, 2000, {255, 0, 0, 0});
        put(0, 60000, 8000, {0, 255, 0, 0});
        put(0, 10000, 62000, {0, 0, 255, 40});
        // Flag 1 builds the next triangle on the side between the last two vertices, so this one
        // vertex completes the second triangle.
        put(1, 64000, 60000, {100, 100, 0, 0});
        cases.push_back({"free-form mesh", KvelPaint::Paint::FreeFormShading,
                         {{1, gofntest::StreamBody("/ShadingType 4 /ColorSpace /DeviceCMYK /BitsPerCoordinate 16 "
                                                   "/BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 144 0 144 0 1 0 1 0 "
                                                   "1 0 1]",
                                                   data)}}});
    }
    ovtest::ScratchDir dir;
    int32_t index = 0;
    for (Case& c : cases) {
        c.objects[1000] = "<< /Type /Catalog /Pages 1001 0 R >>";
        c.objects[1001] = "<< /Type /Pages /Kids [1002 0 R] /Count 1 >>";
        c.objects[1002] =
            "<< /Type /Page /Parent 1001 0 R /MediaBox [0 0 144 144] /Group << /S /Transparency /CS /DeviceCMYK >> "
            "/Resources << /Shading << /Sh0 1 0 R >> >> /Contents 1003 0 R >>";
        c.objects[1003] = gofntest::StreamBody("", "q 0 0 144 144 re W n /Sh0 sh Q");
        // The fixture opens the same object texts that go into the file for Ghostscript, so both
        // sides start from one definition. Paint below reads object 1 of this case and depends on
        // this call.
        Open(c.objects);
        const std::string pdf = dir.File("default" + std::to_string(index) + ".pdf");
        {
            // The inner block closes the stream before Ghostscript reads the file, and binary mode
            // keeps mesh bytes from being altered as line ends.
            std::ofstream out(pdf, std::ios::binary);
            out << gofntest::BuildPdf(c.objects);
        }
        ResourceManager manager;
        scscene::Ready();
        KvelDoc::FormContent content;
        auto* path = new KvelDoc::Path;
        auto* compound = new KvelObj::Compound;
        KvelObj::PathBuilder builder;
        builder.MoveTo(KvelObj::Point(0, 0));
        builder.LineTo(KvelObj::Point(144000, 0));
        builder.LineTo(KvelObj::Point(144000, 144000));
        builder.LineTo(KvelObj::Point(0, 144000));
        compound->Append(KvelObj::AsOutline(builder.Close()));
        path->AddSourceGeometry(compound);
        path->SetFillPaint(Paint(c.type, 4, c.gray));
        content.AddObject(path);
        for (const int32_t dpi : {72, 150}) {
            const int32_t pw = 144 * dpi / 72;
            ConverterGeometry geometry;
            geometry.Set(KvelObj::Rectangle(0, 0, 144000, 144000), pw, pw, false);
            ObjectCollector collector(geometry, DeviceRectangle{0, 0, pw, pw}, content);
            ScanConverter converter(geometry, {0, 0, pw, pw}, collector, scscene::CmykOptions());
            const auto plates = scplates::ReadPlates(converter, pw, pw, 4, 4);
            // Starting at -1 makes the assertion below fail if the comparison never sets a status.
            int status = -1;
            std::string output;
            const auto agreement = scplates::CompareWithGhostscript(
                python, dpi, pdf, dir.File("default" + std::to_string(index) + "_" + std::to_string(dpi)), pw, pw,
                plates, scplates::ProcessInks(), status, output, scplates::kSmoothScript);
            ASSERT_EQ(status, 0) << c.name << ": " << output;
            EXPECT_EQ(agreement.size(), 4u) << c.name;
            for (const scplates::InkAgreement& ink : agreement) {
                ASSERT_TRUE(ink.parsed) << c.name << " " << ink.ink << ink.line;
                EXPECT_GE(ink.share, 0.99) << c.name << " at " << dpi << " dpi, " << ink.ink << ": worst "
                                           << ink.interior;
                if (!c.gray) {
                    EXPECT_LE(ink.interior, 3) << c.name << " at " << dpi << " dpi, " << ink.ink;
                }
                EXPECT_GE(ink.covered, 0.8) << c.name;
            }
            if (c.gray) {
                double worst = 0;
                for (int32_t y = 0; y < pw; ++y)
                    for (int32_t x = 0; x < pw; ++x) {
                        // The pixel centre in the function's unit domain, with y turned upward:
                        // row 0 of 144 gives v = 1 - 0.5 / 144.
                        const double u = (x + 0.5) / pw, v = 1.0 - (y + 0.5) / pw;
                        // Towards the top right the sum passes 1, reaching almost 1.5, and the
                        // function's Range cuts it to 1.
                        const double gray = std::min(1.0, v * v + 0.5 * u);
                        const double plate = plates[3][static_cast<size_t>(y * pw + x)];
                        // The plate counts lightness, 255 being no black ink. For u and v of 0.5
                        // the function gives 0.5, so the plate should read 127.5, give or take one
                        // level.
                        worst = std::max(worst, std::fabs(plate - 255.0 * gray));
                    }
                EXPECT_LE(worst, 1.0) << c.name << " at " << dpi << " dpi";
            }
        }
        ++index;
    }
}

}  // namespace default_shading_test
