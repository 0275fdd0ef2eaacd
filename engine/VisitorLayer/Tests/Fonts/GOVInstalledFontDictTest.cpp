// Font resources made from installed programs by the object factory, over
// the font layer's dictionary builders: a page of a pikepdf fixture gets
// them in place of its unembedded fonts, and the saved file is read by
// pdffonts, pdftotext, pdftoppm and qpdf.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADocSaveParams.h"
#include "GFFont.h"
#include "GODocument.h"
#include "GOVChangeEmbedFont.h"
#include "GOVCheckGlyphSet.h"
#include "GrReportDatabase.h"
#include "GOFontResource.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOType0FontResource.h"
#include "GORenderTestSupport.h"
#include "GOVDocumentTestSupport.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

using govdoctest::DocumentTest;

namespace {

// Two pages alike but for the fonts: "before.pdf" shows "Hello world" in
// the unembedded DejaVuSans, Helvetica, then DejaVuSans again, row by row;
// "fonts.pdf" names fonts F1 to F6 that the test makes, the composite ones
// (F3, F4) showing the glyph numbers of the text.
const char* const kGOVInstalledFontFixture = R"PY(
import sys, pikepdf
from fontTools import ttLib
N = pikepdf.Name
TTF = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
tt = ttLib.TTFont(TTF); cmap = tt.getBestCmap()
upem = tt['head'].unitsPerEm; hmtx = tt['hmtx']
widths = [round(hmtx[cmap[c]][0] * 1000 / upem) if c in cmap else 0 for c in range(32, 127)]
gids = "".join("%04X" % tt.getGlyphID(cmap[ord(c)]) for c in "Hello world")
def page(pdf, fonts, rows):
    content = b"BT 14 TL 10 180 Td "
    for name, shown in rows: content += b"/%s 14 Tf %s Tj T* " % (name.encode(), shown)
    content += b"ET"
    pdf.pages.append(pikepdf.Page(pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 200, 200],
        Resources=pikepdf.Dictionary(Font=pikepdf.Dictionary(fonts)), Contents=pdf.make_stream(content))))
def dejavu(pdf):
    return pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.TrueType, BaseFont=N.DejaVuSans,
        FirstChar=32, LastChar=126, Widths=widths, Encoding=N.WinAnsiEncoding,
        FontDescriptor=pdf.make_indirect(pikepdf.Dictionary(Type=N.FontDescriptor, FontName=N.DejaVuSans,
            Flags=32, FontBBox=[-1021, -463, 1793, 1232], ItalicAngle=0, Ascent=928, Descent=-236,
            CapHeight=729, StemV=80))))
before = pikepdf.new()
helvetica = before.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type1, BaseFont=N.Helvetica,
                                                    Encoding=N.WinAnsiEncoding))
d = dejavu(before)
hello = b"(Hello world)"
page(before, {"/D": d, "/H": helvetica}, [("D", hello), ("D", hello), ("D", hello), ("D", hello), ("H", hello),
                                          ("D", hello)])
before.save(sys.argv[1])
after = pikepdf.new()
placeholder = dejavu(after)
hexed = b"<" + gids.encode() + b">"
page(after, {"/F%d" % i: placeholder for i in range(1, 7)},
     [("F1", hello), ("F2", hello), ("F3", hexed), ("F4", hexed), ("F5", hello), ("F6", hello)])
after.save(sys.argv[2])
)PY";

}  // namespace

class GOVInstalledFontDictTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        if (!govdoctest::HavePython("pikepdf, fontTools")) GTEST_SKIP() << "needs pikepdf and fontTools";
        fBefore = fScratch.File("before.pdf");
        fFonts = fScratch.File("fonts.pdf");
        ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVInstalledFontFixture, fBefore, fFonts}), 0);
    }

    ovtest::ScratchDir fScratch;
    std::string fBefore, fFonts;
};

