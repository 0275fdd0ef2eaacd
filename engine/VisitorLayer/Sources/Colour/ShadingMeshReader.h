#pragma once
// Reads the vertices or patches of a mesh shading stream (types 4 to 7) one
// at a time, as raw samples with the decoders of the stream's Decode array.
// The layout is checked as the shading itself checks it before any data is
// read: bit widths of 1 to 32, a flag of 2, 4 or 8 bits, a Decode pair for
// x, y and every colour component, and data of bounded size. A layout that
// fails raises the object layer's wrong-type exception from the set-up.
#include <cstdint>
#include <memory>

#include "GBuffer.h"
#include "GOShadingVertex.h"
#include "GTable.h"

class GOShadingResource;

namespace VOZOrivu {
namespace Private {
class MeshUnitReader;
}
}  // namespace VOZOrivu

class ShadingMeshReader {
public:
    // The flag form (types 4, 6, 7) when `withFlag`, else the lattice form.
    ShadingMeshReader(GOShadingResource& shading, bool withFlag);
    ~ShadingMeshReader();
    ShadingMeshReader(const ShadingMeshReader&) = delete;
    ShadingMeshReader& operator=(const ShadingMeshReader&) = delete;

    // The next vertex or patch (the caller's), or null at the end of the
    // data; a vertex or patch that the data cuts off ends the mesh.
    std::unique_ptr<GOShadingVertexBase> ReadVertex4();
    std::unique_ptr<GOShadingVertexBase> ReadVertex5();
    std::unique_ptr<GOShadingVertexBase> ReadPatch6();
    std::unique_ptr<GOShadingVertexBase> ReadPatch7();

    // Reads until the end, handing every vertex or patch to the operator.
    void ForEachVertex4(GOShadingVertexOperator& op);
    void ForEachVertex5(GOShadingVertexOperator& op);
    void ForEachVertex6(GOShadingVertexOperator& op);
    void ForEachVertex7(GOShadingVertexOperator& op);

    const GOShadingVertexLayout& GetLayout() const { return fLayout; }
    int32_t GetComponentCount() const { return fComponentCount; }

private:
    template <class Traits>
    std::unique_ptr<GOShadingVertexBase> Read();
    template <class Traits>
    void ForEach(GOShadingVertexOperator& op);

    GOShadingVertexLayout fLayout;
    int32_t fComponentCount;
    GBuffer fMeshData;
    std::unique_ptr<VOZOrivu::Private::MeshUnitReader> fUnits;
};
