// The PDF/A font content checks over a page that pikepdf and fontTools
// made with a failing and a passing twin per rule: TrueType and CFF
// programs with right and wrong widths, TrueType encodings and cmaps,
// predefined, unknown and embedded CMaps, CIDFontType2 fonts with and
// without CIDToGIDMap, subsets with exact, wider, short and absent
// CharSets and CIDSets, ToUnicode maps, font metadata, and codes of
// .notdef glyphs; and over a second page whose faulty fonts show text
// that paints nothing (rendering mode 3), alone or beside painted text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "GFFontSystem.h"
#include "GOContentParser.h"
#include "GODocument.h"
#include "GrReportDatabase.h"
#include "GOLexerTestSupport.h"
#include "GOPage.h"
#include "GOVCheckFontEmbedded.h"
#include "GOVCheckFontEncoding.h"
#include "GOVCheckFontMetadata.h"
#include "GOVCheckFontToUnicode.h"
#include "GOVCheckFontWidths.h"
#include "GOVCheckGlyphSet.h"
#include "GOVCheckInvalidCharacters.h"
#include "GOVCheckMissingCharacters.h"
#include "GOVCheckOpenTypeEmbedded.h"
#include "GOVCheckType0CMap.h"
#include "GOVCheckType2CIDToGIDMap.h"
#include "GOVDeclaredVisitor.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFontCheck.h"
#include "GOVRegistry.h"
#include "GOVisitorTestSupport.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "OvTestSupport.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;

namespace {

// The keys of `fonts` are also the BaseFont names, some behind a six-letter tag, so the tests can
// name a font by its key. Codes 1 to 4 are H, e, l, o, so the default hex string 1 2 3 3 4 shows
// "Hello". A CIDSet has one bit per CID from the high bit down: 0xF8 is 11111000 and covers CIDs 0
// to 4, while 0xF0 stops at 3 and lacks the "o" of CIDBadSet. A font added to page 1 is judged by
// each row of the table test, so its expected lists must be gone through again.
const char* const kGOVPDFAFontFixture = R"PY(
import sys, io, zlib, pikepdf
from fontTools import subset, ttLib
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable
N = pikepdf.Name
pdf = pikepdf.new()
TTF = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
OTF = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf"
def subset_font(path, text):
    font = ttLib.TTFont(path)
    opts = subset.Options(); opts.notdef_outline = True; opts.name_IDs = ['*']
    s = subset.Subsetter(opts); s.populate(text=text); s.subset(font)
    return font
def data(font):
    out = io.BytesIO(); font.save(out); return out.getvalue()
def widths_of(font):
    upem = font['head'].unitsPerEm; cmap = font.getBestCmap(); hmtx = font['hmtx']
    return [round(hmtx[cmap[c]][0] * 1000 / upem) if c in cmap else 0 for c in range(32, 127)]
def descriptor(name, flags, **entries):
    d = pikepdf.Dictionary(Type=N.FontDescriptor, FontName=N("/" + name), Flags=flags,
                           FontBBox=[-100, -200, 1000, 900], ItalicAngle=0, Ascent=900, Descent=-200,
                           CapHeight=700, StemV=80)
    for k, v in entries.items(): d[N("/" + k)] = v
    return pdf.make_indirect(d)
tt = subset_font(TTF, "Helo")
tt_data = data(tt); tt_widths = widths_of(tt)
def symbolic(tables):
    f = subset_font(TTF, "Helo"); glyphs = f.getBestCmap()
    subs = []
    for platform, encoding in tables:
        st = CmapSubtable.newSubtable(4); st.platformID = platform; st.platEncID = encoding; st.language = 0
        base = 0xF000 if (platform, encoding) == (3, 0) else 0
        st.cmap = {base + c: g for c, g in glyphs.items()}
        subs.append(st)
    f['cmap'].tables = subs
    return data(f)
def truetype(name, program=tt_data, flags=32, widths=tt_widths, encoding=N.WinAnsiEncoding, **entries):
    d = pikepdf.Dictionary(Type=N.Font, Subtype=N.TrueType, BaseFont=N("/" + name), FirstChar=32, LastChar=126,
        Widths=widths, FontDescriptor=descriptor(name, flags, FontFile2=pdf.make_stream(program), **entries))
    if encoding is not None: d.Encoding = encoding
    return pdf.make_indirect(d)
XMP = b"""<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?><x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"><rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:format>application/x-font</dc:format></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end="w"?>"""
def metadata(raw, filtered=False):
    # The writer would store a stream typed /Metadata decoded.
    s = pdf.make_stream(raw); s.Subtype = N.XML
    if filtered: s.write(zlib.compress(raw), filter=N.FlateDecode)
    else: s.Type = N.Metadata
    return s
otf = ttLib.TTFont(OTF)
def cff(text):
    f = ttLib.TTFont(OTF)
    opts = subset.Options(); opts.notdef_outline = True
    s = subset.Subsetter(opts); s.populate(text=text); s.subset(f)
    return f.getTableData("CFF "), widths_of(f)
cff_data, cff_widths = cff("Helo")
def type1c(name, encoding=N.WinAnsiEncoding, **entries):
    prog = pdf.make_stream(cff_data); prog.Subtype = N.Type1C
    return pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type1, BaseFont=N("/" + name),
        FirstChar=32, LastChar=126, Widths=cff_widths, Encoding=encoding,
        FontDescriptor=descriptor(name, 32, FontFile3=prog, **entries)))
# CIDs 1 to 4 are the glyphs of H, e, l, o of the subset program.
cid_widths = [1, [tt_widths[ord(c) - 32] for c in "Helo"]]
def to_unicode(pairs):
    body = "".join("<%04X> <%s>\n" % (c, u) for c, u in pairs)
    return pdf.make_stream(("/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
        "1 begincodespacerange <0000> <FFFF> endcodespacerange\n%d beginbfchar\n%sendbfchar\n"
        "endcmap CMapName currentdict /CMap defineresource pop end end\n" % (len(pairs), body)).encode())
HELO = [(1, "0048"), (2, "0065"), (3, "006C"), (4, "006F")]
def info(ordering):
    return pikepdf.Dictionary(Registry=pikepdf.String("Adobe"), Ordering=pikepdf.String(ordering), Supplement=0)
def composite(name, encoding=N("/Identity-H"), ordering="Identity", embedded=True, subtype=N.CIDFontType2,
              tounicode=None, base=None, **entries):
    fd = {}
    if embedded: fd["FontFile2"] = pdf.make_stream(tt_data)
    if "CIDSet" in entries: fd["CIDSet"] = pdf.make_stream(entries.pop("CIDSet"))
    cidfont = pikepdf.Dictionary(Type=N.Font, Subtype=subtype, BaseFont=N("/" + (base or name)),
        CIDSystemInfo=info(ordering), FontDescriptor=descriptor(base or name, 4, **fd))
    for k, v in entries.items(): cidfont[N("/" + k)] = v
    d = pikepdf.Dictionary(Type=N.Font, Subtype=N.Type0, BaseFont=N("/" + (base or name)), Encoding=encoding,
                           DescendantFonts=[pdf.make_indirect(cidfont)])
    if tounicode is not None: d.ToUnicode = tounicode
    return pdf.make_indirect(d)
