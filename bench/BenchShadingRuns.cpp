// Colour runs of a whole A4 page at 150 dpi: an axial, a radial and a
// function-based shading, each extended over the page and asked for every
// span of its coverage region through getColours. Beside each, mutool
// (without anti-aliasing) and Ghostscript (one bit of graphics alpha)
// render a page that paints the same shading with one `sh`; their time
// includes reading and writing the page, ours only the colour runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "ColourValue.h"
#include "FunctionTypes.h"
#include "RessImpl.h"
#include "Shading.h"
#include "ShadingCoverage.h"

namespace {

// The same page size stands as plain numbers in the MediaBox and the shading Matrix of
// BenchShadingWritePdf, so a change here has to be made there too.
constexpr double kPageWidth = 595;
constexpr double kPageHeight = 842;
// Pixels per point, about 2.083. The page becomes 1239.58 by 1754.17 pixels.
constexpr double kScale = 150.0 / 72.0;

// A 4 x 4 grid of RGB samples over the unit square, as bytes.
std::string BenchShadingSamples() {
    std::string bytes;
    // 16 grid points with three components each make 48 bytes. The first sample is 29, 100, 171;
    // the modulo then wraps the values, so byte 4 is 57.
    for (int k = 0; k < 48; ++k) bytes += static_cast<char>((k * 71 + 29) % 256);
    return bytes;
}

// Builds in memory the function that BenchShadingWritePdf writes as text. The two must hold the
// same numbers, or the peers would paint a different shading. SetUp comes after the fields are
// filled.
std::shared_ptr<VOZOrivu::Function> BenchShadingFunction(int kind) {
    if (kind < 2) {
        auto f = std::make_shared<VOZOrivu::Private::FunctionType2>();
        f->domain = {0, 1};
        // The colour goes from c0 to c1 by t to the power 1.5. At t = 0.25 the weight is 0.125,
        // which gives 0.875, 0.725, 0.125.
        f->c0 = {1, 0.8, 0};
        f->c1 = {0, 0.2, 1};
        f->exponent = 1.5;
        f->SetUp();
        return f;
    }
    auto f = std::make_shared<VOZOrivu::Private::FunctionType0>();
    f->domain = {0, 1, 0, 1};
    f->range = {0, 1, 0, 1, 0, 1};
    f->size = {4, 4};
    // The cast to unsigned comes before the division because char may be signed: byte 171 would
    // otherwise count as -85. Dividing by 255 matches how 8-bit samples map onto the Range 0 to 1.
    for (char c : BenchShadingSamples()) f->samples.push_back(static_cast<unsigned char>(c) / 255.0);
    f->SetUp();
    return f;
}

// Writes a one-page document with the same geometry and function as the shading built in
// BM_ShadingRunsFullPage, for the other renderers to read.
bool BenchShadingWritePdf(const std::string& file, int kind) {
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
                  "/Resources << /Shading << /Sh0 5 0 R >> >> >>");
    pdf.Stream(4, "/Sh0 sh\n");
    const std::string exponential = "<< /FunctionType 2 /Domain [0 1] /C0 [1 0.8 0] /C1 [0 0.2 1] /N 1.5 >>";
    if (kind == 0) {
        pdf.Object(5, "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [50 100 500 700] /Extend [true true] "
                      "/Function " + exponential + " >>");
    } else if (kind == 1) {
        // Coords lists each circle as centre and radius, while setRadial takes both centres first
        // and then both radii. The numbers are the same in another order.
        pdf.Object(5, "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [200 300 20 350 500 400] "
                      "/Extend [true true] /Function " + exponential + " >>");
    } else {
        // The matrix stretches the unit square of the function over the whole page. The sampled
        // function is a stream, so it needs an object of its own.
        pdf.Object(5, "<< /ShadingType 1 /ColorSpace /DeviceRGB /Matrix [595 0 0 842 0 0] /Function 6 0 R >>");
        const std::string samples = BenchShadingSamples();
        pdf.Object(6, "<< /FunctionType 0 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] /Size [4 4] /BitsPerSample 8 "
                      "/Length " + std::to_string(samples.size()) + " >>\nstream\n" + samples + "\nendstream");
    }
    return pdf.Save(file);
}

