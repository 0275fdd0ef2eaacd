// Triangle and patch mesh shadings: decoding of the packed streams, the
// colour at a point, the nearest-edge fallback, refused layouts and the
// decoded mesh kept between requests.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GAException.h"
#include "GOColorValue.h"
#include "GOObjectFactory.h"
#include "GOShadingImpType4.h"
#include "GOShadingImpType5.h"
#include "GOShadingImpType6_7.h"
#include "GOShadingMesh.h"
#include "GOShadingTestSupport.h"

using goshadingtest::BitPacker;
using goshadingtest::ColorAt;

namespace {

// Free-form vertices of 8-bit flags, 16-bit coordinates (raw units, Decode
// 0 65535) and one 8-bit grey value.
void MeshVertex4(BitPacker& bits, int flag, uint32_t x, uint32_t y, uint32_t grey) {
    // The order flag, x, y, colour is the order in which the decoder reads a free-form vertex.
    bits.Put(static_cast<uint32_t>(flag), 8);
    bits.Put(x, 16);
    bits.Put(y, 16);
    bits.Put(grey, 8);
    // 8 + 16 + 16 + 8 bits are exactly 6 bytes, so nothing is padded here. Each vertex has to
    // begin on a byte boundary, and the call keeps that true if a width is changed.
    bits.Align();
}

std::string MeshType4(const std::string& data, const std::string& extra = "", const std::string& space = "/DeviceGray") {
    // Decode maps 0..65535 onto itself, so a raw 16-bit value is the coordinate, while a colour
    // byte g becomes g / 255. There is a single colour pair, so a `space` with several components
    // works only if `extra` adds a Function that turns the one value into a colour.
    return gofntest::StreamBody("/ShadingType 4 /ColorSpace " + space + " /BitsPerCoordinate 16 /BitsPerComponent 8 "
                                "/BitsPerFlag 8 /Decode [0 65535 0 65535 0 1] " + extra,
                                data);
}

// The triangle (0,0) (100,0) (0,100) of greys 0, 1 and 0.2.
std::string MeshFirstTriangle(BitPacker& bits) {
    // Appends to whatever `bits` already holds, so a caller that wants a fresh triangle must reset
    // the packer first. A caller may also ignore the result and go on adding vertices. The grey
    // byte 51 decodes to 51 / 255 = 0.2.
    MeshVertex4(bits, 0, 0, 0, 0);
    MeshVertex4(bits, 0, 100, 0, 255);
    MeshVertex4(bits, 0, 0, 100, 51);
    return bits.Bytes();
}

// A Coons or tensor patch of 8-bit coordinates (Decode 0 255, so raw units)
// and 8-bit greys, 8-bit flag.
void MeshPatch(BitPacker& bits, int flag, const std::vector<std::pair<int, int>>& points,
               const std::vector<int>& greys) {
    // All points come before all colours, as in the stream. The caller picks the counts to suit
    // the flag and type: 12 points and 4 greys for a new Coons patch, 16 and 4 for a tensor patch,
    // 8 and 2 for a Coons patch that continues another. A wrong count shifts everything after it.
    bits.Put(static_cast<uint32_t>(flag), 8);
    for (const auto& p : points) {
        bits.Put(static_cast<uint32_t>(p.first), 8);
        bits.Put(static_cast<uint32_t>(p.second), 8);
    }
    for (int g : greys) bits.Put(static_cast<uint32_t>(g), 8);
    bits.Align();
}

std::string MeshPatchShading(int type, const std::string& data, const std::string& extra = "") {
    // As Decode maps 0..255 onto itself, patch points are whole numbers in shading space, and only
    // the greys are scaled, by 1 / 255.
    return gofntest::StreamBody("/ShadingType " + std::to_string(type) +
                                    " /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 "
                                    "/BitsPerFlag 8 /Decode [0 255 0 255 0 1] " + extra,
                                data);
}

// The boundary of the square from (x, y) with side 3, points at the thirds,
// in stream order.
std::vector<std::pair<int, int>> MeshSquareBoundary(int x, int y) {
    std::vector<std::pair<int, int>> points;
    // Index pairs (i, j) of the control points, with i along x and j along y. The walk goes up the
    // left side, along the top, down the right side and back along the bottom. The corners are
    // entries 0, 3, 6 and 9, and the four colours of a patch belong to them in this order.
    const int order[12][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3},
                              {3, 3}, {3, 2}, {3, 1}, {3, 0}, {2, 0}, {1, 0}};
    for (const auto& ij : order) points.emplace_back(x + ij[0], y + ij[1]);
    return points;
}

// The cubic Bernstein weight k, for k from 0 to 3. The four weights add up to 1 for any t. The
// test computes them itself so that its surface does not depend on the code it checks.
double MeshBernstein(int k, double t) {
    const double s = 1 - t;
    const double c[4] = {s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t};
    return c[k];
}

