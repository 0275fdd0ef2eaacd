// The object parser over arbitrary bytes: every input must end in an object
// or in the engine's exception, never in a crash, a hang, a leak or
// undefined behaviour. A parsed stream also has its stored bytes read, which
// goes through the clone of the input that the parser hands the stream.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "GAObject.h"
#include "GAObjectImp.h"
#include "GAObjectLayer.h"
#include "GAObjectParser.h"
#include "GAStreamImp.h"
#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GMemoryInStream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    GAObjectLayerHooks hooks;
    hooks.installParser = InstallObjectParser;
    hooks.removeParser = RemoveObjectParser;
    SetObjectLayerHooks(hooks);
    return InitializeObjectLayer() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x7FFFFFFF) return 0;
    const GBuffer bytes(data, static_cast<int32_t>(size));
    try {
        GAObject object;
        {
            GMemoryInStream input(bytes);
            object.Attach(GAObjectParser::GetInstance()->Parse(input));
        }
        if (GAStreamImp* stream = object.GetObjectImp()->AsStream()) {
            std::unique_ptr<GInStream> reader(stream->GetInStream(false));
            GBuffer chunk;
            while (reader->Read(chunk, 4096) > 0) {
            }
        }
    } catch (const GException&) {
        // Refused input: the engine's exception is the expected outcome.
    }
    return 0;
}
