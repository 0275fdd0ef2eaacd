// The fix of invalid characters over a page that pikepdf and fontTools
// made: an embedded TrueType subset shown with character and word spacing,
// horizontal scaling and adjustments, a Type 1 font whose Differences name
// .notdef, a composite font over CIDFontType2 that shows CID 0, and a text
// of size 0 with character spacing and a composite font whose CMap is not to
// be had; the spacing, scaling and word spacing
// set in the first text carry over to the later ones. pdftotext and pdfminer read the file
// before and after: the text loses only the removed characters and every
// other glyph keeps its origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "GADocSaveParams.h"
#include "GOContextScope.h"
#include "GOPage.h"
#include "GODocument.h"
#include "GOVChangeInvalidCharacters.h"
#include "GOVCheckInvalidCharacters.h"
#include "GOVDocumentTestSupport.h"
#include "GOVRegistry.h"
#include "GPathName.h"
#include "GrReportDatabase.h"
#include "OvTestSupport.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;

namespace {

// Creates a PDF with a Python script, runs the fix over it in memory, saves the result and
// compares the two files from outside. SetUp writes the fixture anew for each test, and Reported
// opens a file from disk and lists the fonts the matching check complains of, so it serves for the
// state before and after. The helpers below read the text and the glyph origins with external
// tools, which keeps the comparison independent of the engine's own parser. The page content has
// to be written back before the document is saved.
const char* const kGOVNotdefFixture = R"PY(
import sys, io, pikepdf
from fontTools import subset, ttLib
N = pikepdf.Name
pdf = pikepdf.new()
TTF = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
font = ttLib.TTFont(TTF)
opts = subset.Options(); opts.notdef_outline = True; opts.name_IDs = ['*']
s = subset.Subsetter(opts); s.populate(text="Helo "); s.subset(font)
out = io.BytesIO(); font.save(out); program = out.getvalue()
upem = font['head'].unitsPerEm; cmap = font.getBestCmap(); hmtx = font['hmtx']
def advance(glyph): return round(hmtx[glyph][0] * 1000 / upem)
widths = [advance(cmap[c]) if c in cmap else 0 for c in range(32, 127)]
def descriptor(name):
    return pdf.make_indirect(pikepdf.Dictionary(Type=N.FontDescriptor, FontName=N("/" + name), Flags=32,
        FontBBox=[-100, -200, 1000, 900], ItalicAngle=0, Ascent=900, Descent=-200, CapHeight=700, StemV=80,
        FontFile2=pdf.make_stream(program)))
def truetype(name, w):
    return pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.TrueType, BaseFont=N("/" + name),
        FirstChar=32, LastChar=126, Widths=w, Encoding=N.WinAnsiEncoding, FontDescriptor=descriptor(name)))
# The z, w and q of the TrueType subset have no glyph.
tt_widths = list(widths)
for c in "zwq": tt_widths[ord(c) - 32] = 480 + ord(c)
helv = [278,278,355,556,556,889,667,191,333,333,389,584,278,333,278,278] + [556] * 10 + \
       [278,278,584,584,584,556,1015] + [667] * 26 + [278,278,278,469,556,333] + [556] * 26 + [334,260,334,584]
# Not a standard name, so that every reader takes the Widths.
type1 = pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type1, BaseFont=N.NotdefSans,
    FirstChar=32, LastChar=126, Widths=helv[:95],
    Encoding=pikepdf.Dictionary(Type=N.Encoding, BaseEncoding=N.WinAnsiEncoding, Differences=[120, N("/.notdef")])))
gid = {c: font.getGlyphID(cmap[ord(c)]) for c in "Helo "}
w = [0, [600]]
for c in sorted(gid, key=lambda c: gid[c]): w += [gid[c], [advance(cmap[ord(c)])]]
tounicode = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /U def " \
    "1 begincodespacerange <0000> <FFFF> endcodespacerange %d beginbfchar <0000> <0058> " % (len(gid) + 1)
for c in gid: tounicode += "<%04X> <%04X> " % (gid[c], ord(c))
tounicode += "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end"
cidfont = pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.CIDFontType2, BaseFont=N.DejaVuCID,
    CIDSystemInfo=pikepdf.Dictionary(Registry=b"Adobe", Ordering=b"Identity", Supplement=0),
    FontDescriptor=descriptor("DejaVuCID"), CIDToGIDMap=N.Identity, DW=1000, W=w))
composite = pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type0, BaseFont=N.DejaVuCID,
    Encoding=N("/Identity-H"), DescendantFonts=[cidfont], ToUnicode=pdf.make_stream(tounicode.encode())))
# A CMap that no one has: the codes cannot be told apart.
broken = pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type0, BaseFont=N.BrokenCMap,
    Encoding=N("/NoSuchCMap-H"), DescendantFonts=[cidfont]))
