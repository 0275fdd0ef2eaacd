// Measuring the text of a large composite-font file: 100 pages of 50 texts
// of 60 glyphs in DejaVuSans embedded as a TrueType CIDFont, whose
// CIDToGIDMap runs the program's 6,253 glyphs backwards and whose ToUnicode
// map has one entry per character (5,370 entries). Three measures, each
// beside a peer run on the same file in the same process:
// - the glyph of every code through the font's composite encoding, beside
//   the old behaviour kept here: an encoding made for every call, which
//   copies the glyph map each time (Arg 1);
// - the editor font's width and box of every code, from a new font
//   manager each pass, beside pdftotext extracting the same file (its time
//   per character in a counter);
// - the code of every character of the ToUnicode map through its inverse
//   look-up, beside the old walk over every entry (Arg 1), which the map's
//   tests keep as their oracle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchPdfSupport.h"
#include "BenchPdfText.h"
#include "Font.h"
#include "FontManager.h"
#include "GADict.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GFCMapCID.h"
#include "GFCMapWalk.h"
#include "GFEncoding.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOFontResource.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GOText.h"
#include "GOTextIterator.h"
#include "GOType0FontResource.h"
#include "GPathName.h"
#include "GSharedObject.h"

namespace {

constexpr int kCompositeTextPages = 100;
constexpr char kCompositeTextProgram[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Writes the file and lists the ToUnicode entries ("code unit", hex) in the
// order of the map.
const char* const kCompositeTextScript = R"PY(
import sys
from fontTools.ttLib import TTFont
import pikepdf
from pikepdf import Name, Dictionary, Array
src, out, listing_path, pages = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
font = TTFont(src)
order = font.getGlyphOrder()
n = len(order)
unicode_of = {}
for u, g in sorted(font.getBestCmap().items()):
    if u <= 0xFFFF:
        unicode_of.setdefault(font.getGlyphID(g), u)
hmtx, upm = font['hmtx'], font['head'].unitsPerEm
gid_of = [0] + [n - cid for cid in range(1, n)]
cids = [cid for cid in range(1, n) if gid_of[cid] in unicode_of]
pdf = pikepdf.new()
glyph_map = b"".join(g.to_bytes(2, 'big') for g in gid_of)
widths = Array()
for cid in range(1, n):
    widths.append(cid)
    widths.append(Array([round(hmtx[order[gid_of[cid]]][0] * 1000 / upm)]))
lines = ["/CIDInit /ProcSet findresource begin 12 dict begin begincmap",
         "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def",
         "/CMapName /Adobe-Identity-UCS def /CMapType 2 def",
         "1 begincodespacerange <0000> <FFFF> endcodespacerange"]
with open(listing_path, 'w') as listing:
    for at in range(0, len(cids), 100):
        chunk = cids[at:at + 100]
        lines.append("%d beginbfchar" % len(chunk))
        for cid in chunk:
            lines.append("<%04X> <%04X>" % (cid, unicode_of[gid_of[cid]]))
            listing.write("%04X %04X\n" % (cid, unicode_of[gid_of[cid]]))
        lines.append("endbfchar")
lines.append("endcmap CMapName currentdict /CMap defineresource pop end end")
descriptor = pdf.make_indirect(Dictionary(Type=Name.FontDescriptor, FontName=Name.DejaVuSans, Flags=32,
    FontBBox=Array([-1021, -463, 1793, 1232]), ItalicAngle=0, Ascent=928, Descent=-236, CapHeight=729,
    StemV=80, FontFile2=pdf.make_stream(open(src, 'rb').read())))
descendant = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.CIDFontType2, BaseFont=Name.DejaVuSans,
    CIDSystemInfo=Dictionary(Registry=pikepdf.String("Adobe"), Ordering=pikepdf.String("Identity"), Supplement=0),
    FontDescriptor=descriptor, DW=1000, W=widths, CIDToGIDMap=pdf.make_stream(glyph_map)))
type0 = pdf.make_indirect(Dictionary(Type=Name.Font, Subtype=Name.Type0, BaseFont=Name.DejaVuSans,
    Encoding=Name("/Identity-H"), DescendantFonts=Array([descendant]),
    ToUnicode=pdf.make_stream("\n".join(lines).encode())))