def cmap_stream(dict_wmode, program_wmode, use=None):
    text = ("/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
            "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> def\n"
            "/CMapName /Custom-H def /WMode %d def\n" % program_wmode)
    if use: text += "/%s usecmap\n" % use
    text += ("1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
             "1 begincidrange <0000> <FFFF> 0 endcidrange\n"
             "endcmap CMapName currentdict /CMap defineresource pop end end\n")
    s = pdf.make_stream(text.encode()); s.Type = N.CMap; s.CMapName = N("/Custom-H")
    s.CIDSystemInfo = info("Identity"); s.WMode = dict_wmode
    return s
# A one-byte map that puts H in the private use area.
private_map = pdf.make_stream(b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
    b"1 begincodespacerange <00> <FF> endcodespacerange\n"
    b"4 beginbfchar\n<48> <E000>\n<65> <0065>\n<6C> <006C>\n<6F> <006F>\nendbfchar\n"
    b"endcmap CMapName currentdict /CMap defineresource pop end end\n")
def chained_cmap():
    # An embedded CMap that uses another embedded one.
    s = cmap_stream(0, 0, use="Custom-H")
    s.write(s.read_bytes().replace(b"/CMapName /Custom-H", b"/CMapName /Chained-H"))
    s.CMapName = N("/Chained-H"); s.UseCMap = cmap_stream(0, 0)
    return s
def japan_cmap():
    # An embedded CMap keyed to Adobe-Japan1 that uses a predefined one.
    s = cmap_stream(0, 0, use="UniJIS-UCS2-H")
    s.write(s.read_bytes().replace(b"(Identity)", b"(Japan1)").replace(b"/Custom-H", b"/Japan-H"))
    s.CMapName = N("/Japan-H"); s.CIDSystemInfo = info("Japan1")
    return s
identity = N.Identity
fonts = {
    "TTGood": truetype("TTGood"),
    "TTBadWidths": truetype("TTBadWidths", widths=[500] * 95),
    "TTDiffs": truetype("TTDiffs", encoding=pikepdf.Dictionary(BaseEncoding=N.WinAnsiEncoding, Differences=[72, N.H])),
    "TTDiffsAbsent": truetype("TTDiffsAbsent", encoding=pikepdf.Dictionary(BaseEncoding=N.WinAnsiEncoding, Differences=[81, N.Q])),
    "TTSymbolicEnc": truetype("TTSymbolicEnc", program=symbolic([(3, 0)]), flags=4),
    "TTSymbolic": truetype("TTSymbolic", program=symbolic([(3, 0)]), flags=4, encoding=None),
    "TTSymbolicTwo": truetype("TTSymbolicTwo", program=symbolic([(3, 0), (3, 1)]), flags=4, encoding=None),
    "TTPrivate": truetype("TTPrivate"),
    "TTPrivateActual": truetype("TTPrivateActual"),
    "TTPrivateTagged": truetype("TTPrivateTagged"),
    "TTMetaFiltered": truetype("TTMetaFiltered", Metadata=metadata(XMP, True)),
    "TTMetaGood": truetype("TTMetaGood", Metadata=metadata(XMP)),
    "TTMetaBad": truetype("TTMetaBad", Metadata=metadata(b"<x:xmpmeta unclosed")),
    "CFFGood": type1c("ABCDEF+CFFGood", CharSet=pikepdf.String("/H/e/l/o")),
    "CFFBadSet": type1c("ABCDEG+CFFBadSet", CharSet=pikepdf.String("/H/e/l")),
    "CFFWideSet": type1c("ABCDEL+CFFWideSet", CharSet=pikepdf.String("/H/W/d/e/l/o/r")),
    "CFFNoSet": type1c("ABCDEH+CFFNoSet"),
    "CFFNotdef": type1c("CFFNotdef", encoding=pikepdf.Dictionary(BaseEncoding=N.WinAnsiEncoding, Differences=[72, N("/.notdef")])),
    "CIDGood": composite("CIDGood", base="ABCDEI+CIDGood", CIDSet=bytes([0xF8]), W=cid_widths,
                         CIDToGIDMap=identity, tounicode=to_unicode(HELO)),
    "CIDBadWidths": composite("CIDBadWidths", DW=500),
    "CIDBadSet": composite("CIDBadSet", base="ABCDEJ+CIDBadSet", CIDSet=bytes([0xF0]), W=cid_widths,
                           CIDToGIDMap=identity, tounicode=to_unicode([(1, "FEFF")] + HELO[1:])),
    "CIDNoSet": composite("CIDNoSet", base="ABCDEK+CIDNoSet", W=cid_widths, CIDToGIDMap=identity),
    "CIDJapan": composite("CIDJapan", encoding=N("/UniJIS-UCS2-H"), ordering="Japan1", CIDToGIDMap=identity),
    "CIDMismatch": composite("CIDMismatch", encoding=N("/UniJIS-UCS2-H"), ordering="GB1", embedded=False,
                             subtype=N.CIDFontType0),
    "CIDUnknownCMap": composite("CIDUnknownCMap", encoding=N("/Foo-H"), embedded=False, subtype=N.CIDFontType0),
    "CIDWMode": composite("CIDWMode", encoding=cmap_stream(1, 0), W=cid_widths, CIDToGIDMap=identity),
    "CIDEmbeddedCMap": composite("CIDEmbeddedCMap", encoding=cmap_stream(0, 0), W=cid_widths, CIDToGIDMap=identity,
                                 tounicode=to_unicode(HELO)),
    "CIDChainedCMap": composite("CIDChainedCMap", encoding=chained_cmap(), W=cid_widths, CIDToGIDMap=identity,
                                tounicode=to_unicode(HELO)),
    "CIDUsesJapan": composite("CIDUsesJapan", encoding=japan_cmap(), ordering="Japan1", W=cid_widths,
                              CIDToGIDMap=identity, tounicode=to_unicode(HELO)),
}
for key in ("TTPrivate", "TTPrivateActual", "TTPrivateTagged"): fonts[key].ToUnicode = private_map
shows = {"CIDNoSet": "<00000001>", "TTDiffsAbsent": "(e)"}
# The private use character covered by an ActualText of its section, and by
# one of the structure element its section marks.
wraps = {"TTPrivateActual": (b"/Span <</ActualText (Hello)>> BDC ", b" EMC"),
         "TTPrivateTagged": (b"/Span <</MCID 0>> BDC ", b" EMC")}
content = b"BT 10 10 Td\n"
for key in fonts:
    before, after = wraps.get(key, (b"", b""))
    content += before + b"/%s 12 Tf %s Tj" % (key.encode(), shows.get(key, "<0001000200030003 0004>" if key.startswith("CID") else "(Hello)").encode()) + after + b"\n"
content += b"ET"
pdf.pages.append(pikepdf.Page(pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 200, 200],
    Resources=pikepdf.Dictionary(Font=pikepdf.Dictionary({"/" + k: v for k, v in fonts.items()})),
    Contents=pdf.make_stream(content))))
tree = pdf.make_indirect(pikepdf.Dictionary(Type=N.StructTreeRoot))
span = pdf.make_indirect(pikepdf.Dictionary(Type=N.StructElem, S=N.Span, P=tree, Pg=pdf.pages[0].obj, K=0,
                                            ActualText=pikepdf.String("Hello")))