def cids(text): return "".join("0000" if c == "X" else "%04X" % gid[c] for c in text)
content = ("BT /TT 12 Tf 0.5 Tc 2 Tw 90 Tz 1 0 0 1 10 150 Tm [(Hezl) -120 (lo w) 30 (lo)] TJ ET\n"
    "BT /T1 10 Tf 1 0 0 1 10 120 Tm (Hexllo x) Tj ET\n"
    "BT /C0 11 Tf 0.3 Tc 1 0 0 1 10 90 Tm [<%s> -50 <%s>] TJ ET\n"
    "BT /TZ 0 Tf 1 Tc 1 0 0 1 10 60 Tm (HqH) Tj ET\n"
    "BT /BC 11 Tf 0 Tc 1 0 0 1 10 30 Tm <00000001> Tj ET\n") % (cids("HeX"), cids("XlloX"))
pdf.pages.append(pikepdf.Page(pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 200, 200],
    Resources=pikepdf.Dictionary(Font=pikepdf.Dictionary(TT=truetype("DejaVuSub", tt_widths), T1=type1,
        C0=composite, TZ=truetype("DejaVuZero", tt_widths), BC=broken)),
    Contents=pdf.make_stream(content.encode()))))
pdf.save(sys.argv[1])
)PY";

// pdfminer's characters of the first page, one line each: the text and the
// origin of the glyph.
const char* const kGOVGlyphOrigins = R"PY(
import sys
from pdfminer.high_level import extract_pages
from pdfminer.layout import LTChar, LTContainer
def walk(item):
    if isinstance(item, LTChar):
        print("%s %.4f %.4f" % ((item.get_text() or "?").replace(" ", "_"), item.matrix[4], item.matrix[5]))
    elif isinstance(item, LTContainer):
        for child in item: walk(child)
for page in extract_pages(sys.argv[1]): walk(page)
)PY";

// The characters the fix takes out, as pdftotext and pdfminer name them.
const std::string kGOVRemoved = "zwxX";

// One glyph as the script above prints it. The text is a single token, because the script writes
// spaces as underscores and an empty text as "?"; x and y are the translation part of the glyph's
// matrix.
struct GOVNotdefGlyph {
    std::string text;
    double x, y;
};

// Gives the glyphs in the order in which pdfminer's layout tree is walked, which the comparison
// below relies on.
std::vector<GOVNotdefGlyph> GOVGlyphOrigins(const std::string& file) {
    std::string output;
    EXPECT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c", kGOVGlyphOrigins, file}, output), 0);
    std::vector<GOVNotdefGlyph> out;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        GOVNotdefGlyph g;
        // A line that does not yield all three fields, such as an empty one, is left out.
        if (fields >> g.text >> g.x >> g.y) out.push_back(g);
    }
    return out;
}

// pdftotext's text without white space.
std::string GOVPlainText(const std::string& file) {
    std::string output;
    EXPECT_EQ(ovtest::RunToolCapture({"pdftotext", file, "-"}, output), 0);
    // The cast matters for text outside ASCII: isspace is undefined for negative values, and plain
    // char may be signed.
    output.erase(std::remove_if(output.begin(), output.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }),
                 output.end());
    return output;
}

// Keeps only the font names of a log, without the nine characters of "FontName=", so
// "FontName=DejaVuSub" becomes "DejaVuSub". The names are sorted but not made unique, so a font
// logged twice would show up twice and fail a comparison.
std::vector<std::string> GOVNotdefFontNames(const std::vector<std::string>& logged) {
    std::vector<std::string> names;
    for (const std::string& value : logged)
        if (value.rfind("FontName=", 0) == 0) names.push_back(value.substr(9));
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

class GOVChangeInvalidCharactersTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // Skipping here, like a failed assertion on the next steps, keeps the test body from
        // running, so a test can count on the fixture being there. This also applies to the
        // registration test, which does not read the file.
        if (!govdoctest::HavePython("pikepdf, fontTools, pdfminer")) GTEST_SKIP() << "pikepdf, fontTools and pdfminer are needed";
        fFixture = fScratch.File("notdef.pdf");
        ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVNotdefFixture, fFixture}), 0);
    }

    std::vector<std::string> Reported(const std::string& file) {
        // Each call has a report database of its own, so hits from an earlier file cannot mix in.
        // It is declared before the document and the check and so is destroyed after them.
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GODocument document{GPathName(file.c_str())};
        GOVCheckInvalidCharacters check(1, 1, 1, 1);
        govdoctest::RunVisitorOverPages(check, document);
        return GOVNotdefFontNames(Logged(check));
    }

    ovtest::ScratchDir fScratch;
    std::string fFixture;
};

