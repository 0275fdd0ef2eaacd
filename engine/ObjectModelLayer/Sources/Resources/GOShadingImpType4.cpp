/*
 * Turns a packed vertex stream into triangles and colours points from them. Load keeps the layout
 * and the raw bytes; GetMesh decodes them on demand into a mesh owned by this object. Dropping the
 * colour space caches discards only the mesh, so the next colour request decodes the kept bytes
 * again with the current value count.
 */
#include "GOShadingImpType4.h"

#include <memory>
#include <vector>

#include "GADict.h"
#include "GAException.h"
#include "GAStream.h"
#include "GName.h"
#include "GOColorValue.h"

GOShadingImpType4::GOShadingImpType4(const GAObject& object)
    : GOShadingImp(object), fLoaded(false), fMesh(nullptr), fDecodeCount(0) {
    const GAStream check(object);
    (void)check;
}

GOShadingImpType4::~GOShadingImpType4() { delete fMesh; }

void GOShadingImpType4::Load() {
    if (fLoaded) return;
    GOShadingMesh::Layout layout;
    GBuffer data;
    LoadFlaggedMesh(layout, data);
    fLayout = layout;
    fData.Swap(data);
    fLoaded = true;
}

bool GOShadingImpType4::GetExtent(GRectBase<double>& out) {
    Load();
    // The bounds come from the Decode ranges without decoding vertices, so they can be wider than
    // the triangles.
    GOShadingMesh::GetDecodeExtent(fLayout.decode, out);
    return true;
}

void GOShadingImpType4::DropColorSpaceCaches() {
    // A reference obtained from GetMesh dangles after this.
    delete fMesh;
    fMesh = nullptr;
}

const GOShadingMesh& GOShadingImpType4::GetMesh() {
    Load();
    if (fMesh) return *fMesh;
    // The colour space may have changed since loading: check the layout
    // with the number of values it gives now.
    GOShadingMesh::Layout layout = fLayout;
    layout.valueCount = MeshValueCount();
    GOShadingMesh::CheckLayout(layout, true);
    CheckMeshFunctions();
    const int32_t m = layout.valueCount;
    std::unique_ptr<GOShadingMesh> mesh(new GOShadingMesh(m));
    // With 8 flag bits, 16 per coordinate and three 8-bit values, a vertex takes 8 + 32 + 24 = 64
    // bits, or 8 bytes.
    const int64_t bytesPerVertex = GOShadingMesh::BytesFor(
        layout.bitsPerFlag + 2 * int64_t{layout.bitsPerCoordinate} + int64_t{m} * layout.bitsPerComponent);
    // The division drops an incomplete vertex at the end.
    const int64_t vertices = fData.Length() / bytesPerVertex;
    const GTable<double>& decode = layout.decode;
    std::vector<double> values(static_cast<size_t>(m));
    int32_t slots[3] = {-1, -1, -1};
    // These are positions in slots, from the oldest vertex to the newest. After vertices 0, 1, 2
    // they are 0, 1, 2. A vertex 3 with flag 1 replaces the oldest, leaving slots 3, 1, 2; with
    // flag 2 it replaces the middle one, leaving 0, 3, 2.
    int32_t a = 0, b = 1, c = 0;
    bool newTriangle = false;
    for (int64_t k = 0; k < vertices; ++k) {
        GOShadingMesh::BitReader reader(fData, k * bytesPerVertex);
        int32_t flag = static_cast<int32_t>(reader.Read(layout.bitsPerFlag) & 3);
        if (flag == 3) flag = 2;
        int32_t slot;
        if (newTriangle) {
            // The second and third vertex of a new triangle complete it,
            // whatever their flags say.
            slot = c;
            flag = 0;
        } else if (flag == 0) {
            newTriangle = true;
            c = 0;
            slot = 0;
        } else if (flag == 1) {
            slot = a;
            const int32_t oldA = a;
            a = b;
            b = c;
            c = oldA;
        } else {
            slot = b;
            const int32_t oldB = b;
            b = c;
            c = oldB;
        }
        const double x = reader.ReadDecoded(layout.bitsPerCoordinate, decode[0], decode[1]);
        const double y = reader.ReadDecoded(layout.bitsPerCoordinate, decode[2], decode[3]);
        for (int32_t i = 0; i < m; ++i) {
            values[static_cast<size_t>(i)] =
                reader.ReadDecoded(layout.bitsPerComponent, decode[4 + 2 * i], decode[5 + 2 * i]);
        }
        slots[slot] = mesh->AddVertex(x, y, values.data());
        // A continuing vertex has flag 1 or 2 here and goes straight on to emit its triangle.
        if (flag == 0 && c < 2) {
            if (c == 0) a = 0;
            if (c == 1) b = 1;
            ++c;
            continue;
        }
        newTriangle = false;
        if (slots[0] >= 0 && slots[1] >= 0 && slots[2] >= 0) mesh->AddTriangle(slots[0], slots[1], slots[2]);
    }
    fMesh = mesh.release();
    ++fDecodeCount;
    return *fMesh;
}

bool GOShadingImpType4::GetColorAtPoint(const GPointBase<double>& point, GOColorNValue& color, bool extend) {
    return MeshColorAtPoint(GetMesh(), point, color, extend);
}
