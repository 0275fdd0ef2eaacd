// Coons and tensor patch meshes read from their streams: flags, shared
// edges, the refinement of curved edges and its bounds, the grid points and
// colours, and the patches dropped outside the device rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MeshTestSupport.h"
#include "PatchMeshData.h"

using meshtest::Pack;
using meshtest::Thrown;
using meshtest::Unit;
using VOZOrivu::Private::BezierPatch;
using VOZOrivu::Private::CubicBezier;
using VOZOrivu::Private::DecodedMesh;
using VOZOrivu::Private::Point2D;

namespace {

// 16-bit coordinates over 0..65535 (raw value = coordinate), 8-bit RGB.
const char kCoonsRGB[] =
    "/ShadingType 6 /ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 8 /BitsPerFlag 8 "
    "/Decode [0 65535 0 65535 0 1 0 1 0 1]";

using Colour = std::vector<uint32_t>;
const Colour kRed = {255, 0, 0}, kGreen = {0, 255, 0}, kBlue = {0, 0, 255}, kWhite = {255, 255, 255};

// The boundary of the square x0..x0+s, y0..y0+s in stream order, every edge
// straight with its control points at its thirds.
std::vector<std::pair<uint32_t, uint32_t>> Square(uint32_t x0, uint32_t y0, uint32_t s) {
    const uint32_t a = s / 3, b = 2 * s / 3;
    return {{x0, y0},         {x0, y0 + a},     {x0, y0 + b},     {x0, y0 + s},     {x0 + a, y0 + s},
            {x0 + b, y0 + s}, {x0 + s, y0 + s}, {x0 + s, y0 + b}, {x0 + s, y0 + a}, {x0 + s, y0},
            {x0 + b, y0},     {x0 + a, y0}};
}

Unit Patch(uint32_t flag, std::vector<std::pair<uint32_t, uint32_t>> points, std::vector<Colour> colours) {
    Unit u;
    u.flag = flag;
    u.points = std::move(points);
    u.colours = std::move(colours);
    return u;
}

// The bytes of a Coons patch of flag 0 (8 + 24 * 16 + 4 * 24 bits) and of
// one that continues another (8 + 16 * 16 + 2 * 24 bits).
constexpr size_t kFullCoonsBytes = 61;
constexpr size_t kShortCoonsBytes = 39;

class PatchMeshDataTest : public meshtest::MeshTest {
protected:
    DecodedMesh DecodeIn(const std::string& entries, const std::string& data, const int32_t rect[4]) {
        GOShadingResource& resource = Resource(entries, data);
        DecodedMesh mesh;
        VOZOrivu::Private::DecodeMeshShading(resource.GetShadingType(), resource, kIdentity, rect, mesh);
        return mesh;
    }
    static std::vector<float> ColourOf(const DecodedMesh& mesh, size_t vertex) {
        const size_t m = static_cast<size_t>(mesh.colourValues);
        return std::vector<float>(mesh.colours.begin() + static_cast<std::ptrdiff_t>(vertex * m),
                                  mesh.colours.begin() + static_cast<std::ptrdiff_t>((vertex + 1) * m));
    }
};

}  // namespace