tree.K = pikepdf.Array([span])
tree.ParentTree = pikepdf.Dictionary(Nums=[0, pikepdf.Array([span])])
pdf.Root.StructTreeRoot = tree
pdf.pages[0].obj.StructParents = 0
# Page 2: fonts shown only in rendering mode 3, and their twins shown in
# mode 3 and then painted.
def bare(name):
    return pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.TrueType, BaseFont=N("/" + name), FirstChar=32,
        LastChar=126, Widths=tt_widths, Encoding=N.WinAnsiEncoding, FontDescriptor=descriptor(name, 32)))
hidden = {"Bare": lambda n: bare(n), "Widths": lambda n: truetype(n, widths=[500] * 95),
          "NoMap": lambda n: composite(n, W=cid_widths), "Missing": lambda n: truetype(n)}
shown = {"NoMap": "<0001000200030003 0004>", "Missing": "(Q)"}
fonts = {}
invisible, painted = b"", b""
for rule, make in hidden.items():
    for use in ("Hidden", "Mixed"):
        fonts[use + rule] = make(use + rule)
        invisible += b"/%s%s 12 Tf %s Tj\n" % (use.encode(), rule.encode(), shown.get(rule, "(Hello)").encode())
    painted += b"/Mixed%s 12 Tf %s Tj\n" % (rule.encode(), shown.get(rule, "(Hello)").encode())
content = b"BT 10 10 Td 3 Tr\n" + invisible + b"0 Tr\n" + painted + b"ET"
pdf.pages.append(pikepdf.Page(pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 200, 200],
    Resources=pikepdf.Dictionary(Font=pikepdf.Dictionary({"/" + k: v for k, v in fonts.items()})),
    Contents=pdf.make_stream(content))))
pdf.save(sys.argv[1])
)PY";

// Fonts of hostile sizes, written byte by byte: as many Widths as asked
// (the test asks 10^6: 10^7 run as well, but the object layer holding the
// array then takes over a gigabyte under the sanitizers), FirstChar
// above LastChar, a W range up to 2^32, a CIDToGIDMap of three bytes, and a
// CIDSet and a ToUnicode map that decode to 64 MB each.
const char* const kGOVHostileFontFixture = R"PY(
import sys, io, zlib
from fontTools import subset, ttLib
font = ttLib.TTFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
opts = subset.Options(); opts.notdef_outline = True
s = subset.Subsetter(opts); s.populate(text="Helo"); s.subset(font)
out = io.BytesIO(); font.save(out); program = out.getvalue()
bomb = zlib.compress(b"\0" * (64 << 20), 9)
objects = {}
def stream(data, extra=b""):
    return b"<< /Length %d %s >>\nstream\n" % (len(data), extra) + data + b"\nendstream"
objects[1] = b"<< /Type /Catalog /Pages 2 0 R >>"
objects[2] = b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
objects[3] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font << "
              b"/F1 5 0 R /F2 9 0 R /F3 10 0 R >> >> >>")
objects[4] = stream(b"BT /F1 12 Tf (Hello) Tj /F2 12 Tf (Hello) Tj /F3 12 Tf <00010002000300040005> Tj ET")
objects[5] = (b"<< /Type /Font /Subtype /TrueType /BaseFont /Wide /FirstChar 32 /LastChar 126 /Widths 6 0 R "
              b"/Encoding /WinAnsiEncoding /FontDescriptor 7 0 R >>")
objects[6] = b"[" + b"500 " * int(sys.argv[2]) + b"]"
objects[7] = (b"<< /Type /FontDescriptor /FontName /Wide /Flags 32 /FontBBox [0 0 1000 1000] /ItalicAngle 0 "
              b"/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 8 0 R >>")
objects[8] = stream(program)
objects[9] = (b"<< /Type /Font /Subtype /TrueType /BaseFont /Reversed /FirstChar 200 /LastChar 100 /Widths [500] "
              b"/Encoding /WinAnsiEncoding /FontDescriptor 7 0 R >>")
objects[10] = (b"<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+Bomb /Encoding /Identity-H "
               b"/DescendantFonts [11 0 R] /ToUnicode 15 0 R >>")
objects[11] = (b"<< /Type /Font /Subtype /CIDFontType2 /BaseFont /ABCDEF+Bomb /CIDSystemInfo << /Registry (Adobe) "
               b"/Ordering (Identity) /Supplement 0 >> /W [0 4294967295 500] /CIDToGIDMap 12 0 R /FontDescriptor 13 0 R >>")
objects[12] = stream(b"\0\1\0")
objects[13] = (b"<< /Type /FontDescriptor /FontName /ABCDEF+Bomb /Flags 4 /FontBBox [0 0 1000 1000] /ItalicAngle 0 "
               b"/Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 8 0 R /CIDSet 14 0 R >>")
objects[14] = stream(bomb, b"/Filter /FlateDecode")
objects[15] = stream(bomb, b"/Filter /FlateDecode")
pdf = bytearray(b"%PDF-1.7\n")
offsets = {}
for n in sorted(objects):
    offsets[n] = len(pdf)
    pdf += b"%d 0 obj\n" % n + objects[n] + b"\nendobj\n"
xref = len(pdf)
pdf += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
for n in sorted(objects): pdf += b"%010d 00000 n \n" % offsets[n]
pdf += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
open(sys.argv[1], "wb").write(pdf)
)PY";

using Names = std::vector<std::string>;

// Whether the font system finds the CMap among the installed resources.
bool GOVInstalledCMap(const std::string& collectionAndName) {
    // The argument is a path below a folder, such as "Adobe-Japan1/UniJIS-UCS2-H", and the search
    // stops at the first folder that has it. R_OK asks for read permission, so a file that exists
    // but cannot be read counts as not installed, just as it would be of no use for reading codes.
    for (const std::string& folder : GFFontSystem::GetCMapFolders())
        if (access((folder + "/" + collectionAndName).c_str(), R_OK) == 0) return true;
    // Also the answer when the font system names no folder at all; the table test then expects the
    // results for CMaps that are not installed.
    return false;
}

// The font names among what was recorded ("Instances" left out).
Names GOVFontNames(const std::vector<std::string>& logged) {
    // Order and duplicates are kept here. Callers that compare lists sort them, and Reported()
    // puts the names into a set.
    Names names;
    // Calling rfind with start position 0 can match at the very beginning only, which makes it a
    // prefix test. The prefix is nine characters long, so "FontName=TTGood" gives "TTGood".
    for (const std::string& value : logged)
        if (value.rfind("FontName=", 0) == 0) names.push_back(value.substr(9));
    return names;
}

