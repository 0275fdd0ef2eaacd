// The crop-mark and colour-bar selections over one page of 100,000 paths:
// hairlines of mark length in the mark colour all over the page, squares
// in rows that form bars and rows too long to be one, and the trim and
// bleed marks of the page among them; each iteration walks the page with
// the selection and takes its answers off again. Then both mark
// recognisers over pages of 100 to 10,000 short lines crossing each other
// inside the regions where registration marks are looked for.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "BenchPdfSupport.h"
#include "GOVSelectColorBars.h"
#include "GOVSelectCropMarks.h"
#include "GOVSelectOperator.h"
#include "GOVSelectRegistrationMarks.h"

namespace {

constexpr int kBenchMarksPaths = 100000;

std::string BenchMarksLine(double x0, double y0, double x1, double y1) {
    char text[96];
    std::snprintf(text, sizeof text, "%.2f %.2f m %.2f %.2f l S\n", x0, y0, x1, y1);
    return text;
}

std::string BenchMarksContent() {
    std::string content = "0.25 w /CS0 CS 1 SCN\n";
    // The marks of a trim box (100 100 500 700) and a bleed box 9 outside.
    for (const double grow : {0.0, 9.0}) {
        const double l = 100 - grow, b = 100 - grow, r = 500 + grow, t = 700 + grow, o = 6, n = grow ? 18 : 15;
        content += BenchMarksLine(l - o - n, b, l - o, b) + BenchMarksLine(l, b - o - n, l, b - o) +
                   BenchMarksLine(r + o, b, r + o + n, b) + BenchMarksLine(r, b - o - n, r, b - o) +
                   BenchMarksLine(l - o - n, t, l - o, t) + BenchMarksLine(l, t + o, l, t + o + n) +
                   BenchMarksLine(r + o, t, r + o + n, t) + BenchMarksLine(r, t + o, r, t + o + n);
    }
    uint32_t seed = 11;
    int paths = 16;
    // Half hairlines, half squares in rows of 5 (bars) and of 60 (too long).
    while (paths < kBenchMarksPaths / 2) {
        seed = seed * 1103515245u + 12345u;
        const double x = (seed >> 8) % 560, y = (seed >> 4) % 760;
        content += (paths % 2) ? BenchMarksLine(x, y, x + 15, y) : BenchMarksLine(x, y, x, y + 15);
        ++paths;
    }
    content += "0 0 1 0 k\n";
    for (int row = 0; paths < kBenchMarksPaths; ++row) {
        const int length = row % 2 ? 60 : 5;
        const double y = 20 + (row % 50) * 15, x0 = 20 + (row / 50) % 3 * 14;
        for (int i = 0; i < length && paths < kBenchMarksPaths; ++i, ++paths) {
            char text[64];
            std::snprintf(text, sizeof text, "%.2f %.2f 12 12 re f\n", x0 + i * 13.0, y);
            content += text;
        }
    }
    return content;
}

ovbench::OnePageFile& BenchMarksFile() {
    static ovbench::OnePageFile file(
        "marks",
        "/MediaBox [0 0 600 800] /Resources << /ColorSpace << /CS0 [/Separation /All /DeviceCMYK << /FunctionType 2 "
        "/Domain [0 1] /C0 [0 0 0 0] /C1 [1 1 1 1] /N 1 >>] >> >>",
        BenchMarksContent());
    return file;
}

// Short lines in the mark colour around the middles of the sides of the
// trim box (100 100 500 700), half of them horizontal.
ovbench::OnePageFile& BenchMarksLinesFile(int lines) {
    // Kept to the end of the process: the library is shut down before
    // static objects go.
    static auto* files = new std::map<int, std::unique_ptr<ovbench::OnePageFile>>();
    std::unique_ptr<ovbench::OnePageFile>& file = (*files)[lines];
    if (file) return *file;
    std::string content = "0.25 w /CS0 CS 1 SCN\n";
    const double centres[4][2] = {{300, 740}, {300, 60}, {60, 400}, {540, 400}};
    uint32_t seed = 7;
    for (int i = 0; i < lines; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double* c = centres[i % 4];
        const double x = c[0] - 30 + (seed >> 8) % 600 / 10.0, y = c[1] - 30 + (seed >> 4) % 600 / 10.0;
        content += (i / 4) % 2 ? BenchMarksLine(x - 10, y, x + 10, y) : BenchMarksLine(x, y - 10, x, y + 10);
    }
    static auto* names = new std::map<int, std::string>();
    (*names)[lines] = "lines" + std::to_string(lines);
    file.reset(new ovbench::OnePageFile(
        (*names)[lines].c_str(),
        "/MediaBox [0 0 600 800] /TrimBox [100 100 500 700] /Resources << /ColorSpace << /CS0 [/Separation /All "
        "/DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 1 1 1] /N 1 >>] >> >>",
        content));
    return *file;
}

template <class Select>
void BenchMarksRun(benchmark::State& state, Select& select, ovbench::OnePageFile& file = BenchMarksFile(),
                   int paths = kBenchMarksPaths) {
    if (!file.Page()) {
        state.SkipWithError("no file");
        return;
    }
    for (auto _ : state) {
        GOVSelectOperator pop(GOVSelectOperator::kPop);
        file.Walk(select);
        file.Walk(pop);
    }
    state.SetItemsProcessed(state.iterations() * paths);
}

void BM_CropMarkSelectionOverPaths(benchmark::State& state) {
    GOVSelectCropMarks select;
    BenchMarksRun(state, select);
}
BENCHMARK(BM_CropMarkSelectionOverPaths)->Unit(benchmark::kMillisecond);

void BM_ColorBarSelectionOverPaths(benchmark::State& state) {
    GOVSelectColorBars select;
    BenchMarksRun(state, select);
}
BENCHMARK(BM_ColorBarSelectionOverPaths)->Unit(benchmark::kMillisecond);

void BM_RegistrationMarksOverShortLines(benchmark::State& state) {
    GOVSelectRegistrationMarks select;
    const int lines = static_cast<int>(state.range(0));
    BenchMarksRun(state, select, BenchMarksLinesFile(lines), lines);
}
BENCHMARK(BM_RegistrationMarksOverShortLines)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);

void BM_CropMarksOverShortLines(benchmark::State& state) {
    GOVSelectCropMarks select;
    const int lines = static_cast<int>(state.range(0));
    BenchMarksRun(state, select, BenchMarksLinesFile(lines), lines);
}
BENCHMARK(BM_CropMarksOverShortLines)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);

}  // namespace
