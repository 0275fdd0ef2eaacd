// The separation count over 100,000 filled paths (10,000 per page on pages
// sharing one content stream, in CMYK, gray and a spot colour) and the
// plates of one 10,000 x 10,000 DeviceN image whose only inked sample is
// its last, so that every sample is read. The time per path and per pixel
// stays flat: a path costs a lookup of its colour, an image one pass over
// its samples in blocks.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchPdfSupport.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GODocument.h"
#include "GOVActor.h"
#include "GOVCheckNumSeparations.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GPathName.h"
#include "GrReportDatabase.h"
#include "GrReportLayerStart.h"

namespace {

constexpr int kPathsPerPage = 10000;
constexpr const char* kSpotSpace =
    "[/Separation /Gold /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.2 1 0] /N 1 >>]";

bool BenchPlatesWritePaths(const std::string& path, int paths) {
    const int pages = paths / kPathsPerPage;
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int p = 0; p < pages; ++p) kids += std::to_string(5 + p) + " 0 R ";
    pdf.Object(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    std::string content;
    for (int i = 0; i < kPathsPerPage; ++i) {
        const char* colour = i % 3 == 0 ? "0.5 0 0 1 k " : i % 3 == 1 ? "0.3 g " : "/Gold cs 0.4 scn ";
        content += std::string(colour) + std::to_string(i % 600) + " 10 5 5 re f\n";
    }
    pdf.Stream(3, content);
    pdf.Object(4, std::string("<< /ColorSpace << /Gold ") + kSpotSpace + " >> >>");
    for (int p = 0; p < pages; ++p)
        pdf.Object(5 + p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 3 0 R /Resources 4 0 R >>");
    return pdf.Save(path);
}

bool BenchPlatesWriteImage(const std::string& path, int side) {
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Count 1 /Kids [5 0 R] >>");
    pdf.Stream(3, "q 600 0 0 600 0 0 cm /Im Do Q");
    // Two 1-bit colorants per pixel: a row is side / 4 bytes.
    std::string samples(static_cast<size_t>(side) * static_cast<size_t>(side) / 4, '\0');
    samples.back() = '\x01';
    pdf.Object(4, "<< /Type /XObject /Subtype /Image /Width " + std::to_string(side) + " /Height " +
                      std::to_string(side) +
                      " /BitsPerComponent 1 /ColorSpace [/DeviceN [/Gold /Silver] /DeviceCMYK 6 0 R] /Length " +
                      std::to_string(samples.size()) + " >>\nstream\n" + samples + "\nendstream");
    pdf.Object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 3 0 R "
                  "/Resources << /XObject << /Im 4 0 R >> >> >>");
    pdf.Object(6, "<< /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1] /Length 17 >>\nstream\n"
                  "{pop pop 0 0 0 0}\nendstream");
    return pdf.Save(path);
}

void BenchPlatesRun(benchmark::State& state, const std::string& path, const char* unit, int64_t count) {
    auto* check = new GOVCheckNumSeparations(2, 0, 0, 1, 0, 0, {});
    check->SetLevel(3);
    ovbench::RunCheckOverPages(state, path, check, unit, count);
}

void BM_SeparationCountOverPaths(benchmark::State& state) {
    const int paths = static_cast<int>(state.range(0));
    ovbench::ScratchFolder scratch("ovbench-plates-paths");
    const std::string path = scratch.Path() + "/paths.pdf";
    if (scratch.Path().empty() || !BenchPlatesWritePaths(path, paths)) {
        state.SkipWithError("could not write the document");
        return;
    }
    BenchPlatesRun(state, path, "path", paths);
}

void BM_SeparationCountOfDeviceNImage(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    ovbench::ScratchFolder scratch("ovbench-plates-image");
    const std::string path = scratch.Path() + "/image.pdf";
    if (scratch.Path().empty() || !BenchPlatesWriteImage(path, side)) {
        state.SkipWithError("could not write the document");
        return;
    }
    BenchPlatesRun(state, path, "pixel", static_cast<int64_t>(side) * side);
}

BENCHMARK(BM_SeparationCountOverPaths)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SeparationCountOfDeviceNImage)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
