// Scan conversion of fills: the glyph outlines of a text page at 150 dpi,
// 10,000 of them, each converted on its own as the blender does, and one
// polygon of a million edges. Beside each, mutool (without anti-aliasing)
// and Ghostscript (one bit of graphics alpha) render a PDF page that holds
// the same paths; their time includes reading and painting the page, ours
// only finding the pixels, so the ratio is an upper bound of our share.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "Outline.h"
#include "RessImpl.h"
#include "ScanConverter.h"
#include "ScanParams.h"

namespace {

using VOZOrivu::ScanParams;
using VOZOrivu::Private::Outline;
using VOZOrivu::Private::OutlineBuilder;
using VOZOrivu::Private::Point2D;
using VOZOrivu::Private::RessHandle;
using VOZOrivu::Private::RessRect;
using VOZOrivu::Private::ScanConverter;

constexpr double kPageWidth = 612;
constexpr double kPageHeight = 792;
constexpr double kDeviceScale = 150.0 / 72.0;
constexpr double kCircle = 0.5522847498;

// A path in page space, kept both as PDF content and as a device outline.
class BenchScanPath {
public:
    void MoveTo(double x, double y) {
        Append(x, y, " m\n");
        fBuilder.MoveTo(Device(x, y));
    }
    void LineTo(double x, double y) {
        Append(x, y, " l\n");
        fBuilder.LineTo(Device(x, y));
    }
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
        char text[160];
        std::snprintf(text, sizeof text, "%.3f %.3f %.3f %.3f %.3f %.3f c\n", x1, y1, x2, y2, x3, y3);
        fContent += text;
        fBuilder.CurveTo(Device(x1, y1), Device(x2, y2), Device(x3, y3));
    }
    void Close() {
        fContent += "h\n";
        fBuilder.ClosePath();
    }
    // Ends the path: filled in the content, and its outline kept.
    void Fill() {
        fContent += "f\n";
        fOutlines.push_back(fBuilder.Take());
    }

    const std::string& Content() const { return fContent; }
    const std::vector<Outline>& Outlines() const { return fOutlines; }

private:
    static Point2D Device(double x, double y) { return {x * kDeviceScale, (kPageHeight - y) * kDeviceScale}; }
    void Append(double x, double y, const char* op) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f %.3f", x, y);
        fContent += text;
        fContent += op;
    }

    OutlineBuilder fBuilder;
    std::string fContent;
    std::vector<Outline> fOutlines;
};

// An "o" (two rings of four curves) or an "n" (a polygon with an arch) of
// a 7-point font, in turn.
void BenchScanGlyph(BenchScanPath& path, double x, double y, int which) {
    const double em = 7;
    if (which % 2 == 0) {
        const double cx = x + 0.28 * em;
        const double cy = y + 0.25 * em;
        for (const double r : {0.26 * em, -0.18 * em}) {
            const double k = kCircle * r;
            const double ry = std::fabs(r);
            path.MoveTo(cx + std::fabs(r), cy);
            path.CurveTo(cx + std::fabs(r), cy + k, cx + k, cy + ry, cx, cy + ry);
            path.CurveTo(cx - k, cy + ry, cx - std::fabs(r), cy + k, cx - std::fabs(r), cy);
            path.CurveTo(cx - std::fabs(r), cy - k, cx - k, cy - ry, cx, cy - ry);
            path.CurveTo(cx + k, cy - ry, cx + std::fabs(r), cy - k, cx + std::fabs(r), cy);
            path.Close();
        }
    } else {
        path.MoveTo(x + 0.05 * em, y);
        path.LineTo(x + 0.14 * em, y);
        path.LineTo(x + 0.14 * em, y + 0.35 * em);
        path.CurveTo(x + 0.2 * em, y + 0.42 * em, x + 0.36 * em, y + 0.42 * em, x + 0.4 * em, y + 0.33 * em);
        path.LineTo(x + 0.4 * em, y);
        path.LineTo(x + 0.49 * em, y);
        path.LineTo(x + 0.49 * em, y + 0.36 * em);
        path.CurveTo(x + 0.45 * em, y + 0.53 * em, x + 0.2 * em, y + 0.53 * em, x + 0.14 * em, y + 0.42 * em);
        path.LineTo(x + 0.14 * em, y + 0.5 * em);
        path.LineTo(x + 0.05 * em, y + 0.5 * em);
        path.Close();
    }
    path.Fill();
}

// A closed polygon of `edges` edges: a circle whose points step in and out.
void BenchScanPolygon(BenchScanPath& path, int64_t edges) {
    for (int64_t i = 0; i < edges; ++i) {
        const double angle = 2 * M_PI * static_cast<double>(i) / static_cast<double>(edges);
        const double r = (i % 2) ? 250.3 : 249.7;
        const double x = 306 + r * std::cos(angle);
        const double y = 396 + r * std::sin(angle);
        if (i == 0) path.MoveTo(x, y); else path.LineTo(x, y);
    }
    path.Close();
    path.Fill();
}

bool BenchScanWritePdf(const std::string& file, const std::string& content) {
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>");
    pdf.Stream(4, "0 g\n" + content);
    return pdf.Save(file);
}

// Arguments: 0 for the glyph page, 1 for the large polygon.
void BM_ScanConvertFills(benchmark::State& state) {
    const bool glyphs = state.range(0) == 0;
    BenchScanPath path;
    if (glyphs) {
        for (int i = 0; i < 10000; ++i) BenchScanGlyph(path, 30 + (i % 100) * 5.5, 740 - (i / 100) * 7.2, i);
    } else {
        BenchScanPolygon(path, 1000000);
    }
    const RessRect bounds{0, 0, static_cast<int32_t>(std::ceil(kPageWidth * kDeviceScale)),
                          static_cast<int32_t>(std::ceil(kPageHeight * kDeviceScale))};
    const ScanParams params(0, 0.2f);
    int64_t pixels = 0;
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pixels = 0;
        for (const Outline& outline : path.Outlines()) {
            const RessHandle region = VOZOrivu::Private::ScanConvertOutline(outline, bounds, params);
            if (region) pixels += region->Area();
        }
        benchmark::DoNotOptimize(pixels);
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const double oursMs = totalMs / static_cast<double>(state.iterations());
    const double paths = static_cast<double>(path.Outlines().size());
    state.counters["paths"] = paths;
    state.counters["pixels"] = static_cast<double>(pixels);
    state.counters["us_per_path"] = oursMs * 1000 / paths;

    ovbench::ScratchFolder scratch("ovbench-scanconvert");
    const std::string file = scratch.Path() + "/paths.pdf";
    if (scratch.Path().empty() || !BenchScanWritePdf(file, path.Content())) {
        state.SkipWithError("could not write the document");
        return;
    }
    ovbench::CountPeerRenders150(state, file, scratch.Path(), "pgmraw", "pgm", oursMs);
}

BENCHMARK(BM_ScanConvertFills)->ArgName("polygon")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
