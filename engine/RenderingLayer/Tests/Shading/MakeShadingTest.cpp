// Shadings made from shading dictionaries and streams: defaults of the
// entries, the function lists, unknown types, what cannot be painted, and
// hostile meshes carried through to their colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ColourValue.h"
#include "GADict.h"
#include "MakeShading.h"
#include "MeshTestSupport.h"
#include "ShadingPaintSupport.h"

using meshtest::Pack;
using meshtest::Thrown;
using meshtest::Unit;
using VOZOrivu::ColourValue;
using VOZOrivu::FunctionFactory;
using VOZOrivu::Private::RessHandle;
using VOZOrivu::ShadingWithRegion;

namespace {

// With exponent 1 both ramps are linear: at t = 0.5 the gray one gives 0.5 and the RGB one (0.5,
// 0.25, 0).
const char kGrayRampBody[] = "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>";
const char kRgbRampBody[] = "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 0.5 0] /N 1 >>";

// Each test states its shading as PDF text, which becomes object 1 and goes through the object
// factory to makeShading. The result is a pair: first yields the colours, second is the region
// covered and may be null.
class MakeShadingTest : public meshtest::MeshTest {
protected:
    // Object 1 is the shading; 2 a gray ramp, 3 an RGB ramp.
    ShadingWithRegion Make(const std::string& body, const double matrix[6] = kIdentity,
                           const int32_t rect[4] = kSmall) {
        Open({{1, body}, {2, kGrayRampBody}, {3, kRgbRampBody}});
        // The cast is unchecked, so object 1 has to be a shading dictionary or stream.
        auto* resource = static_cast<GOShadingResource*>(GOObjectFactory::GetInstance()->CreateShadingResource(Object(1)));
        return VOZOrivu::makeShading(*resource, fFactory, matrix, rect, 1, 0.001f);
    }
    // Wraps the packed vertices in a stream whose dictionary holds the entries, and keeps Make's
    // default matrix and rectangle.
    ShadingWithRegion MakeMesh(const std::string& entries, const std::string& data) {
        return Make(gofntest::StreamBody(entries, data));
    }

    // The colours of every pixel of the region, 0 outside (the runs of
    // every answer checked on the way).
    static std::vector<float> Painted(const ShadingWithRegion& made, int32_t components = 1) {
        // The component count must be that of the shading's colour space; the default of 1 suits
        // DeviceGray.
        return shadetest::PaintCoverage(*made.first, made.second, kSmall, components).colours;
    }
    // Looks at the coverage marks and not at the colours, because a black pixel inside the region
    // and a pixel outside it both read 0.
    static bool Covers(const ShadingWithRegion& made) {
        const shadetest::PaintedShading painted = shadetest::PaintCoverage(*made.first, made.second, kSmall, 1);
        return std::find(painted.covered.begin(), painted.covered.end(), 1) != painted.covered.end();
    }

    // 20 pixels wide and 12 high, from the origin.
    static constexpr int32_t kSmall[4] = {0, 0, 20, 12};
    FunctionFactory fFactory;
};

}  // namespace

