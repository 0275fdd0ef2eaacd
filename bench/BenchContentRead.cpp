// Reading every page of a thousand-page file (pages made by qpdf from one
// corpus page) into editable content, beside mutool drawing every page of
// the same file through its trace device (every page parsed and
// interpreted into a list of drawing calls, nothing rasterised).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchPdfSupport.h"
#include "ContentClasses.h"
#include "ContentParseException.h"
#include "GAFileLayer.h"
#include "GOInitialize.h"
#include "PdfContentReader.h"

namespace {

void BM_ContentReadThousandPages(benchmark::State& state) {
    ovbench::PushResources();
    RegisterFileLayer();
    ovbench::ScratchFolder folder("benchcontentread");
    const std::string file = ovbench::ThousandPageFile(folder.Path());
    if (!GOInitialize() || file.empty()) {
        state.SkipWithError("no engine or no qpdf");
        return;
    }
    KvelDoc::RegisterPdfContentReader();
    KvelDoc::OpenOptions options;
    options.flags = KvelDoc::Document::kApplySecurity;
    size_t objects = 0;
    for (auto _ : state) {
        KvelDoc::Document document{KvelSys::FileSpec(file), options};
        objects = 0;
        for (auto at = document.PagesBegin(); at != document.PagesEnd(); ++at) {
            std::shared_ptr<KvelDoc::PageContent> content = (*at)->GetContent();
            KvelDoc::ForEachContentObject(*content, [&objects](KvelDoc::ContentObject&) {
                ++objects;
                return true;
            });
        }
    }
    KvelDoc::SetContentReader(KvelDoc::ContentReader());
    GOTerminate();
    state.counters["objects"] = static_cast<double>(objects);
    const ovbench::ToolMeasure mutool = ovbench::MeasureTool({"mutool", "draw", "-F", "trace", "-o", "/dev/null", file}, 1);
    state.counters["mutool_draw_ms"] = mutool.ms;
}
BENCHMARK(BM_ContentReadThousandPages)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
