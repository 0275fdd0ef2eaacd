// One colour chain run twice in one process over fresh openings of the same
// generated file: the spot ambiguity check and the conversion to DeviceCMYK
// of pages of Separation, RGB and image objects. Each run opens the file,
// records into a database of its own and saves the result; counter
// "same_file" is 1 when the second run wrote what the first did (compared
// through qpdf, the file identifiers and dates aside), "first_ms" and "second_ms" are the time of each run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>

#include "BenchPdfSupport.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GCColorManipulation.h"
#include "GODocument.h"
#include "GOVActor.h"
#include "GOVChangeConvertColor.h"
#include "GOVCheckSpotAmbiguity.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GPathName.h"
#include "GrReportDatabase.h"
#include "GrReportLayerStart.h"

namespace {

// Pages of `perPage` objects each: fills in two spots that share an
// alternate, one spot under two alternates, RGB fills and an RGB image.
bool BenchRepeatedWrite(const std::string& path, int pages, int perPage) {
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int p = 0; p < pages; ++p) kids += std::to_string(8 + 2 * p) + " 0 R ";
    pdf.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    const std::string tint = "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.4 1 0] /N 1 >>";
    pdf.Object(3, "[/Separation /Gold /DeviceCMYK " + tint + "]");
    pdf.Object(4, "[/Separation /Brass /DeviceCMYK " + tint + "]");
    pdf.Object(5, "[/Separation /Orange /DeviceCMYK " + tint + "]");
    pdf.Object(6, "[/Separation /Orange /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 0.5 0] /N 1 >>]");
    std::string samples;
    for (int s = 0; s < 8 * 8 * 3; ++s) samples += static_cast<char>((s * 11) & 0xff);
    pdf.Object(7, "<< /Type /XObject /Subtype /Image /Width 8 /Height 8 /BitsPerComponent 8 /ColorSpace /DeviceRGB "
                  "/Length 192 >>\nstream\n" + samples + "\nendstream");
    for (int p = 0; p < pages; ++p) {
        pdf.Object(8 + 2 * p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 600] /Resources << /ColorSpace << "
                               "/A 3 0 R /B 4 0 R /C 5 0 R /D 6 0 R >> /XObject << /Im 7 0 R >> >> /Contents " +
                                   std::to_string(9 + 2 * p) + " 0 R >>");
        std::string content;
        for (int i = 0; i < perPage; ++i) {
            const char* const spaces[] = {"/A", "/B", "/C", "/D"};
            content += std::string(spaces[i % 4]) + " cs 1 scn " + std::to_string(i % 590) + " 5 5 5 re f\n";
            content += "0.5 0.2 0.1 rg " + std::to_string(i % 590) + " 20 5 5 re f\n";
        }
        content += "q 20 0 0 20 100 100 cm /Im Do Q\n";
        pdf.Stream(9 + 2 * p, content);
    }
    return pdf.Save(path);
}

// The saved file as qpdf writes it uncompressed, without the lines that
// every save makes anew (the file identifiers, the modification date);
// empty when qpdf cannot read it.
std::string BenchRepeatedRead(const std::string& path) {
    const std::string plain = path + ".qdf";
    if (!ovbench::Run({"qpdf", "--qdf", "--object-streams=disable", path, plain})) return std::string();
    std::ifstream in(plain, std::ios::binary);
    std::string kept, line;
    while (std::getline(in, line))
        if (line.find("/ModDate") == std::string::npos && line.find("/ID [") == std::string::npos) kept += line + "\n";
    return kept;
}

void BM_ColourChainTwiceInOneProcess(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    ovbench::ScratchFolder scratch("ovbench-repeatedcolour");
    const std::string input = scratch.Path() + "/spots.pdf";
    if (scratch.Path().empty() || !BenchRepeatedWrite(input, pages, 200)) {
        state.SkipWithError("could not write the file");
        return;
    }
    RegisterFileLayer();
    if (!GrReportLayerStart() || !ovbench::StartVisitorLayers()) {
        state.SkipWithError("the engine does not start");
        return;
    }
    GCColorManipulation& context = GCColorManipulation::Instance();
    context.ResetLevels();
    context.PushLevel();
    context.SetCMMMode(2, GCColorManipulation::kObjects);
    context.SetCMMMode(2, GCColorManipulation::kImages);
    GOVTable chain;
    chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    auto* check = new GOVCheckSpotAmbiguity(0);
    check->SetLevel(3);
    chain.Append(check);
    chain.Append(new GOVChangeConvertColor(0x202, 3));
    double ms[2] = {0, 0};
    for (auto _ : state) {
        for (int run = 0; run < 2; ++run) {
            const auto start = std::chrono::steady_clock::now();
            GrReportDatabase database;
            GrReportDatabaseScope current(&database);
            GODocument document{GPathName(input.c_str())};
            GOVDefaultActor actor;
            actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
            const std::string target = scratch.Path() + "/run" + std::to_string(run) + ".pdf";
            document.Save(GADocSaveParams(0, GPathName(target.c_str()), 0, 0));
            ms[run] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
    }
    const std::string first = BenchRepeatedRead(scratch.Path() + "/run0.pdf"),
                      second = BenchRepeatedRead(scratch.Path() + "/run1.pdf");
    const bool sameFile = !first.empty() && first == second;
    state.counters["pages"] = pages;
    state.counters["same_file"] = sameFile ? 1 : 0;
    state.counters["first_ms"] = ms[0];
    state.counters["second_ms"] = ms[1];
    context.ResetLevels();
    GrReportLayerStop();
    SetObjectLayerHooks(GAObjectLayerHooks());
}

}  // namespace

BENCHMARK(BM_ColourChainTwiceInOneProcess)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);
