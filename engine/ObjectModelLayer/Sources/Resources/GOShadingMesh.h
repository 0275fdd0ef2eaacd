#pragma once
// What the mesh shadings (types 4 to 7) share: the reading of their stream
// layout and data, the bit reader over a vertex or patch, and the decoded
// triangles of the triangle meshes with the colour at a point.
//
// The layout entries come from the file and are checked before any data is
// decoded: bit widths of 1 to 32, a flag of 2, 4 or 8 bits, a Decode array
// with a pair for x, y and every colour value. A mesh is decoded once and
// kept; the data and the decoded values are bounded (kMaxDataBytes,
// kMaxValues) so that a small file cannot make the engine hold gigabytes.
#include <cstdint>
#include <vector>

#include "GBuffer.h"
#include "GPointBase.h"
#include "GRectBase.h"
#include "GTable.h"

class GADict;
class GAObject;
class GName;

class GOShadingMesh {
public:
    static constexpr int32_t kMaxDataBytes = 64 << 20;
    static constexpr int64_t kMaxValues = int64_t{1} << 24;

    // The entries that say how a mesh stream is packed.
    struct Layout {
        int32_t bitsPerCoordinate = 0;
        int32_t bitsPerComponent = 0;
        int32_t bitsPerFlag = 0;  // 0 for the lattice form
        int32_t valueCount = 0;   // m: 1 with functions, else the components
        GTable<double> decode;
    };

    // An integer entry (GAExWrongObjectType when missing or no number).
    static int32_t ReadInteger(const GADict& dict, const GName& key);
    // Every number of "Decode" (GAExWrongObjectType when missing).
    static void ReadDecode(const GADict& dict, GTable<double>& out);
    // The stream's decoded data, read in chunks of 4096 bytes;
    // GAExWrongObjectType past kMaxDataBytes.
    static void ReadData(const GAObject& stream, GBuffer& out);
    // GAExWrongObjectType unless the widths, the flag width (when
    // `withFlag`) and the Decode length fit together.
    static void CheckLayout(const Layout& layout, bool withFlag);

    // The rectangle of the x and y ranges of Decode, from one corner to the
    // other (the tiny box of a point when both are the origin).
    static void GetDecodeExtent(const GTable<double>& decode, GRectBase<double>& out);
    // Bytes per vertex or patch of so many bits.
    static int64_t BytesFor(int64_t bits) { return (bits + 7) / 8; }

    // Reads values most significant bit first from a start byte; bits past
    // the end of the data read as zero.
    class BitReader {
    public:
        BitReader(const GBuffer& data, int64_t byteOffset) : fData(data), fBit(byteOffset * 8) {}
        uint32_t Read(int32_t bits);
        // The next value mapped onto (dmin, dmax).
        double ReadDecoded(int32_t bits, double dmin, double dmax);

    private:
        const GBuffer& fData;
        int64_t fBit;
    };

    explicit GOShadingMesh(int32_t valueCount) : fValueCount(valueCount) {}

    int32_t GetValueCount() const { return fValueCount; }
    int32_t GetVertexCount() const { return static_cast<int32_t>(fVertices.size() / (2 + fValueCount)); }
    int32_t GetTriangleCount() const { return static_cast<int32_t>(fTriangles.size() / 3); }
    // Appends a vertex of m values and answers its index; GAExWrongObjectType
    // past kMaxValues.
    int32_t AddVertex(double x, double y, const double* values);
    // A triangle of three vertices, in slot order.
    void AddTriangle(int32_t v0, int32_t v1, int32_t v2);
    void GetVertex(int32_t index, GPointBase<double>& point) const;

    // The m values at p: of the last triangle that holds p (`inside` true);
    // otherwise, with `nearest`, those of the nearest point of the nearest
    // edge (m zeros without triangles), `inside` false. False when there is
    // no answer.
    bool Evaluate(const GPointBase<double>& p, bool nearest, GTable<double>& values, bool& inside) const;

    // The values at p in the triangle of the three vertices ({x, y, m
    // values} each); p need not lie inside.
    static void InterpolateInTriangle(const double* const vertex[3], int32_t m, const GPointBase<double>& p,
                                      double* out);

private:
    const double* Vertex(int32_t index) const { return &fVertices[static_cast<size_t>(index) * (2 + fValueCount)]; }

    int32_t fValueCount;
    std::vector<double> fVertices;   // x, y, m values per vertex
    std::vector<int32_t> fTriangles;  // three vertex indices per triangle
    std::vector<double> fBoxes;       // left, bottom, right, top per triangle
};