// Arguments: 0 axial, 1 radial, 2 function-based.
void BM_ShadingRunsFullPage(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    // Scales points to pixels and turns the y axis over: y = 842 lands on row 0 and y = 0 on
    // 1754.17.
    const double device[6] = {kScale, 0, 0, -kScale, 0, kPageHeight * kScale};
    // Rounded up so that partly covered pixels at the edges count, giving 1240 by 1755.
    const int32_t rect[4] = {0, 0, static_cast<int32_t>(std::ceil(kPageWidth * kScale)),
                             static_cast<int32_t>(std::ceil(kPageHeight * kScale))};
    VOZOrivu::Shading shading(3, device, rect, 1, 0.001f);
    const std::vector<std::shared_ptr<VOZOrivu::Function>> functions = {BenchShadingFunction(kind)};
    VOZOrivu::Private::RessHandle region;
    if (kind == 0) {
        // The geometry is given twice, to the shading and to the coverage. Both must agree, or the
        // spans asked for would not be those of the shading.
        shading.setAxial(50, 100, 500, 700, 0, 1);
        shading.setFunctions(functions);
        region = VOZOrivu::Private::axialCoverage({50, 100}, {500, 700}, true, true, device, rect);
    } else if (kind == 1) {
        shading.setRadial(200, 300, 350, 500, 20, 400, 0, 1, true);
        shading.setFunctions(functions);
        region = VOZOrivu::Private::radialCoverage({200, 300, 20}, {350, 500, 400}, true, true, device, rect);
    } else {
        const double matrix[6] = {kPageWidth, 0, 0, kPageHeight, 0, 0};
        const double domain[4] = {0, 0, 1, 1};
        shading.setFunctionBased(matrix, domain, functions);
        region = VOZOrivu::Private::functionBasedCoverage(matrix, domain, device, rect);
    }
    // Tested before the loop, which uses the region without a further check.
    if (!region) {
        state.SkipWithError("no coverage");
        return;
    }
    VOZOrivu::ColourValue value;
    // Kept outside the loop so that the rows can share one vector.
    std::vector<VOZOrivu::Private::RessSpan> spans;
    int64_t runs = 0;
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Starts again for each pass, so the counter describes one page while totalMs adds up over
        // all passes.
        runs = 0;
        for (int32_t y = rect[1]; y < rect[3]; ++y) {
            // AppendRowSpans adds to the vector. Without clearing it, the spans of earlier rows
            // would be asked for again.
            spans.clear();
            region->AppendRowSpans(y, spans);
            for (const VOZOrivu::Private::RessSpan& span : spans) {
                shading.getColours(value, y, span.x0, span.x1);
                runs += static_cast<int64_t>(value.runLengths.size());
            }
        }
        benchmark::DoNotOptimize(runs);
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // The mean time per page. Building the functions and the coverage region is not in it.
    const double oursMs = totalMs / static_cast<double>(state.iterations());
    state.counters["pixels"] = static_cast<double>(region->Area());
    state.counters["runs"] = static_cast<double>(runs);

    ovbench::ScratchFolder scratch("ovbench-shadingruns");
    const std::string file = scratch.Path() + "/shading.pdf";
    // The document is needed only by the peers, so it is written after our own measurement.
    if (scratch.Path().empty() || !BenchShadingWritePdf(file, kind)) {
        state.SkipWithError("could not write the document");
        return;
    }
    ovbench::CountPeerRenders150(state, file, scratch.Path(), "ppmraw", "ppm", oursMs);
}

// Each kind runs as a benchmark of its own, with its own shading and peer document.
BENCHMARK(BM_ShadingRunsFullPage)->ArgName("kind")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
