#pragma once
// A lattice-form triangle mesh shading (ShadingType 5): rows of
// VerticesPerRow vertices, each quad of two neighbouring rows and columns
// making two triangles.
//
// The stream is read and its layout checked once (Load); the triangles are
// decoded at the first colour request and kept until the colour space
// changes.
#include "GBuffer.h"
#include "GOShadingImp.h"
#include "GOShadingMesh.h"

class GOShadingImpType5 : public GOShadingImp {
public:
    // The object must be a stream (GAExWrongObjectType otherwise).
    explicit GOShadingImpType5(const GAObject& object);
    ~GOShadingImpType5() override;

    int32_t GetShadingType() const override { return 5; }
    // As for the free-form mesh.
    bool GetColorAtPoint(const GPointBase<double>& point, GOColorNValue& color, bool extend) override;
    bool GetExtent(GRectBase<double>& out) override;

    // Reads and checks the entries and the data once; VerticesPerRow below
    // 2 and the layouts the free-form mesh refuses are refused with
    // GAExWrongObjectType.
    void Load();
    const GOShadingMesh& GetMesh();
    int32_t GetDecodeCount() const { return fDecodeCount; }
    int32_t GetVerticesPerRow() {
        Load();
        return fVerticesPerRow;
    }

protected:
    void DropColorSpaceCaches() override;

private:
    GOShadingMesh::Layout fLayout;
    int32_t fVerticesPerRow;
    GBuffer fData;
    bool fLoaded;
    GOShadingMesh* fMesh;  // owned; null until decoded
    int32_t fDecodeCount;
};
