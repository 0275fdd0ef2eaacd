// The fonts of the real-world corpus against pdffonts (poppler): the kind the
// object factory decides and whether the font is embedded. For the
// composite fonts with an embedded program, the widths our "W" arrays give
// per CID against the fonts' own arrays; for embedded simple fonts, the
// outlines of their glyphs. The vertical metrics our font resource gives per
// CID against the fonts' own "W2" and "DW2", and those of the arrays we write
// for the vertical ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GAException.h"
#include "GException.h"
#include "GFException.h"
#include "GOCompositeArrayCreator.h"
#include "GOFontResource.h"
#include "GOFontTestSupport.h"
#include "GOPdffontsTestSupport.h"
#include "GOSimpleFontResource.h"
#include "GOType0FontResource.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

// The advance widths the embedded programs give the CIDs, read with fontTools
// over pikepdf, for the CIDs where our arrays and the file's own differ.
// Input lines: "file<TAB>object<TAB>cid ..."; output lines: "object cid width"
// (width "?" when the program has no such glyph).
const char* const kFontCorpusOracle = R"PY(
import sys, io
try:
    import pikepdf
    from fontTools.ttLib import TTFont
    from fontTools.cffLib import CFFFontSet
    from fontTools.misc.psCharStrings import T2WidthExtractor
except ImportError:
    sys.exit(77)
out = open(sys.argv[2], 'w')
for line in open(sys.argv[1]):
    path, num, cids = line.rstrip('\n').split('\t')
    cids = [int(c) for c in cids.split()]
    try:
        pdf = pikepdf.open(path)
        font = pdf.get_object((int(num), 0))
        d = font.DescendantFonts[0]
        fd = d.FontDescriptor
        m = d.get('/CIDToGIDMap')
        table = m.read_bytes() if isinstance(m, pikepdf.Stream) else None
        if '/FontFile2' in fd:
            f = TTFont(io.BytesIO(fd.FontFile2.read_bytes()))
            order = f.getGlyphOrder(); scale = 1000.0 / f['head'].unitsPerEm
            def width(cid):
                gid = cid if table is None else (table[2*cid] << 8 | table[2*cid+1] if 2*cid+1 < len(table) else 0)
                return f['hmtx'][order[gid]][0] * scale if 0 < gid < len(order) else None
        else:
            cff = CFFFontSet(); data = fd.FontFile3.read_bytes()
            if data[:4] == b'OTTO':
                cff = TTFont(io.BytesIO(data))['CFF '].cff
            else:
                cff.decompile(io.BytesIO(data), None)
            top = cff[cff.fontNames[0]]
            names = {}
            for gid, n in enumerate(top.charset):
                names[int(n[3:]) if n.startswith('cid') and n[3:].isdigit() else gid] = n
            def width(cid):
                n = names.get(cid)
                if n is None: return None
                cs = top.CharStrings[n]
                subrs = getattr(cs, 'subrs', None) or getattr(cs.private, 'Subrs', [])
                ext = T2WidthExtractor(subrs, cs.globalSubrs, cs.private.nominalWidthX, cs.private.defaultWidthX)
                ext.execute(cs)
                return ext.width
        for c in cids:
            w = width(c)
            out.write('%s %d %s\n' % (num, c, '?' if w is None else repr(float(w))))
    except Exception as e:
        for c in cids: out.write('%s %d ?\n' % (num, c))
)PY";

using FontCorpusEntry = gofonttest::PdffontsRow;

// The factory's kinds that pdffonts' type names stand for.
std::vector<int32_t> FontCorpusKinds(const std::string& type) {
    // The tests are prefix matches, so longer names such as "Type 1C" fall under "Type 1", which
    // accepts either of two kinds. "CID TrueType" can't be taken for "TrueType", since a prefix
    // must start at the first character.
    if (type.rfind("CID Type 0", 0) == 0) return {5};
    if (type.rfind("CID TrueType", 0) == 0) return {6};
    if (type.rfind("Type 1", 0) == 0) return {3, 1};
    if (type == "Type 3") return {2};
    if (type.rfind("TrueType", 0) == 0) return {4};
    // An empty list means the type has no counterpart here; the test then leaves the font out
    // instead of failing it.
    return {};
}

