// The ICC tagging check against a reference profile over 100,000 filled
// paths (10,000 per page on pages sharing one content stream), painted in
// two ICC-based spaces whose streams hold the reference's bytes and a third
// with another profile. Each profile stream is compared with the reference
// once per run, so the time per path stays that of a lookup.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "BenchPdfSupport.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOVActor.h"
#include "GOVCheckICCTag.h"
#include "GOVLayer.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GrReportDatabase.h"

namespace {

// Writes a PDF of small filled rectangles in three ICC-based colour spaces and times a check chain
// over every page against a reference profile. BenchICCWrite makes the document before the timing
// starts. The timed part starts the layers, builds the chain, opens the document, runs the actor
// and shuts the layers down again, so the reported time per path includes that fixed cost.
constexpr int kICCPathsPerPage = 10000;
constexpr const char* kICCReference = "/usr/share/color/icc/sRGB.icc";
constexpr const char* kICCOther = "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc";

std::string BenchICCBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool BenchICCWrite(const std::string& path, int paths) {
    const std::string reference = BenchICCBytes(kICCReference), other = BenchICCBytes(kICCOther);
    // An absent or unreadable profile gives an empty string here, and the benchmark is then
    // skipped with an error.
    if (reference.empty() || other.empty()) return false;
    // The division drops a remainder, so path counts should be multiples of 10,000; 100,000 gives
    // 10 pages.
    const int pages = paths / kICCPathsPerPage;
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int p = 0; p < pages; ++p) kids += std::to_string(10 + p) + " 0 R ";
    pdf.Object(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    std::string content;
    for (int i = 0; i < kICCPathsPerPage; ++i) {
        // The spaces rotate path by path, so of each 10,000 paths /A gets 3,334 and /B and /C
        // 3,333 each.
        const char* space = i % 3 == 0 ? "/A" : i % 3 == 1 ? "/B" : "/C";
        // The remainder keeps x between 0 and 599, so a 5-wide rectangle ends at 604 at most,
        // within the 612-wide page.
        content += std::string(space) + " cs 0.2 0.4 0.6 sc " + std::to_string(i % 600) + " 10 5 5 re f\n";
    }
    pdf.Stream(3, content);
    pdf.Object(4, "<< /ColorSpace << /A [/ICCBased 5 0 R] /B [/ICCBased 6 0 R] /C [/ICCBased 7 0 R] >> >>");
    for (int n = 5; n <= 7; ++n) {
        // Objects 5 and 6 are separate streams with equal bytes, so recognising the second takes a
        // comparison of content, not of object numbers.
        const std::string& bytes = n == 7 ? other : reference;
        pdf.Object(n, "<< /N 3 /Length " + std::to_string(bytes.size()) + " >>\nstream\n" + bytes + "\nendstream");
    }
    for (int p = 0; p < pages; ++p)
        pdf.Object(10 + p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 3 0 R /Resources 4 0 R >>");
    return pdf.Save(path);
}

void BM_ICCTaggingAgainstAReferenceOverPaths(benchmark::State& state) {
    const int paths = static_cast<int>(state.range(0));
    ovbench::ScratchFolder scratch("ovbench-icc-tagging");
    const std::string path = scratch.Path() + "/paths.pdf";
    // The empty folder path is tested first; otherwise the file would be written to the root
    // directory.
    if (scratch.Path().empty() || !BenchICCWrite(path, paths)) {
        state.SkipWithError("could not write the document");
        return;
    }
    const double ms = ovbench::TimeOurs(state, [&] {
        if (!GOInitialize() || !GOVLayerStart()) return;
        {
            // The inner block destroys the actor, document, database and chain before the layers
            // they were created under are stopped.
            GOVTable chain;
            chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
            auto* check = new GOVCheckICCTag(1, GPathName(GString(kICCReference, GUTF8Encoding::Instance())));
            check->SetLevel(3);
            chain.Append(check);
            GrReportDatabase database;
            GrReportDatabaseScope current(&database);
            GODocument document{GPathName(path.c_str())};
            GOVDefaultActor actor;
            actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        }
        GOVLayerStop();
        GOTerminate();
    });
    state.counters["path"] = paths;
    state.counters["ours_ms"] = ms;
    // Milliseconds to nanoseconds per path: 500 ms over 100,000 paths is 5,000 ns.
    state.counters["ours_ns_per_path"] = ms * 1e6 / paths;
}

BENCHMARK(BM_ICCTaggingAgainstAReferenceOverPaths)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
