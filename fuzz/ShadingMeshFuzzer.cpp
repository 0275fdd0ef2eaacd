// Mesh shadings (free-form and lattice triangles, Coons and tensor patches)
// over arbitrary stream data and layout entries: the shading is loaded and
// asked for its box and its colours at points across its Decode ranges,
// with and without the nearest-edge fallback. Every input must end in a
// colour, no colour or the engine's exception, never in a crash, a hang or
// undefined behaviour.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GName.h"
#include "GOColorValue.h"
#include "GOObjectFactory.h"
#include "GOShadingImpType4.h"
#include "GOShadingImpType5.h"
#include "GOShadingImpType6_7.h"
#include "GTable.h"

namespace {

void ShadingMeshFuzzStart() {
    ovfuzz::StartEngine();
    if (!GOObjectFactory::GetInstance()) GOObjectFactory::SetInstance(new GOObjectFactory());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ShadingMeshFuzzStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ShadingMeshFuzzStart();
    ovfuzz::Params params(data, size);
    const int32_t type = 4 + params.U8() % 4;
    const uint8_t spaceCode = params.U8();
    // Widths from -1 to 34, so that both sides of every bound are met.
    const int32_t bitsPerCoordinate = params.U8() % 36 - 1;
    const int32_t bitsPerComponent = params.U8() % 36 - 1;
    const int32_t bitsPerFlag = params.U8() % 10;
    const int32_t verticesPerRow = static_cast<int32_t>(params.U16()) - 2;
    const int32_t decodeCount = params.U8() % 16;
    const bool withFunction = params.Bool();
    GADoc doc;
    try {
        doc.Open();
        const GADict dict(doc, kGADirect);
        dict.Put(GName("ShadingType"), GANumber(doc, type, kGADirect));
        static const char* const kSpaces[] = {"DeviceGray", "DeviceRGB", "DeviceCMYK"};
        dict.Put(GName("ColorSpace"), GAName(doc, GBuffer(kSpaces[spaceCode % 3]), kGADirect));
        dict.Put(GName("BitsPerCoordinate"), GANumber(doc, bitsPerCoordinate, kGADirect));
        dict.Put(GName("BitsPerComponent"), GANumber(doc, bitsPerComponent, kGADirect));
        if (type == 5) {
            dict.Put(GName("VerticesPerRow"), GANumber(doc, verticesPerRow, kGADirect));
        } else {
            dict.Put(GName("BitsPerFlag"), GANumber(doc, bitsPerFlag, kGADirect));
        }
        GAArray decode(doc, kGADirect);
        for (int32_t i = 0; i < decodeCount; ++i) {
            decode.Append(GANumber(doc, static_cast<int8_t>(params.U8()) * 4.0, kGADirect));
        }
        dict.Put(GName("Decode"), decode);
        if (withFunction) {
            const GADict function(doc, kGADirect);
            function.Put(GName("FunctionType"), GANumber(doc, 2, kGADirect));
            GAArray domain(doc, kGADirect);
            domain.Append(GANumber(doc, 0, kGADirect));
            domain.Append(GANumber(doc, 1, kGADirect));
            function.Put(GName("Domain"), domain);
            function.Put(GName("N"), GANumber(doc, 1, kGADirect));
            dict.Put(GName("Function"), function);
        }
        const GTable<GAFilter> none;
        const GAStream stream(doc, dict, params.Rest(), none, 1);
        GOShadingImp* shading = type == 4   ? static_cast<GOShadingImp*>(new GOShadingImpType4(stream))
                                : type == 5 ? static_cast<GOShadingImp*>(new GOShadingImpType5(stream))
                                            : static_cast<GOShadingImp*>(new GOShadingImpType6_7(stream));
        ovfuzz::Guarded([&] {
            GRectBase<double> box;
            shading->GetBBox(box);
            GOColorNValue color(0);
            for (int i = 0; i <= 6; ++i) {
                for (int j = 0; j <= 6; ++j) {
                    const GPointBase<double> p(-512.0 + 1024.0 * i / 6, -512.0 + 1024.0 * j / 6);
                    shading->GetColorAtPoint(p, color, (i + j) % 2 == 0);
                }
            }
        });
        delete shading;
    } catch (const GException&) {
        // Refused input: the engine's exception is an expected outcome.
    }
    if (doc.IsValid()) {
        GOObjectFactory::GetInstance()->ForgetDocument(doc);
        doc.Close();
    }
    return 0;
}
