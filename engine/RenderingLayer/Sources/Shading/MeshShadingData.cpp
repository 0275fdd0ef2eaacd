/*
 * Reads the stream of a mesh shading into device-space vertices, colours and triangles, and passes
 * them on to the shading and the coverage code. DecodeMeshShading reads the packing entries,
 * checks them against the colour values the shading paints with, and only then decodes the data,
 * itself for triangle meshes or through DecodePatchMesh for patches. MeshValueReader pulls its
 * fields from a shared MeshUnitReader whose position moves with every read, so flags, points and
 * colours must be requested in the order they are packed. The size checks run before the lists
 * grow.
 */
#include "MeshShadingData.h"

#include <cmath>

#include "FunctionFactory.h"
#include "GADict.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOShadingMesh.h"
#include "GOShadingResource.h"
#include "GOUniformColorSpace.h"
#include "GTable.h"
#include "MeshUnitReader.h"
#include "PatchMeshData.h"
#include "Shading.h"
#include "TriangleMeshShadingResolver.h"
#include "VOZOrivuException.h"

namespace VOZOrivu {
namespace Private {

namespace {

const char kInvalidMesh[] = "Invalid type mesh shading specification";

// Copies up to `count` decode numbers from `first` on, stopping early if the array ends. With
// `asFloats` the bounds are rounded to float precision, as is done for colours; coordinates keep
// their full doubles.
GTable<double> Ranges(const std::vector<double>& decode, size_t first, size_t count, bool asFloats) {
    GTable<double> out;
    for (size_t i = first; i < first + count && i < decode.size(); ++i)
        out.Append(asFloats ? static_cast<double>(static_cast<float>(decode[i])) : decode[i]);
    return out;
}

bool OneOf(int32_t v, std::initializer_list<int32_t> allowed) {
    for (int32_t a : allowed)
        if (v == a) return true;
    return false;
}

bool IsFinite(const Point2D& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Appends a triangle unless a vertex lies nowhere (a coordinate that
// overflowed): such a triangle cannot be ordered, swept or covered.
void AddTriangle(DecodedMesh& mesh, int32_t a, int32_t b, int32_t c, int32_t order) {
    const std::vector<Point2D>& v = mesh.vertices;
    if (!IsFinite(v[static_cast<size_t>(a)]) || !IsFinite(v[static_cast<size_t>(b)]) ||
        !IsFinite(v[static_cast<size_t>(c)]))
        return;
    CheckMeshSize(static_cast<int64_t>(mesh.triangles.size()) + 1);
    mesh.triangles.push_back(MeshTriangle{{a, b, c}, order});
}

}  // namespace

void CheckMeshSize(int64_t count) {
    // The count is the size a list would have after growing, so exactly kMaxMeshTriangles entries
    // still pass.
    if (count > kMaxMeshTriangles) throw Exception("Mesh shading has too many triangles");
}

void ReadMeshPacking(const GADict& dict, int32_t type, MeshPacking& out) {
    // Starting from a fresh packing makes entries that are not found count as 0, whatever the
    // caller's object held before.
    out = MeshPacking();
    ReadIntegerKey(dict, "BitsPerCoordinate", out.bitsPerCoordinate);
    ReadIntegerKey(dict, "BitsPerComponent", out.bitsPerComponent);
    // Only one of the two entries is read: a lattice keeps 0 flag bits, the other meshes keep 0
    // vertices per row.
    if (type == 5) {
        ReadIntegerKey(dict, "VerticesPerRow", out.verticesPerRow);
    } else {
        ReadIntegerKey(dict, "BitsPerFlag", out.bitsPerFlag);
    }
    out.hasDecode = ReadNumberArrayKey(dict, "Decode", out.decode);
}

void CheckMeshPacking(const MeshPacking& packing, int32_t type, int32_t colourValues) {
    // A row needs two vertices to form a cell. As for the colours, a Decode of 10 numbers gives
    // (10 - 4) / 2 = 3 values and passes only where three are expected; a space without components
    // asks for 0 and is refused.
    const bool shape = type == 5 ? packing.verticesPerRow >= 2 : OneOf(packing.bitsPerFlag, {2, 4, 8});
    // A Decode array that gives the vertices more (or fewer) colour values
    // than the shading paints with would overrun the samples of a span.
    if (!shape || !OneOf(packing.bitsPerCoordinate, {1, 2, 4, 8, 12, 16, 24, 32}) ||
        !OneOf(packing.bitsPerComponent, {1, 2, 4, 8, 12, 16}) || !packing.hasDecode || packing.decode.size() < 4 ||
        colourValues < 1 || packing.ColourValues() != colourValues)
        throw Exception(kInvalidMesh);
}

// The first four decode numbers are the coordinate ranges and the colour pairs follow: with three
// colour values, these are the entries 4 to 9.
MeshValueReader::MeshValueReader(const MeshPacking& packing, const double deviceMatrix[6])
    : fBitsPerCoordinate(packing.bitsPerCoordinate),
      fBitsPerComponent(packing.bitsPerComponent),
      fBitsPerFlag(packing.bitsPerFlag),
      fColourValues(packing.ColourValues()),
      fCoordinates(Ranges(packing.decode, 0, 4, false), packing.bitsPerCoordinate),
      fColours(Ranges(packing.decode, 4, 2 * static_cast<size_t>(packing.ColourValues()), true),
               packing.bitsPerComponent) {
    for (int i = 0; i < 6; ++i) fMatrix[i] = deviceMatrix[i];
}

int64_t MeshValueReader::UnitBits(int32_t flags, int32_t points, int32_t colours) const {
    // With 8 flag bits, 16-bit coordinates and three 8-bit colour values, one flag, point and
    // colour take 8 + 32 + 24 = 64 bits. The sum is made in 64 bits so that the products cannot
    // overflow an int32_t.
    return int64_t{flags} * fBitsPerFlag + int64_t{2} * points * fBitsPerCoordinate +
           int64_t{colours} * fColourValues * fBitsPerComponent;
}

Point2D MeshValueReader::ReadPoint(MeshUnitReader& units) const {
    // x is packed before y. Two separate statements fix that order, which two reads inside one
    // argument list would not.
    const double x = fCoordinates.Decode(units.Read(fBitsPerCoordinate), 0);
    const double y = fCoordinates.Decode(units.Read(fBitsPerCoordinate), 1);
    return Point2D(fMatrix[0] * x + fMatrix[2] * y + fMatrix[4], fMatrix[1] * x + fMatrix[3] * y + fMatrix[5]);
}

void MeshValueReader::ReadColour(MeshUnitReader& units, std::vector<float>& out) const {
    // Value i is decoded with range i, and the values are appended, so the colours of vertex k
    // start at k * ColourValues().
    for (int32_t i = 0; i < fColourValues; ++i)
        out.push_back(static_cast<float>(fColours.Decode(units.Read(fBitsPerComponent), i)));
}

void DecodeTriangleMesh(int32_t type, MeshUnitReader& units, const MeshPacking& packing,
                        const double deviceMatrix[6], DecodedMesh& out) {
    const MeshValueReader values(packing, deviceMatrix);
    const bool withFlags = type == 4;
    out = DecodedMesh();
    out.colourValues = values.ColourValues();
    std::vector<uint8_t> flags;
    // The unit of this mesh is a single vertex of constant size, with a flag for type 4 and
    // without one for type 5.
    const int64_t unitBytes = MeshUnitReader::UnitBytes(values.UnitBits(withFlags ? 1 : 0, 1, 1));
    while (units.Begin(unitBytes)) {
        // Checked before the vertex is stored, so the list stops at the limit however long the
        // data is.
        CheckMeshSize(static_cast<int64_t>(out.vertices.size()) + 1);
        // One flag is kept per vertex, so `flags` and `vertices` share their indices. The checked
        // widths go up to 8 bits, which fit the cast.
        if (withFlags) flags.push_back(static_cast<uint8_t>(units.Read(packing.bitsPerFlag)));
        out.vertices.push_back(values.ReadPoint(units));
        values.ReadColour(units, out.colours);
    }
    const int32_t n = static_cast<int32_t>(out.vertices.size());

    if (withFlags) {
        // A flag other than 0 continues the triangle before it: until a
        // flag 0 has started one there is nothing to continue, and those
        // vertices are passed over. A triangle that the data ends inside is
        // dropped.
        bool started = false;
        int32_t a = 0, b = 0, c = 0;
        for (int32_t i = 0; i < n;) {
            const uint8_t flag = flags[static_cast<size_t>(i)];
            if (flag == 0) {
                // A flag 0 takes the next two vertices as well, without looking at their flags.
                if (n - i < 3) break;
                a = i;
                b = i + 1;
                c = i + 2;
                started = true;
                AddTriangle(out, a, b, c, c);
                i += 3;
                continue;
            }
            if (started) {
                // The new vertex joins two of the last triangle. After (0, 1, 2), vertex 3 with
                // flag 1 gives (1, 2, 3); any other flag that is not 0 keeps the first vertex and
                // gives (0, 2, 3). The order number is the index of the newest vertex, so it rises
                // along the data.
                if (flag == 1) a = b;
                b = c;
                c = i;
                AddTriangle(out, a, b, c, i);
            }
            ++i;
        }
        return;
    }

    const int32_t perRow = packing.verticesPerRow;
    // The division drops an incomplete last row, and testing perRow first avoids dividing by zero.
    const int32_t rows = perRow > 0 ? n / perRow : 0;
    if (rows == 0) throw Exception(kInvalidMesh);
    // 12 vertices in rows of 4 make 3 rows and 2 * 2 * 3 = 12 triangles. A single row makes none,
    // which is not an error. The size is checked before the memory is reserved.
    const int64_t count = int64_t{2} * (rows - 1) * (perRow - 1);
    CheckMeshSize(count);
    out.triangles.reserve(static_cast<size_t>(count));
    int32_t order = 0;
    for (int32_t i = 0; i + 1 < rows; ++i) {
        for (int32_t j = 0; j + 1 < perRow; ++j) {
            const int32_t p = i * perRow + j;
            // The two triangles of a cell share the diagonal from p + perRow to p + 1: in rows of
            // 4, the first cell gives (0, 4, 1) and (5, 4, 1). The order advances even when
            // AddTriangle drops one, so later triangles keep their numbers.
            AddTriangle(out, p, p + perRow, p + 1, ++order);
            AddTriangle(out, p + perRow + 1, p + perRow, p + 1, ++order);
        }
    }
}

int32_t ShadingSpaceComponents(GOShadingResource& resource) {
    GOColorSpaceResource* space = resource.GetColorSpace();
    // The cast below is valid only for a uniform space, so this test has to come first.
    if (!space || !space->IsUniform()) return 0;
    return static_cast<GOUniformColorSpace*>(space)->GetComponentCount();
}

int32_t MeshColourValues(GOShadingResource& resource, const GADict& dict) {
    // With a Function entry a vertex carries the parameter of the functions instead of a colour.
    return dict.Has(GName("Function")) ? 1 : ShadingSpaceComponents(resource);
}

void DecodeMeshShading(int32_t type, GOShadingResource& resource, const double deviceMatrix[6],
                       const int32_t deviceRect[4], DecodedMesh& out, int32_t colourDepth) {
    const GAStream stream(resource.GetObject());
    GADict dict;
    stream.GetDict(dict);
    MeshPacking packing;
    ReadMeshPacking(dict, type, packing);
    // The packing is judged before the type, so an unknown type with an unusable packing is
    // reported as an invalid mesh.
    CheckMeshPacking(packing, type, MeshColourValues(resource, dict));
    if (type < 4 || type > 7) throw Exception("Unknown shading type");
    // The engine's reading of mesh data, bounded in size.
    GBuffer data;
    GOShadingMesh::ReadData(resource.GetObject(), data);
    // The reader borrows the bytes of `data`, which therefore has to live until decoding is done.
    MeshUnitReader units(data.Data(), data.Data() + data.Length());
    if (type <= 5) {
        DecodeTriangleMesh(type, units, packing, deviceMatrix, out);
    } else {
        DecodePatchMesh(type, units, packing, deviceMatrix, deviceRect, out, colourDepth);
    }
}

RessHandle readMeshShading(int32_t type, Shading& shading, GOShadingResource& resource, const double deviceMatrix[6],
                           const int32_t deviceRect[4]) {
    DecodedMesh mesh;
    // Colours are bilinear over a patch, the triangles' linear: a patch
    // whose corners differ gets at least 8 × 8 cells, so that the two stay
    // within a few 256ths of each other.
    DecodeMeshShading(type, resource, deviceMatrix, deviceRect, mesh, 3);
    std::vector<std::shared_ptr<GourardShadedTriangle>> triangles;
    triangles.reserve(mesh.triangles.size());
    for (const MeshTriangle& t : mesh.triangles) {
        triangles.push_back(std::make_shared<GourardShadedTriangle>(static_cast<uint32_t>(t.vertex[0]),
                                                                    static_cast<uint32_t>(t.vertex[1]),
                                                                    static_cast<uint32_t>(t.vertex[2]), t.order));
    }
    // Triangle meshes are covered by their triangles alone; patches also need the grid sizes
    // recorded for each patch.
    RessHandle region = type <= 5 ? triangleCoverage(mesh.vertices, triangles, deviceRect)
                                  : patchCoverage(mesh.patches, mesh.vertices, triangles, deviceRect);
    // A mesh without vertices leaves the shading without mesh data. The corner colours go along
    // only for patch meshes, as triangle meshes fill in none.
    if (!mesh.vertices.empty()) shading.setMesh(mesh.vertices, mesh.colours, triangles, type <= 5 ? nullptr : &mesh.corners);
    return region;
}

}  // namespace Private
}  // namespace VOZOrivu
