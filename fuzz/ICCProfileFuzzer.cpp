// ICC profiles as documents embed them (output intents, ICC-based colour
// spaces): the input is read as a profile and every question the checks
// and fixes ask of it is asked; a valid profile's bytes are the input. Then
// the bytes are embedded in an ICCBased space of each component count, its
// engine space is made and one colour converted from it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzSupport.h"
#include "GBuffer.h"
#include "GCColorSpace.h"
#include "GCConverter.h"
#include "GICCProfileReader.h"
#include "GMemoryInStream.h"
#include "GOColorSpaceResource.h"
#include "GOEngineColorSpaces.h"
#include "GOObjectFactory.h"
#include "GString.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartObjectModel();
    return 0;
}

namespace {

void ICCFuzzEngineSpaces(const GBuffer& bytes) {
    GADoc doc;
    try {
        doc.Open();
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        for (int32_t n : {1, 3, 4}) {
            GMemoryInStream stream(bytes);
            GTable<GORange> ranges;
            for (int32_t i = 0; i < n; ++i) ranges.Append(GORange{0, 1});
            std::unique_ptr<GCColorSpace> engine(MakeEngineColorSpace(factory->CreateICCBasedSpace(doc, stream, n, ranges)));
            if (!engine) continue;
            // To the D50 Lab space, which the colour engine describes itself.
            std::unique_ptr<GCLab> lab(GCLab::MakeD50());
            GCConversionDescription description;
            description.source.space = engine.get();
            description.target = lab.get();
            ovfuzz::Guarded([&] {
                std::shared_ptr<const GCConverterFactory> converters = GCConverterFactory::Installed();
                std::shared_ptr<GCConverter> converter = engine->GetProfile()
                                                             ? converters->MakeManagedConverter(description)
                                                             : converters->MakeDeviceConverter(description);
                GTable<double> in;
                for (int32_t i = 0; i < engine->GetComponentCount(); ++i) in.Append(0.5);
                GTable<double> out;
                converter->Convert(in, GTable<const GFunction*>(), nullptr, nullptr, out);
            });
        }
    } catch (const GException&) {
        // Refused input: the engine's exception is an expected outcome.
    }
    if (doc.IsValid()) {
        GOObjectFactory::GetInstance()->ForgetDocument(doc);
        doc.Close();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const GBuffer bytes(data, static_cast<int32_t>(size));
    GICCProfileReader reader(new GMemoryInStream(bytes), true);
    reader.GetColorSpaceSignature();
    if (!reader.IsValid()) {
        // What is no profile still goes through the engine spaces' check.
        ICCFuzzEngineSpaces(bytes);
        return 0;
    }
    reader.GetColorSpaceKind();
    reader.GetDeviceClass();
    reader.GetMajorVersion();
    reader.HasTag(GICCProfileReader::Signature("A2B1"));
    GString description;
    reader.GetDescription(description);
    uint8_t digest[16];
    reader.GetProfileID(digest);
    reader.GetDigest(digest);
    if (reader.GetData().Length() != bytes.Length()) std::abort();
    ICCFuzzEngineSpaces(bytes);
    return 0;
}