void MeshExpectColor(const std::vector<double>& color, std::vector<double> expected, double tolerance = 1e-9) {
    // In a helper a failed ASSERT returns only from the helper. That is enough to keep the loop
    // from reading past the shorter vector, and the calling test goes on.
    ASSERT_EQ(color.size(), expected.size());
    for (size_t i = 0; i < color.size(); ++i) EXPECT_NEAR(color[i], expected[i], tolerance);
}

}  // namespace

class GOShadingMeshTest : public goshadingtest::ShadingTest {};

TEST_F(GOShadingMeshTest, FreeFormTriangleInterpolatesAndFindsTheNearestEdge) {
    BitPacker bits;
    std::unique_ptr<GOShadingImp> shading = Shading(MeshType4(MeshFirstTriangle(bits)));
    // The point (25, 25) has the weights 0.5, 0.25 and 0.25, so the grey is 0 * 0.5 + 1 * 0.25 +
    // 0.2 * 0.25 = 0.3.
    MeshExpectColor(ColorAt(*shading, 25, 25), {0.3});
    // Points on the boundary may count either way; the nearest edge is
    // the point itself.
    MeshExpectColor(ColorAt(*shading, 100, 0, true), {1});
    MeshExpectColor(ColorAt(*shading, 10, 0, true), {0.1});
    // Outside: nothing without the nearest flag, the nearest edge with it:
    // the horizontal-edge rule, then the vertex rule.
    EXPECT_TRUE(ColorAt(*shading, 50, -1).empty());
    // The closest boundary point is (50, 0), halfway between the greys 0 and 1.
    MeshExpectColor(ColorAt(*shading, 50, -1, true), {0.5});
    // No edge has a perpendicular foot for this point, so the corner (0, 0) gives the colour.
    MeshExpectColor(ColorAt(*shading, -5, -5, true), {0});
    // Beyond the top corner the vertex (0, 100) answers, with grey 0.2.
    MeshExpectColor(ColorAt(*shading, 0, 150, true), {0.2});
    // The packer still holds the first triangle. Without the reset the stream would contain it
    // twice.
    bits = BitPacker();
    shading = Shading(MeshType4(MeshFirstTriangle(bits), "/Background [0.9]"));
    // The same point outside the triangle had no colour before. A Background replaces that answer
    // when the nearest edge is not asked for.
    MeshExpectColor(ColorAt(*shading, 50, -1), {0.9});
    GTable<double> domain;
    shading->GetDomain(domain);
    // A mesh without functions has no parameter range, so the table is empty and not the default 0
    // to 1.
    EXPECT_EQ(domain.Count(), 0);
}

// A vertex with a non-zero flag forms a triangle with two vertices of the one before it, so a
// single vertex is enough for a second triangle.
TEST_F(GOShadingMeshTest, FlagsContinueTheLastTriangleAndLaterTrianglesWin) {
    struct Case {
        int flag;
        double x, y;
        double grey;
    };
    // The fourth vertex (100, 100) has grey 0.6.
    const std::vector<Case> cases = {
        // Flag 1: with the second and third vertex.
        {1, 80, 80, 0.6 * 0.6 + 0.2 * 0.2 + 1.0 * 0.2},
        // Flag 2: with the first and third; (10, 60) lies in both
        // triangles, and the later one answers.
        {2, 10, 60, 0.6 * 0.1 + 0.2 * 0.5},
        {3, 10, 60, 0.6 * 0.1 + 0.2 * 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        BitPacker bits;
        MeshFirstTriangle(bits);
        MeshVertex4(bits, c.flag, 100, 100, 153);
        std::unique_ptr<GOShadingImp> shading = Shading(MeshType4(bits.Bytes()));
        MeshExpectColor(ColorAt(*shading, c.x, c.y), {c.grey});
        // Three vertices make the first triangle and the fourth adds exactly one.
        EXPECT_EQ(static_cast<GOShadingImpType4&>(*shading).GetMesh().GetTriangleCount(), 2);
    }
}

TEST_F(GOShadingMeshTest, VertexLayoutBytesAndDecoding) {
    // 2-bit flag, 8-bit coordinates, three 8-bit colour values:
    // floor((2 + 16 + 24 + 7) / 8) = 6 bytes per vertex.
    BitPacker bits;
    // Each row holds flag, x, y, red and green. Blue is 0 for every vertex and is written in the
    // loop.
    const uint32_t vertices[3][5] = {{0, 10, 20, 255, 0}, {0, 30, 40, 0, 255}, {0, 50, 60, 0, 0}};
    for (const auto& v : vertices) {
        bits.Put(v[0], 2);
        bits.Put(v[1], 8);
        bits.Put(v[2], 8);
        bits.Put(v[3], 8);
        bits.Put(v[4], 8);
        bits.Put(0, 8);
        // A vertex has 2 + 16 + 24 = 42 bits and is padded to 48. Without the padding the next
        // flag would start at bit 42 and every later value would be read from the wrong place.
        bits.Align();
    }
    ASSERT_EQ(bits.Bytes().size(), 18u);
    std::unique_ptr<GOShadingImp> rgb = Shading(gofntest::StreamBody(
        "/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 2 "
        "/Decode [0 255 0 255 0 1 0 1 0 1]",
        bits.Bytes()));
    // The mesh belongs to the shading, so the reference is good only while `rgb` lives and its
    // mesh is not rebuilt.
    const GOShadingMesh& mesh = static_cast<GOShadingImpType4&>(*rgb).GetMesh();
    ASSERT_EQ(mesh.GetVertexCount(), 3);
    GPointBase<double> p;
    mesh.GetVertex(2, p);
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, 60);
    // This is the second vertex itself, which is pure green. The nearest flag is needed because a
    // point on the boundary may count as outside.
    MeshExpectColor(ColorAt(*rgb, 30, 40, true), {0, 1, 0});

    // 16-bit coordinates: all ones decode to the top of Decode, zeros to
    // its bottom; 8 + 32 + 8 bits make 6 bytes.
    bits = BitPacker();
    MeshVertex4(bits, 0, 65535, 0, 0);
    MeshVertex4(bits, 0, 0, 65535, 0);
    MeshVertex4(bits, 0, 0, 0, 0);
    ASSERT_EQ(bits.Bytes().size(), 18u);
    std::unique_ptr<GOShadingImp> scaled = Shading(gofntest::StreamBody(
        "/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 16 /BitsPerComponent 8 /BitsPerFlag 8 "
        "/Decode [0 1000 -5 5 0 1]",
        bits.Bytes()));
    const GOShadingMesh& big = static_cast<GOShadingImpType4&>(*scaled).GetMesh();
    big.GetVertex(0, p);
    EXPECT_EQ(p.x, 1000);
    EXPECT_EQ(p.y, -5);
    big.GetVertex(1, p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 5);
}

