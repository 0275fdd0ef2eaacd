// Free-form and lattice triangle meshes read from their streams: the checks
// of the packing, the unit reading, the decoding of values and the
// triangles the flags and rows give.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MeshShadingData.h"
#include "MeshTestSupport.h"
#include "MeshUnitReader.h"

using meshtest::Pack;
using meshtest::Thrown;
using meshtest::Unit;
using VOZOrivu::Private::DecodedMesh;
using VOZOrivu::Private::MeshTriangle;
using VOZOrivu::Private::MeshUnitReader;

namespace {

// Expected both for a refused packing and for a lattice with less than one row of data, so the
// text alone does not tell which check threw.
const char kInvalid[] = "Invalid type mesh shading specification";

class MeshShadingDataTest : public meshtest::MeshTest {
protected:
    // The vertex triples and order numbers of the triangles.
    static std::vector<std::vector<int32_t>> Triangles(const DecodedMesh& mesh) {
        std::vector<std::vector<int32_t>> out;
        // Flattened to four numbers, so that one comparison covers the corners, their sequence
        // within a triangle, the order number and the sequence of the triangles.
        for (const MeshTriangle& t : mesh.triangles) out.push_back({t.vertex[0], t.vertex[1], t.vertex[2], t.order});
        return out;
    }
    // Gray vertices of 8-bit fields over 0..255 with the given flags (the
    // point of vertex i is (i, 2 i), its gray i).
    static std::string GrayVertices(const std::vector<uint32_t>& flags, int flagBits) {
        // With flagBits 0 the flags are not written and their number just says how many vertices
        // to make. The value 2 i has to fit 8 bits, which holds up to i = 127. All points lie on y
        // = 2 x, so the triangles built from them have no area and are still expected in the
        // results.
        std::vector<Unit> units;
        for (size_t i = 0; i < flags.size(); ++i) {
            Unit u;
            u.flag = flags[i];
            u.points = {{static_cast<uint32_t>(i), static_cast<uint32_t>(2 * i)}};
            u.colours = {{static_cast<uint32_t>(i)}};
            units.push_back(u);
        }
        return Pack(units, flagBits, 8, 8);
    }
};

// A range of 0 to 255 over 8 bits decodes a raw value to itself (2 gives 0 + 2 * 255 / 255 = 2),
// so the tests can compare with the packed numbers directly.
const char kGray8[] =
    "/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
    "/Decode [0 255 0 255 0 255]";

}  // namespace