// Paints each shading twice, once with the optional entries left out and once with their defaults
// spelled out, and wants the same colour in every pixel. The coverage check keeps two blank
// results from counting as equal.
TEST_F(MakeShadingTest, MissingEntriesTakeTheirDefaults) {
    struct Case {
        const char* what;
        std::string bare, full;
    };
    const Case cases[] = {
        {"axial", "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [2 0 12 0] /Function 2 0 R >>",
         "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [2 0 12 0] /Function 2 0 R /Domain [0 1] "
         "/Extend [false false] >>"},
        {"radial", "<< /ShadingType 3 /ColorSpace /DeviceGray /Coords [8 6 0 8 6 5] /Function 2 0 R >>",
         "<< /ShadingType 3 /ColorSpace /DeviceGray /Coords [8 6 0 8 6 5] /Function 2 0 R /Domain [0 1] "
         "/Extend [false false] >>"},
        {"function-based", "<< /ShadingType 1 /ColorSpace /DeviceGray /Function 4 0 R >>",
         "<< /ShadingType 1 /ColorSpace /DeviceGray /Function 4 0 R /Matrix [1 0 0 1 0 0] /Domain [0 1 0 1] >>"},
    };
    // The default domain of a function-based shading is the unit square, a single pixel under the
    // identity; this scale spreads it over 10 by 10 pixels.
    const double scale[6] = {10, 0, 0, 10, 0, 0};
    for (const Case& c : cases) {
        const bool type1 = std::string(c.what) == "function-based";
        const double* matrix = type1 ? scale : kIdentity;
        // Stands in for Make because the function-based case also needs object 4, a two-input
        // function giving the mean of x and y: 0.75 at (1, 0.5).
        const auto object = [&](const std::string& body) {
            Open({{1, body}, {2, kGrayRampBody},
                  {4, gofntest::StreamBody("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", "{ add 2 div }")}});
            auto* resource =
                static_cast<GOShadingResource*>(GOObjectFactory::GetInstance()->CreateShadingResource(Object(1)));
            return VOZOrivu::makeShading(*resource, fFactory, matrix, kSmall, 1, 0.001f);
        };
        const ShadingWithRegion bare = object(c.bare);
        // Gives object 1 a new body while the first shading is still to be painted, so a finished
        // shading must hold on to whatever it needs from its own objects.
        const ShadingWithRegion full = object(c.full);
        ASSERT_TRUE(bare.second) << c.what;
        EXPECT_EQ(Painted(bare), Painted(full)) << c.what;
        EXPECT_TRUE(Covers(bare)) << c.what;
    }
    // Without Extend the axial band ends at its points; the unit square
    // of the function-based shading under a scale of 10 is 10 pixels wide.
    const ShadingWithRegion axial = Make(cases[0].bare);
    // The axis runs level from x = 2 to x = 12, so column 5 lies on the band, 15 past its end and
    // 0 before its start, whatever the row.
    EXPECT_TRUE(axial.second->Contains(5, 5));
    EXPECT_FALSE(axial.second->Contains(15, 5));
    EXPECT_FALSE(axial.second->Contains(0, 5));
}

// Checks what readFunctions returns and how many functions it collects. The result tells whether
// the key is there, not whether it gave a function: a number under the key still counts as
// present.
TEST_F(MakeShadingTest, FunctionEntriesGiveTheirFunctionsInOrder) {
    Open({{1, "<< /One 2 0 R /Three [2 0 R 2 0 R 2 0 R] /Same /Identity /Mixed [2 0 R /Identity] /None 7 >>"},
          {2, kGrayRampBody}});
    const GADict dict(Object(1));
    struct Case {
        const char* key;
        bool present;
        size_t count;
    };
    // /Identity adds no function, alone or in an array, so the mixed array of two entries gives
    // one.
    const Case cases[] = {{"One", true, 1}, {"Three", true, 3}, {"Same", true, 0},
                          {"Mixed", true, 1}, {"None", true, 0}, {"Missing", false, 0}};
    for (const Case& c : cases) {
        std::vector<std::shared_ptr<VOZOrivu::Function>> functions;
        EXPECT_EQ(VOZOrivu::readFunctions(dict, functions, c.key, fFactory), c.present) << c.key;
        EXPECT_EQ(functions.size(), c.count) << c.key;
    }
    // Three one-output functions paint three components.
    const ShadingWithRegion three = Make(
        "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 20 0] /Extend [true true] "
        "/Function [2 0 R 2 0 R 2 0 R] >>");
    ColourValue value;
    three.first->getColours(value, 3, 0, 20);
    EXPECT_EQ(value.size, 3u);
    // Stops here on an empty list, for which back() is undefined and the index below would wrap
    // round.
    ASSERT_FALSE(value.values.empty());
    // The values lie run by run, three to a run, so these are the blue and the red of the last
    // run. Both come from the same gray ramp and must be equal.
    EXPECT_EQ(value.values.back(), value.values[value.values.size() - 3]);
}

