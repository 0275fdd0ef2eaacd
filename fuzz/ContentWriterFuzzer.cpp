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
#include "GAName.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GName.h"
#include "GOContentGenerator.h"
#include "GOContentParser.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GOPageContent.h"
#include "GOResourceManager.h"
#include "GTable.h"

namespace {

class ContentWriterFuzzPage : public GOPageContent {
public:
    ContentWriterFuzzPage() : GOPageContent(nullptr) {}
    ContentWriterFuzzPage(const ContentWriterFuzzPage& other, GOCloneStrategy& strategy)
        : GOPageContent(other, strategy) {}
    GOObject* Clone(GOCloneStrategy& strategy) const override { return new ContentWriterFuzzPage(*this, strategy); }
};

void ContentWriterFuzzStart() {
    static const bool started = [] {
        ovfuzz::StartEngine();
        return GOInitialize();
    }();
    if (!started) {
        std::fprintf(stderr, "the object model did not start\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ContentWriterFuzzStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ContentWriterFuzzStart();
    GADoc doc;
    try {
        doc.Open();
        GADict font(doc, 1);
        font.Put(GName("Type"), GAName(doc, GBuffer("Font"), kGADirect));
        font.Put(GName("Subtype"), GAName(doc, GBuffer("Type1"), kGADirect));
        font.Put(GName("BaseFont"), GAName(doc, GBuffer("Helvetica"), kGADirect));
        GOObjectFactory::GetInstance()->CreateFontResource(font);
        GADict fonts(doc, kGADirect);
        fonts.Put(GName("F1"), font);
        GADict resources(doc, kGADirect);
        resources.Put(GName("Font"), fonts);
        const GTable<GAFilter> none;
        GTable<GAStream> streams;
        streams.Append(GAStream(doc, GADict(doc, kGADirect),
                                GBuffer(data, static_cast<int32_t>(size > 1u << 20 ? 1u << 20 : size)), none, 0));
        GOResourceManager manager(resources);
        ContentWriterFuzzPage content;
        GOContentParser parser;
        parser.Parse(streams, &manager, content);
        if (content.IsLoaded() && !content.HasProblemCode(GOContentParser::kProblemElementSkipped)) {
            GBuffer written;
            GOContentGenerator::Generate(content, manager, written);
            GTable<GAStream> again;
            again.Append(GAStream(doc, GADict(doc, kGADirect), written, none, 0));
            ContentWriterFuzzPage reread;
            GOContentParser second;
            try {
                second.Parse(again, &manager, reread);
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
