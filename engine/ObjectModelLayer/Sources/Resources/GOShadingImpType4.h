#pragma once
// A free-form triangle mesh shading (ShadingType 4): a stream of vertices,
// each with an edge flag that starts a new triangle or continues the
// previous one across an edge.
//
// The stream is read and its layout checked once (Load); the triangles are
// decoded at the first colour request and kept until the colour space
// changes, since the number of colour values per vertex depends on it.
#include "GBuffer.h"
#include "GOShadingImp.h"
#include "GOShadingMesh.h"

class GOShadingImpType4 : public GOShadingImp {
public:
    // The object must be a stream (GAExWrongObjectType otherwise).
    explicit GOShadingImpType4(const GAObject& object);
    ~GOShadingImpType4() override;

    int32_t GetShadingType() const override { return 4; }
    // The colour of the last triangle that holds the point; with `extend`,
    // of the nearest point of the nearest edge when none does.
    bool GetColorAtPoint(const GPointBase<double>& point, GOColorNValue& color, bool extend) override;
    // The rectangle of the Decode ranges of x and y.
    bool GetExtent(GRectBase<double>& out) override;

    // Reads and checks the entries and the data once. A layout that does
    // not fit together, a first vertex that continues a triangle that does
    // not exist and functions that do not give every component are refused
    // with GAExWrongObjectType.
    void Load();
    // The decoded triangles (decoded now when they are not kept).
    const GOShadingMesh& GetMesh();
    // How often the triangles were decoded during this object's life.
    int32_t GetDecodeCount() const { return fDecodeCount; }

protected:
    void DropColorSpaceCaches() override;

private:
    GOShadingMesh::Layout fLayout;
    GBuffer fData;
    bool fLoaded;
    GOShadingMesh* fMesh;  // owned; null until decoded
    int32_t fDecodeCount;
};