// A font's own "W" as a map from CID to width.
std::map<uint32_t, double> FontCorpusOwnWidths(const GADict& cidFont) {
    // "W" mixes two forms: a first CID with a list of widths, and a first and last CID with one
    // shared width. For example, [10 [500 600] 20 22 700] gives 10 the width 500, 11 the width
    // 600, and 20 to 22 the width 700. A CID named twice keeps the later value.
    std::map<uint32_t, double> widths;
    GAArray w;
    if (!gofont::GetArrayOf(cidFont, "W", w)) return widths;
    // The loop header has no step, because the form found decides how far to advance: 2 elements
    // for a list, 3 for a range.
    for (int32_t i = 0; i + 1 < w.GetCount();) {
        GAObject a, b;
        w.Get(a, i);
        w.Get(b, i + 1);
        // Without a number here the position in the array is lost, so reading stops and the widths
        // gathered so far are kept.
        if (a.GetType() != kGANumber) break;
        uint32_t first = static_cast<uint32_t>(GANumber(a).GetValue());
        if (b.GetType() == kGAArray) {
            GAArray list(b);
            for (int32_t k = 0; k < list.GetCount(); ++k) {
                GAObject v;
                list.Get(v, k);
                // An element that isn't a number gets no entry but still uses up its CID, so the
                // widths after it stay at their right places.
                if (v.GetType() == kGANumber) widths[first + static_cast<uint32_t>(k)] = GANumber(v).GetValue();
            }
            i += 2;
        } else {
            GAObject v;
            // A range cut off before its width is dropped.
            if (i + 2 >= w.GetCount()) break;
            w.Get(v, i + 2);
            uint32_t last = static_cast<uint32_t>(GANumber(b).GetValue());
            // The cap of 70000 is above the 65536 values a two-byte CID can take, so it doesn't
            // shorten a proper range, yet a nonsensical last CID can't fill the map without end.
            for (uint32_t c = first; c <= last && c - first < 70000; ++c) widths[c] = GANumber(v).GetValue();
            i += 3;
        }
    }
    return widths;
}

// A font's own vertical metrics, from its "W2", "DW2", "W" and "DW": what a
// CID's (w1y, vx, vy) are by the arrays' own meaning.
struct FontCorpusVertical {
    std::map<uint32_t, std::array<double, 3>> w2;  // CID to w1y, vx, vy
    // These values hold for a font that has no usable "DW2". The order is that of the "DW2" array,
    // the reverse of the triples in w2, which start with w1y.
    double dw2[2] = {880, -1000};                   // vy, w1y
    double dw = 1000;
    std::map<uint32_t, double> w;
    // hasW2 is set once the array exists, even if no entry in it can be read; hasDW2 needs two
    // numbers. Of() doesn't consult them: they only feed the counts printed at the end.
    bool hasW2 = false, hasDW2 = false;

    // An entry in "W2" wins outright. Otherwise w1y and vy come from "DW2", and vx is half the
    // CID's horizontal width, which puts the origin at the middle of the glyph. With no arrays at
    // all the result is (-1000, 500, 880); a CID of width 600 in "W" gets vx 300.
    std::array<double, 3> Of(uint32_t cid) const {
        auto v = w2.find(cid);
        if (v != w2.end()) return v->second;
        auto h = w.find(cid);
        return {dw2[1], (h != w.end() ? h->second : dw) / 2, dw2[0]};
    }
};