// Full 32-bit values test the top of the allowed widths, where a shift by 32 or a signed
// conversion would spoil the maximum.
TEST_F(GOShadingMeshTest, ThirtyTwoBitValues) {
    BitPacker bits;
    // Writes two whole vertices, (0, 0) with grey 0 and (10, 10) with grey 1. The third one
    // follows after the loop, at (10, 0).
    for (uint32_t v : {0u, 0xFFFFFFFFu}) {
        bits.Put(0, 8);
        bits.Put(v, 32);
        bits.Put(v, 32);
        bits.Put(v, 32);
        bits.Align();
    }
    bits.Put(0, 8);
    bits.Put(0xFFFFFFFFu, 32);
    bits.Put(0, 32);
    // The raw value is 2^31, and it is divided by 2^32 - 1 and not by 2^32. The grey is therefore
    // slightly above 0.5, which the tolerance of 1e-9 can still tell, as the difference is about
    // 1.2e-10 only for the exact half and far larger for a wrong sign.
    bits.Put(0x80000000u, 32);
    std::unique_ptr<GOShadingImp> shading = Shading(gofntest::StreamBody(
        "/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 32 /BitsPerComponent 32 /BitsPerFlag 8 "
        "/Decode [0 10 0 10 0 1]",
        bits.Bytes()));
    MeshExpectColor(ColorAt(*shading, 10, 10, true), {1});
    MeshExpectColor(ColorAt(*shading, 10, 0, true), {2147483648.0 / 4294967295.0});
}

TEST_F(GOShadingMeshTest, FunctionsTurnTheParameterIntoColours) {
    BitPacker bits;
    MeshFirstTriangle(bits);
    std::unique_ptr<GOShadingImp> shading = Shading(
        {{1, MeshType4(bits.Bytes(), "/Function 2 0 R", "/DeviceRGB")},
         {2, "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 1] /C1 [1 0.5 0] /N 1 >>"}});
    // The parameter at this point is 0.3, and the function turns it into 0 + 0.3 * 1, 0 + 0.3 *
    // 0.5 and 1 - 0.3.
    MeshExpectColor(ColorAt(*shading, 25, 25), {0.3, 0.15, 0.7});
    // Several functions: the first output of each.
    bits = BitPacker();
    MeshFirstTriangle(bits);
    shading = Shading(
        {{1, MeshType4(bits.Bytes(), "/Function [2 0 R 3 0 R 2 0 R]", "/DeviceRGB")},
         {2, "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>"},
         {3, "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>"}});
    // The second function runs from 1 to 0, so the same parameter 0.3 gives 0.7 in the middle.
    MeshExpectColor(ColorAt(*shading, 25, 25), {0.3, 0.7, 0.3});
    // No triangle at all: n zeros with the nearest flag.
    shading = Shading(
        {{1, MeshType4("", "/Function 2 0 R", "/DeviceRGB")},
         {2, "<< /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 1 1] /N 1 >>"}});
    // The function would return 1 for any input, so the zeros show that it is not called when
    // there is no vertex to take a parameter from.
    MeshExpectColor(ColorAt(*shading, 1, 1, true), {0, 0, 0});
    EXPECT_TRUE(ColorAt(*shading, 1, 1).empty());
}