// Takes its list by value, so the caller's stays as it was. Sorting removes the order in which
// fonts are met on the page from the comparison but keeps duplicates: a font reported twice does
// not equal an expected list that names it once.
Names Sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// Two ways of testing share this class. Fixture tests parse one page into fContent and pass check
// after check over it with Run() or ExpectHits(). Corpus tests ask outside tools for a verdict per
// font with Oracle(), then let Compare() run the matching check over the same files. The fixture
// PDF is made once for the whole suite, while the opened document and the parsed content belong to
// a single test.
class GOVPDFAFontChecksTest : public DocumentTest {
protected:
    // Keeps two failures apart for the tests. Without the Python modules sScratch stays null and
    // the tests skip; when the script itself fails sScratch is set but sFixture is empty, and
    // OpenFixture() makes the test fail. Merging the two would let a broken script pass as a
    // skipped test.
    static void SetUpTestSuite() {
        if (!govdoctest::HavePython("pikepdf, fontTools")) return;
        sScratch = new ovtest::ScratchDir();
        sFixture = sScratch->File("pdfa-fonts.pdf");
        // The path was set before the script ran, so it has to be emptied again: an empty path is
        // how OpenFixture() learns of the failure.
        if (ovtest::RunTool({govdoctest::kPython, "-c", kGOVPDFAFontFixture, sFixture}) != 0) sFixture.clear();
    }
    // Deleting null is harmless, so this also holds when the tools were absent. The pointer is
    // reset because HaveFixtureTools() reads it as the sign that the suite was set up.
    static void TearDownTestSuite() {
        delete sScratch;
        sScratch = nullptr;
    }
    // One line of the oracle's output. Compare() knows the verdicts "hit" and "pass" and takes any
    // other as undecided. For the "tounicode" rule the last field arrives as the font's object
    // number instead, and the test of that rule replaces it with a verdict before comparing.
    struct Row {
        std::string file, rule, font, verdict;
    };

    // Says that the tools are there, not that the fixture was made; OpenFixture() tells the
    // latter. Tests ask this first, so that a machine without the tools skips them.
    static bool HaveFixtureTools() { return sScratch != nullptr; }
    // Opens a fixture page; false when the fixture script failed.
    bool OpenFixture(int32_t page = 0) {
        // A gtest ASSERT returns from a void function, which this is not. The failure is therefore
        // recorded with EXPECT and the caller is told through the result, which it wraps in
        // ASSERT_TRUE.
        EXPECT_FALSE(sFixture.empty()) << "the fixture script failed";
        if (sFixture.empty()) return false;
        // Meant for one call per test: a second reset would destroy the first document while fPage
        // still held one of its pages.
        fPdf.reset(new GODocument{GPathName(sFixture.c_str())});
        // The index counts from 0: 0 is the page with the failing and passing twins, 1 the page
        // with the text in rendering mode 3.
        fPage = fPdf->GetPage(page);
        EXPECT_NE(fPage.Get(), nullptr);
        if (!fPage.Get()) return false;
        GOContentParser parser;
        // The parser is given the page's own resource manager because the content names its fonts
        // by resource keys such as /TTGood, which mean nothing without the page's Font dictionary.
        parser.Parse(golexertest::PageContents(fPage->GetDict()), fPage->GetResourceManager(), fContent);
        return true;
    }
    static bool HaveCorpusTools() {
        // An empty corpus path means that no corpus is set up. It is tested first, so the tools
        // are not looked for when there is nothing to run them on.
        return !ovtest::CorpusDir().empty() && govdoctest::HavePython("pikepdf, fontTools") &&
               ovtest::HaveTool("mutool") && ovtest::HaveTool("pdffonts");
    }
    // The check over the page, every object selected: the fonts reported
    // as hits and those reported as not checkable.
    std::pair<Names, Names> Run(GOVFontCheck& check) {
        // Logging is turned on before anything else because the results are read back from the log
        // at the end. The two Prepare calls come before the page begins, and BeginPage() before
        // the content is visited.
        check.EnableLogging(true);
        check.PrepareConfiguration();
        check.PrepareRun();
        // The same fContent serves many checks in a row. The marking pass selects the elements
        // before the check sees them, and the pop pass after it undoes that, so the next check
        // starts from the same state. A return added between the two passes would leave the marks
        // on for the checks that follow.
        govdoctest::ElementMarks mark(true, true), pop(false, false);
        fContent.Accept(mark);
        check.BeginPage(fPage.Get());
        fContent.Accept(check);
        fContent.Accept(pop);
        Names notCheckable;
        // A check may have no configuration for fonts it cannot judge. The list then stays empty,
        // which is what ExpectHits() wants and what the table test compares with an empty
        // notCheckable.
        if (check.GetNotCheckableConfiguration())
            notCheckable = GOVFontNames(Logged(check, check.GetNotCheckableConfiguration()));
        // Logged() without a configuration gives the hits, so the pair holds hits first and not
        // checkable fonts second.
        return {GOVFontNames(Logged(check)), notCheckable};
    }

    // Each check over the page: the fonts it reports, none not checkable.
    struct HitRow {
        const char* label;
        // A function and not a finished check, so each row gets a new one just before its run and
        // no result carries over from an earlier row. The pointer it returns is owned by the
        // caller, which puts it into a unique_ptr.
        std::function<GOVFontCheck*()> make;
        Names hits;
    };
    // Both lists are sorted, so a row may name its fonts in any order. A font that could not be
    // checked fails the row even when the hits agree, so a check that gives up on a font is not
    // taken for one that passed it.
    void ExpectHits(const std::vector<HitRow>& rows) {
        for (const auto& row : rows) {
            SCOPED_TRACE(row.label);
            std::unique_ptr<GOVFontCheck> check(row.make());
            const auto reported = Run(*check);
            EXPECT_EQ(Sorted(reported.first), Sorted(row.hits));
            EXPECT_TRUE(reported.second.empty());
        }
    }

