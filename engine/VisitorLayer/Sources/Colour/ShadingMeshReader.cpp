/*
 * Turns the packed bit stream of a mesh shading into vertex or patch objects. The constructor
 * checks the layout, copies the decode ranges and loads the data; each later call of Read takes
 * the next unit from the shared MeshUnitReader, and ForEach repeats that until Read returns null.
 * The traits class of each shading type supplies the number of points and colours, so one template
 * serves all four types. All read methods advance the same position, so a ForEach call after
 * single reads goes on from where they stopped.
 */
#include "ShadingMeshReader.h"

#include "GADict.h"
#include "GAException.h"
#include "GAStream.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOShadingMesh.h"
#include "GOShadingResource.h"
#include "GOUniformColorSpace.h"
#include "MeshUnitReader.h"

ShadingMeshReader::ShadingMeshReader(GOShadingResource& shading, bool withFlag) : fComponentCount(0) {
    static const GName kKeyBitsPerCoordinate("BitsPerCoordinate");
    static const GName kKeyBitsPerComponent("BitsPerComponent");
    static const GName kKeyBitsPerFlag("BitsPerFlag");
    GOColorSpaceResource* space = shading.GetColorSpace();
    // The component count comes from a cast to GOUniformColorSpace, so a missing or non-uniform
    // space has to be turned away first.
    if (!space || !space->IsUniform()) throw GAExWrongObjectType();
    fLayout.colorSpace = space;
    fComponentCount = static_cast<GOUniformColorSpace*>(space)->GetComponentCount();

    const GAStream stream(shading.GetObject());
    GADict dict;
    stream.GetDict(dict);
    GOShadingMesh::Layout layout;
    // The lattice form has no flag field, so the key is not looked up and the width keeps its
    // initial value.
    if (withFlag) layout.bitsPerFlag = GOShadingMesh::ReadInteger(dict, kKeyBitsPerFlag);
    layout.bitsPerComponent = GOShadingMesh::ReadInteger(dict, kKeyBitsPerComponent);
    layout.bitsPerCoordinate = GOShadingMesh::ReadInteger(dict, kKeyBitsPerCoordinate);
    GOShadingMesh::ReadDecode(dict, layout.decode);
    layout.valueCount = fComponentCount;
    // Without these checks a mesh of zero-bit fields would be read for ever
    // and a short Decode read past its end.
    GOShadingMesh::CheckLayout(layout, withFlag);

    fLayout.bitsPerFlag = layout.bitsPerFlag;
    fLayout.bitsPerComponent = layout.bitsPerComponent;
    fLayout.bitsPerCoordinate = layout.bitsPerCoordinate;
    // CheckLayout has vouched for a pair for x, y and each component, so the fixed indexes below
    // stay in range.
    const GTable<double>& decode = layout.decode;
    fLayout.xRange.Append(decode[0]);
    fLayout.xRange.Append(decode[1]);
    fLayout.yRange.Append(decode[2]);
    fLayout.yRange.Append(decode[3]);
    for (int32_t i = 0; i < fComponentCount; ++i) {
        // Colour pairs follow the four coordinate limits: with 3 components, i = 0, 1, 2 takes
        // entries 4 and 5, 6 and 7, 8 and 9.
        fLayout.colorRanges.Append(decode[4 + 2 * i]);
        fLayout.colorRanges.Append(decode[5 + 2 * i]);
    }
    GOShadingMesh::ReadData(shading.GetObject(), fMeshData);
    // The unit reader keeps pointers into fMeshData, so the data must be loaded before this and
    // the buffer left unchanged while the reader lives.
    fUnits.reset(new VOZOrivu::Private::MeshUnitReader(fMeshData.Data(), fMeshData.Data() + fMeshData.Length()));
}

// Defined here because the header only declares MeshUnitReader, and the unique_ptr needs the
// complete type to delete it.
ShadingMeshReader::~ShadingMeshReader() {
    // The reader borrows the data.
    fUnits.reset();
}

