#pragma once
// Converts the colours of a mesh shading vertex by vertex: each vertex or
// patch is decoded, its colours go through the convertor, and it is written
// at once, re-encoded in the target space, into a new mesh stream.
#include <cstdint>
#include <memory>

#include "GBuffer.h"
#include "GOShadingVertex.h"
#include "GSharedObject.h"
#include "GTable.h"

class GAObject;
class GBitWriter;
class GFunction;
class GMemoryOutStream;
class GOColorSpaceResource;
class GOShadingImp;

class GOShadingColorConvertor : public GOShadingVertexOperator {
public:
    // The convertor (borrowed) takes colours of the shading's space and
    // answers them in `targetSpace`.
    GOShadingColorConvertor(const GFunction& convertor, GOColorSpaceResource* targetSpace);
    ~GOShadingColorConvertor() override;

    void Apply(GOShadingVertexBase& vertex) override;
    // Ends the data and writes the new shading stream into the shading's
    // document: its dictionary copied, the Background (when there is one)
    // replaced by `background`, the target space and its Decode ranges
    // set, the data compressed anew. The old encoding's entries go.
    void BuildConvertedMeshStream(GAObject& out, const GTable<double>& background, GOShadingImp& shadingImp);

    // How many colours went through the convertor.
    int64_t GetConvertedColorCount() const { return fConvertedColors; }

private:
    const GFunction* fConvertor;
    GSharedObject<GOColorSpaceResource> fTargetSpace;
    GBuffer fOutput;
    std::unique_ptr<GMemoryOutStream> fStream;
    std::unique_ptr<GBitWriter> fWriter;
    int64_t fConvertedColors = 0;
    // Working tables, kept between vertices.
    GTable<GTable<double>> fColors;
    GTable<GTable<double>> fConverted;
};
