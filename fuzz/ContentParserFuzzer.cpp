// The content parser over arbitrary bytes as one page content stream, with a
// standard font under the name F1 so that text objects are built and their
// glyphs walked: every input must end in a parse or in the engine's own
// exception, never in a crash, a hang or undefined behaviour.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "GADoc.h"
#include "GException.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartObjectModel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovfuzz::StartObjectModel();
    GADoc doc;
    try {
        doc.Open();
        const ovfuzz::ParsedContent parsed(doc, data, size);
    } catch (const GException&) {
        // Refused input: the engine's exception is an expected outcome.
    }
    if (doc.IsValid()) doc.Close();
    return 0;
}