// Takes the widths already read by FontCorpusOwnWidths, because the default vx depends on them.
// "DW2" and "W2" are read separately, so a font lacking "W2" still returns its own defaults.
FontCorpusVertical FontCorpusOwnVertical(const GADict& cidFont, const std::map<uint32_t, double>& widths) {
    FontCorpusVertical v;
    v.w = widths;
    gofont::GetNumberOf(cidFont, "DW", v.dw);
    GAArray dw2;
    if (gofont::GetArrayOf(cidFont, "DW2", dw2) && dw2.GetCount() == 2) {
        GAObject a, b;
        dw2.Get(a, 0);
        dw2.Get(b, 1);
        // Both must be numbers before either is stored, so the defaults are replaced as a pair or
        // not at all.
        if (a.GetType() == kGANumber && b.GetType() == kGANumber) {
            v.dw2[0] = GANumber(a).GetValue();
            v.dw2[1] = GANumber(b).GetValue();
            v.hasDW2 = true;
        }
    }
    GAArray w2;
    if (!gofont::GetArrayOf(cidFont, "W2", w2)) return v;
    v.hasW2 = true;
    // Reads one number, returning false past the end of the array or on another type and leaving
    // out untouched. The index check lives here, so callers can ask for elements beyond a
    // truncated array.
    auto number = [](const GAArray& array, int32_t i, double& out) {
        GAObject o;
        if (i >= array.GetCount()) return false;
        array.Get(o, i);
        if (o.GetType() != kGANumber) return false;
        out = GANumber(o).GetValue();
        return true;
    };
    // "W2" has the same two forms as "W", with a triple (w1y, vx, vy) in place of each width. [120
    // [-900 450 880 -800 400 880] 200 202 -1000 500 880] gives 120 and 121 a triple each and 200
    // to 202 the last one. The step is 2 for a list and 5 for a range.
    for (int32_t i = 0; i + 1 < w2.GetCount();) {
        double first;
        // A negative value can't be converted to uint32_t with a defined result, so it ends the
        // reading as a missing number does.
        if (!number(w2, i, first) || first < 0) break;
        GAObject b;
        w2.Get(b, i + 1);
        if (b.GetType() == kGAArray) {
            GAArray list(b);
            // k walks the list by triples, so k / 3 is the distance from the first CID: the triple
            // at k = 3 belongs to first + 1. One or two numbers left over at the end are ignored.
            for (int32_t k = 0; k + 2 < list.GetCount(); k += 3) {
                std::array<double, 3> m;
                // A bad triple ends only this list; the outer loop goes on with the element after
                // it.
                if (!number(list, k, m[0]) || !number(list, k + 1, m[1]) || !number(list, k + 2, m[2])) break;
                v.w2[static_cast<uint32_t>(first) + static_cast<uint32_t>(k / 3)] = m;
            }
            i += 2;
        } else {
            double last;
            std::array<double, 3> m;
            // last is checked against first before the conversion below, so with first known to be
            // at least 0, last can't be negative either.
            if (!number(w2, i + 1, last) || last < first || !number(w2, i + 2, m[0]) || !number(w2, i + 3, m[1]) ||
                !number(w2, i + 4, m[2])) {
                break;
            }
            const uint32_t from = static_cast<uint32_t>(first), to = static_cast<uint32_t>(last);
            for (uint32_t c = from; c <= to && c - from < 70000; ++c) v.w2[c] = m;
            i += 5;
        }
    }
    return v;
}

// The CIDs whose vertical metrics are compared: every CID either array names.
std::vector<uint32_t> FontCorpusVerticalCIDs(const FontCorpusVertical& v) {
    // Sorting must come first, since std::unique removes only neighbouring duplicates. A font with
    // neither "W" nor "W2" gives an empty list, and none of its CIDs are compared.
    std::vector<uint32_t> cids;
    for (const auto& e : v.w) cids.push_back(e.first);
    for (const auto& e : v.w2) cids.push_back(e.first);
    std::sort(cids.begin(), cids.end());
    cids.erase(std::unique(cids.begin(), cids.end()), cids.end());
    return cids;
}

bool FontCorpusSameVertical(const std::array<double, 3>& a, const std::array<double, 3>& b, double tolerance) {
    // Each of w1y, vx and vy has to be within the tolerance by itself, so errors in two of them
    // can't cancel out.
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(a[i] - b[i]) > tolerance) return false;
    }
    return true;
}

// Fonts whose kind follows their dictionary where pdffonts follows the
// embedded program.
bool FontCorpusKindFollowsDictionary(const std::string& file, int32_t object) {
    // The descendant says CIDFontType0 but embeds a TrueType program
    // (pdffonts warns of the mismatch itself).
    return file.size() >= 13 && file.compare(file.size() - 13, 13, "issue9949.pdf") == 0 && object == 1;
}

// Adds nothing to its base, from which the test gets fFactory; it gives the suite its own name.
class GOFontCorpusTest : public gofonttest::FontTest {};

}  // namespace

