/*
 * Decodes a grid of vertices and joins neighbouring rows into strips of triangles. Load checks the
 * entries and keeps the bytes, and GetMesh builds the owned mesh from them at the first need. It
 * works in two passes: the vertices go into the mesh in stream order, then triangles refer to them
 * by their position in the grid. DropColorSpaceCaches throws away just the mesh.
 */
#include "GOShadingImpType5.h"

#include <memory>
#include <vector>

#include "GADict.h"
#include "GAException.h"
#include "GAStream.h"
#include "GName.h"
#include "GOColorValue.h"

GOShadingImpType5::GOShadingImpType5(const GAObject& object)
    : GOShadingImp(object), fVerticesPerRow(0), fLoaded(false), fMesh(nullptr), fDecodeCount(0) {
    const GAStream check(object);
    (void)check;
}

GOShadingImpType5::~GOShadingImpType5() { delete fMesh; }

void GOShadingImpType5::Load() {
    if (fLoaded) return;
    static const GName kKeyBitsPerCoordinate("BitsPerCoordinate");
    static const GName kKeyBitsPerComponent("BitsPerComponent");
    static const GName kKeyVerticesPerRow("VerticesPerRow");
    GADict dict;
    GetDict(dict);
    LoadBackground();
    GOShadingMesh::Layout layout;
    layout.bitsPerCoordinate = GOShadingMesh::ReadInteger(dict, kKeyBitsPerCoordinate);
    layout.bitsPerComponent = GOShadingMesh::ReadInteger(dict, kKeyBitsPerComponent);
    const int32_t verticesPerRow = GOShadingMesh::ReadInteger(dict, kKeyVerticesPerRow);
    GOShadingMesh::ReadDecode(dict, layout.decode);
    // A row of fewer than two vertices forms no triangle.
    if (verticesPerRow < 2) throw GAExWrongObjectType();
    GBuffer data;
    GOShadingMesh::ReadData(GetObject(), data);
    LoadFunctions();
    layout.valueCount = MeshValueCount();
    // The false stands for a layout without edge flags, as the grid alone decides which vertices
    // are joined.
    GOShadingMesh::CheckLayout(layout, false);
    CheckMeshFunctions();
    // The members are filled after the checks, so refused data leaves the object unloaded.
    fLayout = layout;
    fVerticesPerRow = verticesPerRow;
    fData.Swap(data);
    fLoaded = true;
}

bool GOShadingImpType5::GetExtent(GRectBase<double>& out) {
    Load();
    GOShadingMesh::GetDecodeExtent(fLayout.decode, out);
    return true;
}

void GOShadingImpType5::DropColorSpaceCaches() {
    delete fMesh;
    fMesh = nullptr;
}

const GOShadingMesh& GOShadingImpType5::GetMesh() {
    Load();
    if (fMesh) return *fMesh;
    GOShadingMesh::Layout layout = fLayout;
    layout.valueCount = MeshValueCount();
    GOShadingMesh::CheckLayout(layout, false);
    CheckMeshFunctions();
    const int32_t m = layout.valueCount;
    std::unique_ptr<GOShadingMesh> mesh(new GOShadingMesh(m));
    // There are no flag bits: 16 bits per coordinate and three 8-bit values make 32 + 24 = 56
    // bits, or 7 bytes.
    const int64_t bytesPerVertex =
        GOShadingMesh::BytesFor(2 * int64_t{layout.bitsPerCoordinate} + int64_t{m} * layout.bitsPerComponent);
    const int64_t complete = fData.Length() / bytesPerVertex;
    const GTable<double>& decode = layout.decode;
    std::vector<double> values(static_cast<size_t>(m));
    // Every complete vertex once, in stream order.
    for (int64_t k = 0; k < complete; ++k) {
        // Each vertex starts on its own byte boundary, so padding bits after the previous one are
        // skipped.
        GOShadingMesh::BitReader reader(fData, k * bytesPerVertex);
        const double x = reader.ReadDecoded(layout.bitsPerCoordinate, decode[0], decode[1]);
        const double y = reader.ReadDecoded(layout.bitsPerCoordinate, decode[2], decode[3]);
        for (int32_t i = 0; i < m; ++i) {
            values[static_cast<size_t>(i)] =
                reader.ReadDecoded(layout.bitsPerComponent, decode[4 + 2 * i], decode[5 + 2 * i]);
        }
        // The returned index is not kept; the second pass relies on vertex k having index k, so no
        // vertex may be left out or reordered here.
        mesh->AddVertex(x, y, values.data());
    }
    // Zigzag over each pair of rows; every vertex after the first two of
    // a pair completes a triangle with the two before it. The slots are
    // filled in turn, so a triangle lists its vertices in slot order.
    const int64_t perRow = fVerticesPerRow;
    bool ended = false;
    // A pair of rows is entered when its second row has at least one vertex. With 3 per row and 8
    // vertices, rows 0 and 1 start a pair and row 2 does not.
    for (int64_t row = 0; !ended && (row + 1) * perRow < complete; ++row) {
        // Fresh slots for each pair keep a triangle from joining the end of one strip to the start
        // of the next.
        int32_t slots[3] = {-1, -1, -1};
        int64_t filled = 0;
        for (int64_t column = 0; !ended && column < perRow; ++column) {
            for (int64_t r = row; r <= row + 1; ++r) {
                const int64_t index = r * perRow + column;
                if (index >= complete) {
                    ended = true;
                    break;
                }
                // With 3 per row, the first pair visits 0, 3, 1, 4, 2, 5 and yields the triangles
                // (0, 3, 1), (4, 3, 1), (4, 2, 1) and (4, 2, 5).
                slots[filled % 3] = static_cast<int32_t>(index);
                if (++filled >= 3) mesh->AddTriangle(slots[0], slots[1], slots[2]);
            }
        }
    }
    fMesh = mesh.release();
    ++fDecodeCount;
    return *fMesh;
}

bool GOShadingImpType5::GetColorAtPoint(const GPointBase<double>& point, GOColorNValue& color, bool extend) {
    return MeshColorAtPoint(GetMesh(), point, color, extend);
}
