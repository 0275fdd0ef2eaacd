// Telling the MIME types of files: the corpus PDFs, and 1,000 XML files
// refined by their root's namespace, beside `file --mime-type` over the same
// files.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "FileSpecFunctions.h"
#include "Uni16Conversions.h"

namespace {

// Times the naming of MIME types over a mix of PDFs and generated XML files, and checks the
// answers as well as the speed. Each path is turned from UTF-8 into a file specification, asked
// for its type and compared with the two expected names. The medians of repeated passes are set
// beside one external command given the same list. The number of corpus files must be taken before
// the XML files join the list, since the check of the PDF answers rests on it.
KvelSys::FileSpec BenchKindsSpec(const std::string& path) {
    KvelSys::Core::uni16string text;
    KvelSys::Core::Utf8ToUni16String(path, text);
    return KvelSys::FileSpec(text);
}

// 1,000 XML files: a declaration, a comment-free prolog and a root with a
// default namespace, a third of them JDF.
std::vector<std::string> BenchKindsXmlFiles(const std::string& folder) {
    std::vector<std::string> paths;
    for (int i = 0; i < 1000; ++i) {
        const std::string path = folder + "/doc" + std::to_string(i) + ".xml";
        std::FILE* out = std::fopen(path.c_str(), "wb");
        // An empty list tells the caller that writing failed; it then reports an error and
        // measures nothing.
        if (!out) return {};
        // Both kinds have the same root name and layout, so only the namespace tells them apart.
        // Multiples of 3 from 0 to 999 make 334 JDF files, the number checked after the passes.
        const char* ns = i % 3 == 0 ? "http://www.CIP4.org/JDFSchema_1_1" : "urn:example:other";
        std::fprintf(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?pi data?>\n<Root xmlns=\"%s\" ID=\"n%d\">\n",
                     ns, i);
        for (int line = 0; line < 50; ++line) std::fprintf(out, "  <Item Value=\"%d\"/>\n", line);
        std::fprintf(out, "</Root>\n");
        std::fclose(out);
        paths.push_back(path);
    }
    return paths;
}

// Milliseconds for one pass; `pdf` counts the PDF answers, `jdf` the JDF ones.
double BenchKindsPass(const std::vector<std::string>& paths, int& pdf, int& jdf) {
    // The clock covers building the file specifications and the functions object too, not only the
    // type lookups.
    const auto start = std::chrono::steady_clock::now();
    // The counts start over with each pass, so the caller sees those of the last one.
    pdf = jdf = 0;
    KvelSys::FileSpecFunctions functions;
    for (const std::string& path : paths) {
        KvelSys::FileSpec file = BenchKindsSpec(path);
        const char* type = functions.GetMimeType(file, 1);
        // A file without an answer is left out of both counts, which shows up later as a mismatch
        // in the totals.
        if (!type) continue;
        pdf += std::strcmp(type, "application/pdf") == 0;
        jdf += std::strcmp(type, "application/vnd.cip4-jdf+xml") == 0;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_FileKinds(benchmark::State& state) {
    ovbench::ScratchFolder scratch("ovbench-kinds");
    std::vector<std::string> paths = ovbench::CorpusFiles();
    const size_t pdfs = paths.size();
    const std::vector<std::string> xml = BenchKindsXmlFiles(scratch.Path());
    if (scratch.Path().empty() || xml.empty()) {
        state.SkipWithError("could not write the XML files");
        return;
    }
    paths.insert(paths.end(), xml.begin(), xml.end());
    std::vector<double> times;
    int pdf = 0, jdf = 0;
    for (auto _ : state) times.push_back(BenchKindsPass(paths, pdf, jdf));
    std::sort(times.begin(), times.end());
    // The middle of the sorted times, so one slow pass doesn't shift the result: 12, 10 and 11 ms
    // give 11.
    const double ms = times[times.size() / 2];
    std::vector<std::string> tool = {"file", "--mime-type", "-b"};
    // All paths go into one command, so the tool's start-up cost is paid once per run and not once
    // per file.
    tool.insert(tool.end(), paths.begin(), paths.end());
    const ovbench::ToolMeasure file = ovbench::MeasureTool(tool, 3);
    // Every corpus file must be told as a PDF and exactly 334 files as JDF. Otherwise the run is
    // marked as failed, as its speed would mean nothing.
    if (static_cast<size_t>(pdf) != pdfs || jdf != 334) state.SkipWithError("unexpected answers");
    state.counters["files"] = static_cast<double>(paths.size());
    state.counters["ours_ms"] = ms;
    // Milliseconds become microseconds before the division: 50 ms over 1,250 files is 40 per file.
    state.counters["ours_us_per_file"] = ms * 1e3 / static_cast<double>(paths.size());
    state.counters["file_ms"] = file.ms;
    std::printf("%zu files (%zu PDF, %zu XML): ours %.1f ms, file --mime-type %.1f ms\n", paths.size(), pdfs,
                xml.size(), ms, file.ms);
}
BENCHMARK(BM_FileKinds)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
