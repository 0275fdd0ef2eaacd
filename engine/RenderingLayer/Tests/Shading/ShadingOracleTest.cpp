// Twenty one-shading pages painted span by span through the coverage region
// and getColours, against Ghostscript's rendering of the same pages: the
// painted region against its alpha, the colours in the shading's own space;
// function-based shadings against their function evaluated by Ghostscript
// where each pixel's sample lies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FunctionFactory.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOFunctionTestSupport.h"
#include "GPathName.h"
#include "OvTestSupport.h"
#include "Shading.h"
#include "ShadingCoverage.h"
#include "ShadingPaintSupport.h"

// Named, not anonymous: the tests' helpers share one unity file.
namespace oracletest {

// Builds one small PDF page for each table entry, paints its shading with the engine at two
// resolutions and lets a Python script judge the result. A Fixture feeds both sides: Spec turns it
// into JSON for the script, and the test hands the same numbers to Shading and to the coverage
// functions. Only the functions are read back from the built PDF. The script's build step must run
// before the pages are opened, and its compare step after the masks, colours and samples are
// written, all in one scratch folder.
struct Fixture {
    std::string name;
    int32_t type;
    std::string space;
    std::vector<double> coords;  // types 2, 3
    std::vector<double> domain;  // t0 t1, or xmin xmax ymin ymax
    bool extendStart, extendEnd;
    std::vector<double> matrix;  // type 1
    std::string functions;       // JSON list
};

// One function with three outputs, c0 + t^n (c1 - c0): t = 0.5 gives (0.5, 0.2, 0.5).
const char* const kRgb = R"([{"type":2,"c0":[1,0,0],"c1":[0,0.4,1],"n":1}])";
const char* const kGray = R"([{"type":2,"c0":[0.1],"c1":[0.9],"n":1}])";
// The exponent 2 bends the ramp: at t = 0.5 the weight is 0.25, so the second component is 0.8 -
// 0.25 * 0.8 = 0.6.
const char* const kCmyk = R"([{"type":2,"c0":[0,0.8,0.2,0],"c1":[0.9,0,0.5,0.1],"n":2}])";
// One single-output function for each component, the array form that ShadingFunctions has to
// unpack.
const char* const kThree =
    R"([{"type":2,"c0":[0],"c1":[1],"n":1},{"type":2,"c0":[1],"c1":[0],"n":1},{"type":2,"c0":[0.3],"c1":[0.6],"n":3}])";

// Wraps a PostScript calculator program of two inputs as a one-element JSON list. The range gets
// one "0,1" pair per output, so `outputs` must equal the number of values the program leaves on
// the stack: "2 copy add 0.5 mul" turns (0.4, 0.8) into 0.4, 0.8, 0.6, hence 3. The program goes
// in unescaped and must hold no quote or backslash.
std::string Calculator(const std::string& program, int32_t outputs) {
    std::string range;
    for (int32_t k = 0; k < outputs; ++k) range += std::string(k ? "," : "") + "0,1";
    return R"([{"type":4,"domain":[0,1,0,1],"range":[)" + range + R"(],"program":")" + program + "\"}]";
}

