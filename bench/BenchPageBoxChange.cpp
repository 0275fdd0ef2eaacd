// The largest page size over a file of 2,000 pages of three sizes in turn:
// the document scan reads every page's box once, then every page that is
// smaller gets the new box; and then the saving of the changed file. The
// time per page stays flat.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchPageFix.h"
#include "BenchPdfSupport.h"
#include "GOPage.h"
#include "GOVChangePageBox.h"

namespace {

bool BenchPageBoxWritePages(const std::string& path, int pages) {
    static const char* const kSizes[] = {"[0 0 595 842]", "[0 0 612 792]", "[0 0 420 595]"};
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int p = 0; p < pages; ++p) kids += std::to_string(4 + p) + " 0 R ";
    pdf.Object(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    pdf.Stream(3, "0 0 1 rg 40 40 100 100 re f\n");
    for (int p = 0; p < pages; ++p)
        pdf.Object(4 + p, std::string("<< /Type /Page /Parent 2 0 R /MediaBox ") + kSizes[p % 3] +
                              " /Contents 3 0 R /Resources << >> >>");
    return pdf.Save(path);
}

void BM_PageBoxLargest(benchmark::State& state) {
    ovbench::RunPageFix(state, "ovbench-pagebox", BenchPageBoxWritePages, [] {
        return new GOVChangePageBox(GOVChangePageBox::kLargest, GOPage::kMediaBox, 0, 0.1, 0, 1, 0);
    });
}

BENCHMARK(BM_PageBoxLargest)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