// Reads one unit in two steps, since its size is unknown until the flag is read: Begin secures the
// bytes of the flag, then Extend those of the whole unit. If either finds too little data the
// result is null, and no partial vertex is handed out.
template <class Traits>
std::unique_ptr<GOShadingVertexBase> ShadingMeshReader::Read() {
    using VOZOrivu::Private::MeshUnitReader;
    MeshUnitReader& units = *fUnits;
    // The flag says how many points and colours follow it.
    const int64_t flagBits = Traits::kHasFlag ? fLayout.bitsPerFlag : 0;
    if (!units.Begin(MeshUnitReader::UnitBytes(flagBits))) return nullptr;
    const uint32_t flag = Traits::kHasFlag ? units.Read(fLayout.bitsPerFlag) : 0;
    const int32_t points = Traits::Points(flag);
    const int32_t count = Traits::Colors(flag);
    // The sum covers the whole unit, flag included. With an 8-bit flag, 1 point of 16-bit
    // coordinates and 1 colour of 3 components at 8 bits it is 8 + 32 + 24 = 64 bits. The 64-bit
    // factors keep the products from overflowing 32 bits.
    const int64_t bits = flagBits + int64_t{2} * points * fLayout.bitsPerCoordinate +
                         int64_t{count} * fComponentCount * fLayout.bitsPerComponent;
    if (!units.Extend(MeshUnitReader::UnitBytes(bits))) return nullptr;
    GTable<uint32_t> coordinates;
    // Every Read moves the bit position on, so all coordinates, x before y for each point, must be
    // taken before the first colour.
    for (int32_t i = 0; i < 2 * points; ++i) coordinates.Append(units.Read(fLayout.bitsPerCoordinate));
    GTable<GTable<uint32_t>> colors;
    colors.SetCount(count);
    for (int32_t c = 0; c < count; ++c) {
        for (int32_t i = 0; i < fComponentCount; ++i) colors[c].Append(units.Read(fLayout.bitsPerComponent));
    }
    return std::unique_ptr<GOShadingVertexBase>(new GOShadingVertex<Traits>(fLayout, flag, coordinates, colors));
}

// Each vertex is destroyed after its Apply call, so an operator must copy what it wants to keep.
template <class Traits>
void ShadingMeshReader::ForEach(GOShadingVertexOperator& op) {
    while (std::unique_ptr<GOShadingVertexBase> vertex = Read<Traits>()) op.Apply(*vertex);
}

// The readers for types 4, 6 and 7 need an object built with withFlag set, the one for type 5 an
// object built without it; nothing here checks the match.
std::unique_ptr<GOShadingVertexBase> ShadingMeshReader::ReadVertex4() { return Read<GOShading4VertexTraits>(); }
std::unique_ptr<GOShadingVertexBase> ShadingMeshReader::ReadVertex5() { return Read<GOShading5VertexTraits>(); }
std::unique_ptr<GOShadingVertexBase> ShadingMeshReader::ReadPatch6() { return Read<GOShading6VertexTraits>(); }
std::unique_ptr<GOShadingVertexBase> ShadingMeshReader::ReadPatch7() { return Read<GOShading7VertexTraits>(); }

// The same pairing with withFlag holds for these loops. A second loop on the same object finds the
// data used up, as nothing here rewinds it.
void ShadingMeshReader::ForEachVertex4(GOShadingVertexOperator& op) { ForEach<GOShading4VertexTraits>(op); }
void ShadingMeshReader::ForEachVertex5(GOShadingVertexOperator& op) { ForEach<GOShading5VertexTraits>(op); }
void ShadingMeshReader::ForEachVertex6(GOShadingVertexOperator& op) { ForEach<GOShading6VertexTraits>(op); }
void ShadingMeshReader::ForEachVertex7(GOShadingVertexOperator& op) { ForEach<GOShading7VertexTraits>(op); }