// Names must be unique, since they also name the files in the scratch folder. Where a name has a
// pair of t and f, it gives the start and end extension. The radial entries cover circles that are
// concentric, crossing, nested and apart: "rad-apart-rgb-ft" has centres 50 apart and radii that
// add up to 35.
std::vector<Fixture> Fixtures() {
    return {
        {"ax-ff-rgb", 2, "DeviceRGB", {40, 30, 170, 110}, {0, 1}, false, false, {}, kRgb},
        {"ax-tf-gray", 2, "DeviceGray", {60, 72, 150, 72}, {0, 1}, true, false, {}, kGray},
        {"ax-ft-cmyk", 2, "DeviceCMYK", {100, 20, 120, 120}, {0, 1}, false, true, {}, kCmyk},
        {"ax-tt-rgb", 2, "DeviceRGB", {50, 50, 160, 90}, {0, 1}, true, true, {}, kRgb},
        {"ax-ft-gray-domain", 2, "DeviceGray", {30, 120, 190, 20}, {0.2, 0.8}, false, true, {}, kGray},
        {"ax-tf-rgb-three", 2, "DeviceRGB", {20, 20, 200, 130}, {0, 1}, true, false, {}, kThree},
        {"rad-concentric-rgb", 3, "DeviceRGB", {108, 72, 0, 108, 72, 60}, {0, 1}, false, false, {}, kRgb},
        {"rad-concentric-cmyk-tt", 3, "DeviceCMYK", {108, 72, 10, 108, 72, 50}, {0, 1}, true, true, {}, kCmyk},
        {"rad-cross-rgb", 3, "DeviceRGB", {80, 72, 40, 130, 72, 40}, {0, 1}, false, false, {}, kRgb},
        {"rad-cross-gray-ft", 3, "DeviceGray", {90, 60, 30, 120, 80, 45}, {0, 1}, false, true, {}, kGray},
        {"rad-nested-rgb-tf", 3, "DeviceRGB", {100, 72, 60, 120, 80, 15}, {0, 1}, true, false, {}, kRgb},
        {"rad-nested-cmyk-ft", 3, "DeviceCMYK", {100, 72, 10, 115, 70, 55}, {0, 1}, false, true, {}, kCmyk},
        {"rad-nested-gray-tt", 3, "DeviceGray", {108, 72, 20, 100, 70, 50}, {0, 1}, true, true, {}, kGray},
        {"rad-apart-rgb-ft", 3, "DeviceRGB", {40, 72, 10, 90, 72, 25}, {0, 1}, false, true, {}, kRgb},
        {"rad-apart-gray-tf", 3, "DeviceGray", {150, 72, 20, 190, 90, 5}, {0, 1}, true, false, {}, kGray},
        {"rad-apart-cmyk-ff", 3, "DeviceCMYK", {50, 50, 15, 160, 100, 25}, {0, 1}, false, false, {}, kCmyk},
        {"fb-rgb", 1, "DeviceRGB", {}, {0, 1, 0, 1}, false, false, {150, 0, 0, 100, 30, 20},
         Calculator("{ 2 copy add 0.5 mul }", 3)},
        {"fb-gray", 1, "DeviceGray", {}, {0.1, 0.9, 0, 1}, false, false, {100, 0, 0, 80, 60, 30},
         Calculator("{ mul }", 1)},
        {"fb-cmyk", 1, "DeviceCMYK", {}, {0, 1, 0, 1}, false, false, {120, 30, -30, 90, 70, 10},
         Calculator("{ 2 copy mul 0 }", 4)},
        {"fb-rgb-waves", 1, "DeviceRGB", {}, {0.2, 1, 0, 0.8}, false, false, {100, 50, -50, 100, 90, 5},
         Calculator("{ 360 mul sin 0.5 mul 0.5 add exch 180 mul cos 0.5 mul 0.5 add 2 copy mul }", 3)},
    };
}

constexpr int32_t kWidth = 216;  // points: 216 x 144 pixels at 72 dpi, 450 x 300 at 150
constexpr int32_t kHeight = 144;

// 17 significant digits bring a double back exactly, so the script works with the same geometry as
// the engine. The longest such number has 24 characters and fits the buffer; an empty list gives
// "[]".
std::string Numbers(const std::vector<double>& values) {
    std::string text = "[";
    char number[32];
    for (size_t k = 0; k < values.size(); ++k) {
        std::snprintf(number, sizeof number, "%.17g", values[k]);
        text += (k ? "," : "") + std::string(number);
    }
    return text + "]";
}

