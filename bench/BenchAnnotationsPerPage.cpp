// One page with many link annotations through the main job, as ovpreflight
// runs it (the default profile, report and listing written), beside
// qpdf --check of the same file. The links have distinct URIs and their
// boxes repeat every 4,096 links, so findings that were told apart by their
// boxes would show as a wrong count. Reports the time per file and per
// annotation, the ratio to qpdf and the count of link findings the listing
// gives (it must equal the number of links).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "BenchMainJobSupport.h"
#include "BenchPdfSupport.h"

namespace {

// The count of the listing's line about link annotations; -1 without one.
long BenchAnnotsLinkFindings(const std::string& listing) {
    std::ifstream in(listing);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("Link annotation") == std::string::npos) continue;
        const size_t tab = line.rfind('\t');
        return tab == std::string::npos ? -1 : std::stol(line.substr(tab + 1));
    }
    return -1;
}

void BM_MainJobLinksOnOnePage(benchmark::State& state) {
    const int links = static_cast<int>(state.range(0));
    ovbench::ScratchFolder scratch("ovbench-annots");
    const std::string file = scratch.Path() + "/links.pdf";
    if (scratch.Path().empty() || !ovbench::WriteLinksPage(file, links)) {
        state.SkipWithError("could not write the file");
        return;
    }
    std::vector<double> times;
    int refused = 0;
    for (auto _ : state) refused += ovbench::PreflightFiles({file}, scratch.Path(), &times);
    if (refused > 0 || times.empty()) {
        state.SkipWithError("the job refused the file");
        return;
    }
    double oursMs = times[0];
    for (double t : times) oursMs = t < oursMs ? t : oursMs;
    const ovbench::ToolMeasure qpdf = ovbench::MeasureTool({"qpdf", "--check", file}, 3);
    const long findings = BenchAnnotsLinkFindings(scratch.Path() + "/links items.tsv");
    state.counters["links"] = links;
    state.counters["link_findings"] = static_cast<double>(findings);
    state.counters["ours_ms"] = oursMs;
    state.counters["ours_us_per_link"] = oursMs * 1000.0 / links;
    state.counters["qpdf_check_ms"] = qpdf.ms;
    state.counters["ratio"] = qpdf.Ok() ? oursMs / qpdf.ms : -1;
    std::printf("%d links on one page: main job %.1f ms (%.1f us a link), %ld link findings; qpdf --check %.1f ms, "
                "ratio %.2f\n",
                links, oursMs, oursMs * 1000.0 / links, findings, qpdf.ms, qpdf.Ok() ? oursMs / qpdf.ms : -1.0);
}
BENCHMARK(BM_MainJobLinksOnOnePage)
    ->Arg(1024)
    ->Arg(4096)
    ->Arg(16384)
    ->Arg(32768)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
