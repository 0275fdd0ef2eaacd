// Hostile content that once cost more than its size: forms that each paint
// the next one twice (2^depth placements, walked until the walk's budget
// ends it), and a Flate-coded inline image whose data hold an "EI" end every
// few bytes (all of them false but the last). Both times grow with the input
// no faster than linearly: the chain's stay flat once the budget is reached,
// the image's grow with its size.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdint>
#include <string>

#include "GAArray.h"
#include "GADict.h"
#include "GOCloneStrategy.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GExceptionHandler.h"
#include "GName.h"
#include "GOContentEntryGuard.h"
#include "GOContentParser.h"
#include "GOForm.h"
#include "GOFormContent.h"
#include "GOInitialize.h"
#include "GOInlineImage.h"
#include "GOPageContent.h"
#include "GOProcessingStrategy.h"
#include "GOResourceManager.h"
#include "GOVDefault.h"
#include "GOXObjectResource.h"

namespace {

// Builds PDF content in memory and times how the engine gets through it, once by walking nested
// forms and once by parsing an inline image. Both benchmarks start the layers here and wrap their
// bytes with BenchWalkStream. The form walk goes through a visitor that counts the forms begun and
// whose handler absorbs failures; the image goes through the content parser into a bare page, from
// which its encoded length is read back.
void BenchWalkStart() {
    // A function-local static runs its initializer once, however many benchmarks and arguments
    // call this.
    static bool started = [] {
        RegisterFileLayer();
        InitializeObjectLayer();
        return GOInitialize();
    }();
    (void)started;
}

// The stream is made indirect, as PDF requires of streams, so that a resource dictionary can refer
// to it. It gets no filters: the Flate coding of the inline image belongs to the content, not to
// this stream.
GAStream BenchWalkStream(const GADoc& doc, const GADict& dict, const std::string& data) {
    const GTable<GAFilter> none;
    return GAStream(doc, dict, GBuffer(data.data(), static_cast<int32_t>(data.size())), none, kGAIndirect);
}

class BenchWalkPage : public GOPageContent {
public:
    BenchWalkPage() : GOPageContent(nullptr) {}
    BenchWalkPage(const BenchWalkPage& other, GOCloneStrategy& strategy) : GOPageContent(other, strategy) {}
    GOObject* Clone(GOCloneStrategy& strategy) const override { return new BenchWalkPage(*this, strategy); }
};

// Swallows the failure that ends the walk.
class BenchWalkHandler : public GExceptionHandler {
public:
    // Each overload counts the failure and returns without throwing it again.
    void HandleSimpleException(GSimpleException&) override { ++failures; }
    void HandleMemoryException(GMemoryException&) override { ++failures; }
    void HandleException(GException&) override { ++failures; }
    int32_t failures = 0;
};

class BenchWalkVisitor : public GOVDefault {
public:
    explicit BenchWalkVisitor(bool stream) {
        strategy.SetStreamsContent(stream);
        strategy.AddTypes(GOTypeSet(GOFormContent::kKind));
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    GExceptionHandler* GetExceptionHandler() override { return &handler; }
    // The count comes before the inherited call, which still decides how the form is handled.
    void BeginForm(GOForm* form) override {
        ++forms;
        GOVDefault::BeginForm(form);
    }
    BenchWalkHandler handler;
    GOProcessingStrategyDefault strategy;
    int64_t forms = 0;
};

// Arguments: the chain's depth, and 1 to stream the content (0: load it).
void BM_FormDoublingChain(benchmark::State& state) {
    BenchWalkStart();
    const int32_t depth = static_cast<int32_t>(state.range(0));
    const bool stream = state.range(1) != 0;
    GADoc doc;
    doc.Open();
    {
        // An invalid object stands for "no resources" and leaves the entry out, which is what the
        // innermost form needs.
        auto formDict = [&](const GAObject& resources) {
            GADict dict(doc, kGADirect);
            dict.Put(GName("Type"), GAName(doc, GBuffer("XObject"), kGADirect));
            dict.Put(GName("Subtype"), GAName(doc, GBuffer("Form"), kGADirect));
            GAArray box(doc, kGADirect);
            for (int v : {0, 0, 10, 10}) box.Append(GANumber(doc, v, kGADirect));
            dict.Put(GName("BBox"), box);
            if (resources.IsValid()) dict.Put(GName("Resources"), resources);
            return dict;
        };
        GAStream next = BenchWalkStream(doc, formDict(GAObject()), "0 0 m 1 1 l S");
        // The chain is built from the inside out: each turn wraps the last form in a new one that
        // paints it twice. Depth 10 needs only 11 streams, yet a full walk would reach the
        // innermost form 2^10 = 1,024 times. The name N can be used at every level because each
        // form has its own resources.
        for (int32_t i = 0; i < depth; ++i) {
            GADict xobjects(doc, kGADirect);
            xobjects.Put(GName("N"), next);
            GADict resources(doc, kGADirect);
            resources.Put(GName("XObject"), xobjects);
            next = BenchWalkStream(doc, formDict(resources), "/N Do /N Do");
        }
        int64_t forms = 0;
        for (auto _ : state) {
            // A new visitor for each pass starts the counts at 0; the form count is copied out
            // before the visitor goes.
            BenchWalkVisitor visitor(stream);
            GOForm first(GOXObjectResource::FromStream(next));
            first.Accept(visitor);
            forms = visitor.forms;
        }
        state.counters["placements"] = static_cast<double>(forms);
    }
    doc.Close();
}
// Six depths in two modes give 12 runs of one walk each.
BENCHMARK(BM_FormDoublingChain)
    ->ArgsProduct({{10, 14, 18, 24, 30, 40}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Argument: the image's samples in MB.
void BM_InlineImageWithFalseEnds(benchmark::State& state) {
    BenchWalkStart();
    const int64_t megabytes = state.range(0);
    const int32_t width = 1024;
    // At one byte per sample, 1,024 samples by 1,024 rows make 1 MB, so an argument of 2 gives
    // 2,048 rows.
    const int32_t height = static_cast<int32_t>(megabytes * 1024);
    // The 16-byte pattern holds two ends set between white space, so 2 MB of samples carry about
    // 262,000 of them.
    std::string samples;
    samples.reserve(static_cast<size_t>(width) * height);
    while (samples.size() < static_cast<size_t>(width) * height) samples += "xyz EI\n \nEI\nabcd";
    samples.resize(static_cast<size_t>(width) * height);
    // Stored uncoded, so that the samples' false ends stand in the data.
    uLongf length = compressBound(samples.size());
    // The bound is the largest size the coding can take; compress2 puts the real length in its
    // place, and the string is then cut to it.
    std::string coded(length, '\0');
    compress2(reinterpret_cast<Bytef*>(&coded[0]), &length, reinterpret_cast<const Bytef*>(samples.data()),
              samples.size(), 0);
    coded.resize(length);
    // The single space after ID separates the operator from the data and is not part of them. The
    // coded bytes may include zeros, which the string joins by length.
    const std::string content = "q BI /W " + std::to_string(width) + " /H " + std::to_string(height) +
                                " /BPC 8 /CS /G /F /Fl ID " + coded + " EI Q";
    GADoc doc;
    doc.Open();
    {
        GTable<GAStream> streams;
        streams.Append(BenchWalkStream(doc, GADict(doc, kGADirect), content));
        GOResourceManager manager(doc);
        int64_t data = 0;
        for (auto _ : state) {
            BenchWalkPage page;
            GOContentParser parser;
            parser.Parse(streams, &manager, page);
            // The length read back shows where the parser ended the image: had it stopped at a
            // false end, data_MB would fall far below the argument.
            if (page.GetCount() > 0)
                if (auto* image = dynamic_cast<GOInlineImage*>(page.GetAt(0))) data = image->GetEncodedLength();
        }
        state.counters["data_MB"] = static_cast<double>(data) / 1048576.0;
        // The rate counts the coded image data, without the few operators around them.
        state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(coded.size()));
    }
    doc.Close();
}
BENCHMARK(BM_InlineImageWithFalseEnds)->Arg(2)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
