// The content writer over whatever the content parser makes of arbitrary
// bytes (with a standard font under the name F1): a tree read completely is
// written and the written stream parsed again. Every input must end in a
// written stream or in the engine's own exception, never in a crash, a hang
// or undefined behaviour, and what the writer wrote must parse.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzSupport.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GOContentGenerator.h"
#include "GOContentParser.h"
#include "GTable.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartObjectModel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovfuzz::StartObjectModel();
    GADoc doc;
    try {
        doc.Open();
        ovfuzz::ParsedContent parsed(doc, data, size);
        GOPageContent& content = parsed.Content();
        if (content.IsLoaded() && !content.HasProblemCode(GOContentParser::kProblemElementSkipped)) {
            GBuffer written;
            GOContentGenerator::Generate(content, parsed.Manager(), written);
            const GTable<GAFilter> none;
            GTable<GAStream> again;
            again.Append(GAStream(doc, GADict(doc, kGADirect), written, none, 0));
            ovfuzz::FuzzPageContent reread;
            GOContentParser second;
            try {
                second.Parse(again, &parsed.Manager(), reread);
            } catch (const GException&) {
                std::fprintf(stderr, "the written stream does not parse\n");
                std::abort();
            }
        }
    } catch (const GException&) {
        // Refused input: the engine's exception is an expected outcome.
    }
    if (doc.IsValid()) doc.Close();
    return 0;
}