// With no function to map it, the parameter itself is the gray value. The domain [0 2] over 10
// pixels gives t = x / 5, which passes 1 half way, so the clamp shows: the last value is 1, not 2.
TEST_F(MakeShadingTest, AnIdentityFunctionPaintsTheClampedParameter) {
    const ShadingWithRegion made = Make(
        "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 10 0] /Domain [0 2] /Extend [true true] "
        "/Function /Identity >>");
    ColourValue value;
    made.first->getColours(value, 0, 0, 20);
    EXPECT_EQ(value.size, 1u);
    ASSERT_FALSE(value.values.empty());
    EXPECT_FLOAT_EQ(value.values.front(), 0.0f);
    EXPECT_FLOAT_EQ(value.values.back(), 1.0f);
    // Half way along the axis t is 1: from there on the clamped 1.
    int32_t x = 0;
    // Adds up the run lengths to find the column where the first run of full white starts.
    // Indexing the values by run works because each run has one component here.
    for (size_t r = 0; r < value.runLengths.size(); ++r) {
        if (value.values[r] == 1.0f) {
            EXPECT_EQ(x, 5);
            break;
        }
        x += value.runLengths[r];
    }
}

// A type outside the known ones still gives a shading object, but with a null region, and asking
// that object for colours returns no runs instead of failing.
TEST_F(MakeShadingTest, UnknownTypesCoverNothing) {
    const ShadingWithRegion made = Make("<< /ShadingType 8 /ColorSpace /DeviceGray /Function 2 0 R >>");
    ASSERT_TRUE(made.first);
    EXPECT_FALSE(made.second);
    ColourValue value;
    made.first->getColours(value, 0, 0, 10);
    EXPECT_TRUE(value.runLengths.empty());
}

// Each body is paired with the exact text of its exception, "" meaning that none is thrown.
// Refused shadings stand beside close relatives that are accepted, so both sides of each rule are
// held.
TEST_F(MakeShadingTest, ShadingsThatCannotBePaintedFail) {
    struct Case {
        const char* what;
        std::string body;
        const char* thrown;
    };
    const char kWithoutFunctions[] = "Shading without functions in a space of several components";
    // Each case adds its own Decode: a pair for x, one for y, then one for each colour component.
    // Ten numbers therefore mean three colours a vertex and six a single parameter; a function
    // needs the single parameter, and RGB without a function needs the three colours.
    const std::string rgbMesh = "/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 "
                                "/BitsPerFlag 8 ";
    const Case cases[] = {
        {"axial without Coords", "<< /ShadingType 2 /ColorSpace /DeviceGray /Function 2 0 R >>",
         "Axial or radial shading without Coords"},
        {"radial without Coords", "<< /ShadingType 3 /ColorSpace /DeviceGray /Function 2 0 R >>",
         "Axial or radial shading without Coords"},
        {"RGB axial without Function", "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] >>", kWithoutFunctions},
        {"RGB radial of the identity", "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [0 0 0 0 0 1] /Function /Identity >>",
         kWithoutFunctions},
        {"RGB mesh of the identity", gofntest::StreamBody(rgbMesh + "/Decode [0 1 0 1 0 1] /Function /Identity", ""),
         kWithoutFunctions},
        {"gray axial without Function", "<< /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 1 0] >>", ""},
        {"RGB mesh without Function", gofntest::StreamBody(rgbMesh + "/Decode [0 1 0 1 0 1 0 1 0 1]", ""), ""},
        {"RGB mesh of a function", gofntest::StreamBody(rgbMesh + "/Decode [0 1 0 1 0 1] /Function 3 0 R", ""), ""},
        {"RGB mesh of three colours and a function",
         gofntest::StreamBody(rgbMesh + "/Decode [0 1 0 1 0 1 0 1 0 1] /Function 3 0 R", ""),
         "Invalid type mesh shading specification"},
        {"RGB mesh of one colour", gofntest::StreamBody(rgbMesh + "/Decode [0 1 0 1 0 1]", ""),
         "Invalid type mesh shading specification"},
        {"RGB axial of a gray function", "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] /Function 2 0 R >>",
         "Shading functions do not match the colour space"},
    };
    // The mesh streams are empty, so the exceptions come from the entries and not from any vertex
    // data.
    for (const Case& c : cases) EXPECT_EQ(Thrown([&] { Make(c.body); }), c.thrown) << c.what;
}

