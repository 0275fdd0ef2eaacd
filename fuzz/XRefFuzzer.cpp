// The cross-reference reader alone: classic tables and their trailers,
// cross-reference streams, Prev chains and the XRefStm entries of hybrid
// files, read from the input as a file. Every entry read is then asked for
// what the document would ask.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "GADict.h"
#include "GADoc.h"
#include "GANativePDFFile.h"
#include "GANativeXRefParser.h"
#include "GAObjectId.h"
#include "GAXRefOriginal.h"
#include "GInStream.h"
#include "GPathName.h"
#include "GTable.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = ovfuzz::WriteScratchFile("xref.pdf", data, size);
    ovfuzz::Guarded([&] {
        GADoc doc;
        doc.Open();
        GANativePDFFile file(GPathName(path.c_str()));
        GAXRefOriginal xref(&file, -1);
        ovfuzz::Guarded([&] { GANativeXRefParser(doc.GetDocImp(), xref).ReadAll(); });
        xref.GetTrailer();
        xref.GetRevisionEnds();
        GTable<GAObjectId> streams;
        xref.GetObjectStreams(streams);
        xref.GetXRefStreams(streams);
        // Numbers beyond these are asked the same questions; a small file
        // may declare millions of them.
        const int32_t highest = xref.GetMaxObjectNumber() < 4096 ? xref.GetMaxObjectNumber() : 4096;
        for (int32_t n = 0; n <= highest; ++n) {
            ovfuzz::Guarded([&] {
                const GAObjectId id(static_cast<uint32_t>(n), xref.GetGeneration(static_cast<uint32_t>(n)));
                if (!xref.IsInUse(id)) return;
                xref.GetByteOffset(id);
                if (xref.IsInObjectStream(id)) {
                    xref.GetObjectStream(id);
                    return;
                }
                std::unique_ptr<GInStream> object(xref.OpenObject(id));
                if (object) ovfuzz::Drain(*object, static_cast<uint32_t>(n), 256);
            });
        }
        doc.Close();
    });
    return 0;
}
