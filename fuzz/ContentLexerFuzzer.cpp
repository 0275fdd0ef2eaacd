// The content-stream lexer over arbitrary bytes, cut into a few content
// streams, each stored plain or as Flate data that may not decode: every
// input must end in the end token after no more tokens than bytes, never in
// a crash, a hang or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GName.h"
#include "GOContentLexer.h"
#include "GOSimpleContentLexer.h"
#include "GTable.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovfuzz::StartEngine();
    ovfuzz::Params params(data, size);
    const uint8_t layout = params.U8();
    const int32_t streamCount = 1 + (layout & 3);
    const uint8_t flateMask = static_cast<uint8_t>(layout >> 2);
    GADoc doc;
    try {
        doc.Open();
        GTable<GAStream> streams;
        int64_t bytes = 0;
        for (int32_t i = 0; i < streamCount; ++i) {
            // The last stream takes what is left; the others a length byte.
            const size_t length = i + 1 == streamCount ? params.Remaining() : params.U8() * 4u;
            const GBuffer piece = params.Take(length);
            bytes += piece.Length();
            const GTable<GAFilter> none;
            const GADict dict(doc, kGADirect);
            if (flateMask & (1u << i)) {
                dict.Put(GName("Filter"), GAName(doc, GBuffer("FlateDecode"), kGADirect));
                streams.Append(GAStream(doc, dict, piece, none, 1));
            } else {
                streams.Append(GAStream(doc, dict, piece, none, 0));
            }
        }
        GOSimpleContentLexer lexer(streams);
        // Flate output is bounded by what the decoder may give for these
        // bytes; plain bytes give at most one token each, plus the end.
        const int64_t limit = (flateMask ? 1032 * bytes + 64 * 1024 : bytes) + 1;
        int64_t tokens = 0;
        while (lexer.NextToken() != kGOTokEnd) {
            if (++tokens > limit) std::abort();
        }
    } catch (const GException&) {
        // Refused input: the engine's exception is an expected outcome.
    }
    if (doc.IsValid()) doc.Close();
    return 0;
}
