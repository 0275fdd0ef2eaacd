// The PDF/A font content checks over one page that pikepdf and fontTools
// made with a failing and a passing twin per rule: TrueType and CFF
// programs with right and wrong widths, TrueType encodings and cmaps,
// predefined, unknown and embedded CMaps, CIDFontType2 fonts with and
// without CIDToGIDMap, subsets with exact, short and absent CharSets and
// CIDSets, ToUnicode maps, font metadata, and codes of .notdef glyphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GOContentParser.h"
#include "GODocument.h"
#include "GOLexerTestSupport.h"
#include "GOPage.h"
#include "GOVCheckFontEncoding.h"
#include "GOVCheckFontMetadata.h"
#include "GOVCheckFontToUnicode.h"
#include "GOVCheckFontWidths.h"
#include "GOVCheckGlyphSet.h"
#include "GOVCheckInvalidCharacters.h"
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
identity = N.Identity
fonts = {
    "TTGood": truetype("TTGood"),
    "TTBadWidths": truetype("TTBadWidths", widths=[500] * 95),
    "TTDiffs": truetype("TTDiffs", encoding=pikepdf.Dictionary(BaseEncoding=N.WinAnsiEncoding, Differences=[72, N.H])),
    "TTDiffsAbsent": truetype("TTDiffsAbsent", encoding=pikepdf.Dictionary(BaseEncoding=N.WinAnsiEncoding, Differences=[81, N.Q])),
    "TTSymbolicEnc": truetype("TTSymbolicEnc", program=symbolic([(3, 0)]), flags=4),
    "TTSymbolic": truetype("TTSymbolic", program=symbolic([(3, 0)]), flags=4, encoding=None),
    "TTSymbolicTwo": truetype("TTSymbolicTwo", program=symbolic([(3, 0), (3, 1)]), flags=4, encoding=None),
    "TTMetaFiltered": truetype("TTMetaFiltered", Metadata=metadata(XMP, True)),
    "TTMetaGood": truetype("TTMetaGood", Metadata=metadata(XMP)),
    "TTMetaBad": truetype("TTMetaBad", Metadata=metadata(b"<x:xmpmeta unclosed")),
    "CFFGood": type1c("ABCDEF+CFFGood", CharSet=pikepdf.String("/H/e/l/o")),
    "CFFBadSet": type1c("ABCDEG+CFFBadSet", CharSet=pikepdf.String("/H/e/l")),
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
}
shows = {"CIDNoSet": "<00000001>", "TTDiffsAbsent": "(e)"}
content = b"BT 10 10 Td\n"
for key in fonts:
    content += b"/%s 12 Tf %s Tj\n" % (key.encode(), shows.get(key, "<0001000200030003 0004>" if key.startswith("CID") else "(Hello)").encode())
content += b"ET"
pdf.pages.append(pikepdf.Page(pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 200, 200],
    Resources=pikepdf.Dictionary(Font=pikepdf.Dictionary({"/" + k: v for k, v in fonts.items()})),
    Contents=pdf.make_stream(content))))
pdf.save(sys.argv[1])
)PY";

using Names = std::vector<std::string>;

// The font names among what was recorded ("Instances" left out).
Names GOVFontNames(const std::vector<std::string>& logged) {
    Names names;
    for (const std::string& value : logged)
        if (value.rfind("FontName=", 0) == 0) names.push_back(value.substr(9));
    return names;
}

Names Sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

