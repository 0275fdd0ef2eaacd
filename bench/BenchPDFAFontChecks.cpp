// The widths and glyph-set checks of a PDF/A compliance run over a CID
// TrueType font of 60,000 glyphs used on 1,000 pages, beside pdffonts
// listing the same file. Each page shows 60 CIDs of its own, so the run
// meets every glyph of the font: the widths are looked up per shown CID
// (the W ranges are searched, not scanned), the CIDSet is judged once per
// run, against every CID of the program.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "BenchPdfSupport.h"
#include "GODocument.h"
#include "GOPDFXSupport.h"
#include "GOVActor.h"
#include "GOVCheckFontWidths.h"
#include "GOVCheckGlyphSet.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GPathName.h"

namespace {

// Takes the output path as argv[1] and the page count as argv[2]. One advance function fills both
// the font's metrics and the W array, at 1000 units per em, so the two agree without scaling: CID
// 699 is 899 wide and CID 700 is 200 again. CIDs equal glyph indices through the Identity map.
// CIDSet has 7501 bytes; the bit of CID 0 and the padding bits 60000 to 60007 are cleared. With
// 1000 pages each page shows 59999 // 1000 = 59 consecutive CIDs, page 0 from CID 1 and page 1
// from CID 60.
const char* const kBenchPDFAFontWriter = R"PY(
import sys, pikepdf
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
glyphs, pages = 60000, int(sys.argv[2])
names = [".notdef"] + ["g%d" % i for i in range(1, glyphs)]
fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder(names)
fb.setupCharacterMap({})
shapes = {}
for i, name in enumerate(names):
    pen = TTGlyphPen(None)
    size = 100 + i % 700
    pen.moveTo((50, 0)); pen.lineTo((50, size)); pen.lineTo((50 + size, size)); pen.lineTo((50 + size, 0)); pen.closePath()
    shapes[name] = pen.glyph()
fb.setupGlyf(shapes)
advance = lambda i: 200 + i % 700
fb.setupHorizontalMetrics({name: (advance(i), 50) for i, name in enumerate(names)})
fb.setupHorizontalHeader(ascent=900, descent=-200)
fb.setupNameTable({"familyName": "BenchCID", "styleName": "Regular"})
fb.setupOS2(); fb.setupPost()
import io
out = io.BytesIO(); fb.font.save(out)
N = pikepdf.Name
pdf = pikepdf.new()
cidset = bytearray(b"\xff" * (glyphs // 8 + 1)); cidset[0] &= 0x7F
for cid in range(glyphs, len(cidset) * 8): cidset[cid // 8] &= ~(0x80 >> (cid % 8)) & 0xFF
descriptor = pdf.make_indirect(pikepdf.Dictionary(Type=N.FontDescriptor, FontName=N("/ABCDEF+BenchCID"), Flags=4,
    FontBBox=[0, 0, 1000, 1000], ItalicAngle=0, Ascent=900, Descent=-200, CapHeight=700, StemV=80,
    FontFile2=pdf.make_stream(out.getvalue()), CIDSet=pdf.make_stream(bytes(cidset))))
cidfont = pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.CIDFontType2, BaseFont=N("/ABCDEF+BenchCID"),
    CIDSystemInfo=pikepdf.Dictionary(Registry=pikepdf.String("Adobe"), Ordering=pikepdf.String("Identity"), Supplement=0),
    FontDescriptor=descriptor, CIDToGIDMap=N.Identity, W=[1, [advance(i) for i in range(1, glyphs)]]))
font = pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type0, BaseFont=N("/ABCDEF+BenchCID"),
    Encoding=N("/Identity-H"), DescendantFonts=[cidfont]))
resources = pdf.make_indirect(pikepdf.Dictionary(Font=pikepdf.Dictionary(F1=font)))
per_page = (glyphs - 1) // pages
for p in range(pages):
    cids = "".join("%04X" % (1 + (p * per_page + k) % (glyphs - 1)) for k in range(per_page))
    content = ("BT /F1 4 Tf 10 700 Td <%s> Tj ET" % cids).encode()
    pdf.pages.append(pikepdf.Page(pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 612, 792],
        Resources=resources, Contents=pdf.make_stream(content))))
pdf.save(sys.argv[1])
)PY";

// Builds the checks, opens the file and walks every page anew on each call, so no result carries
// over between iterations. A reported font throws instead of returning a status.
void BenchPDFAFontChecksRun(const std::string& path) {
    GOPDFXSupport::GOPartialPDFXCheck cell;
    // Both checks link to this one cell, so the single HasFailed at the end answers for widths and
    // glyph set together. Declared first, it is also destroyed last, after the document and the
    // chain.
    cell.LinkNew();
    GOVTable chain;
    auto* widths = new GOVCheckFontWidths();
    widths->Link(cell);
    chain.Append(widths);
    auto* glyphSet = new GOVCheckGlyphSet();
    glyphSet->Link(cell);
    chain.Append(glyphSet);
    GODocument document{GPathName(path.c_str())};
    GOVDefaultActor actor;
    actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    // The font agrees with its dictionary: nothing may fail.
    if (cell.HasFailed()) throw std::runtime_error("the benchmark font was reported");
}

void BM_PDFAFontChecksBesidePdffonts(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    ovbench::ScratchFolder scratch("ovbench-pdfa-fonts");
    const std::string path = scratch.Path() + "/cid-font.pdf";
    // The empty folder is tested first, because path would then be /cid-font.pdf at the root and
    // the writer must not start. Writing happens before the comparison, so its cost stays out of
    // the measured work.
    if (scratch.Path().empty() ||
        !ovbench::Run({"/usr/bin/python3", "-c", kBenchPDFAFontWriter, path, std::to_string(pages)})) {
        // SkipWithError only marks the run as skipped; the return is what keeps the comparison
        // from starting without a file.
        state.SkipWithError("could not write the document (needs pikepdf and fontTools)");
        return;
    }
    ovbench::CompareWithTool(state, [&] { BenchPDFAFontChecksRun(path); }, {"pdffonts", path}, "pdffonts_ms",
                             std::to_string(pages) + " pages, one 60,000-glyph CID font", "widths and glyph set",
                             "pdffonts");
}

}  // namespace

// The argument becomes the page count handed to the writer. Iterations(3) fixes the number of runs
// instead of letting the library repeat until its minimum time is reached.
BENCHMARK(BM_PDFAFontChecksBesidePdffonts)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