TEST_F(MeshShadingDataTest, PackingsAreCheckedBeforeAnyDataIsRead) {
    struct Case {
        const char* what;
        std::string entries;
        std::string data;
        const char* thrown;
    };
    // One full row for the lattice of two. The lattice of one vertex per row gets the same data,
    // so its refusal cannot come from a stream that is too short.
    const std::string twoLatticeVertices = GrayVertices({0, 0}, 0);
    // Decode needs two coordinate pairs and one pair for each colour value, neither fewer nor
    // more: five pairs for RGB, but three when a function turns a single value into the colour.
    // Whole pairs are counted, so seven numbers pass as three pairs. The widths come from fixed
    // sets rather than a range: 20-bit coordinates are refused although 32 bits pass, and 32 bits
    // are refused for components.
    const Case cases[] = {
        {"32-bit components", "/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 32 "
                              "/BitsPerFlag 8 /Decode [0 1 0 1 0 1]", "", kInvalid},
        {"32-bit coordinates", "/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 32 /BitsPerComponent 16 "
                               "/BitsPerFlag 8 /Decode [0 1 0 1 0 1]", "", ""},
        {"a lattice of one vertex per row", "/ShadingType 5 /ColorSpace /DeviceGray /BitsPerCoordinate 8 "
                                            "/BitsPerComponent 8 /BitsPerFlag 8 /VerticesPerRow 1 /Decode [0 1 0 1 0 1]",
         twoLatticeVertices, kInvalid},
        {"a lattice of two", "/ShadingType 5 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 "
                             "/VerticesPerRow 2 /Decode [0 1 0 1 0 1]", twoLatticeVertices, ""},
        {"no BitsPerFlag", "/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 "
                           "/Decode [0 1 0 1 0 1]", "", kInvalid},
        {"a 3-bit flag", "/ShadingType 6 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 "
                         "/BitsPerFlag 3 /Decode [0 1 0 1 0 1]", "", kInvalid},
        {"0-bit coordinates", "/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 0 /BitsPerComponent 8 "
                              "/BitsPerFlag 8 /Decode [0 1 0 1 0 1]", "", kInvalid},
        {"33-bit coordinates", "/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 33 /BitsPerComponent 8 "
                               "/BitsPerFlag 8 /Decode [0 1 0 1 0 1]", "", kInvalid},
        {"20-bit coordinates", "/ShadingType 7 /ColorSpace /DeviceGray /BitsPerCoordinate 20 /BitsPerComponent 8 "
                               "/BitsPerFlag 8 /Decode [0 1 0 1 0 1]", "", kInvalid},
        {"no Decode", "/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 "
                      "/BitsPerFlag 8", "", kInvalid},
        {"a Decode of three numbers", "/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 8 "
                                      "/BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 1 0]", "", kInvalid},
        {"one colour pair for RGB", "/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 "
                                    "/BitsPerFlag 8 /Decode [0 1 0 1 0 1]", "", kInvalid},
        {"three pairs for RGB", "/ShadingType 6 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 "
                                "/BitsPerFlag 8 /Decode [0 1 0 1 0 1 0 1 0 1]", "", ""},
        {"three pairs and a function", "/ShadingType 6 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 "
                                       "/BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 1 0 1 0 1 0 1 0 1] "
                                       "/Function 2 0 R", "", kInvalid},
        {"one pair and a function", "/ShadingType 6 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 "
                                    "/BitsPerFlag 8 /Decode [0 1 0 1 0 1] /Function 2 0 R", "", ""},
        {"an unpaired last number", "/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 8 "
                                    "/BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 1 0 1 0 1 0]", "", ""},
    };
    for (const Case& c : cases) {
        // Object 2 is put into each document, though just the entries with a Function refer to it.
        // The fixture's Decode takes no further objects, so the decoder is called directly here.
        GOShadingResource& resource =
            Resource(c.entries, c.data, {{2, "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >>"}});
        DecodedMesh mesh;
        // The resource is created outside the lambda, so the text compared can come from the
        // decoding alone.
        EXPECT_EQ(Thrown([&] {
                      VOZOrivu::Private::DecodeMeshShading(resource.GetShadingType(), resource, kIdentity, kRect, mesh);
                  }),
                  c.thrown)
            << c.what;
    }
}