// Names, spaces and function lists are joined in without escaping, so they must already be valid
// JSON text. Coordinates or a matrix that a type does not use go out as empty lists.
std::string Spec(const std::vector<Fixture>& fixtures) {
    std::string json = "[";
    for (size_t k = 0; k < fixtures.size(); ++k) {
        const Fixture& f = fixtures[k];
        json += std::string(k ? ",\n" : "") + "{\"name\":\"" + f.name + "\",\"type\":" + std::to_string(f.type) +
                ",\"space\":\"" + f.space + "\",\"coords\":" + Numbers(f.coords) + ",\"domain\":" +
                Numbers(f.domain) + ",\"extend\":[" + (f.extendStart ? "true" : "false") + "," +
                (f.extendEnd ? "true" : "false") + "],\"matrix\":" + Numbers(f.matrix) +
                ",\"functions\":" + f.functions + ",\"width\":" + std::to_string(kWidth) +
                ",\"height\":" + std::to_string(kHeight) + "}";
    }
    return json + "]\n";
}

// The functions of the page's one shading, made as the rasteriser makes
// them.
std::vector<std::shared_ptr<VOZOrivu::Function>> ShadingFunctions(const GADoc& doc,
                                                                  const VOZOrivu::FunctionFactory& factory) {
    GADict catalog, pages, page, resources, shadings, shading;
    doc.GetCatalog(catalog);
    catalog.GetDict(pages, GName("Pages"));
    GAArray kids;
    pages.GetArray(kids, GName("Kids"));
    GAObject first;
    kids.Get(first, 0);
    page = GADict(first);
    page.GetDict(resources, GName("Resources"));
    resources.GetDict(shadings, GName("Shading"));
    shadings.GetDict(shading, GName("Sh0"));
    GAObject entry;
    shading.Get(entry, GName("Function"));
    std::vector<GAObject> objects;
    // Function may be a single function or an array of them; both end up in one list, with the
    // array's order kept because it is the order of the colour components.
    if (entry.GetType() == kGAArray) {
        const GAArray array(entry);
        for (int32_t k = 0; k < array.GetCount(); ++k) {
            GAObject element;
            array.Get(element, k);
            objects.push_back(element);
        }
    } else {
        objects.push_back(entry);
    }
    std::vector<std::shared_ptr<VOZOrivu::Function>> functions;
    for (const GAObject& object : objects) {
        GSharedObject<GOFunction> go(GOObjectFactory::GetInstance()->CreateFunction(object));
        functions.push_back(factory.Create(go.Get()));
    }
    return functions;
}

// Any name other than the grey and RGB ones counts as four components.
int32_t Components(const std::string& space) { return space == "DeviceGray" ? 1 : space == "DeviceRGB" ? 3 : 4; }

class ShadingOracleTest : public gofntest::FunctionTest {};