    // The rows of GOVPDFAFontOracle.py (pikepdf, fontTools and mutool).
    static std::vector<Row> Oracle(const std::vector<std::string>& files, bool programs) {
        // Each file is a plain name joined to the corpus folder, so callers with full paths must
        // cut them down first. The one caller that passes true for `programs` is the test that
        // also wants the CharSet, CIDSet, CMap and symbolic encoding rows.
        std::vector<std::string> command = {govdoctest::kPython,
                                            ovtest::SourceFile("engine/VisitorLayer/Tests/Fonts/GOVPDFAFontOracle.py")};
        if (programs) command.push_back("--programs");
        for (const std::string& file : files) command.push_back(ovtest::CorpusDir() + "/" + file);
        std::string output;
        // A failed run is recorded but does not stop here: whatever was printed is still parsed,
        // and may give no rows. Compare() expects nothing when there are no rows, so callers that
        // depend on them check for themselves that some came.
        EXPECT_EQ(ovtest::RunToolCapture(command, output), 0);
        std::vector<Row> rows;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            Row row;
            // The first three fields end at a tab and the verdict takes the rest of the line. A
            // line with fewer than four fields, such as a stray message without tabs, fails one of
            // the reads and is dropped; so is a line whose verdict is empty.
            if (std::getline(fields, row.file, '\t') && std::getline(fields, row.rule, '\t') &&
                std::getline(fields, row.font, '\t') && std::getline(fields, row.verdict))
                rows.push_back(row);
        }
        return rows;
    }
    // The fonts the check reports as hits over every page of the file.
    std::set<std::string> Reported(GOVFontCheck& check, const std::string& file) {
        // The database is made current before the document opens and, as locals die in reverse
        // order, goes after the document has closed. Each file thus has its own reports.
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GODocument document{GPathName((ovtest::CorpusDir() + "/" + file).c_str())};
        govdoctest::RunVisitorOverPages(check, document);
        const Names names = GOVFontNames(Logged(check));
        // A set, because a font may be reported more than once in a file and Compare() asks only
        // whether its name occurs.
        return std::set<std::string>(names.begin(), names.end());
    }
    // Translates the oracle's rule names into checks, which the caller owns. CharSets and CIDSets
    // are judged by one and the same check, so a run for "charset" can also report fonts that fail
    // by their CIDSet. A name not listed here falls through to the ToUnicode check, so a new rule
    // needs its own line above the last return.
    static GOVFontCheck* CheckOf(const std::string& rule) {
        if (rule == "cidtogid") return new GOVCheckType2CIDToGIDMap();
        if (rule == "charset" || rule == "cidset") return new GOVCheckGlyphSet();
        if (rule == "embedded-cmap") return new GOVCheckType0CMap(1);
        if (rule == "symbolic-encoding") return new GOVCheckFontEncoding(1);
        if (rule == "widths") return new GOVCheckFontWidths();
        // Level 4, which also refuses U+0000: mutool shows that as no character.
        return new GOVCheckFontToUnicode(4);
    }
    // Every "hit" of the oracle reported, every "pass" not (unless another
    // font of the same name may be), every report known to the oracle.
    void Compare(const std::vector<Row>& rows, const std::string& rule) {
        // The map holds pointers into `rows`, which must not change while the comparison runs.
        // Grouping by file lets the check run once per file, however many fonts the oracle lists
        // in it. When no row has the rule, nothing is compared and nothing fails.
        std::map<std::string, std::vector<const Row*>> byFile;
        for (const Row& row : rows)
            if (row.rule == rule) byFile[row.file].push_back(&row);
        for (const auto& file : byFile) {
            SCOPED_TRACE(file.first + " " + rule);
            std::unique_ptr<GOVFontCheck> check(CheckOf(rule));
            const std::set<std::string> reported = Reported(*check, file.first);
            // Fonts are matched by name, and one file can hold several of the same name with
            // different verdicts. If "Arial" has one hit and one pass, it lands in all three sets:
            // it must be reported, and the pass is not held against it because mayReport has it
            // too. An undecided verdict goes into mayReport alone, so such a font may be reported
            // or not.
            std::set<std::string> mayReport, mustReport, mustNot;
            for (const Row* row : file.second) {
                if (row->verdict != "pass") mayReport.insert(row->font);
                if (row->verdict == "hit") mustReport.insert(row->font);
                if (row->verdict == "pass") mustNot.insert(row->font);
            }
            for (const std::string& font : mustReport) EXPECT_EQ(reported.count(font), 1u) << font;
            // A name is expected to be absent from the report only if each of its rows is a pass.
            for (const std::string& font : mustNot)
                if (!mayReport.count(font)) {
                    EXPECT_EQ(reported.count(font), 0u) << font;
                }
            // The rules the oracle judges every font of.
            if (rule == "cidtogid" || rule == "widths") {
                for (const std::string& font : reported) EXPECT_TRUE(mayReport.count(font)) << font;
            }
        }
    }

    // Null until the suite is set up with the Python modules at hand. It owns the folder that
    // holds the fixture and, for one test, the hostile file.
    static ovtest::ScratchDir* sScratch;
    // Path of the fixture PDF; empty before it is made and after the script has failed.
    static std::string sFixture;
    // Declared before fPage and fContent so that it is destroyed after them: members go in reverse
    // order, and the page and the parsed content come from this document.
    std::unique_ptr<GODocument> fPdf;
    GSharedObject<GOPage> fPage;
    // What Run() visits. gtest makes a new object of this class for each test, so it starts empty
    // each time and a test parses a single page into it.
    govtest::GOVTestPageContent fContent;
};

ovtest::ScratchDir* GOVPDFAFontChecksTest::sScratch = nullptr;
std::string GOVPDFAFontChecksTest::sFixture;

