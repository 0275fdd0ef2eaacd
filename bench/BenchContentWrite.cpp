// Saving a thousand-page file (pages made by qpdf from one corpus page)
// after every page was read and every binding marked changed, so that the
// content writer writes every element again, beside `mutool clean` of the
// same file (every object read, its streams decompressed and written back
// recompressed, nothing interpreted).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchPdfSupport.h"
#include "ContentClasses.h"
#include "ContentParseException.h"
#include "GAFileLayer.h"
#include "GOInitialize.h"
#include "PdfBindings.h"
#include "PdfContentReader.h"
#include "WriteOptions.h"

namespace {

void BM_ContentWriteThousandPages(benchmark::State& state) {
    ovbench::PushResources();
    RegisterFileLayer();
    ovbench::ScratchFolder folder("benchcontentwrite");
    const std::string file = ovbench::ThousandPageFile(folder.Path());
    if (!GOInitialize() || file.empty()) {
        state.SkipWithError("no engine or no qpdf");
        return;
    }
    KvelDoc::RegisterPdfContentReader();
    KvelDoc::OpenOptions options;
    options.flags = KvelDoc::Document::kApplySecurity;
    const std::string out = folder.Path() + "/written.pdf";
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KvelDoc::Document document{KvelSys::FileSpec(file), options};
        objects = 0;
        for (auto at = document.PagesBegin(); at != document.PagesEnd(); ++at) {
            std::shared_ptr<KvelDoc::PageContent> content = (*at)->GetContent();
            if (const auto binding = content->GetSource()) binding->SetChanges(KvelDoc::PdfContent::kModified);
            KvelDoc::ForEachContentObject(*content, [&objects](KvelDoc::ContentObject& object) {
                if (const auto binding = KvelDoc::GetPdfContentObject(object))
                    binding->SetChanges(KvelDoc::PdfContentObject::kAllChanges);
                ++objects;
                return true;
            });
        }
        state.ResumeTiming();
        if (!document.SaveAs(KvelSys::FileSpec(out), KvelDoc::WriteOptions())) state.SkipWithError("save failed");
    }
    KvelDoc::SetContentReader(KvelDoc::ContentReader());
    GOTerminate();
    state.counters["objects"] = static_cast<double>(objects);
    const ovbench::ToolMeasure mutool =
        ovbench::MeasureTool({"mutool", "clean", "-gg", "-z", file, folder.Path() + "/mutool.pdf"}, 1);
    state.counters["mutool_clean_ms"] = mutool.ms;
}
BENCHMARK(BM_ContentWriteThousandPages)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