TEST_F(MeshShadingDataTest, VerticesTakeWholeBytesAndAVertexCutShortIsDropped) {
    // 8 + 16 + 8 bits: 4 bytes a vertex; the thirteenth byte is a fourth
    // vertex cut short.
    std::string data = GrayVertices({0, 0, 0, 0}, 8);
    data.resize(13);
    const DecodedMesh mesh = Decode(kGray8, data);
    ASSERT_EQ(mesh.vertices.size(), 3u);
    EXPECT_EQ(mesh.colourValues, 1);
    EXPECT_EQ(mesh.colours, (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(mesh.vertices[2], VOZOrivu::Private::Point2D(2, 4));
    // The last number is the order, which in a free-form mesh is the index of the vertex that
    // completes the triangle.
    EXPECT_EQ(Triangles(mesh), (std::vector<std::vector<int32_t>>{{0, 1, 2, 2}}));
}

TEST_F(MeshShadingDataTest, FlagsContinueTheTriangleBefore) {
    // Flags 0, (skipped), (skipped), 1, 2 over A B C D E.
    const DecodedMesh mesh = Decode(kGray8, GrayVertices({0, 7, 7, 1, 2}, 8));
    // Flag 1 keeps the last two corners of the triangle before, so (0, 1, 2) and vertex 3 give (1,
    // 2, 3). Flag 2 keeps its first and last corners, so (1, 2, 3) and vertex 4 give (1, 3, 4).
    // The 7s do no harm because the second and third vertices of a new triangle are taken whatever
    // their flags say.
    EXPECT_EQ(Triangles(mesh), (std::vector<std::vector<int32_t>>{{0, 1, 2, 2}, {1, 2, 3, 3}, {1, 3, 4, 4}}));
}

TEST_F(MeshShadingDataTest, NothingToContinueAndTrianglesCutShortAreDropped) {
    // Two vertices that continue nothing, a triangle, a continuation, and a
    // flag 0 that the data ends inside.
    const DecodedMesh mesh = Decode(kGray8, GrayVertices({1, 2, 0, 0, 0, 1, 0, 0}, 8));
    EXPECT_EQ(Triangles(mesh), (std::vector<std::vector<int32_t>>{{2, 3, 4, 4}, {3, 4, 5, 5}}));
    // Vertices 0, 1, 6 and 7 belong to no triangle but stay in the list, so an index remains the
    // vertex's position in the stream.
    EXPECT_EQ(mesh.vertices.size(), 8u);
}

TEST_F(MeshShadingDataTest, LatticeRowsGiveTwoTrianglesPerCell) {
    const char entries[] =
        "/ShadingType 5 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 /VerticesPerRow 3 "
        "/Decode [0 255 0 255 0 255]";
    // Rows 0 1 2 and 3 4 5, and a seventh vertex that begins a third row.
    const DecodedMesh mesh = Decode(entries, GrayVertices({0, 0, 0, 0, 0, 0, 0}, 0));
    EXPECT_EQ(mesh.vertices.size(), 7u);
    // The cell with corners 0, 1, 3, 4 is cut along the diagonal from 1 to 3, the next one from 2
    // to 4. Unlike in the free-form mesh, the order numbers count the triangles from 1.
    EXPECT_EQ(Triangles(mesh), (std::vector<std::vector<int32_t>>{
                                   {0, 3, 1, 1}, {4, 3, 1, 2}, {1, 4, 2, 3}, {5, 4, 2, 4}}));
    // Less than a row, however many vertices a row claims.
    for (const char* perRow : {"3", "100000000"}) {
        // 17 is the length of "/VerticesPerRow 3". The position is found in a second copy of the
        // same text, so it holds for the copy being changed.
        const std::string few = std::string(entries).replace(std::string(entries).find("/VerticesPerRow 3"), 17,
                                                             std::string("/VerticesPerRow ") + perRow);
        // 33 vertices make eleven rows of three, but fall far short of one row of a hundred
        // million, which has to be refused by what the data holds.
        EXPECT_EQ(Thrown([&] { Decode(few, GrayVertices(std::vector<uint32_t>(33, 0), 0)); }),
                  std::string(perRow) == "3" ? "" : kInvalid);
        EXPECT_EQ(Thrown([&] { Decode(few, GrayVertices({0, 0}, 0)); }), kInvalid) << perRow;
    }
}

TEST_F(MeshShadingDataTest, ValuesAreDecodedOverTheirRanges) {
    struct Case {
        int bits;
        uint32_t raw;
        double low, high;
        double expected;
    };
    // A value is low + raw * (high - low) / (2^bits - 1). A range may run downwards: 51 over 100
    // to 0 gives 100 - 51 * 100 / 255 = 80. The raw value 2147483648 is one more than a signed
    // 32-bit integer can hold, so it shows that coordinates are read unsigned.
    const Case cases[] = {
        {8, 255, 0, 100, 100},
        {8, 0, 0, 100, 0},
        {8, 51, 100, 0, 80},
        {32, 4294967295u, 0, 1, 1},
        {32, 2147483648u, 0, 4294967295.0, 2147483648.0},
        {16, 65535, -16384, 16384, 16384},
        {24, 8388608, 0, 16777215, 8388608},
    };
    for (const Case& c : cases) {
        // std::to_string writes a double with six decimals and no exponent, a form that a PDF
        // number can take even for 4294967295.
        const std::string entries = "/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate " +
                                    std::to_string(c.bits) + " /BitsPerComponent 8 /BitsPerFlag 8 /Decode [" +
                                    std::to_string(c.low) + " " + std::to_string(c.high) + " 0 1 0 1]";
        Unit u;
        u.points = {{c.raw, 0}};
        u.colours = {{255}};
        const DecodedMesh mesh = Decode(entries, Pack({u}, 8, c.bits, 8));
        // One vertex completes no triangle but is still listed, which is enough to look at its
        // values.
        ASSERT_EQ(mesh.vertices.size(), 1u);
        EXPECT_DOUBLE_EQ(mesh.vertices[0].x, c.expected) << c.bits << " bits, " << c.raw;
        EXPECT_EQ(mesh.colours, std::vector<float>{1.0f});
    }
}

TEST_F(MeshShadingDataTest, PointsGoToDeviceSpace) {
    GOShadingResource& resource = Resource(kGray8, GrayVertices({0, 0, 0}, 8));
    // Maps (x, y) to (2 x + 10, 100 - 2 y), so the third vertex, (2, 4) in the shading's space,
    // ends at (14, 92).
    const double matrix[6] = {2, 0, 0, -2, 10, 100};
    DecodedMesh mesh;
    VOZOrivu::Private::DecodeMeshShading(4, resource, matrix, kRect, mesh);
    ASSERT_EQ(mesh.vertices.size(), 3u);
    EXPECT_EQ(mesh.vertices[2], VOZOrivu::Private::Point2D(14, 92));
}

TEST_F(MeshShadingDataTest, HostileMeshesEndInAnExceptionOrNothing) {
    // Points far out keep their triangles; ranges whose width overflows
    // give points nowhere, whose triangles are left out.
    // (PDF numbers have no exponents.)
    const std::string e30 = "1" + std::string(30, '0') + ".0";
    // 1.7e308 still fits a double, but the width of the range, 3.4e308, overflows to infinity.
    const std::string e308 = "17" + std::string(307, '0') + ".0";
    const DecodedMesh far = Decode(
        "/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
        "/Decode [-" + e30 + " " + e30 + " -" + e30 + " " + e30 + " 0 1]",
        GrayVertices({0, 0, 0}, 8));
    // The three points lie far beyond kRect on the same side, and their triangle is kept all the
    // same.
    ASSERT_EQ(far.triangles.size(), 1u);
    EXPECT_DOUBLE_EQ(far.vertices[2].x, -1e30 + 2e30 * 2 / 255);
    const DecodedMesh nowhere = Decode(
        "/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
        "/Decode [-" + e308 + " " + e308 + " 0 1 0 1]",
        GrayVertices({0, 0, 0}, 8));
    // The vertices stay in the list even so; just the triangle is left out.
    EXPECT_EQ(nowhere.vertices.size(), 3u);
    EXPECT_TRUE(nowhere.triangles.empty());
    // A type the packing does not describe.
    EXPECT_EQ(Thrown([&] {
                  // The entries describe a well-formed type 4 mesh, and the 3 is passed as the
                  // argument below, so the type is the one thing wrong.
                  GOShadingResource& resource = Resource(kGray8, "");
                  DecodedMesh mesh;
                  VOZOrivu::Private::DecodeMeshShading(3, resource, kIdentity, kRect, mesh);
              }),
              "Unknown shading type");
}

TEST(MeshUnitReaderTest, UnitsStartOnByteBoundariesAndEndWithTheData) {
    const uint8_t bytes[] = {0xAB, 0xCD, 0xEF, 0x12, 0x34};
    MeshUnitReader units(bytes, bytes + 5);
    ASSERT_TRUE(units.Begin(1));
    // Bits are taken from the high end of a byte: the first four of 0xAB are 0xA.
    EXPECT_EQ(units.Read(4), 0xAu);
    // Growing the unit keeps the position; the next unit starts after it.
    ASSERT_TRUE(units.Extend(2));
    EXPECT_EQ(units.Read(8), 0xBCu);
    // The D was never read. Begin passes over it because the unit before covered both bytes, so
    // this one starts at EF.
    ASSERT_TRUE(units.Begin(2));
    EXPECT_EQ(units.Read(16), 0xEF12u);
    // Three bytes from EF reach exactly to the end of the data, so this still succeeds; a fourth
    // byte does not exist.
    EXPECT_TRUE(units.Extend(3));
    EXPECT_FALSE(units.Extend(4));
    EXPECT_TRUE(units.AtEnd());
    EXPECT_FALSE(units.Begin(1));
    EXPECT_EQ(MeshUnitReader::UnitBytes(0), 0);
    // Bits are rounded up to whole bytes: 13 bits need 2.
    EXPECT_EQ(MeshUnitReader::UnitBytes(13), 2);
}