// Works in two stages. The first goes through each file pdffonts can list and compares its fonts,
// failing at once on kind, embedding and vertical metrics but only collecting width differences.
// The second hands all those differences to the Python oracle in one run and fails those where the
// embedded program doesn't give our width either.
TEST_F(GOFontCorpusTest, KindsAndEmbeddingAgreeWithPdffontsAndWidthsWithTheFontsOwn) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("pdffonts")) GTEST_SKIP() << "pdffonts is not installed";
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    int32_t fontsCompared = 0, cidFontsCompared = 0, cidsCompared = 0, outlines = 0;
    int32_t verticalFontsRead = 0, verticalCIDsRead = 0, verticalFontsWritten = 0, verticalCIDsWritten = 0;
    int32_t w2Fonts = 0, dw2Fonts = 0;
    // Widths where ours and the file's differ: file, Type 0 font object, CID,
    // ours, theirs.
    struct Mismatch {
        std::string file;
        int32_t object;
        uint32_t cid;
        double ours, theirs;
    };
    // The order matters: the list is written for the oracle in this order and the answers are
    // matched to it by position.
    std::vector<Mismatch> widthMismatches;
    for (const std::string& file : files) {
        std::vector<FontCorpusEntry> fonts;
        if (!gofonttest::PdffontsList(file, fonts) || fonts.empty()) continue;
        SCOPED_TRACE(file);
        GADoc doc;
        try {
            doc = GADoc(GPathName(GString(file, GUTF8Encoding::Instance())), GBuffer(), 0);
        } catch (const GException& e) {
            continue;  // pdffonts reads files our reader refuses; those are other tests' business
        }
        for (const FontCorpusEntry& f : fonts) {
            // Fonts are fetched from the document by object number, so a row without a positive
            // one can't be looked up.
            if (f.object <= 0) continue;
            std::vector<int32_t> kinds = FontCorpusKinds(f.type);
            if (kinds.empty()) continue;
            GAObject object;
            try {
                doc.GetObject(object, f.object);
            } catch (const GException&) {
                continue;
            }
            if (!object.IsValid() || object.GetType() != kGADict) continue;
            // From here on an exception counts as a failure of this font, unlike the fetch above,
            // and the loop goes on to the next font.
            try {
            GADict dict(object);
            const int32_t kind = fFactory->GetFontKind(dict);
            EXPECT_TRUE(std::find(kinds.begin(), kinds.end(), kind) != kinds.end() ||
                        FontCorpusKindFollowsDictionary(file, f.object))
                << f.name << " (" << f.object << "): " << f.type << " but kind " << kind;
            GOFontResource* resource = fFactory->CreateFontResource(dict);
            // An ASSERT ends the whole test, which is needed because resource is dereferenced
            // right after.
            ASSERT_NE(nullptr, resource);
            GAStream fontFile;
            // Kind 2 is Type 3, whose glyphs are content streams in the font dictionary; there is
            // no font file to find.
            if (kind != 2) {
                EXPECT_EQ(f.embedded, resource->GetFontFileStream(fontFile)) << f.name << " (" << f.object << ")";
            }
            // Counted before the filters below, so the total includes fonts that aren't embedded.
            ++fontsCompared;
            if (!f.embedded || kind == 2) continue;
            if (kind == 5 || kind == 6) {
                // The cast is unchecked and relies on the factory making a GOType0FontResource for
                // kinds 5 and 6.
                auto* type0 = static_cast<GOType0FontResource*>(resource);
                GADict cidFont;
                if (!type0->GetDescendant(cidFont) || type0->GetFont().IsEmpty()) continue;
                std::map<uint32_t, double> own = FontCorpusOwnWidths(cidFont);
                // Our resource's vertical metrics against the font's own
                // arrays, read here independently of it.
                const FontCorpusVertical ownVertical = FontCorpusOwnVertical(cidFont, own);
                if (ownVertical.hasW2) ++w2Fonts;
                if (ownVertical.hasDW2) ++dw2Fonts;
                int32_t verticalMismatches = 0;
                for (uint32_t cid : FontCorpusVerticalCIDs(ownVertical)) {
                    std::array<double, 3> mine;
                    // The method's outputs come as vx, vy, w1y, while the arrays here hold w1y,
                    // vx, vy; hence the shuffled indices.
                    type0->GetVerticalMetrics(cid, mine[1], mine[2], mine[0]);
                    const std::array<double, 3> theirs = ownVertical.Of(cid);
                    // A font's fault repeats over its CIDs: its first few tell it.
                    if (!FontCorpusSameVertical(mine, theirs, 1e-9) && ++verticalMismatches <= 20) {
                        ADD_FAILURE() << f.name << " (" << f.object << ") CID " << cid << ": ours " << mine[0] << ' '
                                      << mine[1] << ' ' << mine[2] << ", the file's " << theirs[0] << ' ' << theirs[1]
                                      << ' ' << theirs[2];
                    }
                    ++verticalCIDsRead;
                }
                ++verticalFontsRead;
                // Without "W" there are no widths to compare, and the check of the written
                // vertical arrays is skipped along with them.
                if (own.empty()) continue;
                GFEncodingComposite encoding = type0->GetCompositeEncoding();
                GADict ours(doc, kGADirect);
                try {
                    GOFontResource::WriteCIDWidths(ours, encoding);
                } catch (const GFException&) {
                    // A font whose widths can't be written is left out of the comparison; caught
                    // here, the exception doesn't become a failure in the outer handler.
                    continue;
                }
                // Read our arrays back through a Type 0 font over them.
                GADict wrapper(doc, kGADirect);
                GAArray descendants(doc, kGADirect);
                descendants.Append(ours);
                wrapper.Put(GName("DescendantFonts"), descendants);
                // The wrapper holds nothing but "DescendantFonts", which is enough because the
                // lookups below go by CID and not by character code.
                GOType0FontResource check(wrapper);
                int32_t mismatches = 0;
                for (const auto& cw : own) {
                    if (encoding.GetGlyph(cw.first) == 0) continue;  // not in the program
                    double mine = check.GetWidth(cw.first);
                    // Widths may differ by up to 1, so 500.6 against 500 passes and 502 is
                    // recorded. This isn't a failure yet, as the file's own "W" may be the one
                    // that is wrong.
                    if (std::fabs(mine - cw.second) > 1 && ++mismatches <= 20) {
                        widthMismatches.push_back({file, f.object, cw.first, mine, cw.second});
                    }
                    ++cidsCompared;
                }
                ++cidFontsCompared;
                // Our "W2" and "DW2", written for vertical fonts only, read
                // back against the font's own: the same metrics per CID.
                if (encoding.GetWritingMode() == 1) {
                    int32_t writtenMismatches = 0;
                    for (uint32_t cid : FontCorpusVerticalCIDs(ownVertical)) {
                        if (encoding.GetGlyph(cid) == 0) continue;  // not in the program
                        std::array<double, 3> mine;
                        check.GetVerticalMetrics(cid, mine[1], mine[2], mine[0]);
                        const std::array<double, 3> theirs = ownVertical.Of(cid);
                        // The tolerance is 1 here, against 1e-9 for the metrics read directly,
                        // because these have gone through the arrays we write.
                        if (!FontCorpusSameVertical(mine, theirs, 1) && ++writtenMismatches <= 20) {
                            ADD_FAILURE() << f.name << " (" << f.object << ") CID " << cid << ": written " << mine[0]
                                          << ' ' << mine[1] << ' ' << mine[2] << ", the file's " << theirs[0] << ' '
                                          << theirs[1] << ' ' << theirs[2];
                        }
                        ++verticalCIDsWritten;
                    }
                    ++verticalFontsWritten;
                }
            } else {
                auto* simple = static_cast<GOSimpleFontResource*>(resource);
                if (simple->GetFont().IsEmpty()) continue;
                double firstChar = 0;
                gofont::GetNumberOf(dict, "FirstChar", firstChar);
                // Looks for the first code with a positive width and an outline, then stops, so
                // outlines counts fonts and not glyphs. A code that throws GFException is passed
                // over, and a font where no code qualifies isn't a failure.
                for (int32_t code = static_cast<int32_t>(firstChar); code < 256; ++code) {
                    std::vector<GFPathOp> ops;
                    try {
                        if (simple->GetWidth(code) > 0 && simple->GetGlyphOutline(code, ops)) {
                            // An outline has to open with a move, which sets the point its first
                            // segment starts from.
                            EXPECT_EQ(GFPathOp::kMove, ops.front().kind);
                            ++outlines;
                            break;
                        }
                    } catch (const GFException&) {
                    }
                }
            }
            } catch (const GException& e) {
                ADD_FAILURE() << f.name << " (" << f.object << "): exception " << e.GetID();
            }
        }
        // The factory is used for the whole corpus and outlives each document, so it drops what
        // belongs to this one before the document closes.
        fFactory->ForgetDocument(doc);
        doc.Close();
    }
    // A difference is the file's own when its program, read independently,
    // gives our width: its "W" disagrees with the glyphs it embeds.
    int32_t fileDisagreements = 0;
    if (!widthMismatches.empty()) {
        ovtest::ScratchDir scratch;
        const std::string python = ovtest::FindTool("/usr/bin/python3");
        // A missing interpreter fails the test here, where missing Python packages only skip it:
        // the differences are already known and would otherwise go unexplained.
        ASSERT_FALSE(python.empty()) << "widths differ and no oracle to tell whose they are";
        {
            // The inner block closes both streams, so their contents are on disk before Python
            // opens the files.
            std::ofstream script(scratch.File("oracle.py"));
            script << kFontCorpusOracle;
            std::ofstream list(scratch.File("list.txt"));
            // One line per mismatch with a single CID, though the script accepts several. Since it
            // also writes a "?" line when a font can't be read, each mismatch gets exactly one
            // line of output.
            for (const auto& m : widthMismatches) list << m.file << '\t' << m.object << '\t' << m.cid << '\n';
        }
        int status = ovtest::RunTool({python, scratch.File("oracle.py"), scratch.File("list.txt"), scratch.File("out.txt")});
        // 77 is the code the script exits with when an import fails.
        if (status == 77) GTEST_SKIP() << "pikepdf or fontTools is not installed";
        ASSERT_EQ(0, status);
        std::ifstream in(scratch.File("out.txt"));
        for (const auto& m : widthMismatches) {
            std::string num, cid, width;
            in >> num >> cid >> width;
            // "?" is ruled out first, because std::stod throws on it. If ours is 500 and "W" says
            // 520, a program width of 500.4 puts the difference down to the file, while 520 makes
            // it our failure. num and cid are read only to reach the width.
            const bool programAgrees = width != "?" && std::fabs(std::stod(width) - m.ours) <= 1;
            if (programAgrees) {
                ++fileDisagreements;
            } else {
                ADD_FAILURE() << m.file << " font " << m.object << " CID " << m.cid << ": ours " << m.ours
                              << ", the file's " << m.theirs << ", the program's " << width;
            }
        }
    }
    // The counts go into the test's report as properties and are printed below, so a drop in
    // coverage shows even when the test passes.
    RecordProperty("file_disagreements", fileDisagreements);
    RecordProperty("fonts", fontsCompared);
    RecordProperty("cidfonts", cidFontsCompared);
    RecordProperty("cids", cidsCompared);
    RecordProperty("outlines", outlines);
    RecordProperty("vertical_fonts_read", verticalFontsRead);
    RecordProperty("vertical_cids_read", verticalCIDsRead);
    RecordProperty("vertical_fonts_written", verticalFontsWritten);
    RecordProperty("vertical_cids_written", verticalCIDsWritten);
    std::printf("fonts %d, CID fonts %d, CIDs %d (%d where the file's W disagrees with its program), simple fonts "
                "with outlines %d\n",
                fontsCompared, cidFontsCompared, cidsCompared, fileDisagreements, outlines);
    std::printf("vertical metrics: %d CID fonts (%d with W2, %d with DW2), %d CIDs read; written W2 of %d vertical "
                "fonts, %d CIDs\n",
                verticalFontsRead, w2Fonts, dw2Fonts, verticalCIDsRead, verticalFontsWritten, verticalCIDsWritten);
    // Keeps the test from passing when no font at all got as far as being compared.
    EXPECT_GT(fontsCompared, 0);
}