// A lattice has no flags: each vertex finds its neighbours by its place in the row, and the rows
// must have VerticesPerRow entries.
TEST_F(GOShadingMeshTest, LatticeMakesTwoTrianglesPerQuad) {
    struct Case {
        int rows;
        int extraVertices;
        int triangles;
    };
    // With three vertices per row, two rows enclose two quads and so four triangles. An unfinished
    // row still counts as far as it goes: its first vertex closes one triangle with the row
    // before, and its second adds two more. Two rows plus one vertex thus make 5, and two rows
    // plus two make 7. A single row makes none.
    const std::vector<Case> cases = {{1, 0, 0}, {2, 0, 4}, {3, 0, 8}, {2, 2, 7}, {2, 1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows + " + std::to_string(c.extraVertices));
        BitPacker bits;
        const int count = 3 * c.rows + c.extraVertices;
        for (int k = 0; k < count; ++k) {
            // Columns and rows are 10 units apart, and each row has one grey value, 0, 100 or 200,
            // which still fits into 8 bits.
            bits.Put(static_cast<uint32_t>(10 * (k % 3)), 8);
            bits.Put(static_cast<uint32_t>(10 * (k / 3)), 8);
            bits.Put(static_cast<uint32_t>(k / 3 * 100), 8);
        }
        // An incomplete vertex at the end is never read.
        bits.Put(7, 8);
        std::unique_ptr<GOShadingImp> shading = Shading(gofntest::StreamBody(
            "/ShadingType 5 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 /VerticesPerRow 3 "
            "/Decode [0 255 0 255 0 255]",
            bits.Bytes()));
        EXPECT_EQ(static_cast<GOShadingImpType5&>(*shading).GetMesh().GetTriangleCount(), c.triangles);
        // A single row has no area, so there is no colour to check.
        if (c.rows >= 2) {
            // Grey is 100 per row: linear in y.
            MeshExpectColor(ColorAt(*shading, 12, 5), {50});
            // y = 7 is seven tenths of the way from row 0 to row 1. The colour pair of Decode is 0
            // to 255 here, so the result is the raw grey, 70.
            MeshExpectColor(ColorAt(*shading, 3, 7), {70});
        }
    }
}

// The extent comes from the coordinate limits in Decode and not from the vertices, so it is known
// even for a stream without data.
TEST_F(GOShadingMeshTest, ExtentIsTheDecodeRectangle) {
    struct Case {
        std::string decode;
        GRectBase<double> extent;
    };
    // Limits may be given from high to low: [100 -10 50 0] must be sorted to x from -10 to 100 and
    // y from 0 to 50. In the third case both corners are the origin, so the tiny box is all there
    // is.
    const std::vector<Case> cases = {
        // Built from the first corner: the origin starts as its tiny box.
        {"[0 100 0 50 0 1]", {-1.6e-8, -1.6e-8, 100, 50}},
        {"[100 -10 50 0 0 1]", {-10, 0, 100, 50}},
        {"[0 0 0 0 0 1]", {-1.6e-8, -1.6e-8, 1.6e-8, 1.6e-8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decode);
        for (int type : {4, 5, 6, 7}) {
            std::string entries = "/ShadingType " + std::to_string(type) +
                                  " /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 /Decode " +
                                  c.decode;
            // A lattice needs its row length where the other types need a flag width. Leaving
            // either out would make the layout refused.
            entries += type == 5 ? " /VerticesPerRow 2" : " /BitsPerFlag 8";
            std::unique_ptr<GOShadingImp> shading = Shading(gofntest::StreamBody(entries, ""));
            GRectBase<double> extent;
            ASSERT_TRUE(shading->GetExtent(extent));
            EXPECT_DOUBLE_EQ(extent.left, c.extent.left);
            EXPECT_DOUBLE_EQ(extent.bottom, c.extent.bottom);
            EXPECT_DOUBLE_EQ(extent.right, c.extent.right);
            EXPECT_DOUBLE_EQ(extent.top, c.extent.top);
            GRectBase<double> box;
            shading->GetBBox(box);
            // With no BBox entry the box is taken from the extent.
            EXPECT_DOUBLE_EQ(box.right, c.extent.right);
            // Empty data: no colour, or the Background.
            EXPECT_TRUE(ColorAt(*shading, 1, 1).empty());
        }
    }
}

TEST_F(GOShadingMeshTest, MalformedLayoutsAreRefusedAtLoad) {
    const std::string common = "/ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 ";
    BitPacker continuing;
    continuing.Put(1, 8);
    continuing.Put(0, 32);
    BitPacker sharing;
    sharing.Put(2, 8);
    sharing.Put(0, 32);
    // The bytes are zero, so every flag reads as 0, which starts a new triangle or patch. They are
    // also enough for a whole tensor patch in RGB, 1 + 32 + 12 = 45 bytes, so these cases are
    // refused for their entries and not for lack of data.
    const std::string some(64, '\0');
    struct Case {
        std::string entries;
        std::string data;
    };
    // The width 4294967304 is 2^32 + 8: cut down to 32 bits it would look like a valid 8, so the
    // range must be checked before the value is narrowed. With a Function the vertices carry a
    // single parameter, which is why the two cases with too few functions have only one colour
    // pair in Decode.
    const std::vector<Case> cases = {
        {"/ShadingType 4 " + common + "/BitsPerFlag 3 /Decode [0 1 0 1 0 1 0 1 0 1]", some},
        {"/ShadingType 4 " + common + "/BitsPerFlag 0 /Decode [0 1 0 1 0 1 0 1 0 1]", some},
        {"/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 0 /BitsPerComponent 8 /BitsPerFlag 8 "
         "/Decode [0 1 0 1 0 1 0 1 0 1]",
         some},
        {"/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 33 /BitsPerComponent 8 /BitsPerFlag 8 "
         "/Decode [0 1 0 1 0 1 0 1 0 1]",
         some},
        {"/ShadingType 5 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 0 /VerticesPerRow 2 "
         "/Decode [0 1 0 1 0 1 0 1 0 1]",
         some},
        {"/ShadingType 6 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent -8 /BitsPerFlag 8 "
         "/Decode [0 1 0 1 0 1 0 1 0 1]",
         some},
        {"/ShadingType 7 /ColorSpace /DeviceRGB /BitsPerCoordinate 4294967304 /BitsPerComponent 8 /BitsPerFlag 8 "
         "/Decode [0 1 0 1 0 1 0 1 0 1]",
         some},
        // Decode too short for three colour values.
        {"/ShadingType 4 " + common + "/BitsPerFlag 8 /Decode [0 1 0 1 0 1 0 1]", some},
        {"/ShadingType 6 " + common + "/BitsPerFlag 8 /Decode [0 1 0 1]", some},
        {"/ShadingType 5 " + common + "/VerticesPerRow 1 /Decode [0 1 0 1 0 1 0 1 0 1]", some},
        {"/ShadingType 5 " + common + "/VerticesPerRow 0 /Decode [0 1 0 1 0 1 0 1 0 1]", some},
        // Two functions for three components.
        {"/ShadingType 4 " + common + "/BitsPerFlag 8 /Decode [0 1 0 1 0 1] /Function [2 0 R 2 0 R]", some},
        {"/ShadingType 7 " + common + "/BitsPerFlag 8 /Decode [0 1 0 1 0 1] /Function [2 0 R 2 0 R]", some},
        // A first vertex or patch that continues one that does not exist.
        {"/ShadingType 4 " + common + "/BitsPerFlag 8 /Decode [0 1 0 1 0 1 0 1 0 1]", continuing.Bytes()},
        {"/ShadingType 6 " + common + "/BitsPerFlag 8 /Decode [0 1 0 1 0 1 0 1 0 1]", sharing.Bytes()},
        // Missing entries.
        {"/ShadingType 4 " + common + "/Decode [0 1 0 1 0 1 0 1 0 1]", some},
        {"/ShadingType 5 " + common + "/Decode [0 1 0 1 0 1 0 1 0 1]", some},
        {"/ShadingType 6 " + common + "/BitsPerFlag 8", some},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        std::unique_ptr<GOShadingImp> shading =
            Shading({{1, gofntest::StreamBody(c.entries, c.data)},
                     {2, "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>"}});
        EXPECT_THROW(ColorAt(*shading, 0.5, 0.5, true), GAExWrongObjectType);
        GRectBase<double> extent;
        // The colour request before has already failed. The extent must fail too and not be
        // answered from a partly read layout.
        EXPECT_THROW(shading->GetExtent(extent), GAExWrongObjectType);
    }
    // Not a stream.
    Open({{1, "<< /ShadingType 4 >>"}});
    // Without stream data the constructors refuse the object themselves, unlike the cases above,
    // where the object is created and its first use fails.
    EXPECT_THROW(GOShadingImpType4 s(Object(1)), GAExWrongObjectType);
    EXPECT_THROW(GOShadingImpType5 s(Object(1)), GAExWrongObjectType);
    EXPECT_THROW(GOShadingImpType6_7 s(Object(1)), GAExWrongObjectType);
}

// Decoding is done once and shared by all requests. The colour space sets the number of values per
// vertex, so changing it must drop the decoded mesh.
TEST_F(GOShadingMeshTest, DecodedMeshIsKeptUntilTheColourSpaceChanges) {
    BitPacker bits;
    std::unique_ptr<GOShadingImp> shading = Shading(MeshType4(MeshFirstTriangle(bits)));
    GOShadingImpType4& mesh = static_cast<GOShadingImpType4&>(*shading);
    // The points lie both inside and outside the triangle, so a request that finds no colour must
    // not cause another decoding either.
    for (int i = 0; i < 100; ++i) ColorAt(*shading, i, i % 50);
    EXPECT_EQ(mesh.GetDecodeCount(), 1);
    // The same grey space again: the mesh is built anew from the new source.
    shading->SetColorSpace(GOObjectFactory::GetInstance()->GetDeviceGraySpace());
    MeshExpectColor(ColorAt(*shading, 25, 25), {0.3});
    // The count goes up even though the new space is of the same kind: setting a space is enough,
    // and the two are not compared.
    EXPECT_EQ(mesh.GetDecodeCount(), 2);
    // Three components need a Decode pair each: refused now.
    shading->SetColorSpace(GOObjectFactory::GetInstance()->GetDeviceRGBSpace());
    // The mesh decoded for grey must not answer here. RGB without a function needs ten numbers in
    // Decode, and this stream has six.
    EXPECT_THROW(ColorAt(*shading, 25, 25), GAExWrongObjectType);

    std::vector<std::pair<int, int>> points = MeshSquareBoundary(0, 0);
    BitPacker patchBits;
    MeshPatch(patchBits, 0, points, {0, 0, 255, 255});
    std::unique_ptr<GOShadingImp> patches = Shading(MeshPatchShading(6, patchBits.Bytes()));
    GOShadingImpType6_7& coons = static_cast<GOShadingImpType6_7&>(*patches);
    for (int i = 0; i < 50; ++i) ColorAt(*patches, 0.05 * i, 1.5);
    EXPECT_EQ(coons.GetDecodeCount(), 1);
    patches->SetColorSpace(GOObjectFactory::GetInstance()->GetDeviceGraySpace());
    ColorAt(*patches, 1, 1);
    // Patch meshes follow the same rule: one decoding for many requests, and a second one after
    // the space is set.
    EXPECT_EQ(coons.GetDecodeCount(), 2);
}

TEST_F(GOShadingMeshTest, CoonsSquareAndSharedEdges) {
    BitPacker bits;
    // The greys belong to the corners (0, 0), (0, 3), (3, 3) and (3, 0), so the left side is 0,
    // the right side is 1, and the value rises with x.
    MeshPatch(bits, 0, MeshSquareBoundary(0, 0), {0, 0, 255, 255});
    // Flag 2: the edge p33 .. p30 of the first patch and its colours c2,
    // c3 start the second, which continues the square to the right; then
    // 8 points and 2 colours.
    std::vector<std::pair<int, int>> rest;
    const int order[8][2] = {{1, 3}, {2, 3}, {3, 3}, {3, 2}, {3, 1}, {3, 0}, {2, 0}, {1, 0}};
    // The shared edge is taken over from top to bottom, so v runs downwards in the second patch
    // and y is 3 - j. The first new point, (1, 3), lands on (4, 0), and the corner (3, 0) on (6,
    // 3).
    for (const auto& ij : order) rest.emplace_back(3 + ij[0], 3 - ij[1]);
    MeshPatch(bits, 2, rest, {0, 0});
    std::unique_ptr<GOShadingImp> shading = Shading(MeshPatchShading(6, bits.Bytes()));
    GOShadingImpType6_7& coons = static_cast<GOShadingImpType6_7&>(*shading);
    ASSERT_EQ(coons.GetPatchCount(), 2);
    EXPECT_EQ(coons.GetShadingType(), 6);
    GOShadingImpType6_7::Patch first, second;
    GTable<double> c1, c2;
    coons.GetPatch(0, first, c1);
    coons.GetPatch(1, second, c2);
    // Inner points on the thirds.
    EXPECT_NEAR(first.x[1][1], 1, 1e-12);
    EXPECT_NEAR(first.y[1][2], 2, 1e-12);
    EXPECT_NEAR(first.x[2][1], 2, 1e-12);
    const int shared[4][2] = {{3, 3}, {3, 2}, {3, 1}, {3, 0}};
    for (int k = 0; k < 4; ++k) {
        // Along the shared edge the second patch must have exactly the first patch's points, in
        // reversed order: k = 0 is the corner (3, 3), and k = 3 is (3, 0). Any difference would
        // open a gap between the patches.
        EXPECT_EQ(second.x[0][k], first.x[shared[k][0]][shared[k][1]]);
        EXPECT_EQ(second.y[0][k], first.y[shared[k][0]][shared[k][1]]);
    }
    EXPECT_EQ(c2[0], c1[2]);
    EXPECT_EQ(c2[1], c1[3]);
    // Value u across the first square, within the search's 1/16.
    MeshExpectColor(ColorAt(*shading, 1.5, 1.5), {0.5}, 1.0 / 16);
    // x = 0.75 is a quarter of the side of 3. The height doesn't matter, as both left corners and
    // both right corners have equal greys.
    MeshExpectColor(ColorAt(*shading, 0.75, 2.5), {0.25}, 1.0 / 16);
    // The second falls from 1 back to 0 along its u, which runs right.
    MeshExpectColor(ColorAt(*shading, 4.5, 1.5), {0.5}, 1.0 / 16);
    // Here u = 2.5 / 3, and the grey is 1 - u = 1 / 6.
    MeshExpectColor(ColorAt(*shading, 5.5, 1.5), {1.0 / 6}, 1.0 / 16);
    EXPECT_TRUE(ColorAt(*shading, 7, 1).empty());
}

// A Coons patch stores only its boundary, and the four inner points are derived from it. If they
// are right, the tensor surface and the Coons formula agree at every parameter, also for curved
// sides.
TEST_F(GOShadingMeshTest, CoonsInnerPointsReproduceTheCoonsSurface) {
    // Curved boundaries: the tensor patch must be the Coons surface itself.
    std::vector<std::pair<int, int>> points = {{10, 10}, {30, 60},  {20, 120}, {40, 160}, {90, 190}, {140, 170},
                                               {180, 180}, {200, 120}, {170, 70}, {190, 20},  {120, 40}, {60, 0}};
    BitPacker bits;
    MeshPatch(bits, 0, points, {0, 85, 170, 255});
    std::unique_ptr<GOShadingImp> shading = Shading(MeshPatchShading(6, bits.Bytes()));
    GOShadingImpType6_7& coons = static_cast<GOShadingImpType6_7&>(*shading);
    GOShadingImpType6_7::Patch patch;
    GTable<double> colors;
    coons.GetPatch(0, patch, colors);
    // The corner greys are 0, 1/3, 2/3 and 1, blended along u first and then along v. For u = 0.4
    // and v = 0.5 the lower side gives 0.4 and the upper 0.2 + 0.2667 = 0.4667, so the point gets
    // about 0.4333.
    for (double u : {0.1, 0.4, 0.75}) {
        for (double v : {0.2, 0.5, 0.9}) {
            double x = 0, y = 0;
            for (int i = 0; i < 4; ++i) {
                for (int j = 0; j < 4; ++j) {
                    x += MeshBernstein(i, u) * MeshBernstein(j, v) * patch.x[i][j];
                    y += MeshBernstein(i, u) * MeshBernstein(j, v) * patch.y[i][j];
                }
            }
            EXPECT_NEAR(x, GOShadingImpType6_7::EvaluateCoonsX(patch, u, v), 1e-9);
            EXPECT_NEAR(y, GOShadingImpType6_7::EvaluateCoonsY(patch, u, v), 1e-9);
            // The point of (u, v) gets the colour of (u, v).
            const double expected = ((1 - u) * 0 + u * 1) * (1 - v) + ((1 - u) * (85.0 / 255) + u * (170.0 / 255)) * v;
            // The colour comes from a search for u and v that stops at a small box, so it is only
            // close to the exact value and needs the wider tolerance.
            MeshExpectColor(ColorAt(*shading, x, y), {expected}, 0.02);
        }
    }
}

TEST_F(GOShadingMeshTest, TensorPatchesAndTheLaterPatchWins) {
    std::vector<std::pair<int, int>> points = MeshSquareBoundary(0, 0);
    // A tensor patch lists its inner points after the boundary, in the order p11, p12, p22, p21,
    // which goes round and not row by row.
    points.insert(points.end(), {{1, 1}, {1, 2}, {2, 2}, {2, 1}});
    BitPacker bits;
    MeshPatch(bits, 0, points, {0, 0, 255, 255});
    std::vector<std::pair<int, int>> later = MeshSquareBoundary(1, 0);
    later.insert(later.end(), {{2, 1}, {2, 2}, {3, 2}, {3, 1}});
    // The second square is shifted right by 1 and has a uniform grey of 51 / 255 = 0.2, so it
    // overlaps the first one between x = 1 and x = 3.
    MeshPatch(bits, 0, later, {51, 51, 51, 51});
    // ShadingType 8 is read as a tensor mesh.
    for (int type : {7, 8}) {
        SCOPED_TRACE(type);
        Open({{1, MeshPatchShading(type, bits.Bytes())}});
        // The class is constructed directly, so the type number in the dictionary doesn't choose
        // the class here.
        std::unique_ptr<GOShadingImp> shading(new GOShadingImpType6_7(Object(1)));
        EXPECT_EQ(shading->GetShadingType(), 7);
        MeshExpectColor(ColorAt(*shading, 0.5, 1.5), {1.0 / 6}, 1.0 / 16);
        // The first patch alone would give 2.5 / 3 = 0.83 at this point, so 0.2 shows that the
        // later patch is used.
        MeshExpectColor(ColorAt(*shading, 2.5, 1.5), {0.2});
        EXPECT_TRUE(ColorAt(*shading, 5, 1.5).empty());
    }
}

TEST_F(GOShadingMeshTest, PatchSearchPrefersLargerVThenU) {
    GOShadingImpType6_7::Patch tiny;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // The patch is 0.03 wide and high, less than the limit of 0.0625 passed to the search.
            tiny.x[i][j] = 5 + 0.01 * i;
            tiny.y[i][j] = 5 + 0.01 * j;
        }
    }
    double u = 0, v = 0;
    EXPECT_TRUE(GOShadingImpType6_7::FindPatchParameters(tiny, u, v, 1, GPointBase<double>(5.02, 5.02), 0.0625, 0.0625));
    // The point lies at two thirds of the patch, but the patch is already smaller than the limit,
    // so the search returns the low corner without dividing any further.
    EXPECT_EQ(u, 0);
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(GOShadingImpType6_7::FindPatchParameters(tiny, u, v, 1, GPointBase<double>(6, 5), 0.0625, 0.0625));

    // A patch folded onto itself along v: v and 1 - v cover the same
    // points, and the larger v is taken.
    GOShadingImpType6_7::Patch folded;
    for (int i = 0; i < 4; ++i) {
        // These heights give y = 36 * v * (1 - v). For y = 4.5 the product v * (1 - v) is 0.125,
        // so v is about 0.146 or 0.854. x = 12u, so x = 6 means u = 0.5.
        const double ys[4] = {0, 12, 12, 0};
        for (int j = 0; j < 4; ++j) {
            folded.x[i][j] = 4.0 * i;
            folded.y[i][j] = ys[j];
        }
    }
    u = v = 0;
    ASSERT_TRUE(GOShadingImpType6_7::FindPatchParameters(folded, u, v, 1, GPointBase<double>(6, 4.5), 0.0625, 0.0625));
    EXPECT_GT(v, 0.5);
    EXPECT_NEAR(u, 0.5, 0.02);
}

