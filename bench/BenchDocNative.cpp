// Opening a large PDF (10,000 pages, written here) and walking every one of
// its objects, stream data decoded, against `qpdf --check` doing the same
// work on the same file in the same run; the ratio of the two times is
// printed. Once with a classic cross-reference table, once with object and
// cross-reference streams (when qpdf is there to make that form).
//
// Built only where the benchmarks are linked with the file layer.
#if __has_include("GADocNativeFactory.h")

#include <benchmark/benchmark.h>

#include <string>

#include "BenchPdfSupport.h"
#include "GADoc.h"
#include "GADocNativeImp.h"
#include "GANativeObjectFactory.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GAXRef.h"
#include "GBuffer.h"
#include "GPathName.h"

namespace {

constexpr int kPages = 10000;
constexpr int kPagesPerNode = 100;

// The generated files, made once per run in a private folder.
struct LargeFiles {
    ovbench::ScratchFolder folder{"ovbench-docnative"};
    std::string classic;
    std::string compressed;  // empty without qpdf

    LargeFiles() {
        if (folder.Path().empty() || !Write(folder.Path() + "/classic.pdf")) return;
        classic = folder.Path() + "/classic.pdf";
        const std::string out = folder.Path() + "/compressed.pdf";
        if (ovbench::Run({"qpdf", "--object-streams=generate", classic, out})) compressed = out;
    }

    // Catalog 1, font 2, the page-tree root 3, its kid nodes, then per page
    // the page and its content stream.
    static bool Write(const std::string& path) {
        ovbench::PdfText pdf;
        const int nodes = kPages / kPagesPerNode;
        const int firstNode = 4;
        const int firstPage = firstNode + nodes;
        pdf.Object(1, "<< /Type /Catalog /Pages 3 0 R >>");
        pdf.Object(2, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        std::string kids;
        for (int k = 0; k < nodes; ++k) kids += std::to_string(firstNode + k) + " 0 R ";
        pdf.Object(3, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>");
        for (int k = 0; k < nodes; ++k) {
            std::string pages;
            for (int p = 0; p < kPagesPerNode; ++p) {
                pages += std::to_string(firstPage + 2 * (k * kPagesPerNode + p)) + " 0 R ";
            }
            pdf.Object(firstNode + k, "<< /Type /Pages /Parent 3 0 R /Kids [" + pages + "] /Count " +
                                          std::to_string(kPagesPerNode) + " >>");
        }
        for (int p = 0; p < kPages; ++p) {
            const int page = firstPage + 2 * p;
            pdf.Object(page, "<< /Type /Page /Parent " + std::to_string(firstNode + p / kPagesPerNode) +
                                 " 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 2 0 R >> >> /Contents " +
                                 std::to_string(page + 1) + " 0 R >>");
            pdf.Stream(page + 1, "BT /F1 24 Tf 72 720 Td (Page " + std::to_string(p + 1) + ") Tj ET");
        }
        return pdf.Save(path);
    }
};

const LargeFiles& Files() {
    static const LargeFiles files;
    return files;
}

// Opens the file and reads every object, stream data decoded.
int64_t OpenAndWalk(const std::string& path) {
    int64_t bytes = 0;
    GADoc doc(GPathName(path.c_str()), GBuffer(), 0);
    const int32_t highest = static_cast<GADocNativeImp*>(doc.GetDocImp())->Factory().GetXRef()->GetMaxObjectNumber();
    GBuffer data;
    for (int32_t n = 1; n <= highest; ++n) {
        GAObject object;
        doc.GetObject(object, n);
        if (object.GetType() == kGAStream) {
            GAStream(object).GetData(data);
            bytes += data.Length();
        }
    }
    doc.Close();
    return bytes;
}

void WalkAgainstQpdf(benchmark::State& state, bool compressed) {
    const std::string path = compressed ? Files().compressed : Files().classic;
    if (path.empty()) {
        state.SkipWithError("the file could not be made (is qpdf installed?)");
        return;
    }
    ovbench::CompareWithTool(
        state, [&] { benchmark::DoNotOptimize(OpenAndWalk(path)); }, {"qpdf", "--check", path}, "qpdf_check_ms",
        compressed ? "object streams" : "classic table", "open and walk", "qpdf --check");
}

void BM_OpenAndWalkClassic(benchmark::State& state) { WalkAgainstQpdf(state, false); }
void BM_OpenAndWalkObjectStreams(benchmark::State& state) { WalkAgainstQpdf(state, true); }

BENCHMARK(BM_OpenAndWalkClassic)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenAndWalkObjectStreams)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

#endif
