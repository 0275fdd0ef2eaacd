// The page transformation over a file of 2,000 pages, each with its own
// content stream of 200 paths and a form placed on it: scaling to fit
// (which measures the content first) and flipping (which does not), and
// then the saving of the changed file. The time per page stays flat: each
// page is measured, moved and written once.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchPageFix.h"
#include "BenchPdfSupport.h"
#include "GOPage.h"
#include "GOVChangeTransformPage.h"

namespace {

bool BenchTransformWritePages(const std::string& path, int pages) {
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int p = 0; p < pages; ++p) kids += std::to_string(5 + 2 * p) + " 0 R ";
    pdf.Object(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    pdf.Object(3, "<< /Type /XObject /Subtype /Form /BBox [0 0 50 50] /Length 16 >>\nstream\n0 0 50 50 re f\n\nendstream");
    pdf.Object(4, "<< /XObject << /Fx 3 0 R >> >>");
    for (int p = 0; p < pages; ++p) {
        std::string content;
        for (int i = 0; i < 200; ++i)
            content += std::to_string(40 + (i * 7 + p) % 300) + " " + std::to_string(60 + (i * 13) % 400) +
                       " 20 10 re f\n";
        content += "q 1 0 0 1 100 100 cm /Fx Do Q\n";
        pdf.Object(5 + 2 * p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                                  std::to_string(6 + 2 * p) + " 0 R /Resources 4 0 R >>");
        pdf.Stream(6 + 2 * p, content);
    }
    return pdf.Save(path);
}

void BenchTransformRun(benchmark::State& state, int32_t operation) {
    ovbench::RunPageFix(state, "ovbench-transform", BenchTransformWritePages, [operation] {
        return new GOVChangeTransformPage(operation, 0, GRectBase<double>(), GOPage::kMediaBox, true);
    });
}

void BM_TransformPageScaleToFit(benchmark::State& state) {
    BenchTransformRun(state, GOVChangeTransformPage::kScaleToFit);
}

void BM_TransformPageFlip(benchmark::State& state) {
    BenchTransformRun(state, GOVChangeTransformPage::kFlipHorizontally);
}

BENCHMARK(BM_TransformPageScaleToFit)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TransformPageFlip)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