TEST_F(MakeShadingTest, MeshesArePaintedFromTheirTriangles) {
    // One gray triangle over most of the rectangle, white at (0, 0).
    const char entries[] =
        "/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
        "/Decode [0 255 0 255 0 1]";
    // The Decode range 0 to 255 over 8 bits makes each coordinate equal to its byte, while a
    // colour byte of 255 becomes 1.
    std::vector<Unit> units(3);
    units[0].points = {{0, 0}};
    units[0].colours = {{255}};
    units[1].points = {{20, 0}};
    units[1].colours = {{0}};
    units[2].points = {{0, 12}};
    units[2].colours = {{0}};
    const ShadingWithRegion made = MakeMesh(entries, Pack(units, 8, 8, 8));
    ASSERT_TRUE(made.second);
    // The slanted side is x/20 + y/12 = 1. Pixel (1, 1) gives about 0.13 and lies inside; (18, 10)
    // gives about 1.73 and lies outside.
    EXPECT_TRUE(made.second->Contains(1, 1));
    EXPECT_FALSE(made.second->Contains(18, 10));
    ColourValue value;
    made.first->getColours(value, 0, 0, 2);
    ASSERT_FALSE(value.values.empty());
    // The colour falls from 1 at the corner towards both other vertices: at the centre of pixel
    // (0, 0) it is 1 - 0.5/20 - 0.5/12, about 0.93, hence a bound and not an exact value.
    EXPECT_GT(value.values.front(), 0.9f);
    // A patch mesh of one flat patch covers its square.
    const std::string patch = Pack({[] {
                                        Unit u;
                                        // The twelve boundary points go once round the square from
                                        // 2 to 8, with the control points at the thirds of each
                                        // side, which keeps the sides straight. The four colours
                                        // belong to the corners.
                                        u.points = {{2, 2}, {2, 4}, {2, 6}, {2, 8}, {4, 8}, {6, 8},
                                                    {8, 8}, {8, 6}, {8, 4}, {8, 2}, {6, 2}, {4, 2}};
                                        u.colours = {{0}, {85}, {170}, {255}};
                                        return u;
                                    }()},
                                   8, 8, 8);
    const ShadingWithRegion patches = MakeMesh(
        "/ShadingType 6 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
        "/Decode [0 255 0 255 0 1]",
        patch);
    ASSERT_TRUE(patches.second);
    EXPECT_TRUE(patches.second->Contains(5, 5));
    EXPECT_FALSE(patches.second->Contains(12, 5));
    EXPECT_TRUE(Covers(patches));
}