// Fonts by name: DejaVuSans named (F1), embedded as a subset of a simple
// font (F2), embedded whole (F3) and as a subset (F4) of a composite font;
// the CFF program of Helvetica's stand-in embedded as a subset (F5); and
// DejaVuSans by description (F6).
TEST_F(GOVInstalledFontDictTest, FontsMadeFromInstalledProgramsShowTheirText) {
    const std::string saved = fScratch.File("made.pdf");
    {
        GODocument document{GPathName(fFonts.c_str())};
        GOContextScope scope(&document);
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        ASSERT_NE(factory, nullptr);
        const GADoc doc = document.GetGADoc();
        const GString text("Hello world");
        GTable<int32_t> simpleTrueType;
        simpleTrueType.Append(4);
        GTable<int32_t> simpleType1;
        simpleType1.Append(3);
        std::map<std::string, GOFontResource*> made;
        made["F1"] = factory->CreateFontResourceByName(GString("DejaVuSans"), doc, 1, text, &simpleTrueType, 0, false);
        made["F2"] = factory->CreateFontResourceByName(GString("DejaVuSans"), doc, 3, text, &simpleTrueType, 0, false);
        made["F3"] = factory->CreateFontResourceByName(GString("DejaVuSans"), doc, 2, text, nullptr, 0, false);
        made["F4"] = factory->CreateFontResourceByName(GString("DejaVuSans"), doc, 3, text, nullptr, 0, false);
        made["F5"] = factory->CreateFontResourceByName(GString("NimbusSans-Regular"), doc, 3, text, &simpleType1, 0, false);
        made["F6"] = factory->CreateFontResourceFromDescription(GString("DejaVuSans"), 4, doc);
        GSharedObject<GOPage> page = document.GetPage(0);
        GADict resources, fonts;
        page->GetDict().GetDict(resources, GName("Resources"));
        resources.GetDict(fonts, GName("Font"));
        for (const auto& entry : made) {
            ASSERT_NE(entry.second, nullptr) << entry.first;
            fonts.Put(GName(entry.first.c_str()), entry.second->GetObject());
        }
        document.GetGADoc().Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    }
    if (ovtest::HaveTool("qpdf")) {
        std::string output;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, output), 0) << output;
    }
    if (ovtest::HaveTool("pdffonts")) {
        std::string listing;
        ASSERT_EQ(ovtest::RunToolCapture({"pdffonts", saved}, listing), 0);
        std::istringstream lines(listing);
        std::vector<std::string> rows;
        int32_t index = 0;
        for (std::string line; std::getline(lines, line); ++index) {
            if (index < 2 || line.size() < 37) continue;
            std::istringstream words(line.substr(37));
            std::vector<std::string> all;
            for (std::string w; words >> w;) all.push_back(w);
            ASSERT_GE(all.size(), 5u) << line;
            const bool tagged = line.size() > 7 && line[6] == '+';
            rows.push_back(all[all.size() - 6] + " " + all[all.size() - 5] + " " + all[all.size() - 4] +
                           (tagged ? " tagged" : ""));
        }
        // encoding column, emb, sub: named, simple subset, composite whole,
        // composite subset, Helvetica subset, by description.
        EXPECT_EQ(rows, (std::vector<std::string>{"Custom no no", "Custom yes yes tagged", "Identity-H yes no",
                                                  "Identity-H yes yes tagged", "Custom yes yes tagged",
                                                  "Custom no no"}));
    }
    // The text reads as it was written, through the ToUnicode maps.
    if (ovtest::HaveTool("pdftotext")) {
        std::string text;
        ASSERT_EQ(ovtest::RunToolCapture({"pdftotext", saved, "-"}, text), 0);
        std::string expected;
        for (int32_t row = 0; row < 6; ++row) expected += "Hello world\n";
        EXPECT_EQ(text.substr(0, expected.size()), expected);
    }
    // Every row draws as the unembedded fonts the new ones stand for.
    if (ovtest::HaveTool("pdftoppm")) {
        gorendertest::Pnm before, after;
        std::string messages;
        ASSERT_TRUE(gorendertest::RenderPage(fBefore, 1, fScratch.File("b"), before, &messages));
        ASSERT_TRUE(gorendertest::RenderPage(saved, 1, fScratch.File("a"), after, &messages));
        if (!gorendertest::RenderingVaries(messages)) {
            EXPECT_EQ(gorendertest::DifferingPixels(before, after), 0);
        }
    }
}

// Composite fonts made from CFF programs: a CID-keyed OpenType font (its
// glyphs not at their CIDs) in place of the same program embedded whole by
// pikepdf, and the name-keyed CFF program of an OpenType font, each
// embedded whole (mode 2) and as a subset (mode 3). pdffonts lists them
// embedded and, for mode 3, subset; the CID-keyed ones draw as pikepdf's
// page does, the OpenType ones draw alike whole and subset; qpdf finds the
// files sound, Ghostscript and MuPDF draw them without complaint, the
// glyph-set check passes, and pdftotext reads the name-keyed one's text.
namespace {

// A page showing the glyphs of "Hello" of an OpenType file by glyph number
// through a placeholder font F1.
const char* const kGOVCompositeCFFFixture = R"PY(
import sys, pikepdf
from fontTools.ttLib import TTFont
N = pikepdf.Name
font = TTFont(sys.argv[2]); cmap = font.getBestCmap()
shown = "".join("%04X" % font.getGlyphID(cmap[ord(c)]) for c in "Hello").encode()
pdf = pikepdf.new()
placeholder = pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type1, BaseFont=N.Helvetica))
pdf.pages.append(pikepdf.Page(pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 200, 60],
    Resources=pikepdf.Dictionary(Font=pikepdf.Dictionary(F1=placeholder)),
    Contents=pdf.make_stream(b"BT /F1 24 Tf 10 20 Td <" + shown + b"> Tj ET"))))