TEST_F(ShadingOracleTest, PaintedShadingsAgreeWithGhostscript) {
    ASSERT_TRUE(ovtest::HaveTool("gs")) << "Ghostscript is an installed oracle";
    const std::vector<Fixture> fixtures = Fixtures();
    const std::string folder = fScratch.File("");
    const std::string spec = fScratch.File("spec.json");
    // The temporary stream closes at the end of this statement, so the spec is complete on disk
    // before the script reads it.
    std::ofstream(spec) << Spec(fixtures);
    const std::string script = ovtest::SourceFile("engine/RenderingLayer/Tests/Shading/shading_oracle.py");
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", script, "build", spec, folder}, output), 0) << output;

    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        GADoc doc(GPathName(fScratch.File(f.name + ".pdf").c_str()), GBuffer(), 0);
        fDocs.push_back(doc);
        VOZOrivu::FunctionFactory factory;
        const std::vector<std::shared_ptr<VOZOrivu::Function>> functions = ShadingFunctions(doc, factory);
        ASSERT_FALSE(functions.empty());
        const int32_t components = Components(f.space);
        for (int32_t dpi : {72, 150}) {
            const double s = dpi / 72.0;
            // PDF's y axis points up and device rows count down, so y is negated and moved by the
            // page height: at 150 dpi user y = 144 lands on row 0 and y = 0 on row 300.
            const double device[6] = {s, 0, 0, -s, 0, kHeight * s};
            // Rounded, not truncated: 150 / 72 has no exact double, and a product just below 450
            // would lose a column.
            const int32_t rect[4] = {0, 0, static_cast<int32_t>(std::lround(kWidth * s)),
                                     static_cast<int32_t>(std::lround(kHeight * s))};
            VOZOrivu::Shading shading(components, device, rect, 1, 0.001f);
            VOZOrivu::Private::RessHandle region;
            const std::vector<double>& c = f.coords;
            if (f.type == 1) {
                // The fixture keeps xmin xmax ymin ymax, the calls below take xmin ymin xmax ymax:
                // {0.1, 0.9, 0, 1} becomes {0.1, 0, 0.9, 1}.
                const double domain[4] = {f.domain[0], f.domain[2], f.domain[1], f.domain[3]};
                shading.setFunctionBased(f.matrix.data(), domain, functions);
                region = VOZOrivu::Private::functionBasedCoverage(f.matrix.data(), domain, device, rect);
            } else if (f.type == 2) {
                shading.setAxial(c[0], c[1], c[2], c[3], f.domain[0], f.domain[1]);
                shading.setFunctions(functions);
                region = VOZOrivu::Private::axialCoverage({c[0], c[1]}, {c[2], c[3]}, f.extendStart, f.extendEnd,
                                                          device, rect);
            } else {
                // Coordinates are stored as x0 y0 r0 x1 y1 r1, while setRadial takes both centres
                // first and then the radii. The end flag goes to the shading as well as to the
                // region, because it decides which of two circles through a point gives the
                // colour; the start flag goes to the region only.
                shading.setRadial(c[0], c[1], c[3], c[4], c[2], c[5], f.domain[0], f.domain[1], f.extendEnd);
                shading.setFunctions(functions);
                region = VOZOrivu::Private::radialCoverage({c[0], c[1], c[2]}, {c[3], c[4], c[5]}, f.extendStart,
                                                           f.extendEnd, device, rect);
            }
            ASSERT_TRUE(region);
            const shadetest::PaintedShading painted = shadetest::PaintCoverage(shading, region, rect, components);
            const std::string base = fScratch.File(f.name + "-" + std::to_string(dpi));
            shadetest::WriteMask(base + ".mask", painted);
            shadetest::WriteColours(base + ".pnm", painted);
            // Only function-based shadings at 150 dpi go on to the point samples.
            if (f.type != 1 || dpi != 150) continue;
            // 10,000 painted pixels, as their colours were painted.
            std::vector<size_t> inside;
            for (size_t p = 0; p < painted.covered.size(); ++p)
                if (painted.covered[p]) inside.push_back(p);
            // An empty list would make the remainder below divide by zero.
            ASSERT_FALSE(inside.empty());
            std::ofstream samples(base + ".samples");
            // A fixed seed picks the same pixels on every run. The unsigned product wraps modulo
            // 2^32 by definition.
            uint32_t state = 12345;
            for (int k = 0; k < 10000; ++k) {
                state = state * 1664525u + 1013904223u;
                // The low bits of such a generator repeat after short periods, so the lowest eight
                // are dropped. A pixel may be drawn more than once.
                const size_t p = inside[(state >> 8) % inside.size()];
                // Pixels are stored row by row: with a width of 450, p = 1000 is column 100 of row
                // 2. The rectangle starts at (0, 0), so these are device coordinates too.
                samples << p % static_cast<size_t>(painted.width) << ' ' << p / static_cast<size_t>(painted.width);
                char number[32];
                for (int32_t k2 = 0; k2 < components; ++k2) {
                    // Nine digits bring a float back exactly, free of the 8-bit rounding in the
                    // image files.
                    std::snprintf(number, sizeof number, " %.9g",
                                  painted.colours[p * static_cast<size_t>(components) + static_cast<size_t>(k2)]);
                    samples << number;
                }
                samples << '\n';
            }
        }
    }

    // Emptied so that the search below sees only what the compare step prints.
    output.clear();
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", script, "compare", spec, folder}, output), 0) << output;
    std::printf("%s", output.c_str());
    // The leading newline keeps "10 failures" from passing as "0 failures".
    EXPECT_NE(output.find("\n0 failures"), std::string::npos) << output;
}

}  // namespace oracletest
