// The classic PDF report composed from one section file of N rows (two value
// cells each, with or without an object link; 38 rows to a page) and saved.
// Reports the time per row and the peak memory of a child that composes the
// report once. The rows are drawn as they are read and a finished page keeps
// only its compressed content, so what the composition itself holds does not
// grow with the rows; the report document does, by its pages and by one
// annotation per link, until it is saved.
// Run each size in a process of its own (--benchmark_filter=.../N/).
//
// Built only where the benchmarks are linked with the report generator.
#if __has_include("ReportComposer.h")

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchPdfSupport.h"
#include "GAFileLayer.h"
#include "GOInitialize.h"
#include "GPathName.h"
#include "GString.h"
#include "GTable.h"
#include "GUTF8Encoding.h"
#include "GrCheckHelpLinks.h"
#include "ReportComposer.h"

namespace {

GPathName BenchClassicPath(const std::string& path) { return GPathName(GString(path, GUTF8Encoding::Instance())); }

// The section file as the run writes it: UTF-16LE with its mark, CR LF.
bool BenchClassicWriteSection(const std::string& path, int64_t rows, bool links) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::string units;
    auto line = [&units, file](const std::string& text) {
        units.clear();
        for (char c : text + "\r\n") {
            units += c;
            units += '\0';
        }
        std::fwrite(units.data(), 1, units.size(), file);
    };
    std::fwrite("\xFF\xFE", 1, 2, file);
    line("enUS");
    line("Errors & Warnings");
    line("2 0 80");
    line("\"Severity\"\t\"Description\"\t");
    for (int64_t i = 0; i < rows; ++i) {
        std::string row = "\"Warning\"\t\"Font is not embedded (" + std::to_string(i) + "x)\"\t";
        if (links) row += "\"2147483600 2 " + std::to_string(i % 50 + 1) + " 10 20 300 400\"\t";
        line(row);
    }
    return std::fclose(file) == 0;
}

void BenchClassicCompose(const std::string& section, const std::string& report) {
    GTable<GPathName> files;
    files.Append(BenchClassicPath(section));
    ReportComposer composer(BenchClassicPath(report));
    composer.ComposePages(BenchClassicPath("/jobs/checked.pdf"), files, GString(), GString("Ostrix Vudurudiz 12"),
                          GString());
    composer.Save();
}

void BM_ClassicReportRows(benchmark::State& state) {
    const int64_t rows = state.range(0);
    const bool links = state.range(1) != 0;
    ovbench::ScratchFolder scratch("ovbench-classic");
    const std::string section = scratch.Path() + "/xchgError";
    const std::string report = scratch.Path() + "/report.pdf";
    if (scratch.Path().empty() || !BenchClassicWriteSection(section, rows, links)) {
        state.SkipWithError("cannot write the section file");
        return;
    }
    RegisterFileLayer();
    if (!GOInitialize()) {
        state.SkipWithError("the object model did not start");
        return;
    }
    InitReportGlobals();
    for (auto _ : state) BenchClassicCompose(section, report);
    const long peakKb = ovbench::PeakKbOfChild([&] { BenchClassicCompose(section, report); });
    ReleaseReportGlobals();
    GOTerminate();
    state.counters["s_per_row"] = benchmark::Counter(static_cast<double>(rows),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
    state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["pages"] = static_cast<double>((rows + 37) / 38);
}

BENCHMARK(BM_ClassicReportRows)
    ->ArgNames({"rows", "links"})
    ->Args({1000, 0})
    ->Args({100000, 0})
    ->Args({1000, 1})
    ->Args({100000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

#endif
