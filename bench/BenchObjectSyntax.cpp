// The strict object syntax scan of the archive file-structure check over
// generated files of 10,000 to 1,000,000 objects (dictionaries with arrays,
// strings, names and references, every tenth object a stream), run as the
// check runs it: every in-use object of the last cross-reference section,
// read to learn whether it is a stream and its Length, then scanned. Beside
// it, in the same run and on the same file, two peers: the engine's plain
// open and read of the same objects, and `qpdf --check`. The scan should
// grow with the objects as the plain read does; the counters give the time
// per object and both ratios.
//
// Built only where the benchmarks are linked with the file layer.
#if __has_include("GADocNativeFactory.h")

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "GADoc.h"
#include "GAObject.h"
#include "GAObjectFactory.h"
#include "GAPDFFile.h"
#include "GAXRefSectionFacts.h"
#include "GBuffer.h"
#include "GPathName.h"
#include "ObjectSyntaxChecker.h"

namespace {

bool BenchSyntaxWrite(const std::string& path, int objects) {
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>");
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    const std::string data = "0 0 m 100 100 l S\n1 0 0 rg 10 10 50 50 re f\nBT /F1 12 Tf (Hello) Tj ET";
    for (int n = 4; n < objects + 1; ++n) {
        if (n % 10 == 0)
            pdf.Stream(n, data);
        else
            pdf.Object(n, "<< /Type /Thing /N " + std::to_string(n) +
                              " /A [1 2.5 -3 (text \\(quoted\\)) <48656C6C6F> /Name#20Two true null] /R 3 0 R "
                              "/D << /K /V /L [0 0 612 792] >> >>");
    }
    return pdf.Save(path);
}

struct BenchSyntaxFile {
    ovbench::ScratchFolder folder{"ovbench-objectsyntax"};
    std::string path;
    explicit BenchSyntaxFile(int objects) {
        const std::string out = folder.Path() + "/objects.pdf";
        if (!folder.Path().empty() && BenchSyntaxWrite(out, objects)) path = out;
    }
};

double BenchSyntaxMs(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double BenchSyntaxMedian(std::vector<double> times) {
    if (times.empty()) return -1;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// What a scan or read met.
struct BenchSyntaxCount {
    int64_t objects = 0;
    int64_t problems = 0;
};

// The scan as the check makes it, over the last section's objects.
BenchSyntaxCount BenchSyntaxScan(const std::string& path) {
    BenchSyntaxCount count;
    GADoc doc(GPathName(path.c_str()), GBuffer(), 0);
    GAPDFFile* file = doc.GetPDFFile();
    const std::vector<GAXRefSectionFacts>* sections = doc.GetObjectFactory()->GetXRefSectionFacts();
    if (file && sections && !sections->empty()) {
        const GAXRefSectionFacts& section = sections->back();
        const int64_t header = file->GetHeaderOffset();
        for (int32_t i = 0; i < section.objects.Count(); ++i) {
            ObjectSyntaxChecker checker(*file, header + section.objects[i].offset);
            checker.CheckAsRead(doc, section.objects[i].number);
            count.problems += checker.Errors().Count();
            ++count.objects;
        }
    }
    doc.Close();
    return count;
}

// The peer in the engine: the same objects opened and read, nothing scanned.
BenchSyntaxCount BenchSyntaxRead(const std::string& path) {
    BenchSyntaxCount count;
    GADoc doc(GPathName(path.c_str()), GBuffer(), 0);
    const std::vector<GAXRefSectionFacts>* sections = doc.GetObjectFactory()->GetXRefSectionFacts();
    if (sections && !sections->empty()) {
        const GAXRefSectionFacts& section = sections->back();
        for (int32_t i = 0; i < section.objects.Count(); ++i) {
            GAObject object;
            doc.GetObject(object, static_cast<int32_t>(section.objects[i].number));
            benchmark::DoNotOptimize(object.GetType());
            ++count.objects;
        }
    }
    doc.Close();
    return count;
}

void BM_ObjectSyntaxScan(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const BenchSyntaxFile generated(objects);
    if (generated.path.empty()) {
        state.SkipWithError("could not write the file");
        return;
    }
    ovbench::StartedLayers layers;
    if (!layers.Started()) {
        state.SkipWithError("the object layer did not start");
        return;
    }
    std::vector<double> scans;
    std::vector<double> reads;
    BenchSyntaxCount scanned;
    BenchSyntaxCount read;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        scanned = BenchSyntaxScan(generated.path);
        scans.push_back(BenchSyntaxMs(start));
        start = std::chrono::steady_clock::now();
        read = BenchSyntaxRead(generated.path);
        reads.push_back(BenchSyntaxMs(start));
    }
    // The generated file is well formed: a problem found is the scanner's fault.
    if (scanned.problems != 0 || scanned.objects != objects || read.objects != objects) {
        state.SkipWithError("the scan did not meet every object exactly once without a problem");
        return;
    }
    const double scanMs = BenchSyntaxMedian(scans);
    const double readMs = BenchSyntaxMedian(reads);
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["scan_ms"] = scanMs;
    state.counters["read_ms"] = readMs;
    state.counters["scan_ns_per_object"] = scanMs * 1e6 / objects;
    state.counters["scan_per_read"] = scanMs / readMs;
    const ovbench::ToolMeasure qpdf = ovbench::MeasureTool({"qpdf", "--check", generated.path}, 1);
    state.counters["qpdf_check_ms"] = qpdf.Ok() ? qpdf.ms : -1;
    if (qpdf.Ok()) state.counters["scan_per_qpdf"] = scanMs / qpdf.ms;
    std::printf("%d objects: scan %.1f ms, plain read %.1f ms, qpdf --check %.1f ms\n", objects, scanMs, readMs,
                qpdf.Ok() ? qpdf.ms : -1.0);
}
BENCHMARK(BM_ObjectSyntaxScan)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

#endif