// Broken meshes must either be refused with a set text and leave no shading behind, or be made and
// painted without an exception.
TEST_F(MakeShadingTest, HostileMeshesEndInAnExceptionOrAnEmptyRegion) {
    const std::string gray = "/ColorSpace /DeviceGray /BitsPerComponent 8 /BitsPerFlag 8 ";
    std::vector<Unit> three(3);
    // The vertices are (0, 0), (100, 200) and (200, 0) as raw bytes, with colours 0, 100 and 200.
    for (size_t i = 0; i < 3; ++i) {
        three[i].points = {{static_cast<uint32_t>(i * 100), static_cast<uint32_t>(i % 2 * 200)}};
        three[i].colours = {{static_cast<uint32_t>(i * 100)}};
    }
    // PDF numbers have no exponent form, so 1e30 is written out with its thirty zeros.
    const std::string e30 = "1" + std::string(30, '0') + ".0";
    // A patch with flag 1 takes one side from the patch before it, so it carries eight points and
    // two colours instead of twelve and four. As the first patch of a mesh it has no side to take.
    Unit continuing;
    continuing.flag = 1;
    continuing.points.assign(8, {3, 3});
    continuing.colours = {{0}, {255}};
    struct Case {
        const char* what;
        std::string entries, data;
        const char* thrown;  // null: no exception, whatever the region
    };
    // In the lattice case a vertex takes three bytes (x, y and colour, without a flag), so 100
    // bytes hold 33 vertices, far short of a single row of 10^8.
    const Case cases[] = {
        {"0-bit coordinates", "/ShadingType 4 /BitsPerCoordinate 0 /Decode [0 1 0 1 0 1]", Pack(three, 8, 8, 8),
         "Invalid type mesh shading specification"},
        {"33-bit coordinates", "/ShadingType 4 /BitsPerCoordinate 33 /Decode [0 1 0 1 0 1]", Pack(three, 8, 8, 8),
         "Invalid type mesh shading specification"},
        {"a Decode of three", "/ShadingType 4 /BitsPerCoordinate 8 /Decode [0 1 0]", Pack(three, 8, 8, 8),
         "Invalid type mesh shading specification"},
        {"two colours in gray", "/ShadingType 4 /BitsPerCoordinate 8 /Decode [0 1 0 1 0 1 0 1]",
         Pack(three, 8, 8, 8), "Invalid type mesh shading specification"},
        {"flag 7", "/ShadingType 6 /BitsPerCoordinate 8 /Decode [0 1 0 1 0 1]",
         [&] {
             Unit u = continuing;
             u.flag = 7;
             return Pack({u}, 8, 8, 8);
         }(),
         "Invalid flag in patch shading data"},
        {"10^8 vertices a row over 100 bytes",
         "/ShadingType 5 /BitsPerCoordinate 8 /VerticesPerRow 100000000 /Decode [0 1 0 1 0 1]",
         std::string(100, '\x11'), "Invalid type mesh shading specification"},
        {"points of 1e30", "/ShadingType 4 /BitsPerCoordinate 8 /Decode [-" + e30 + " " + e30 + " 0 255 0 1]",
         Pack(three, 8, 8, 8), nullptr},
        {"a patch mesh starting with flag 1", "/ShadingType 6 /BitsPerCoordinate 8 /Decode [0 255 0 255 0 1]",
         Pack({continuing, continuing}, 8, 8, 8), nullptr},
    };
    for (const Case& c : cases) {
        ShadingWithRegion made;
        const std::string thrown = Thrown([&] { made = MakeMesh(gray + c.entries, c.data); });
        if (c.thrown) {
            EXPECT_EQ(thrown, c.thrown) << c.what;
            // An exception leaves the assignment in the lambda undone, so the pair is still as it
            // was default-made.
            EXPECT_FALSE(made.first) << c.what;
        } else {
            EXPECT_EQ(thrown, "") << c.what;
            // Painting carries the odd coordinates on into the region's runs and the colours; the
            // result is not compared with anything.
            if (made.first) Painted(made);
        }
    }
    // The flag-1 patches continue nothing: nothing is covered.
    Open({{1, gofntest::StreamBody(gray + cases[7].entries, cases[7].data)}});
    auto* resource = static_cast<GOShadingResource*>(GOObjectFactory::GetInstance()->CreateShadingResource(Object(1)));
    EXPECT_FALSE(VOZOrivu::makeShading(*resource, fFactory, kIdentity, kSmall, 1, 0.001f).second);
}