pdf.save(sys.argv[1])
)PY";

}  // namespace

TEST_F(GOVInstalledFontDictTest, CompositeFontsOverCFFProgramsAreEmbeddedWholeAndAsSubsets) {
    const std::string script = ovtest::SourceFile("tests/support/OvCIDFontFixtures.py");
    const std::string cidFont = fScratch.File("cid.otf"), cidPage = fScratch.File("cid-page.pdf");
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, script, "otf", cidFont}), 0);
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, script, "pdf", cidPage, cidFont, "1"}), 0);
    const std::string nimbus = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
    const bool haveNimbus = std::ifstream(nimbus).good();
    const std::string nimbusPage = fScratch.File("nimbus-page.pdf");
    if (haveNimbus) {
        ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVCompositeCFFFixture, nimbusPage, nimbus}), 0);
    }
    // The characters the CID-keyed font maps to CIDs 1, 3, 10, 20 and 1000,
    // which the page shows.
    const GString cidText(std::string(u8"\u3041\u3043\u3044\u3047\u3049"), GUTF8Encoding::Instance());
    struct Case {
        std::string program, page, saved;
        GString text;
        int32_t mode;
        // pdffonts: type, emb, sub, and whether the name is tagged.
        std::string listed;
    };
    std::vector<Case> cases = {
        {cidFont, cidPage, "cid-whole.pdf", cidText, 2, "CID Type 0C yes no"},
        {cidFont, cidPage, "cid-subset.pdf", cidText, 3, "CID Type 0C yes yes tagged"},
    };
    if (haveNimbus) {
        cases.push_back({nimbus, nimbusPage, "ot-whole.pdf", GString("Hello"), 2, "CID Type 0C (OT) yes no"});
        cases.push_back({nimbus, nimbusPage, "ot-subset.pdf", GString("Hello"), 3, "CID Type 0C (OT) yes yes tagged"});
    }
    // pdffonts' row of the only font: type, emb, sub, and whether the name
    // is tagged.
    const auto listed = [](const std::string& file) {
        std::string listing;
        EXPECT_EQ(ovtest::RunToolCapture({"pdffonts", file}, listing), 0);
        std::istringstream lines(listing);
        std::string line;
        for (int32_t i = 0; i < 3; ++i) std::getline(lines, line);
        if (line.size() < 70) return listing;
        std::istringstream words(line.substr(37, 17));
        std::string type, word;
        while (words >> word) type += (type.empty() ? "" : " ") + word;
        std::istringstream rest(line.substr(54));
        std::vector<std::string> all;
        for (std::string w; rest >> w;) all.push_back(w);
        if (all.size() < 5) return line;
        const bool tagged = line.size() > 7 && line[6] == '+';
        return type + " " + all[all.size() - 5] + " " + all[all.size() - 4] + (tagged ? " tagged" : "");
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.saved);
        c.saved = fScratch.File(c.saved);
        {
            GODocument document{GPathName(c.page.c_str())};
            GOContextScope scope(&document);
            GOObjectFactory* factory = GOObjectFactory::GetInstance();
            ASSERT_NE(factory, nullptr);
            const GFFont program = GFFont::FromPath(c.program);
            ASSERT_TRUE(GOFontResource::NeedsCompositeFont(program, true, c.text, false));
            GOFontResource* made =
                factory->CreateFontResourceFromFont(program, document.GetGADoc(), c.mode, c.text, nullptr, 0, false);
            ASSERT_NE(made, nullptr);
            GSharedObject<GOPage> page = document.GetPage(0);
            GADict resources, fonts;
            page->GetDict().GetDict(resources, GName("Resources"));
            resources.GetDict(fonts, GName("Font"));
            fonts.Put(GName("F1"), made->GetObject());
            // The CIDFont of a CFF program has no glyph map; a subset lists
            // its CIDs.
            auto* composite = dynamic_cast<GOType0FontResource*>(made);
            ASSERT_NE(composite, nullptr);
            GADict cidFontDict, descriptor;
            ASSERT_TRUE(composite->GetDescendant(cidFontDict));
            EXPECT_FALSE(cidFontDict.Has(GName("CIDToGIDMap")));
            ASSERT_TRUE(gofont::GetDictOf(cidFontDict, "FontDescriptor", descriptor));
            EXPECT_EQ(descriptor.Has(GName("CIDSet")), c.mode == 3);
            document.GetGADoc().Save(GADocSaveParams(0, GPathName(c.saved.c_str()), 0, 0));
        }
        if (ovtest::HaveTool("qpdf")) {
            std::string output;
            EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", c.saved}, output), 0) << output;
        }
        EXPECT_EQ(gorendertest::RendererComplaints(c.saved), "");
        // The CIDSet of a subset lists exactly the CIDs its program draws.
        {
            GrReportDatabase database;
            GrReportDatabaseScope current(&database);
            GODocument document{GPathName(c.saved.c_str())};
            GOVCheckGlyphSet check;
            govdoctest::RunVisitorOverPages(check, document);
            EXPECT_EQ(govdoctest::Logged(check), std::vector<std::string>{});
        }
        if (ovtest::HaveTool("pdffonts")) {
            EXPECT_EQ(listed(c.saved), c.listed);
        }
    }
    if (!ovtest::HaveTool("pdftoppm")) return;
    const auto drawnAlike = [&](const std::string& before, const std::string& after) {
        gorendertest::Pnm a, b;
        std::string messages;
        ASSERT_TRUE(gorendertest::RenderPage(before, 1, fScratch.File("b"), a, &messages));
        ASSERT_TRUE(gorendertest::RenderPage(after, 1, fScratch.File("a"), b, &messages));
        if (!gorendertest::RenderingVaries(messages)) {
            EXPECT_EQ(gorendertest::DifferingPixels(a, b), 0) << after;
        }
    };
    drawnAlike(cidPage, cases[0].saved);
    drawnAlike(cidPage, cases[1].saved);
    if (haveNimbus) {
        drawnAlike(cases[2].saved, cases[3].saved);
        if (ovtest::HaveTool("pdftotext")) {
            std::string text;
            ASSERT_EQ(ovtest::RunToolCapture({"pdftotext", cases[3].saved, "-"}, text), 0);
            EXPECT_EQ(text.substr(0, 5), "Hello");
        }
    }
}