TEST_F(GOVChangeInvalidCharactersTest, RemovedCodesLeaveEveryOtherGlyphInPlace) {
    // BrokenCMap is on the page too but is not among the fonts the check reports; only the fix
    // names it, among the fonts it had to leave.
    EXPECT_EQ(Reported(fFixture), (std::vector<std::string>{"DejaVuCID", "DejaVuSub", "DejaVuZero", "NotdefSans"}));
    const std::string saved = fScratch.File("fixed.pdf");
    std::vector<std::string> fixed, left;
    {
        // The inner block ends the life of the document, the fix and their database before the
        // saved file is opened again.
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GODocument document{GPathName(fFixture.c_str())};
        GOVChangeInvalidCharacters fix;
        govdoctest::RunVisitorOverPages(fix, document);
        {
            GOContextScope scope(&document);
            // The fix changes the page's objects in memory. They are turned back into a content
            // stream here, inside a context scope, and without this step the saved file would not
            // carry the changes.
            ASSERT_TRUE(document.GetPage(0)->WriteContent(true));
        }
        fixed = GOVNotdefFontNames(Logged(fix, fix.GetFixedConfiguration()));
        // The fix logs what it left under one configuration per message, so each font is joined
        // with its message number, as in "DejaVuZero:4301095". Names are sorted only within a
        // message; the order of the messages is the one GetLeftMessages gives, and the expected
        // list below depends on it.
        for (int32_t message : fix.GetLeftMessages())
            for (const std::string& font : GOVNotdefFontNames(Logged(fix, fix.GetLeftConfiguration(message))))
                left.push_back(font + ":" + std::to_string(message));
        document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    }
    EXPECT_EQ(fixed, (std::vector<std::string>{"DejaVuCID", "DejaVuSub", "NotdefSans"}));
    // Spacing in a text of size 0 cannot be made up by an adjustment; codes
    // that a CMap does not split cannot be taken out.
    EXPECT_EQ(left, (std::vector<std::string>{"BrokenCMap:4310286", "DejaVuZero:4301095"}));
    // Of the four fonts reported at first only the one at size 0 remains, in line with what the
    // fix said it left.
    EXPECT_EQ(Reported(saved), (std::vector<std::string>{"DejaVuZero"}));
    if (ovtest::HaveTool("qpdf")) {
        std::string output;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, output), 0) << output;
    }

    // The size-0 text keeps its q; every other removed character goes. The
    // order of the lines pdftotext finds may change with the gaps.
    std::string expected = GOVPlainText(fFixture);
    // The expected text comes from the unfixed file. "Hezl", "lo w" and "lo" read as "Hezllowlo"
    // without white space, and dropping z and w leaves "Hellolo".
    expected.erase(std::remove_if(expected.begin(), expected.end(),
                                  [](char c) { return kGOVRemoved.find(c) != std::string::npos; }),
                   expected.end());
    std::string text = GOVPlainText(saved);
    // Sorting both sides compares how often each character occurs and nothing else; the places of
    // the glyphs are compared further down.
    std::sort(expected.begin(), expected.end());
    std::sort(text.begin(), text.end());
    EXPECT_EQ(text, expected);

    std::vector<GOVNotdefGlyph> before = GOVGlyphOrigins(fFixture);
    const std::vector<GOVNotdefGlyph> after = GOVGlyphOrigins(saved);
    // The whole text of a glyph is looked up in the list, which works because it is one character
    // for the removed glyphs. An empty text would count as found, but the script never prints one.
    before.erase(std::remove_if(before.begin(), before.end(),
                                [](const GOVNotdefGlyph& g) { return kGOVRemoved.find(g.text) != std::string::npos; }),
                 before.end());
    // The loop indexes both lists by the same position, so it must not start when their lengths
    // differ.
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].text, after[i].text) << i;
        // The z of the first text is 602 wide and advances (0.602 * 12 + 0.5) * 0.9 = 6.9516,
        // character spacing and scaling included. An adjustment that replaces it needs about
        // 643.67 thousandths; leaving out the spacing would move the following glyphs by 0.45. One
        // unit of adjustment is 0.0108 there, so even an error of a single unit exceeds the
        // tolerance.
        EXPECT_NEAR(before[i].x, after[i].x, 0.01) << i << " " << before[i].text;
        EXPECT_NEAR(before[i].y, after[i].y, 0.01) << i << " " << before[i].text;
    }
}

TEST_F(GOVChangeInvalidCharactersTest, FixIsRegisteredAndRunsAsAFontFix) {
    // The lookup goes by identity, and the cast below then makes sure that the prototype found
    // under it has the expected type.
    const GOVisitorBase* prototype = GOVRegistry::Find(GOVChangeInvalidCharacters::kIdentity);
    // A fatal assertion, because the pointer is dereferenced at the end of the test.
    ASSERT_NE(prototype, nullptr);
    EXPECT_NE(dynamic_cast<const GOVChangeInvalidCharacters*>(prototype), nullptr);
    EXPECT_EQ(prototype->GetFamily(), GOVisitorBase::kFamilyChange);
}