resources = pdf.make_indirect(Dictionary(Font=Dictionary(F1=type0)))
at = 0
for page in range(pages):
    ops = []
    for line in range(50):
        codes = "".join("%04X" % cids[(at + k) % len(cids)] for k in range(60))
        at += 37
        ops.append("BT /F1 9 Tf 24 %d Td <%s> Tj ET" % (800 - 15 * line, codes))
    pdf.add_blank_page(page_size=(612, 792))
    pdf.pages[-1].Resources = resources
    pdf.pages[-1].Contents = pdf.make_stream("\n".join(ops).encode())
pdf.save(out)
)PY";

// The file, made once for the run; empty path when it could not be made.
struct CompositeTextFile {
    ovbench::ScratchFolder folder{"ovbench-compositetext"};
    std::string path;
    std::vector<gfcmapwalk::Entry> entries;

    CompositeTextFile() {
        if (folder.Path().empty()) return;
        const std::string file = folder.Path() + "/composite.pdf", listing = folder.Path() + "/tounicode.txt";
        if (!ovbench::Run({"/usr/bin/python3", "-c", kCompositeTextScript, kCompositeTextProgram, file, listing,
                           std::to_string(kCompositeTextPages)}))
            return;
        std::ifstream in(listing);
        unsigned code = 0, unit = 0;
        std::string line;
        while (std::getline(in, line))
            if (std::sscanf(line.c_str(), "%x %x", &code, &unit) == 2)
                entries.push_back({2, code, code, {static_cast<uint16_t>(unit)}});
        path = file;
    }
};

const CompositeTextFile& TheCompositeTextFile() {
    static const CompositeTextFile file;
    return file;
}

// The composite font of the file and the codes of all its texts, in order.
struct CompositeText {
    std::unique_ptr<GODocument> document;
    GOType0FontResource* font = nullptr;
    std::vector<KvelFont::CharacterCode> codes;
};

bool ReadCompositeText(const std::string& path, CompositeText& out) {
    try {
        out.document.reset(new GODocument(GPathName(path.c_str())));
        GOContextScope scope(out.document.get());
        const int32_t pages = out.document->GetPageCount();
        for (int32_t index = 0; index < pages; ++index) {
            GSharedObject<GOPage> page = out.document->GetPage(index);
            if (!page) break;
            GOContent* content = page->GetContent();
            for (int32_t i = 0; content && i < content->GetCount(); ++i) {
                auto* text = dynamic_cast<GOText*>(content->GetAt(i));
                if (!text) continue;
                if (!out.font) out.font = dynamic_cast<GOType0FontResource*>(text->GetFont());
                GOTextIterator walk(*text);
                GBuffer bytes;
                while (walk.Next()) {
                    walk.GetCodeBytes(bytes);
                    out.codes.push_back(KvelFont::CharacterCode::OfBytes(bytes.Data(), bytes.Length()));
                }
            }
        }
    } catch (const GException&) {
        return false;
    }
    return out.font && !out.codes.empty();
}

// The engine started, the file's text read and its document in context for
// the length of one benchmark; a benchmark that cannot have them is skipped.
class CompositeTextRun {
public:
    explicit CompositeTextRun(benchmark::State& state) {
        if (!fLayers.Started() || !GOInitialize()) {
            state.SkipWithError("the engine layers did not start");
            return;
        }
        fInitialized = true;
        const CompositeTextFile& file = TheCompositeTextFile();
        if (file.path.empty() || !ReadCompositeText(file.path, fText)) {
            state.SkipWithError("the file or its text was not made");
            return;
        }
        fScope.reset(new GOContextScope(fText.document.get()));
    }
    ~CompositeTextRun() {
        fScope.reset();
        fText = CompositeText();
        if (fInitialized) GOTerminate();
    }
    CompositeTextRun(const CompositeTextRun&) = delete;
    CompositeTextRun& operator=(const CompositeTextRun&) = delete;

    bool Ready() const { return static_cast<bool>(fScope); }
    const CompositeText& Text() const { return fText; }

private:
    ovbench::StartedLayers fLayers;
    bool fInitialized = false;
    CompositeText fText;
    std::unique_ptr<GOContextScope> fScope;
};

