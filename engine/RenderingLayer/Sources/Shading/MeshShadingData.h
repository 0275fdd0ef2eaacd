#pragma once
// The geometry of mesh shadings (free-form and lattice triangle meshes,
// Coons and tensor patch meshes) read from the shading's stream: device-
// space vertices with their colours and the triangles over them, in the
// order the data gives them (a later triangle paints over an earlier one).
//
// The packing entries are checked before any data is read. What a small
// file could make huge is bounded: the lists grow with the units actually
// read, never with a count the file claims, and a mesh of more than
// kMaxMeshTriangles triangles (or vertices) is refused.
#include <cstdint>
#include <vector>

#include "RangeDecoder.h"
#include "RenderGeometry.h"
#include "RessImpl.h"
#include "ShadingCoverage.h"
#include "TriangleMeshShadingResolver.h"

class GADict;
class GOShadingResource;

namespace VOZOrivu {

class Shading;

namespace Private {

class MeshUnitReader;

constexpr int64_t kMaxMeshTriangles = int64_t{1} << 20;

// How a mesh stream is packed; an entry that is missing counts as 0.
struct MeshPacking {
    int32_t bitsPerCoordinate = 0;
    int32_t bitsPerComponent = 0;
    int32_t bitsPerFlag = 0;     // free-form and patch meshes
    int32_t verticesPerRow = 0;  // lattices
    // xmin xmax ymin ymax, then a (min, max) pair per colour value.
    std::vector<double> decode;
    bool hasDecode = false;

    // The colour values per vertex: the whole pairs after the coordinates.
    int32_t ColourValues() const { return decode.size() < 4 ? 0 : static_cast<int32_t>((decode.size() - 4) / 2); }
};

// Three indices into the vertex list, in paint order by `order`.
struct MeshTriangle {
    int32_t vertex[3];
    int32_t order;
};

struct DecodedMesh {
    int32_t colourValues = 0;          // per vertex
    std::vector<Point2D> vertices;     // device space
    std::vector<float> colours;        // colourValues per vertex, in vertex order
    std::vector<MeshTriangle> triangles;
    std::vector<PatchInformation> patches;  // patch meshes only, one per patch kept
    PatchCorners corners;                   // patch meshes only
};

// The packing entries of a mesh of `type` (4 to 7).
void ReadMeshPacking(const GADict& dict, int32_t type, MeshPacking& out);
// VOZOrivu::Exception "Invalid type mesh shading specification" unless the
// packing is usable for `type` and gives `colourValues` colour values per
// vertex (1 with functions, else the colour space's components).
void CheckMeshPacking(const MeshPacking& packing, int32_t type, int32_t colourValues);

// Reads the points and colours of units with the packing's ranges and
// bit widths; points go to device space as they are read.
class MeshValueReader {
public:
    MeshValueReader(const MeshPacking& packing, const double deviceMatrix[6]);

    int32_t ColourValues() const { return fColourValues; }
    // Bits of so many flags, points and colours.
    int64_t UnitBits(int32_t flags, int32_t points, int32_t colours) const;

    Point2D ReadPoint(MeshUnitReader& units) const;
    // Appends one colour, ColourValues() floats.
    void ReadColour(MeshUnitReader& units, std::vector<float>& out) const;

private:
    int32_t fBitsPerCoordinate;
    int32_t fBitsPerComponent;
    int32_t fBitsPerFlag;
    int32_t fColourValues;
    RangeDecoder fCoordinates;  // x, then y
    RangeDecoder fColours;
    double fMatrix[6];
};

// Decodes the units of a free-form (4) or lattice (5) mesh into `out`.
void DecodeTriangleMesh(int32_t type, MeshUnitReader& units, const MeshPacking& packing,
                        const double deviceMatrix[6], DecodedMesh& out);

// VOZOrivu::Exception when a mesh grows past kMaxMeshTriangles.
void CheckMeshSize(int64_t count);

// The components of the shading's colour space, 0 for a space without
// components.
int32_t ShadingSpaceComponents(GOShadingResource& resource);

// The colour values a vertex of the shading carries: 1 when the shading
// has a Function entry, else the components of its colour space (0 for a
// space without components).
int32_t MeshColourValues(GOShadingResource& resource, const GADict& dict);

// The packing of the shading's stream read and checked, its data decoded
// by type; VOZOrivu::Exception "Unknown shading type" for a type other than
// 4 to 7.
// `colourDepth`: as DecodePatchMesh's.
void DecodeMeshShading(int32_t type, GOShadingResource& resource, const double deviceMatrix[6],
                       const int32_t deviceRect[4], DecodedMesh& out, int32_t colourDepth = 0);

// Reads the mesh of a shading of `type` (4 to 7) from its stream, hands its
// vertices, colours and triangles to the shading (when there is a vertex)
// and answers the region the mesh covers in the device rectangle.
RessHandle readMeshShading(int32_t type, Shading& shading, GOShadingResource& resource, const double deviceMatrix[6],
                           const int32_t deviceRect[4]);

}  // namespace Private
}  // namespace VOZOrivu
