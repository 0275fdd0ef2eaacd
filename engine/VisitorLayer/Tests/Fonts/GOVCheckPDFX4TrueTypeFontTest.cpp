// The PDF/X-4 rules on TrueType encodings over one page that pikepdf and
// fontTools made: symbolic programs with one and two cmap subtables, with
// and without (3,0), non-symbolic fonts with named, based and missing
// encodings; then the check over the page and its stored forms.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GOContentParser.h"
#include "GODocument.h"
#include "GOFontResource.h"
#include "GOLexerTestSupport.h"
#include "GOPage.h"
#include "GOText.h"
#include "GOVCheckPDFX4TrueTypeFont.h"
#include "GOVDeclaredVisitor.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFontFacts.h"
#include "GOVRegistry.h"
#include "GOVisitorTestSupport.h"
#include "GPathName.h"
#include "OvTestSupport.h"

namespace {

// Builds a PDF with thirteen TrueType fonts, each shown once on one page. program() cuts DejaVu
// Sans down to the glyphs of "Helo"; given a list of (platform, encoding) pairs, it replaces the
// cmap with one format 4 subtable per pair, in that order. A (3, 0) subtable gets its codes moved
// up by 0xF000, so "H" (0x48) is stored as 0xF048. Flags 4 marks a font symbolic, 32 non-symbolic,
// and an encoding of None leaves the Encoding key out altogether. The dictionary keys double as
// resource names and BaseFont names, which the table of expected verdicts uses again.
const char* const kGOVPDFX4FontFixture = R"PY(
import sys, io, pikepdf
from fontTools import subset, ttLib
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable
N = pikepdf.Name
pdf = pikepdf.new()
TTF = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
def program(tables=None):
    f = ttLib.TTFont(TTF)
    opts = subset.Options(); opts.notdef_outline = True
    s = subset.Subsetter(opts); s.populate(text="Helo"); s.subset(f)
    if tables is not None:
        glyphs = f.getBestCmap(); subs = []
        for platform, encoding in tables:
            st = CmapSubtable.newSubtable(4); st.platformID = platform; st.platEncID = encoding; st.language = 0
            base = 0xF000 if (platform, encoding) == (3, 0) else 0
            st.cmap = {base + c: g for c, g in glyphs.items()}
            subs.append(st)
        f['cmap'].tables = subs
    out = io.BytesIO(); f.save(out); return out.getvalue()
def truetype(name, flags=32, encoding=N.WinAnsiEncoding, prog=None, embedded=True):
    fd = pikepdf.Dictionary(Type=N.FontDescriptor, FontName=N("/" + name), Flags=flags,
        FontBBox=[-100, -200, 1000, 900], ItalicAngle=0, Ascent=900, Descent=-200, CapHeight=700, StemV=80)
    if embedded: fd.FontFile2 = pdf.make_stream(prog if prog is not None else program())
    d = pikepdf.Dictionary(Type=N.Font, Subtype=N.TrueType, BaseFont=N("/" + name), FirstChar=32, LastChar=126,
        Widths=[500] * 95, FontDescriptor=pdf.make_indirect(fd))
    if encoding is not None: d.Encoding = encoding
    return pdf.make_indirect(d)
based = lambda **e: pikepdf.Dictionary(BaseEncoding=N.WinAnsiEncoding, **e)
fonts = {
    "SymTwo": truetype("SymTwo", 4, None, program([(3, 1), (1, 0)])),
    "SymTwo30": truetype("SymTwo30", 4, None, program([(3, 0), (1, 0)])),
    "SymOne": truetype("SymOne", 4, None, program([(3, 1)])),
    "SymEnc": truetype("SymEnc", 4, N.WinAnsiEncoding, program([(3, 0)])),
    "SymBare": truetype("SymBare", 4, None, embedded=False),
    "SymBroken": truetype("SymBroken", 4, None, b"no font program"),
    "WinAnsi": truetype("WinAnsi"),
    "MacRoman": truetype("MacRoman", encoding=N.MacRomanEncoding),
    "Standard": truetype("Standard", encoding=N.StandardEncoding),
    "Diffs": truetype("Diffs", encoding=based(Differences=[72, N.H])),
    "Based": truetype("Based", encoding=based()),
    "OtherBase": truetype("OtherBase", encoding=pikepdf.Dictionary(BaseEncoding=N.StandardEncoding)),
    "NoEncoding": truetype("NoEncoding", encoding=None),
}
content = b"BT 10 10 Td\n" + b"".join(b"/%s 12 Tf (Hello) Tj\n" % k.encode() for k in fonts) + b"ET"
pdf.pages.append(pikepdf.Page(pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 200, 200],
    Resources=pikepdf.Dictionary(Font=pikepdf.Dictionary({"/" + k: v for k, v in fonts.items()})),
    Contents=pdf.make_stream(content))))
pdf.save(sys.argv[1])
)PY";

// The verdict of each code on the font of every text, by font name.
class GOVPDFX4FontVerdicts : public GOVDefault {
public:
    explicit GOVPDFX4FontVerdicts(int32_t code) : fCode(code) { fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAll)); }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    // The cast gives null for an element that is not text, and nothing is recorded unless a font
    // comes back. The map holds one verdict per font name, so a second text in the same font would
    // overwrite the first; the fixture shows each font once.
    void VisitElement(GOElement* object) override {
        auto* text = dynamic_cast<GOTextBase*>(object);
        GOFontResource* font = GOVFontFacts::FontOf(text);
        if (font) verdicts[govdoctest::UTF8(GOVFontFacts::ReportName(font))] =
            GOVSelectPDFX4TrueTypeFont::IsRefused(font, fCode);
    }
    std::map<std::string, bool> verdicts;

