// The fixed (clip-aware) and clipped bounding boxes of one page whose
// 100,000 paths stand in nested forms: the page places a form ten times,
// which places a form of 1,000 clipped paths ten times. The file is read
// and its content parsed once; each iteration walks the page.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchPdfSupport.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GOVBoundingBoxes.h"
#include "GOVLayer.h"
#include "GPathName.h"
#include "GSharedObject.h"

namespace {

void BenchBoxesStart() {
    static bool started = [] {
        RegisterFileLayer();
        InitializeObjectLayer();
        return GOInitialize() && GOVLayerStart();
    }();
    (void)started;
}

// The page of nested forms, written once per run.
struct BenchBoxesFile {
    ovbench::ScratchFolder folder{"boxes"};
    std::unique_ptr<GODocument> document;
    GSharedObject<GOPage> page;

    BenchBoxesFile() {
        BenchBoxesStart();
        std::string inner = "q 0 0 500 500 re W n\n";
        for (int i = 0; i < 1000; ++i)
            inner += std::to_string(i % 50 * 10) + " " + std::to_string(i / 50 * 10) + " 8 8 re f\n";
        inner += "Q\n";
        std::string outer, pageText;
        for (int i = 0; i < 10; ++i) {
            outer += "q 1 0 0 1 " + std::to_string(i * 5) + " 0 cm /In Do Q\n";
            pageText += "q 0.1 0 0 0.1 " + std::to_string(i * 50) + " " + std::to_string(i * 50) + " cm /Out Do Q\n";
        }
        ovbench::PdfText pdf;
        pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 600] /Resources << /XObject << /Out 5 0 R >> >> "
                      "/Contents 4 0 R >>");
        pdf.Stream(4, pageText);
        pdf.Object(5, "<< /Type /XObject /Subtype /Form /BBox [0 0 550 500] /Resources << /XObject << /In 6 0 R >> >> "
                      "/Length " + std::to_string(outer.size()) + " >>\nstream\n" + outer + "\nendstream");
        pdf.Object(6, "<< /Type /XObject /Subtype /Form /BBox [0 0 500 500] /Length " + std::to_string(inner.size()) +
                          " >>\nstream\n" + inner + "\nendstream");
        const std::string path = folder.Path() + "/boxes.pdf";
        if (folder.Path().empty() || !pdf.Save(path)) return;
        document.reset(new GODocument(GPathName(path.c_str())));
        page = document->GetPage(0);
        // Parse every content once, outside the timing.
        GRectBase<double> box;
        GOVGetClippedBoundingBox warm(false, &box);
        Walk(warm);
    }
    void Walk(GOVisitor& visitor) {
        GOContextScope scope(document.get());
        page->Accept(visitor);
    }
};

BenchBoxesFile& BenchBoxes() {
    static BenchBoxesFile file;
    return file;
}

// Times one walk of the page per iteration with the visitor that `walk`
// makes and sends.
template <class Walk>
void BenchBoxesRun(benchmark::State& state, Walk walk) {
    BenchBoxesFile& file = BenchBoxes();
    if (!file.page) {
        state.SkipWithError("no file");
        return;
    }
    for (auto _ : state) {
        GRectBase<double> box;
        walk(file, box);
        benchmark::DoNotOptimize(box);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}

void BM_FixedBoundingBoxOfNestedForms(benchmark::State& state) {
    BenchBoxesRun(state, [](BenchBoxesFile& file, GRectBase<double>& box) {
        GOVGetFixedBoundingBox visitor(false, false, &box, nullptr);
        visitor.SetClipAware(true);
        file.Walk(visitor);
    });
}
BENCHMARK(BM_FixedBoundingBoxOfNestedForms)->Unit(benchmark::kMillisecond);

void BM_ClippedBoundingBoxOfNestedForms(benchmark::State& state) {
    BenchBoxesRun(state, [](BenchBoxesFile& file, GRectBase<double>& box) {
        GOVGetClippedBoundingBox visitor(false, &box);
        file.Walk(visitor);
    });
}
BENCHMARK(BM_ClippedBoundingBoxOfNestedForms)->Unit(benchmark::kMillisecond);

}  // namespace
