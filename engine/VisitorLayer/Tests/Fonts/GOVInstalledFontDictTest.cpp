// Font resources made from installed programs by the object factory, over
// the font layer's dictionary builders: a page of a pikepdf fixture gets
// them in place of its unembedded fonts, and the saved file is read by
// pdffonts, pdftotext, pdftoppm and qpdf.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADocSaveParams.h"
#include "GODocument.h"
#include "GOFontResource.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GORenderTestSupport.h"
#include "GOVDocumentTestSupport.h"
#include "GPathName.h"
#include "GString.h"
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
        if (!gorendertest::RenderingVaries(messages)) EXPECT_EQ(gorendertest::DifferingPixels(before, after), 0);
    }
}
