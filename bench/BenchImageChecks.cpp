// The image selections and checks over a generated document of many image
// placements (10,000 and 50,000: 50 per page over ten shared image
// XObjects of different filters, depths and flags), against
// `pdfimages -list` listing the same placements. The checks judge from the
// dictionaries only, so the time per placement stays flat as the document
// grows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchPdfSupport.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GODocument.h"
#include "GOVActor.h"
#include "GOVCheckBitsPerChannel.h"
#include "GOVCheckImageAlternates.h"
#include "GOVCheckImageCompression.h"
#include "GOVCheckImageFilters.h"
#include "GOVCheckImageInterpolate.h"
#include "GOVScope.h"
#include "GOVSelectImageType.h"
#include "GOVImageFacts.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GPathName.h"
#include "GrReportLayerStart.h"

namespace {

// Generates a document that places ten image XObjects over and over, then times a chain of image
// selections and checks on it beside pdfimages. The chain is built once and reused by the timed
// function, which opens the document and creates an actor for each run. The file layer is
// registered and the report layer started before the chain exists, and the chain is gone before
// the report layer stops.
constexpr int kPerPage = 50;

bool BenchImageChecksWrite(const std::string& path, int placements) {
    // 10,000 placements make 200 pages and 50,000 make 1,000; a remainder below 50 would be
    // dropped.
    const int pages = placements / kPerPage;
    ovbench::PdfText pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    // Object numbers are laid out by hand: 3 is the soft mask, 4 to 13 the images, 14 the content,
    // 15 the resources, and pages start at 16. Adding an image means shifting all that follow.
    for (int p = 0; p < pages; ++p) kids += std::to_string(16 + p) + " 0 R ";
    pdf.Object(2, "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
    const char* const dictionaries[10] = {
        "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode",
        "/ColorSpace /DeviceGray /BitsPerComponent 16 /Filter /FlateDecode",
        "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Interpolate true",
        "/ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /CCITTFaxDecode",
        "/ImageMask true /BitsPerComponent 1 /Filter /JBIG2Decode",
        "/ColorSpace /DeviceCMYK /BitsPerComponent 8 /Filter [/ASCIIHexDecode /DCTDecode]",
        "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /JPXDecode",
        "/ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /RunLengthDecode /SMask 3 0 R",
        "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /LZWDecode",
        "/ColorSpace /DeviceGray /BitsPerComponent 8",
    };
    // Every image gets the same 16 bytes whatever its filter claims, so the streams are not real
    // encoded pictures and suit only work that reads the dictionaries.
    const std::string data(16, '\x10');
    auto image = [&](int number, const std::string& entries) {
        pdf.Object(number, "<< /Type /XObject /Subtype /Image /Width 8 /Height 8 " + entries + " /Length " +
                               std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
    };
    // Written apart from the ten because it is not placed by the content; the eighth dictionary
    // refers to it as its /SMask.
    image(3, "/ColorSpace /DeviceGray /BitsPerComponent 16 /Interpolate true");
    std::string xobjects, content;
    for (int i = 0; i < 10; ++i) {
        image(4 + i, dictionaries[i]);
        xobjects += "/Im" + std::to_string(i) + " " + std::to_string(4 + i) + " 0 R ";
    }
    // Each image is drawn five times per page. Placements are 10 wide at steps of 10, so the last
    // ends at 500, inside the page.
    for (int i = 0; i < kPerPage; ++i)
        content += "q 10 0 0 10 " + std::to_string(i * 10) + " 0 cm /Im" + std::to_string(i % 10) + " Do Q\n";
    pdf.Stream(14, content);
    pdf.Object(15, "<< /XObject << " + xobjects + ">> >>");
    for (int p = 0; p < pages; ++p)
        pdf.Object(16 + p,
                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 14 0 R /Resources 15 0 R >>");
    return pdf.Save(path);
}

// The checks of the image categories and of the compliance runs, each
// linked to a flag of its own so that it judges without a report database.
void BenchImageChecksChain(GOVTable& chain) {
    GOVImageCheck* const checks[] = {new GOVCheckImageFilters(0x80000287), new GOVCheckImageFilters(0),
                                     new GOVCheckBitsPerChannel(16),        new GOVCheckImageInterpolate(0),
                                     new GOVCheckImageAlternates(0),        new GOVCheckImageCompression(3, 2, 10)};
    // The selections go in ahead of the checks, and the operator follows the two selections it is
    // listed with; the order of the Append calls is the order of the chain.
    chain.Append(new GOVSelectImageType(2));
    chain.Append(new GOVSelectImageType(3));
    chain.Append(new GOVSelectOperator(3));
    for (GOVImageCheck* check : checks) {
        // Linked before being appended, so no check enters the chain without its flag.
        check->LinkNew();
        chain.Append(check);
    }
}

void BM_ImageChecksAgainstPdfimages(benchmark::State& state) {
    const int placements = static_cast<int>(state.range(0));
    ovbench::ScratchFolder scratch("ovbench-imagechecks");
    const std::string path = scratch.Path() + "/images.pdf";
    // The folder test comes first and short-circuits, so no file is written when there is no
    // scratch folder.
    if (scratch.Path().empty() || !BenchImageChecksWrite(path, placements)) {
        state.SkipWithError("could not write the document");
        return;
    }
    // Registered ahead of the report layer's start, and needed before the timed function can open
    // a file.
    RegisterFileLayer();
    if (!GrReportLayerStart()) {
        state.SkipWithError("the report layer does not start");
        return;
    }
    {
        // The block limits the chain's life: it is destroyed before GrReportLayerStop runs below.
        GOVTable chain;
        BenchImageChecksChain(chain);
        ovbench::CompareWithTool(
            state,
            [&] {
                GODocument document{GPathName(path.c_str())};
                GOVDefaultActor actor;
                actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
            },
            {"pdfimages", "-list", path}, "pdfimages_ms", std::to_string(placements) + " placements",
            "image checks", "pdfimages -list");
        state.counters["placements"] = placements;
        // Reading a missing counter through operator[] would insert a zero entry, so its presence
        // is tested first. 200 ms over 10,000 placements gives 20 microseconds each.
        if (state.counters.count("ours_ms"))
            state.counters["ours_us_per_placement"] = state.counters["ours_ms"] * 1000.0 / placements;
    }
    GrReportLayerStop();
    // Puts default-constructed hooks back, so benchmarks run later in the same process do not
    // inherit the ones set up here.
    SetObjectLayerHooks(GAObjectLayerHooks());
}

BENCHMARK(BM_ImageChecksAgainstPdfimages)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