TEST_F(GOVPDFAFontChecksTest, EachRuleReportsItsFailingTwinsOnly) {
    if (!HaveFixtureTools()) GTEST_SKIP() << "needs pikepdf and fontTools";
    ASSERT_TRUE(OpenFixture());
    // Under predefined CMaps other than Identity the codes are read through
    // the installed CMap resources; without them they cannot be read. The
    // codes 1 to 4 shown are control characters, which UniJIS-UCS2-H gives
    // no glyph.
    const bool installed = GOVInstalledCMap("Adobe-Japan1/UniJIS-UCS2-H");
    // Decides where the fonts with predefined CMaps are expected. For the widths of CIDJapan,
    // whose codes have to be read through UniJIS-UCS2-H, the answer is "not checkable" without the
    // resource and no report with it.
    const Names japan = installed ? Names{} : Names{"CIDJapan"};
    // CFFNotdef is a hit either way because its Differences put .notdef at code 72, the H of the
    // "Hello" it shows. So is CIDNoSet, which shows codes 0 and 1: under Identity-H code 0 is CID
    // 0, the .notdef glyph.
    const Names notdefHits = installed ? Names{"CFFNotdef", "CIDJapan", "CIDMismatch", "CIDNoSet"}
                                       : Names{"CFFNotdef", "CIDNoSet"};
    // CIDUnknownCMap stands in both lists because no installed resource can help with its encoding
    // name, /Foo-H.
    const Names notdefUnchecked =
        installed ? Names{"CIDUnknownCMap"} : Names{"CIDJapan", "CIDMismatch", "CIDUnknownCMap"};
    // Each row names the full result over page 1, so a font missing from both lists is expected to
    // pass. TTDiffsAbsent shows the rule at work: its text is only "(e)", yet both encoding rows
    // want it reported, because its Differences name Q at code 81 and the program was cut down to
    // H, e, l and o. The rule judges the Encoding, not the codes shown.
    const struct {
        const char* label;
        std::function<GOVFontCheck*()> make;
        Names hits;
        Names notCheckable;
    } rows[] = {
        {"widths", [] { return new GOVCheckFontWidths(); }, {"TTBadWidths", "CIDBadWidths"}, japan},
        {"encoding 1", [] { return new GOVCheckFontEncoding(1); },
         {"TTDiffs", "TTDiffsAbsent", "TTSymbolicEnc", "TTSymbolicTwo"}, {}},
        {"encoding 3", [] { return new GOVCheckFontEncoding(3); }, {"TTDiffsAbsent", "TTSymbolicEnc"}, {}},
        // PDF/A-2 lets a font name the predefined CMaps and a CMap use one
        // of them alone; PDF/A-1 lets a font name the identity ones alone, and
        // a CMap use another embedded one.
        {"cmap", [] { return new GOVCheckType0CMap(1); },
         {"CIDChainedCMap", "CIDMismatch", "CIDUnknownCMap", "CIDWMode"}, {}},
        {"cmap 2", [] { return new GOVCheckType0CMap(2); },
         {"CIDJapan", "CIDMismatch", "CIDUnknownCMap", "CIDUsesJapan", "CIDWMode"}, {}},
        {"cidtogid", [] { return new GOVCheckType2CIDToGIDMap(); }, {"CIDBadWidths"}, {}},
        {"glyph set", [] { return new GOVCheckGlyphSet(); }, {"CFFBadSet", "CFFNoSet", "CIDBadSet", "CIDNoSet"}, {}},
        // PDF/A-2 makes the sets optional: only wrong ones fail.
        {"glyph set optional",
         [] {
             // The setting has to be made before the check is handed out, hence the longer
             // function. It removes CFFNoSet and CIDNoSet from the hits of the row above and
             // leaves the two whose sets lack a glyph. CFFWideSet, which names W, d and r beyond
             // its program, passes in both rows.
             auto* check = new GOVCheckGlyphSet();
             check->AllowAbsentGlyphSets(true);
             return check;
         },
         {"CFFBadSet", "CIDBadSet"},
         {}},
        // A symbolic TrueType font without Encoding gives its codes no glyph
        // names: without ToUnicode they map to nothing.
        {"tounicode 0", [] { return new GOVCheckFontToUnicode(0); },
         {"CFFNotdef", "CIDBadWidths", "CIDNoSet", "CIDUnknownCMap", "CIDWMode", "TTSymbolic", "TTSymbolicTwo"}, {}},
        {"tounicode 1", [] { return new GOVCheckFontToUnicode(1); }, {}, {}},
        // Level 2 refuses the values level 4 does, and a private use
        // character that no ActualText covers.
        {"tounicode 2", [] { return new GOVCheckFontToUnicode(2); },
         {"CFFNotdef", "CIDBadSet", "CIDBadWidths", "CIDNoSet", "CIDUnknownCMap", "CIDWMode", "TTSymbolic",
          "TTSymbolicTwo", "TTPrivate"},
         {}},
        // Level 4 also refuses the U+FEFF of CIDBadSet.
        {"tounicode 4", [] { return new GOVCheckFontToUnicode(4); },
         {"CFFNotdef", "CIDBadSet", "CIDBadWidths", "CIDNoSet", "CIDUnknownCMap", "CIDWMode", "TTSymbolic",
          "TTSymbolicTwo"},
         {}},
        {"metadata", [] { return new GOVCheckFontMetadata(); }, {"TTMetaBad", "TTMetaFiltered"}, {}},
        {"notdef", [] { return new GOVCheckInvalidCharacters(1, 1, 1, 1); }, notdefHits, notdefUnchecked},
        {"notdef off", [] { return new GOVCheckInvalidCharacters(0, 0, 0, 0); }, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        std::unique_ptr<GOVFontCheck> check(row.make());
        // Called before the run in the tests that ask HasFailed() afterwards; ExpectHits() looks
        // at the font lists alone and does without it.
        check->LinkNew();
        const auto reported = Run(*check);
        EXPECT_EQ(Sorted(reported.first), Sorted(row.hits));
        EXPECT_EQ(Sorted(reported.second), Sorted(row.notCheckable));
        // A font that could not be checked makes the check fail as a hit does. In the last row,
        // with its four flags at 0, neither list has a name and the check must not have failed.
        EXPECT_EQ(check->HasFailed(), !row.hits.empty() || !row.notCheckable.empty());
    }
}

// Set as the PDF/A runs set them, the rules about fonts used for rendering
// (embedding, glyphs present, widths, CIDToGIDMap) leave out text that
// paints nothing, so a font shown only so passes; shown also painted, it is
// judged. The ToUnicode rule of PDF/A-1a holds for every font. Unset, as
// in every other run, each rule judges every text.
template <typename Check>
GOVFontCheck* GOVRenderedOnly(Check* check) {
    // Works on the check it was given and returns the same pointer, so it can wrap a `new` inside
    // a row's function without changing who owns the check. The type passed in must derive from
    // GOVFontCheck for the return to compile.
    check->LeaveOutTextThatPaintsNothing(true);
    return check;
}

TEST_F(GOVPDFAFontChecksTest, RenderingRulesLeaveOutTextThatPaintsNothing) {
    if (!HaveFixtureTools()) GTEST_SKIP() << "needs pikepdf and fontTools";
    // On page index 1 the content sets rendering mode 3, shows each font once, sets mode 0 and
    // shows the Mixed fonts again. A Hidden font thus occurs in invisible text alone, and its
    // Mixed twin, which has the same defect, in both kinds.
    ASSERT_TRUE(OpenFixture(1));
    // The first four rows expect just the Mixed twin and the later "every text" rows both, so each
    // pair of rows proves that the setting, and not the fixture, makes the difference. The
    // ToUnicode row has the setting on and still names HiddenNoMap.
    ExpectHits({
        {"embedded", [] { return GOVRenderedOnly(new GOVCheckFontEmbedded(1, 0)); }, {"MixedBare"}},
        {"missing", [] { return GOVRenderedOnly(new GOVCheckMissingCharacters()); }, {"MixedMissing"}},
        {"widths", [] { return GOVRenderedOnly(new GOVCheckFontWidths()); }, {"MixedWidths"}},
        {"cidtogid", [] { return GOVRenderedOnly(new GOVCheckType2CIDToGIDMap()); }, {"MixedNoMap"}},
        {"tounicode 0", [] { return GOVRenderedOnly(new GOVCheckFontToUnicode(0)); }, {"HiddenNoMap", "MixedNoMap"}},
        {"embedded, every text", [] { return new GOVCheckFontEmbedded(1, 0); }, {"HiddenBare", "MixedBare"}},
        {"missing, every text", [] { return new GOVCheckMissingCharacters(); }, {"HiddenMissing", "MixedMissing"}},
        {"widths, every text", [] { return new GOVCheckFontWidths(); }, {"HiddenWidths", "MixedWidths"}},
        {"cidtogid, every text", [] { return new GOVCheckType2CIDToGIDMap(); }, {"HiddenNoMap", "MixedNoMap"}},
        // A copy keeps the setting.
        {"embedded, copied",
         [] {
             // The original is a local that is gone when the function returns, so what the row
             // runs is the clone alone. Had the clone lost the setting, HiddenBare would be
             // reported as well.
             GOVCheckFontEmbedded set(1, 0);
             set.LeaveOutTextThatPaintsNothing(true);
             return static_cast<GOVFontCheck*>(set.Clone());
         },
         {"MixedBare"}},
    });
}

// The files whose fonts the rules were written for: CIDToGIDMap absent in
// ArabicCIDTrueType.pdf, issue13916.pdf and noembed-identity-2.pdf, present
// in complex_ttf_font.pdf; CharSets of issue10640.pdf and bug1539074.pdf;
// CIDSets of doc_2_3_pages.pdf, issue17730.pdf (and the subsets of others);
// the embedded CMaps of issue18117.pdf and issue9915_reduced.pdf; symbolic
// TrueType fonts with an Encoding in canvas.pdf. bug1883609.pdf's symbolic
// ArialMT with an Encoding is in no content (only in an empty field's
// resources), so text reports nothing of it.
TEST_F(GOVPDFAFontChecksTest, NamedFilesAgreeWithFontToolsAndMutool) {
    if (!HaveCorpusTools()) GTEST_SKIP() << "needs the corpus, pikepdf, fontTools, mutool and pdffonts";
    const std::vector<std::string> files = {
        "ArabicCIDTrueType.pdf", "issue13916.pdf",    "noembed-identity-2.pdf", "complex_ttf_font.pdf",
        "issue10640.pdf",        "bug1539074.pdf",    "doc_2_3_pages.pdf",      "issue17730.pdf",
        "issue18117.pdf",        "issue9915_reduced.pdf", "canvas.pdf",         "bug1883609.pdf"};
    const std::vector<Row> rows = Oracle(files, true);
    std::set<std::string> seen;
    // Rule, file and verdict are joined into one key and the font left out: what matters is that
    // the oracle found such a case in the file at all. issue10640.pdf is expected with both a hit
    // and a pass for its CharSets.
    for (const Row& row : rows) seen.insert(row.rule + " " + row.file + " " + row.verdict);
    // Guards the comparisons below. Compare() is silent about a rule or file without rows, so an
    // oracle that stopped finding these cases would otherwise let the test pass with nothing
    // compared.
    for (const char* expected : {"cidtogid ArabicCIDTrueType.pdf hit", "cidtogid issue13916.pdf hit",
                                 "cidtogid noembed-identity-2.pdf hit", "cidtogid complex_ttf_font.pdf pass",
                                 "charset issue10640.pdf hit", "charset issue10640.pdf pass", "charset bug1539074.pdf pass",
                                 "cidset doc_2_3_pages.pdf pass", "cidset issue17730.pdf pass",
                                 "embedded-cmap issue18117.pdf hit", "embedded-cmap issue9915_reduced.pdf pass",
                                 "symbolic-encoding canvas.pdf hit"})
        EXPECT_TRUE(seen.count(expected)) << expected;
    for (const char* rule : {"cidtogid", "charset", "cidset", "embedded-cmap", "symbolic-encoding"}) Compare(rows, rule);
    // Asserted directly and not through Compare(), since what is expected here is that the check
    // reports no font in the file.
    GOVCheckFontEncoding encoding(1);
    EXPECT_TRUE(Reported(encoding, "bug1883609.pdf").empty());
}

// Widths of every embedded simple TrueType font the corpus shows, against
// fontTools' hmtx: a font whose every code agrees is never reported.
TEST_F(GOVPDFAFontChecksTest, WidthsAgreeWithHmtx) {
    if (!HaveCorpusTools()) GTEST_SKIP() << "needs the corpus, pikepdf, fontTools, mutool and pdffonts";
    std::vector<std::string> files;
    // Oracle() puts the corpus folder in front of each name, so the paths are cut to what follows
    // the last slash. For a path without one, rfind gives npos, and npos + 1 wraps to 0, which
    // keeps the whole name.
    for (const std::string& path : ovtest::CorpusPdfFiles()) files.push_back(path.substr(path.rfind('/') + 1));
    const std::vector<Row> rows = Oracle(files, false);
    Compare(rows, "widths");
}

// The fonts of which `mutool trace` shows a glyph without a character
// (U+FFFD), by name without subset tag.
std::set<std::string> GOVFontsWithoutCharacters(const std::string& file) {
    // Error output is discarded so that messages cannot mix with the trace. The exit status is not
    // looked at: a file that mutool cannot trace gives no spans and so an empty set.
    std::string trace;
    ovtest::RunToolCapture({"sh", "-c", "mutool trace '" + file + "' 2>/dev/null"}, trace);
    std::set<std::string> fonts;
    std::string font;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        // A span names the font for the glyph lines after it, so the name is kept in `font` from
        // one line to the next. The two kinds of line are told apart by the else branch, so a
        // glyph is looked for only on lines that open no span.
        const size_t at = line.find("<span ");
        if (at != std::string::npos) {
            const size_t name = line.find(" font=\"", at);
            // The searched text, with its leading space and its quote, is seven characters long,
            // so the name runs from `name + 7` to the next quote. A span without the attribute
            // clears the name, so that its glyphs are not put down to the font before it.
            font = name == std::string::npos ? "" : line.substr(name + 7, line.find('"', name + 7) - name - 7);
            // A subset tag is six letters and a plus sign: "ABCDEF+Name" has the plus at index 6
            // and the name from index 7. The tag goes because the names are looked up against the
            // oracle's, which have none.
            if (font.size() > 7 && font[6] == '+') font = font.substr(7);
        } else if (line.find("<g unicode=\"\xEF\xBF\xBD\"") != std::string::npos) {
            fonts.insert(font);
        }
    }
    return fonts;
}