class GOVPDFAFontChecksTest : public DocumentTest {
protected:
    static void SetUpTestSuite() {
        if (!govdoctest::HavePython("pikepdf, fontTools")) return;
        sScratch = new ovtest::ScratchDir();
        sFixture = sScratch->File("pdfa-fonts.pdf");
        if (ovtest::RunTool({govdoctest::kPython, "-c", kGOVPDFAFontFixture, sFixture}) != 0) sFixture.clear();
    }
    static void TearDownTestSuite() {
        delete sScratch;
        sScratch = nullptr;
    }
    void SetUp() override {
        DocumentTest::SetUp();
        if (!sScratch) GTEST_SKIP() << "needs pikepdf and fontTools";
        ASSERT_FALSE(sFixture.empty()) << "the fixture script failed";
        fPdf.reset(new GODocument{GPathName(sFixture.c_str())});
        fPage = fPdf->GetPage(0);
        ASSERT_NE(fPage.Get(), nullptr);
        GOContentParser parser;
        parser.Parse(golexertest::PageContents(fPage->GetDict()), fPage->GetResourceManager(), fContent);
    }
    // The check over the page, every object selected: the fonts reported
    // as hits and those reported as not checkable.
    std::pair<Names, Names> Run(GOVFontCheck& check) {
        check.EnableLogging(true);
        check.PrepareConfiguration();
        check.PrepareRun();
        govdoctest::ElementMarks mark(true, true), pop(false, false);
        fContent.Accept(mark);
        check.BeginPage(fPage.Get());
        fContent.Accept(check);
        fContent.Accept(pop);
        Names notCheckable;
        if (check.GetNotCheckableConfiguration())
            notCheckable = GOVFontNames(Logged(check, check.GetNotCheckableConfiguration()));
        return {GOVFontNames(Logged(check)), notCheckable};
    }

    static ovtest::ScratchDir* sScratch;
    static std::string sFixture;
    std::unique_ptr<GODocument> fPdf;
    GSharedObject<GOPage> fPage;
    govtest::GOVTestPageContent fContent;
};

ovtest::ScratchDir* GOVPDFAFontChecksTest::sScratch = nullptr;
std::string GOVPDFAFontChecksTest::sFixture;

TEST_F(GOVPDFAFontChecksTest, EachRuleReportsItsFailingTwinsOnly) {
    const struct {
        const char* label;
        std::function<GOVFontCheck*()> make;
        Names hits;
        Names notCheckable;
    } rows[] = {
        // Under predefined CMaps other than Identity the codes cannot be read.
        {"widths", [] { return new GOVCheckFontWidths(); }, {"TTBadWidths", "CIDBadWidths"}, {"CIDJapan"}},
        {"encoding 1", [] { return new GOVCheckFontEncoding(1); },
         {"TTDiffs", "TTDiffsAbsent", "TTSymbolicEnc", "TTSymbolicTwo"}, {}},
        {"encoding 3", [] { return new GOVCheckFontEncoding(3); }, {"TTDiffsAbsent", "TTSymbolicEnc"}, {}},
        {"cmap", [] { return new GOVCheckType0CMap(1); }, {"CIDMismatch", "CIDUnknownCMap", "CIDWMode"}, {}},
        {"cidtogid", [] { return new GOVCheckType2CIDToGIDMap(); }, {"CIDBadWidths"}, {}},
        {"glyph set", [] { return new GOVCheckGlyphSet(); }, {"CFFBadSet", "CFFNoSet", "CIDBadSet", "CIDNoSet"}, {}},
        {"tounicode 0", [] { return new GOVCheckFontToUnicode(0); },
         {"CFFNotdef", "CIDBadWidths", "CIDNoSet", "CIDUnknownCMap", "CIDWMode"}, {}},
        {"tounicode 1", [] { return new GOVCheckFontToUnicode(1); }, {}, {}},
        // Level 4 also refuses the U+FEFF of CIDBadSet.
        {"tounicode 4", [] { return new GOVCheckFontToUnicode(4); },
         {"CFFNotdef", "CIDBadSet", "CIDBadWidths", "CIDNoSet", "CIDUnknownCMap", "CIDWMode"}, {}},
        {"metadata", [] { return new GOVCheckFontMetadata(); }, {"TTMetaBad", "TTMetaFiltered"}, {}},
        {"notdef", [] { return new GOVCheckInvalidCharacters(1, 1, 1, 1); }, {"CFFNotdef", "CIDNoSet"},
         {"CIDJapan", "CIDMismatch", "CIDUnknownCMap"}},
        {"notdef off", [] { return new GOVCheckInvalidCharacters(0, 0, 0, 0); }, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        std::unique_ptr<GOVFontCheck> check(row.make());
        check->LinkNew();
        const auto reported = Run(*check);
        EXPECT_EQ(Sorted(reported.first), Sorted(row.hits));
        EXPECT_EQ(Sorted(reported.second), Sorted(row.notCheckable));
        EXPECT_EQ(check->HasFailed(), !row.hits.empty() || !row.notCheckable.empty());
    }
}
