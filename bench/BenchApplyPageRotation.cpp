// Applying the page rotation to a file of 2,000 pages shown turned by 90
// degrees, each with its own content stream of 100 paths and a form placed
// on it, and then saving the changed file. Each page is turned once: its
// boxes, its content as whole objects, and its /Rotate entry.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchPageFix.h"
#include "BenchPdfSupport.h"
#include "GOVChangeApplyPageRotation.h"

namespace {

bool BenchApplyRotationWritePages(const std::string& path, int pages) {
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int p = 0; p < pages; ++p) kids += std::to_string(5 + 2 * p) + " 0 R ";
    pdf.Object(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    pdf.Object(3, "<< /Type /XObject /Subtype /Form /BBox [0 0 50 50] /Length 16 >>\nstream\n0 0 50 50 re f\n\nendstream");
    pdf.Object(4, "<< /XObject << /Fx 3 0 R >> >>");
    for (int p = 0; p < pages; ++p) {
        std::string content;
        for (int i = 0; i < 100; ++i)
            content += std::to_string(30 + (i * 11 + p) % 500) + " " + std::to_string(50 + (i * 17) % 600) +
                       " 12 8 re f\n";
        content += "q 1 0 0 1 200 300 cm /Fx Do Q\n";
        pdf.Object(5 + 2 * p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /TrimBox [36 36 576 756] "
                              "/Rotate 90 /Contents " +
                                  std::to_string(6 + 2 * p) + " 0 R /Resources 4 0 R >>");
        pdf.Stream(6 + 2 * p, content);
    }
    return pdf.Save(path);
}

void BM_ApplyPageRotation(benchmark::State& state) {
    ovbench::RunPageFix(state, "ovbench-apply-rotation", BenchApplyRotationWritePages,
                        [] { return new GOVChangeApplyPageRotation(); });
}

BENCHMARK(BM_ApplyPageRotation)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