private:
    int32_t fCode;
    // The getters hand out pointers to these two members, so the visitor must outlive the walk
    // that uses them.
    GOProcessingStrategyDefault fStrategy;
    govtest::GOVTestHandler fHandler{false};
};

}  // namespace

class GOVCheckPDFX4TrueTypeFontTest : public govdoctest::DocumentTest {};

TEST_F(GOVCheckPDFX4TrueTypeFontTest, EncodingsByCodeAndCmap) {
    if (!govdoctest::HavePython("pikepdf, fontTools")) GTEST_SKIP() << "needs pikepdf and fontTools";
    // Declared before the document, so it is destroyed after it and the file's folder outlasts the
    // open document.
    ovtest::ScratchDir scratch;
    const std::string fixture = scratch.File("pdfx4-fonts.pdf");
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVPDFX4FontFixture, fixture}), 0);
    GODocument document{GPathName(fixture.c_str())};
    GSharedObject<GOPage> page = document.GetPage(0);
    // A fatal assertion, because the next lines dereference the page.
    ASSERT_NE(page.Get(), nullptr);
    govtest::GOVTestPageContent content;
    GOContentParser parser;
    // The page is parsed once; the four verdict walks below all go over this same content.
    parser.Parse(golexertest::PageContents(page->GetDict()), page->GetResourceManager(), content);
    // Code 4 (and 5), code 7, code 2.
    const std::map<std::string, std::vector<bool>> expected = {
        {"SymTwo", {true, true, false}},    {"SymTwo30", {true, false, false}}, {"SymOne", {false, false, false}},
        {"SymEnc", {true, true, false}},    {"SymBare", {false, false, false}}, {"SymBroken", {false, false, false}},
        {"WinAnsi", {false, false, false}}, {"MacRoman", {false, false, false}}, {"Standard", {true, true, false}},
        {"Diffs", {true, false, false}},    {"Based", {false, false, false}},   {"OtherBase", {true, true, false}},
        {"NoEncoding", {true, true, false}},
    };
    std::map<std::string, std::vector<bool>> found;
    // The order of the codes is the order of the columns above: each pass appends one verdict to
    // every font's vector. A fresh visitor per code keeps the maps apart. SymTwo30, for example,
    // collects true for 4, false for 7 and false for 2.
    for (int32_t code : {4, 7, 2}) {
        GOVPDFX4FontVerdicts verdicts(code);
        content.Accept(verdicts);
        for (const auto& v : verdicts.verdicts) found[v.first].push_back(v.second);
    }
    // Comparing whole maps also catches a font that was never visited or one that the table does
    // not list.
    EXPECT_EQ(found, expected);
    // Code 5 must agree with the first column, that of code 4. The lookup uses at() because the
    // table is const; a name it lacks would throw.
    GOVPDFX4FontVerdicts five(5);
    content.Accept(five);
    for (const auto& v : five.verdicts) EXPECT_EQ(v.second, expected.at(v.first)[0]) << v.first;

    // The check reports each refused text of the page.
    GOVCheckPDFX4TrueTypeFont check;
    // Linking comes before the run, as in the other tests that ask HasFailed afterwards.
    check.LinkNew();
    govdoctest::RunVisitorOverPages(check, document);
    // Seven is the number of fonts with true in the column of code 4: SymTwo, SymTwo30, SymEnc,
    // Standard, Diffs, OtherBase and NoEncoding. Code 7 refuses only five of them, so this count
    // also shows which rule the check follows.
    EXPECT_EQ(govdoctest::Logged(check).size(), 7u);
    EXPECT_TRUE(check.HasFailed());
}

TEST_F(GOVCheckPDFX4TrueTypeFontTest, StoredFormsAndPrototypes) {
    govtest::GOVTStoredAction four, seven;
    GOVSelectPDFX4TrueTypeFont(4).SaveParameters(four.values);
    GOVSelectPDFX4TrueTypeFont(7).SaveParameters(seven.values);
    // The stored version depends on the code: 4 is written as version 1 and 7 as version 2, so
    // loading has to derive the code from the version it finds.
    EXPECT_EQ(govdoctest::StoredVersions(four.values), std::vector<int32_t>({1}));
    EXPECT_EQ(govdoctest::StoredVersions(seven.values), std::vector<int32_t>({2}));
    // Starts with code 5, which neither stored form holds, so a load that changed nothing would be
    // noticed. The same object then loads the second form, which must replace what the first one
    // set.
    GOVSelectPDFX4TrueTypeFont loaded(5);
    loaded.LoadParameters(four.values);
    EXPECT_EQ(loaded.GetCode(), 4);
    loaded.LoadParameters(seven.values);
    EXPECT_EQ(loaded.GetCode(), 7);
    for (int32_t identity : {GOVCheckPDFX4TrueTypeFont::kIdentity, GOVSelectPDFX4TrueTypeFont::kIdentity}) {
        // Create hands over a new object, which the unique_ptr deletes. It must not be a
        // GOVDeclaredVisitor.
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(identity));
        ASSERT_NE(made, nullptr) << identity;
        EXPECT_EQ(dynamic_cast<GOVDeclaredVisitor*>(made.get()), nullptr) << identity;
    }
    govdoctest::ExpectPrototype(GOVCheckPDFX4TrueTypeFont::kIdentity,
                                "Check if TrueType fonts are PDF/X-4 or PDF/X-4p compliant", 0x2000u);
}