// The glyph of a code through an encoding.
uint32_t GlyphOfCode(const GFEncodingComposite& encoding, const KvelFont::CharacterCode& code,
                     std::vector<GFCMapCID::Code>& split) {
    uint32_t cid = 0;
    if (!encoding.Decode(GBuffer(code.bytes, code.length), split) || split.size() != 1 ||
        !encoding.GetCID(split[0], cid))
        return 0;
    return encoding.GetGlyph(cid);
}

void BM_CompositeGlyphsOfText(benchmark::State& state) {
    const bool old = state.range(0) != 0;
    CompositeTextRun run(state);
    if (!run.Ready()) return;
    const CompositeText& text = run.Text();
    GOType0FontResource& font = *text.font;
    // What the old encoding copied on every call.
    GBuffer glyphMap;
    GADict descendant;
    GAStream map;
    if (font.GetDescendant(descendant) && gofont::GetStreamOf(descendant, "CIDToGIDMap", map)) map.GetData(glyphMap);
    std::vector<GFCMapCID::Code> split;
    for (auto _ : state) {
        uint64_t sum = 0;
        for (const KvelFont::CharacterCode& code : text.codes) {
            if (old) {
                const GFEncodingComposite made(font.GetFont(), font.GetCMap(), glyphMap);
                sum += GlyphOfCode(made, code, split);
            } else {
                sum += GlyphOfCode(font.GetCompositeEncoding(), code, split);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["glyphs"] = static_cast<double>(text.codes.size());
    state.counters["glyph_map_bytes"] = static_cast<double>(glyphMap.Length());
    state.SetItemsProcessed(static_cast<int64_t>(text.codes.size()) * state.iterations());
}
BENCHMARK(BM_CompositeGlyphsOfText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CompositeTextMeasure(benchmark::State& state) {
    CompositeTextRun run(state);
    if (!run.Ready()) return;
    const CompositeText& text = run.Text();
    double peerSeconds = 0;
    size_t peerCharacters = 0;
    {
        ovbench::ScratchFolder scratch("ovbench-compositetext-peer");
        std::vector<KvelSys::Core::uni16string> pages;
        if (!ovbench::PdftotextPages(TheCompositeTextFile().path, scratch.Path() + "/text.txt", pages, peerSeconds,
                                     peerCharacters))
            peerCharacters = 0;
    }
    for (auto _ : state) {
        // A new manager, so that every pass reads each code once.
        KvelFont::FontManager manager;
        KvelFont::FontRef font = manager.GetFontForResource(text.font);
        int64_t sum = 0;
        for (const KvelFont::CharacterCode& code : text.codes)
            sum += font->GetGlyphWidth(code) + font->GetGlyphBBox(code).height.value;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["glyphs"] = static_cast<double>(text.codes.size());
    state.counters["pdftotext_us_per_char"] = peerCharacters ? peerSeconds * 1e6 / peerCharacters : 0;
    state.SetItemsProcessed(static_cast<int64_t>(text.codes.size()) * state.iterations());
}
BENCHMARK(BM_CompositeTextMeasure)->Unit(benchmark::kMillisecond);

void BM_ToUnicodeInverseOfText(benchmark::State& state) {
    const bool old = state.range(0) != 0;
    CompositeTextRun run(state);
    if (!run.Ready()) return;
    const std::vector<gfcmapwalk::Entry>& entries = TheCompositeTextFile().entries;
    GAStream stream;
    if (!gofont::GetStreamOf(GADict(run.Text().font->GetObject()), "ToUnicode", stream)) {
        state.SkipWithError("the file has no ToUnicode map");
        return;
    }
    GBuffer program;
    stream.GetData(program);
    const GFCMapCID map = GFCMapCID::Parse(program);
    size_t answered = 0;
    for (auto _ : state) {
        answered = 0;
        GFCMapCID::Code code{0, 0};
        for (const gfcmapwalk::Entry& entry : entries)
            answered += old ? gfcmapwalk::Inverse(entries, entry.text, code) : map.LookupInverse(entry.text, code);
        benchmark::DoNotOptimize(code);
    }
    state.counters["entries"] = static_cast<double>(entries.size());
    state.counters["answered"] = static_cast<double>(answered);
    state.SetItemsProcessed(static_cast<int64_t>(entries.size()) * state.iterations());
}
BENCHMARK(BM_ToUnicodeInverseOfText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