// The search divides a patch into quarters, so it needs a limit that holds even when the quarters
// don't shrink below the wanted size or can't be compared at all.
TEST_F(GOShadingMeshTest, DegenerateAndNaNPatchesEndQuickly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    GOShadingImpType6_7::Patch patch;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            patch.x[i][j] = nan;
            patch.y[i][j] = 1;
        }
    }
    double u = 0, v = 0;
    // A box built from NaN coordinates must not count as holding the point.
    EXPECT_FALSE(GOShadingImpType6_7::FindPatchParameters(patch, u, v, 1, GPointBase<double>(1, 1), 0.0625, 0.0625));
    // Every control point on one of two far corners: every quarter holds
    // the centre at every level; the search still ends.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            patch.x[i][j] = (i + j) % 2 ? 1e30 : -1e30;
            patch.y[i][j] = (i * j) % 2 ? 1e30 : -1e30;
        }
    }
    u = v = 0;
    // The result is not checked, since either answer is acceptable for such a patch. What matters
    // is that the call returns and leaves u and v between 0 and 1.
    GOShadingImpType6_7::FindPatchParameters(patch, u, v, 1, GPointBase<double>(0, 0), 0.0625, 0.0625);
    EXPECT_TRUE(u >= 0 && u <= 1 && v >= 0 && v <= 1);
    // A NaN point is in no patch.
    BitPacker bits;
    MeshPatch(bits, 0, MeshSquareBoundary(0, 0), {0, 0, 255, 255});
    std::unique_ptr<GOShadingImp> shading = Shading(MeshPatchShading(6, bits.Bytes()));
    EXPECT_TRUE(ColorAt(*shading, nan, 1).empty());
}

// The curve is halved by repeated midpoints. From 0, 3, 6, 9 come 1.5, 4.5, 7.5, then 3 and 6,
// then 4.5. The first argument picks the half: 0 keeps the start, 1 keeps the end, and both
// contain the middle point 4.5.
TEST_F(GOShadingMeshTest, HalvingACurve) {
    double p0 = 0, p1 = 3, p2 = 6, p3 = 9;
    GOShadingImpType6_7::HalveCurve(0, p0, p1, p2, p3);
    EXPECT_EQ(p0, 0);
    EXPECT_EQ(p1, 1.5);
    EXPECT_EQ(p2, 3);
    EXPECT_EQ(p3, 4.5);
    // The call overwrites its arguments, so the control points must be set again before the other
    // half is taken.
    p0 = 0, p1 = 3, p2 = 6, p3 = 9;
    GOShadingImpType6_7::HalveCurve(1, p0, p1, p2, p3);
    EXPECT_EQ(p0, 4.5);
    EXPECT_EQ(p1, 6);
    EXPECT_EQ(p2, 7.5);
    EXPECT_EQ(p3, 9);
}
