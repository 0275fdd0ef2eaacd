// The colour conversion fix over generated pages of 10,000, 40,000 and
// 160,000 RGB paths with 100 RGB images, converting to DeviceCMYK with the
// device formulas, beside Ghostscript writing the same file with its
// colour conversion to CMYK. Ours opens the file, runs a select-all and the
// fix over every page as an action list would, and saves it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GCColorManipulation.h"
#include "GOVChangeConvertColor.h"
#include "GrReportLayerStart.h"

namespace {

constexpr int32_t kBenchCCImages = 100;

// Ten pages sharing the paths; each image an 8 x 8 RGB picture of its own.
bool BenchCCWritePdf(const std::string& path, int32_t paths) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    constexpr int32_t kPages = 10;
    std::vector<long> offsets;
    // An object's number is its position in offsets, so the calls must follow the numbering that
    // the references assume: catalog 1, page tree 2, then each page followed by its content, then
    // the images. An object added in between would shift every later reference.
    auto object = [&](const std::string& body) {
        offsets.push_back(std::ftell(f));
        std::fprintf(f, "%zu 0 obj\n%s\nendobj\n", offsets.size(), body.c_str());
    };
    std::fprintf(f, "%%PDF-1.4\n");
    object("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    // Page p is object 3 + 2p and its content 4 + 2p, so the ten pages are objects 3, 5 and so on
    // up to 21.
    for (int32_t p = 0; p < kPages; ++p) kids += std::to_string(3 + 2 * p) + " 0 R ";
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>");
    // The first number after the page and content pairs: 3 + 20 = 23, which puts the images at 23
    // to 122.
    const int32_t firstImage = 3 + 2 * kPages;
    std::string xobjects;
    for (int32_t i = 0; i < kBenchCCImages; ++i)
        xobjects += "/I" + std::to_string(i) + " " + std::to_string(firstImage + i) + " 0 R ";
    for (int32_t p = 0; p < kPages; ++p) {
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 600] /Resources << /XObject << " + xobjects +
               ">> >> /Contents " + std::to_string(4 + 2 * p) + " 0 R >>");
        std::string content;
        // Deals the paths out in turn: page 3 draws paths 3, 13, 23 and so on, so 10,000 paths
        // make 1,000 a page.
        for (int32_t i = p; i < paths; i += kPages) {
            char line[96];
            // The three moduli are distinct primes, so a colour comes back only after 97 * 89 * 83
            // = 716,539 paths, and no two paths share one even at 160,000. Path 100 gets 0.031
            // 0.125 0.207 at position 110, 120.
            std::snprintf(line, sizeof line, "%.3f %.3f %.3f rg %d %d 5 5 re f\n", (i % 97) / 96.0,
                          (i % 89) / 88.0, (i % 83) / 82.0, (i * 7) % 590, (i * 13) % 590);
            content += line;
        }
        // Each page lists all the images as resources but draws only its own tenth. The q and Q
        // pair keeps one image's matrix from adding to the next.
        for (int32_t i = p; i < kBenchCCImages; i += kPages)
            content += "q 20 0 0 20 " + std::to_string((i * 37) % 580) + " " + std::to_string((i * 53) % 580) +
                       " cm /I" + std::to_string(i) + " Do Q\n";
        object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    }
    for (int32_t i = 0; i < kBenchCCImages; ++i) {
        std::string samples;
        for (int32_t s = 0; s < 8 * 8 * 3; ++s) samples += static_cast<char>((s * 11 + i * 29) & 0xff);
        object("<< /Type /XObject /Subtype /Image /Width 8 /Height 8 /BitsPerComponent 8 /ColorSpace /DeviceRGB "
               "/Length " + std::to_string(samples.size()) + " >>\nstream\n" + samples + "\nendstream");
    }
    // Taken before the table is written, because startxref must give the byte where the word xref
    // begins.
    const long xref = std::ftell(f);
    // One more than the objects written, for the free entry 0: 122 objects give 123.
    std::fprintf(f, "xref\n0 %zu\n0000000000 65535 f \n", offsets.size() + 1);
    // Each entry must be exactly 20 bytes, so the space before the line end has to stay.
    for (long offset : offsets) std::fprintf(f, "%010ld 00000 n \n", offset);
    std::fprintf(f, "trailer\n<< /Size %zu /Root 1 0 R >>\nstartxref\n%ld\n%%%%EOF\n", offsets.size() + 1, xref);
    // Closing flushes what is still buffered, so a failed last write can show up only here.
    return std::fclose(f) == 0;
}

void BM_ConvertColorFixBesideGhostscript(benchmark::State& state) {
    const int32_t paths = static_cast<int32_t>(state.range(0));
    ovbench::ScratchFolder scratch("ovbench-convertcolor");
    const std::string input = scratch.Path() + "/rgb.pdf", ours = scratch.Path() + "/cmyk.pdf",
                      theirs = scratch.Path() + "/gs-cmyk.pdf";
    if (scratch.Path().empty() || !BenchCCWritePdf(input, paths)) {
        state.SkipWithError("could not write the file");
        return;
    }
    RegisterFileLayer();
    if (!GrReportLayerStart() || !ovbench::StartVisitorLayers()) {
        state.SkipWithError("the engine does not start");
        return;
    }
    GCColorManipulation& context = GCColorManipulation::Instance();
    // The context is one shared instance, so levels left from an earlier run would carry over into
    // this one. They are cleared here and again after the measurement.
    context.ResetLevels();
    context.PushLevel();
    // Objects and images have separate settings, and the pages hold both paths and images.
    context.SetCMMMode(2, GCColorManipulation::kObjects);
    context.SetCMMMode(2, GCColorManipulation::kImages);
    // Both sides read the same input and write to separate files, and a new fix is made for each
    // run.
    ovbench::CompareWithTool(
        state, [&] { ovbench::RunFixAndSave(input, ours, new GOVChangeConvertColor(0x202, 3)); },
        {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite", "-sColorConversionStrategy=CMYK",
         "-o", theirs, input},
        "gs_ms", std::to_string(paths) + " paths, " + std::to_string(kBenchCCImages) + " images", "convert and save",
        "gs pdfwrite to CMYK");
    state.counters["paths"] = paths;
    context.ResetLevels();
    GrReportLayerStop();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

}  // namespace

// Each size is four times the one before, so a cost that grows in step with the paths shows as
// about four times the time, apart from the fixed share of the images.
BENCHMARK(BM_ConvertColorFixBesideGhostscript)->Arg(10000)->Arg(40000)->Arg(160000)->Iterations(1)->Unit(benchmark::kMillisecond);