// Composite fonts under an Identity CMap outside the predefined character
// collections map to Unicode only through ToUnicode: the check reports
// those that pdffonts lists without one ("uni" no) and those of which
// mutool shows a glyph without a character, and no other.
TEST_F(GOVPDFAFontChecksTest, ToUnicodeAgreesWithPdffontsAndMutool) {
    if (!HaveCorpusTools()) GTEST_SKIP() << "needs the corpus, pikepdf, fontTools, mutool and pdffonts";
    std::vector<std::string> files;
    for (const std::string& path : ovtest::CorpusPdfFiles()) files.push_back(path.substr(path.rfind('/') + 1));
    std::vector<Row> rows;
    std::map<std::string, std::set<std::string>> unmapped;
    // Taken as a copy because the verdict is overwritten further down: it comes in as an object
    // number and leaves as "hit" or "pass".
    for (Row row : Oracle(files, false)) {
        if (row.rule != "tounicode") continue;
        const std::string path = ovtest::CorpusDir() + "/" + row.file;
        // A file has a row for each of its fonts, so the trace is made at its first row and kept
        // for the others.
        if (!unmapped.count(row.file)) unmapped[row.file] = GOVFontsWithoutCharacters(path);
        std::string listing;
        // Its warnings would run into the listing.
        ovtest::RunToolCapture({"sh", "-c", "pdffonts '" + path + "' 2>/dev/null"}, listing);
        std::istringstream lines(listing);
        std::string uni;
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::vector<std::string> fields;
            for (std::string word; words >> word;) fields.push_back(word);
            // Columns are counted from the end because font types such as "CID TrueType" contain
            // spaces and shift the ones before. A row ending in "yes yes no 12 0" is object 12,
            // generation 0: the number is second from the end and "uni", here "no", third. The
            // heading has a word in the number's place, so it matches no font.
            if (fields.size() > 4 && fields[fields.size() - 2] == row.verdict) uni = fields[fields.size() - 3];
        }
        // Either tool is enough for a hit. If the listing has no row for the object, `uni` stays
        // empty and the trace alone decides.
        row.verdict = uni == "no" || unmapped[row.file].count(row.font) ? "hit" : "pass";
        rows.push_back(row);
    }
    // Without a minimum, tools that printed nothing would leave no rows, and Compare() would then
    // pass without having compared a single font.
    EXPECT_GT(rows.size(), 100u);
    Compare(rows, "tounicode");
}