// A CIDFont over the whole OpenType file of a name-keyed CFF program stays
// whole when asked to be subset: its subset would be a bare CFF program
// that is not CID-keyed, which a CIDFont cannot hold.
TEST_F(GOVInstalledFontDictTest, CIDFontsOfNameKeyedOpenTypeProgramsStayWhole) {
    const std::string nimbus = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
    if (!std::ifstream(nimbus).good()) GTEST_SKIP() << nimbus << " is not installed";
    const std::string page = fScratch.File("page.pdf"), whole = fScratch.File("whole.pdf"),
                      again = fScratch.File("again.pdf");
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVCompositeCFFFixture, page, nimbus}), 0);
    const GString text("Hello");
    {
        GODocument document{GPathName(page.c_str())};
        GOContextScope scope(&document);
        GOFontResource* made = GOObjectFactory::GetInstance()->CreateFontResourceFromFont(
            GFFont::FromPath(nimbus), document.GetGADoc(), 2, text, nullptr, 0, false);
        ASSERT_NE(made, nullptr);
        GADict resources, fonts;
        document.GetPage(0)->GetDict().GetDict(resources, GName("Resources"));
        resources.GetDict(fonts, GName("Font"));
        fonts.Put(GName("F1"), made->GetObject());
        document.GetGADoc().Save(GADocSaveParams(0, GPathName(whole.c_str()), 0, 0));
    }
    {
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GODocument document{GPathName(whole.c_str())};
        GOVChangeEmbedFont fix(4, 1, 0);
        govdoctest::RunVisitorOverPages(fix, document);
        EXPECT_EQ(govdoctest::LoggedValues(fix, "FontName", fix.GetFixedConfiguration()),
                  std::vector<std::string>{});
        EXPECT_EQ(govdoctest::LoggedValues(fix, "FontName", fix.GetLeftConfiguration(4310360)),
                  std::vector<std::string>{"NimbusSans-Regular"});
        document.Save(GADocSaveParams(0, GPathName(again.c_str()), 0, 0));
    }
    if (!ovtest::HaveTool("pdffonts")) return;
    std::string listing;
    ASSERT_EQ(ovtest::RunToolCapture({"pdffonts", again}, listing), 0);
    EXPECT_NE(listing.find("NimbusSans-Regular                   CID Type 0C (OT)  Identity-H       yes no"),
              std::string::npos)
        << listing;
}