TEST_F(PatchMeshDataTest, AFlatPatchIsOneCellOfTwoTriangles) {
    const DecodedMesh mesh = Decode(kCoonsRGB, Pack({Patch(0, Square(10, 20, 30), {kRed, kGreen, kBlue, kWhite})}, 8, 16, 8));
    ASSERT_EQ(mesh.patches.size(), 1u);
    EXPECT_EQ(mesh.patches[0].rows, 1);
    EXPECT_EQ(mesh.patches[0].columns, 1);
    EXPECT_FALSE(mesh.patches[0].mayFold);
    // Row 0 runs along u from P(0,0) to P(0,3), here (10, 20) to (10, 50).
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.vertices[0], Point2D(10.5, 20.5));
    EXPECT_EQ(mesh.vertices[1], Point2D(10.5, 50.5));
    EXPECT_EQ(mesh.vertices[2], Point2D(40.5, 20.5));
    EXPECT_EQ(mesh.vertices[3], Point2D(40.5, 50.5));
    // Grid (0,0), (0,1), (1,0), (1,1) take c0, c1, c3, c2.
    EXPECT_EQ(ColourOf(mesh, 0), (std::vector<float>{1, 0, 0}));
    EXPECT_EQ(ColourOf(mesh, 1), (std::vector<float>{0, 1, 0}));
    EXPECT_EQ(ColourOf(mesh, 2), (std::vector<float>{1, 1, 1}));
    EXPECT_EQ(ColourOf(mesh, 3), (std::vector<float>{0, 0, 1}));
    // Both counter-clockwise: (0, 2, 1) is already, (3, 2, 1) comes out as
    // (3, 1, 2).
    ASSERT_EQ(mesh.triangles.size(), 2u);
    EXPECT_EQ(std::vector<int32_t>(mesh.triangles[0].vertex, mesh.triangles[0].vertex + 3),
              (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(mesh.triangles[0].order, 1);
    EXPECT_EQ(std::vector<int32_t>(mesh.triangles[1].vertex, mesh.triangles[1].vertex + 3),
              (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(mesh.triangles[1].order, 2);
}

TEST_F(PatchMeshDataTest, CurvesFarFromTheirChordsAreSplit) {
    // Control points at the thirds in x, raised by h: the points at 1/3 and
    // 2/3 lie 2 h / 3 from the chord, the midpoint 3 h / 4.
    struct Case {
        double h;
        int32_t minDepth, maxDepth;
    };
    const Case cases[] = {{0.9, 1, 2}, {0.6, 0, 0}, {0.7, 1, 1}, {1e6, 8, 8}};
    for (const Case& c : cases) {
        const CubicBezier curve(Point2D(0, 0), Point2D(10, c.h), Point2D(20, c.h), Point2D(30, 0));
        const int32_t depth = VOZOrivu::Private::FlatnessDepth(curve);
        EXPECT_GE(depth, c.minDepth) << c.h;
        EXPECT_LE(depth, c.maxDepth) << c.h;
    }
    std::vector<double> u;
    VOZOrivu::Private::GridParameters({1, 2, 0, 0}, u);
    EXPECT_EQ(u, (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    VOZOrivu::Private::GridParameters({0, 0, 0, 0}, u);
    EXPECT_EQ(u, (std::vector<double>{0, 1}));
}

TEST_F(PatchMeshDataTest, GridPointsSitAtPixelCentres) {
    BezierPatch patch;
    for (Point2D& p : patch.p) p = Point2D(10.2, 3.9);
    EXPECT_EQ(VOZOrivu::Private::GridPoint(patch, 0.3, 0.6), Point2D(10.5, 3.5));
    for (Point2D& p : patch.p) p = Point2D(-0.2, 7);
    EXPECT_EQ(VOZOrivu::Private::GridPoint(patch, 0.5, 0.5), Point2D(-0.5, 7.5));
}

TEST_F(PatchMeshDataTest, PatchesOutsideTheDeviceRectangleAreDropped) {
    const int32_t rect[4] = {100, 0, 200, 100};
    struct Case {
        uint32_t x0;
        size_t kept;
    };
    // Corners from x0 to x0 + 30: wholly left of x = 100, touching it, right
    // of x = 200, touching that.
    const Case cases[] = {{60, 0}, {70, 1}, {201, 0}, {200, 1}};
    for (const Case& c : cases) {
        const DecodedMesh mesh =
            DecodeIn(kCoonsRGB, Pack({Patch(0, Square(c.x0, 10, 30), {kRed, kGreen, kBlue, kWhite})}, 8, 16, 8), rect);
        EXPECT_EQ(mesh.patches.size(), c.kept) << c.x0;
        EXPECT_EQ(mesh.triangles.size(), 2 * c.kept) << c.x0;
    }
}

TEST_F(PatchMeshDataTest, FlagsShareAnEdgeAndTwoColoursOfThePatchBefore) {
    // Square(0, 0, 30) has P(3,3) = (30, 30) ... P(3,0) = (30, 0): flag 2
    // continues along its right edge.
    struct Case {
        uint32_t flag;
        Point2D first;  // the new patch's P(0,0)
        std::vector<float> c0, c1;
    };
    const Case cases[] = {
        {1, Point2D(0.5, 30.5), {0, 1, 0}, {0, 0, 1}},
        {2, Point2D(30.5, 30.5), {0, 0, 1}, {1, 1, 1}},
        {3, Point2D(30.5, 0.5), {1, 1, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<uint32_t, uint32_t>> rest(8, {60, 60});
        const DecodedMesh mesh = Decode(kCoonsRGB, Pack({Patch(0, Square(0, 0, 30), {kRed, kGreen, kBlue, kWhite}),
                                                         Patch(c.flag, rest, {kRed, kRed})},
                                                        8, 16, 8));
        ASSERT_EQ(mesh.patches.size(), 2u) << c.flag;
        const size_t first = 4;  // after the flat first patch's grid
        EXPECT_EQ(mesh.vertices[first], c.first) << c.flag;
        EXPECT_EQ(ColourOf(mesh, first), c.c0) << c.flag;
        const size_t columns = static_cast<size_t>(mesh.patches[1].columns);
        EXPECT_EQ(ColourOf(mesh, first + columns), c.c1) << c.flag;
    }
}

TEST_F(PatchMeshDataTest, FlagsAboveThreeFail) {
    for (const char* flagBits : {"4", "8"}) {
        const std::string entries = std::string(kCoonsRGB).replace(std::string(kCoonsRGB).find("/BitsPerFlag 8"), 14,
                                                                   std::string("/BitsPerFlag ") + flagBits);
        const int bits = std::stoi(flagBits);
        const std::string data = Pack({Patch(0, Square(0, 0, 30), {kRed, kGreen, kBlue, kWhite}),
                                       Patch(4, std::vector<std::pair<uint32_t, uint32_t>>(8, {1, 1}), {kRed, kRed})},
                                      bits, 16, 8);
        EXPECT_EQ(Thrown([&] { Decode(entries, data); }), "Invalid flag in patch shading data") << flagBits;
        const std::string seven = Pack({Patch(7, Square(0, 0, 30), {kRed, kGreen, kBlue, kWhite})}, bits, 16, 8);
        EXPECT_EQ(Thrown([&] { Decode(entries, seven); }), "Invalid flag in patch shading data") << flagBits;
    }
}

TEST_F(PatchMeshDataTest, AFirstPatchThatContinuesNothingIsDroppedAndACutPatchEndsTheMesh) {
    const Unit continuing = Patch(1, std::vector<std::pair<uint32_t, uint32_t>>(8, {5, 5}), {kRed, kRed});
    const Unit own = Patch(0, Square(100, 100, 30), {kRed, kGreen, kBlue, kWhite});
    std::string data = Pack({continuing, continuing, own, own}, 8, 16, 8);
    const DecodedMesh mesh = Decode(kCoonsRGB, data);
    ASSERT_EQ(mesh.patches.size(), 2u);
    EXPECT_EQ(mesh.vertices[0], Point2D(100.5, 100.5));
    // The last patch loses its last byte: one patch is left.
    data.resize(data.size() - 1);
    EXPECT_EQ(Decode(kCoonsRGB, data).patches.size(), 1u);
    EXPECT_EQ(data.size(), 2 * kShortCoonsBytes + 2 * kFullCoonsBytes - 1);
}

TEST_F(PatchMeshDataTest, TensorPatchesReadTheirInteriorPoints) {
    const char entries[] =
        "/ShadingType 7 /ColorSpace /DeviceGray /BitsPerCoordinate 16 /BitsPerComponent 8 /BitsPerFlag 8 "
        "/Decode [0 65535 0 65535 0 1]";
    std::vector<std::pair<uint32_t, uint32_t>> points = Square(0, 0, 30);
    // P(1,1), P(1,2), P(2,2), P(2,1) of the flat square.
    points.insert(points.end(), {{10, 10}, {10, 20}, {20, 20}, {20, 10}});
    const DecodedMesh flat = Decode(entries, Pack({Patch(0, points, {{0}, {85}, {170}, {255}})}, 8, 16, 8));
    ASSERT_EQ(flat.patches.size(), 1u);
    EXPECT_EQ(flat.triangles.size(), 2u);
    // An interior point pulled far away bends the inner row and column
    // through it, which refines the grid, and lets the net fold.
    points[12] = {300, 300};
    const DecodedMesh pulled = Decode(entries, Pack({Patch(0, points, {{0}, {85}, {170}, {255}})}, 8, 16, 8));
    ASSERT_EQ(pulled.patches.size(), 1u);
    EXPECT_GT(pulled.patches[0].rows, 1);
    EXPECT_GT(pulled.patches[0].columns, 1);
    EXPECT_TRUE(pulled.patches[0].mayFold);
    EXPECT_FALSE(flat.patches[0].mayFold);
}

TEST_F(PatchMeshDataTest, RefinementIsBoundedPerCurvePerPatchAndPerMesh) {
    // Edges bent thousands of pixels away from their chords.
    std::vector<std::pair<uint32_t, uint32_t>> wild = {
        {0, 0},         {0, 60000},     {60000, 60000}, {100, 100},     {60000, 0},     {0, 60000},
        {200, 200},     {60000, 60000}, {0, 0},         {300, 0},       {0, 60000},     {60000, 60000}};
    const Unit patch = Patch(0, wild, {kRed, kGreen, kBlue, kWhite});
    const DecodedMesh one = Decode(kCoonsRGB, Pack({patch}, 8, 16, 8));
    ASSERT_EQ(one.patches.size(), 1u);
    const int64_t cells = int64_t{one.patches[0].rows} * one.patches[0].columns;
    EXPECT_LE(one.patches[0].rows, 1 << VOZOrivu::Private::kMaxCurveDepth);
    EXPECT_LE(one.patches[0].columns, 1 << VOZOrivu::Private::kMaxCurveDepth);
    EXPECT_LE(cells, VOZOrivu::Private::kMaxPatchCells);
    EXPECT_GE(cells, VOZOrivu::Private::kMaxPatchCells / 2);
    EXPECT_EQ(one.triangles.size(), static_cast<size_t>(2 * cells));
    // Enough of them to pass the mesh's bound.
    const int64_t needed = VOZOrivu::Private::kMaxMeshTriangles / (2 * cells) + 1;
    const std::string data = Pack(std::vector<Unit>(static_cast<size_t>(needed), patch), 8, 16, 8);
    EXPECT_EQ(Thrown([&] { Decode(kCoonsRGB, data); }), "Mesh shading has too many triangles");
}