// Every check ends cleanly on the hostile fonts, reading no more of them
// than it needs: the widths of all three differ from the program's (the W
// range beyond any CID is dropped, so DW stands), the CIDSet names none of
// the CIDs the short CIDToGIDMap leaves, and the ToUnicode map is refused.
TEST_F(GOVPDFAFontChecksTest, HostileFontsEndCleanly) {
    if (!HaveFixtureTools()) GTEST_SKIP() << "needs pikepdf and fontTools";
    const std::string hostile = sScratch->File("hostile.pdf");
    // The last argument is the number of entries in the Widths array of the font Wide, which needs
    // 95 for its codes 32 to 126.
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVHostileFontFixture, hostile, "1000000"}), 0);
    // Opened by hand because OpenFixture() knows only the shared fixture; from here on Run() finds
    // fPage and fContent just as it does after that call.
    fPdf.reset(new GODocument{GPathName(hostile.c_str())});
    fPage = fPdf->GetPage(0);
    ASSERT_NE(fPage.Get(), nullptr);
    GOContentParser parser;
    parser.Parse(golexertest::PageContents(fPage->GetDict()), fPage->GetResourceManager(), fContent);
    // Bomb is a hit of "notdef" through its map of three bytes. A CIDToGIDMap has two bytes per
    // CID, so 00 01 gives CID 0 glyph 1 and the third byte is half an entry. The text shows CIDs 1
    // to 5, which all lie beyond the map and have no glyph. Reversed and Wide share one program
    // and differ in their code ranges and widths.
    ExpectHits({
        {"widths", [] { return new GOVCheckFontWidths(); }, {"Reversed", "Wide"}},
        {"glyph set", [] { return new GOVCheckGlyphSet(); }, {}},
        {"tounicode", [] { return new GOVCheckFontToUnicode(4); }, {"Bomb"}},
        {"cidtogid", [] { return new GOVCheckType2CIDToGIDMap(); }, {}},
        {"notdef", [] { return new GOVCheckInvalidCharacters(1, 1, 1, 1); }, {"Bomb"}},
        {"encoding", [] { return new GOVCheckFontEncoding(3); }, {}},
        {"metadata", [] { return new GOVCheckFontMetadata(); }, {}},
        {"cmap", [] { return new GOVCheckType0CMap(1); }, {}},
    });
}

// Registered under their identities in place of the declared stand-ins,
// with their arguments under keys 0, 1, ... and the editors' parameters.
TEST_F(GOVPDFAFontChecksTest, RegisteredWithTheirStoredArgumentsAndParameters) {
    // A registry can give an object for an identity without giving the real check, so three things
    // are asked: that it is no GOVDeclaredVisitor, that it is a font check, and that it carries
    // the identity it was created under.
    for (int32_t identity : {4507, 4603, 4601, 4602, 4726, 4748, 4752, 4407}) {
        SCOPED_TRACE(identity);
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(identity));
        ASSERT_TRUE(made);
        EXPECT_EQ(dynamic_cast<GOVDeclaredVisitor*>(made.get()), nullptr);
        EXPECT_NE(dynamic_cast<GOVFontCheck*>(made.get()), nullptr);
        EXPECT_EQ(made->GetIdentityCode(), identity);
    }
    // Neighbouring flags differ, so saving or loading them shifted by one place would show. The
    // check that loads them starts with four zeros, so the ones must come from the stored
    // dictionary.
    GOVCheckInvalidCharacters flags(1, 0, 1, 0);
    GOValueDict stored{GADict(Doc(), kGADirect)};
    flags.SaveParameters(stored);
    GOVCheckInvalidCharacters loaded(0, 0, 0, 0);
    loaded.LoadParameters(stored);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(loaded.GetFlag(i), i % 2 == 0 ? 1 : 0) << i;
    // Changes two flags by name and leaves two alone: 1, 0, 1, 0 becomes 0, 1, 1, 0. This ties
    // "CheckType1" to flag 0 and "CheckCompositeType1" to flag 1, and shows that applying
    // parameters does not reset the flags that were not named. The new values are asked for after
    // ApplyParameters().
    loaded.ReplaceParameter(GBuffer("CheckCompositeType1"), GValue(true));
    loaded.ReplaceParameter(GBuffer("CheckType1"), GValue(false));
    loaded.ApplyParameters();
    EXPECT_EQ(loaded.GetFlag(0), 0);
    EXPECT_EQ(loaded.GetFlag(1), 1);
    EXPECT_EQ(loaded.GetFlag(2), 1);
    EXPECT_EQ(loaded.GetFlag(3), 0);
    // Level 0 is tried as well as 4 because it is a real level and must not be stored or read as
    // "not set".
    for (int32_t level : {0, 4}) {
        GOVCheckFontEncoding encoding(level);
        GOVCheckFontToUnicode toUnicode(level);
        GOValueDict levels{GADict(Doc(), kGADirect)};
        encoding.SaveParameters(levels);
        // Starts at a value that is neither of the levels, so a read that left it untouched would
        // be noticed.
        int32_t read = -1;
        EXPECT_TRUE(levels.GetLong(0, read));
        EXPECT_EQ(read, level);
        // Made with level 2, which is not among the levels stored, so the expected value can only
        // come from LoadParameters().
        GOVCheckFontEncoding encodingLoaded(2);
        encodingLoaded.LoadParameters(levels);
        EXPECT_EQ(encodingLoaded.GetPDFALevel(), level);
        // The value 3 differs from both levels of the loop, so in each round the parameter has to
        // replace what the constructor was given.
        toUnicode.ReplaceParameter(GBuffer("PDFAVersion"), GValue(3));
        toUnicode.ApplyParameters();
        EXPECT_EQ(toUnicode.GetPDFALevel(), 3);
    }
    GOVCheckType0CMap cmap(1);
    GOValueDict mode{GADict(Doc(), kGADirect)};
    cmap.SaveParameters(mode);
    // Made with mode 0 where 1 was saved, so a load that did nothing would fail the comparison.
    GOVCheckType0CMap cmapLoaded(0);
    cmapLoaded.LoadParameters(mode);
    EXPECT_EQ(cmapLoaded.GetMode(), 1);
}

// A selected document is no hit of a font check: every compliance chain
// selects it, and a check that reported it would fail every file.
TEST_F(GOVPDFAFontChecksTest, ASelectedDocumentIsNoHit) {
    // A font check added to the compliance chains belongs in this list too, since the loop below
    // covers just the checks named here.
    std::vector<std::unique_ptr<GOVFontCheck>> checks;
    checks.emplace_back(new GOVCheckFontWidths());
    checks.emplace_back(new GOVCheckFontEncoding(1));
    checks.emplace_back(new GOVCheckType0CMap(1));
    checks.emplace_back(new GOVCheckType2CIDToGIDMap());
    checks.emplace_back(new GOVCheckGlyphSet());
    checks.emplace_back(new GOVCheckFontToUnicode(4));
    checks.emplace_back(new GOVCheckFontMetadata());
    checks.emplace_back(new GOVCheckInvalidCharacters(1, 1, 1, 1));
    checks.emplace_back(new GOVCheckFontEmbedded(1, 0));
    checks.emplace_back(new GOVCheckOpenTypeEmbedded(0));
    checks.emplace_back(new GOVCheckMissingCharacters());
    for (const auto& check : checks) {
        SCOPED_TRACE(check->GetIdentityCode());
        check->LinkNew();
        // Visits the document object itself with RunVisitor(), not its pages, so the check is
        // given no text to judge. Both the log and HasFailed() are looked at, because a check
        // could fail without having recorded a font.
        govdoctest::RunVisitor(*check, *fDocument);
        EXPECT_TRUE(Logged(*check).empty());
        EXPECT_FALSE(check->HasFailed());
    }
}
