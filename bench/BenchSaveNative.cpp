// Opening a PDF file and saving it in full, against `qpdf in.pdf out.pdf`
// doing the same on the same file in the same run; the ratio of the two
// times is printed. Once on a generated file of 5,000 pages (each with its
// own content stream and annotation, sharing fonts and resources), once on
// the largest file of the corpus when the corpus is there (OV_CORPUS_DIR,
// or the shared folder beside the project).
//
// Built only where the benchmarks are linked with the file layer.
#if __has_include("GADocNativeFactory.h")

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchPdfSupport.h"
#include "GADoc.h"
#include "GADocNativeImp.h"
#include "GADocSaveParams.h"
#include "GPathName.h"

namespace {

constexpr int kPages = 5000;

// The private folder of the run, with the generated file and the outputs.
struct Inputs {
    ovbench::ScratchFolder folder{"ovbench-savenative"};
    std::string generated;
    std::string largest;  // empty without a corpus

    Inputs() {
        if (folder.Path().empty()) return;
        if (Write(folder.Path() + "/generated.pdf")) generated = folder.Path() + "/generated.pdf";
        std::error_code error;
        uintmax_t size = 0;
        for (const auto& item : std::filesystem::directory_iterator(ovbench::CorpusFolder(), error)) {
            if (item.path().extension() != ".pdf") continue;
            const uintmax_t bytes = item.file_size(error);
            if (!error && bytes > size) {
                size = bytes;
                largest = item.path().string();
            }
        }
    }

    // Catalog 1, fonts 2 and 3, shared resources 4, the page-tree root 5,
    // its kid nodes, then per page the page, its content stream and a link
    // annotation.
    static bool Write(const std::string& path) {
        ovbench::PdfText pdf;
        const int perNode = 50;
        const int nodes = kPages / perNode;
        const int firstNode = 6;
        const int firstPage = firstNode + nodes;
        pdf.Object(1, "<< /Type /Catalog /Pages 5 0 R >>");
        pdf.Object(2, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        pdf.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>");
        pdf.Object(4, "<< /Font << /F1 2 0 R /F2 3 0 R >> /ProcSet [/PDF /Text] >>");
        std::string kids;
        for (int k = 0; k < nodes; ++k) kids += std::to_string(firstNode + k) + " 0 R ";
        pdf.Object(5, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>");
        for (int k = 0; k < nodes; ++k) {
            std::string pages;
            for (int p = 0; p < perNode; ++p) pages += std::to_string(firstPage + 3 * (k * perNode + p)) + " 0 R ";
            pdf.Object(firstNode + k, "<< /Type /Pages /Parent 5 0 R /Kids [" + pages + "] /Count " +
                                          std::to_string(perNode) + " >>");
        }
        for (int p = 0; p < kPages; ++p) {
            const int page = firstPage + 3 * p;
            const int next = p + 1 < kPages ? page + 3 : firstPage;
            pdf.Object(page, "<< /Type /Page /Parent " + std::to_string(firstNode + p / perNode) +
                                 " 0 R /MediaBox [0 0 612 792] /Resources 4 0 R /Contents " +
                                 std::to_string(page + 1) + " 0 R /Annots [" + std::to_string(page + 2) + " 0 R] >>");
            std::string content = "BT /F1 24 Tf 72 720 Td (Page " + std::to_string(p + 1) + ") Tj ET\n";
            for (int line = 0; line < 40; ++line) {
                content += "BT /F2 10 Tf 72 " + std::to_string(680 - 15 * line) + " Td (Line " +
                           std::to_string(line) + " of page " + std::to_string(p + 1) + ") Tj ET\n";
            }
            pdf.Stream(page + 1, content);
            pdf.Object(page + 2, "<< /Type /Annot /Subtype /Link /Rect [72 700 200 730] /Border [0 0 0] /Dest [" +
                                     std::to_string(next) + " 0 R /XYZ 0 792 0] >>");
        }
        return pdf.Save(path);
    }
};

const Inputs& Files() {
    static const Inputs inputs;
    return inputs;
}

void OpenAndSave(const std::string& path, const std::string& target) {
    GADoc doc(GPathName(path.c_str()));
    static_cast<GADocNativeImp*>(doc.GetDocImp())->Save(GADocSaveParams(0, GPathName(target.c_str()), 0, 0));
    doc.Close();
}

void SaveAgainstQpdf(benchmark::State& state, bool corpus) {
    const std::string path = corpus ? Files().largest : Files().generated;
    if (path.empty()) {
        state.SkipWithError(corpus ? "no corpus" : "the file could not be made");
        return;
    }
    const std::string ours = Files().folder.Path() + "/ours.pdf";
    const std::string theirs = Files().folder.Path() + "/theirs.pdf";
    ovbench::CompareWithTool(
        state, [&] { OpenAndSave(path, ours); }, {"qpdf", path, theirs}, "qpdf_ms",
        corpus ? path : "generated 5,000 pages", "open and full save", "qpdf in.pdf out.pdf");
}

void BM_SaveGenerated(benchmark::State& state) { SaveAgainstQpdf(state, false); }
void BM_SaveLargestCorpusFile(benchmark::State& state) { SaveAgainstQpdf(state, true); }

BENCHMARK(BM_SaveGenerated)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveLargestCorpusFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

#endif
