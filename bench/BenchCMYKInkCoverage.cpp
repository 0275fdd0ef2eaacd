// The CMYK ink-coverage check over one 10,000 x 10,000 DeviceCMYK image
// (1 bit per component) whose only inked sample is its last, so that the
// selection reads every sample without finding a block above the limit:
// the time per pixel is one pass over the samples in cells of one pixel.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchPdfSupport.h"
#include "GOVCheckCMYKInkCoverage.h"

namespace {

bool BenchInkWriteImage(const std::string& path, int side) {
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Count 1 /Kids [5 0 R] >>");
    pdf.Stream(3, "q 600 0 0 600 0 0 cm /Im Do Q");
    // Four 1-bit components per pixel: a row is side / 2 bytes.
    std::string samples(static_cast<size_t>(side) * static_cast<size_t>(side) / 2, '\0');
    samples.back() = '\x0F';
    pdf.Object(4, "<< /Type /XObject /Subtype /Image /Width " + std::to_string(side) + " /Height " +
                      std::to_string(side) + " /BitsPerComponent 1 /ColorSpace /DeviceCMYK /Length " +
                      std::to_string(samples.size()) + " >>\nstream\n" + samples + "\nendstream");
    pdf.Object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 3 0 R "
                  "/Resources << /XObject << /Im 4 0 R >> >> >>");
    return pdf.Save(path);
}

void BM_CMYKInkCoverageOfImage(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    ovbench::ScratchFolder scratch("ovbench-ink-image");
    const std::string path = scratch.Path() + "/image.pdf";
    if (scratch.Path().empty() || !BenchInkWriteImage(path, side)) {
        state.SkipWithError("could not write the document");
        return;
    }
    auto* check = new GOVCheckCMYKInkCoverage(300, 2, true, 0.0);
    check->SetLevel(3);
    ovbench::RunCheckOverPages(state, path, check, "pixel", static_cast<int64_t>(side) * side);
}

BENCHMARK(BM_CMYKInkCoverageOfImage)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
