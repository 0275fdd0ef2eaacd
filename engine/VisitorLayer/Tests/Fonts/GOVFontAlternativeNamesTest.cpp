// Fonts named in other spellings than the installed fonts' own ("Arial,Bold",
// a subset tag before a standard name, a family with its style after a
// comma), not embedded, in a font configuration of the test's own that holds
// only the URW base 35 and DejaVu: the not-embedded check reports them, the
// embed fix embeds the installed fonts that stand for them and leaves the
// one that no installed program of its kind stands for; pdffonts reads the
// fixed file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GADocSaveParams.h"
#include "GFFileManager.h"
#include "GODocument.h"
#include "GORenderTestSupport.h"
#include "GOVChangeEmbedFont.h"
#include "GOVCheckFontEmbedded.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFontFix.h"
#include "GOVFontFixTestSupport.h"
#include "GPathName.h"
#include "GrReportDatabase.h"
#include "OvTestSupport.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;

namespace {

// Five fonts, none embedded, each showing "Hello": a Type 1 "Arial,Bold"
// with the widths of the metric-alike URW program, the standard
// "Helvetica-BoldOblique" and a tagged "ABCDEF+Times-Roman" without
// widths, a TrueType "DejaVuSans,Bold" with its widths and a TrueType
// "Arial,Italic".
const char* const kGOVAltNamesFixture = R"PY(
import sys, pikepdf
from fontTools import ttLib
N = pikepdf.Name
pdf = pikepdf.new()
def widths_of(path):
    font = ttLib.TTFont(path)
    upem = font['head'].unitsPerEm; cmap = font.getBestCmap(); hmtx = font['hmtx']
    return [round(hmtx[cmap[c]][0] * 1000 / upem) if c in cmap else 0 for c in range(32, 127)]
def described(name, subtype, widths):
    d = pdf.make_indirect(pikepdf.Dictionary(Type=N.FontDescriptor, FontName=N("/" + name), Flags=32,
        FontBBox=[-200, -300, 1200, 1000], ItalicAngle=0, Ascent=900, Descent=-200, CapHeight=700, StemV=80))
    return pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=subtype, BaseFont=N("/" + name),
        FirstChar=32, LastChar=126, Widths=widths, Encoding=N.WinAnsiEncoding, FontDescriptor=d))
def standard(name):
    return pdf.make_indirect(pikepdf.Dictionary(Type=N.Font, Subtype=N.Type1, BaseFont=N("/" + name),
                                                Encoding=N.WinAnsiEncoding))
urw = widths_of("/usr/share/fonts/opentype/urw-base35/NimbusSans-Bold.otf")
fonts = {
    "F1": described("Arial,Bold", N.Type1, urw),
    "F2": standard("Helvetica-BoldOblique"),
    "F3": standard("ABCDEF+Times-Roman"),
    "F4": described("DejaVuSans,Bold", N.TrueType, widths_of("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")),
    "F5": described("Arial,Italic", N.TrueType, [500] * 95),
}
content = b"BT 10 10 Td\n" + b"".join(b"/%s 12 Tf (Hello) Tj 0 20 Td\n" % k.encode() for k in fonts) + b"ET"
pdf.pages.append(pikepdf.Page(pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 200, 200],
    Resources=pikepdf.Dictionary(Font=pikepdf.Dictionary({"/" + k: v for k, v in fonts.items()})),
    Contents=pdf.make_stream(content))))
pdf.save(sys.argv[1])
)PY";

// One line per font of a file: its BaseFont and the PostScript name of its
// embedded program as fontTools reads it ("-" when none).
const char* const kGOVAltNamesOracle = R"PY(
import sys, io, pikepdf
from fontTools import t1Lib, ttLib
pdf = pikepdf.open(sys.argv[1])
for key, font in sorted(pdf.pages[0].Resources.Font.items()):
    fd = font.get("/FontDescriptor")
    name = "-"
    if fd is not None and "/FontFile" in fd:
        data = fd.FontFile.read_bytes()
        name = data.split(b"/FontName", 1)[1].split()[0].lstrip(b"/").decode()
    elif fd is not None and "/FontFile2" in fd:
        name = ttLib.TTFont(io.BytesIO(fd.FontFile2.read_bytes()))["name"].getDebugName(6)
    print(str(font.BaseFont)[1:], name)
)PY";

using Names = govfonttest::FixNames;

class GOVFontAlternativeNamesTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        for (const std::string& folder : ovtest::ProjectFontFolders())
            if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << folder << " is not installed";
        if (!govdoctest::HavePython("pikepdf, fontTools")) GTEST_SKIP() << "needs pikepdf and fontTools";
        fFixture = fScratch.File("alternative-names.pdf");
        ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVAltNamesFixture, fFixture}), 0);
        // A catalogue that scans the test's configuration.
        GFFileManagerRegistry::Register(new GFFileManager(std::string()));
        fRegistered = true;
    }
    void TearDown() override {
        if (fRegistered) GFFileManagerRegistry::RemoveLast();
        DocumentTest::TearDown();
    }

    // The fonts the not-embedded check reports in a file.
    static Names NotEmbedded(const std::string& file) {
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GODocument document{GPathName(file.c_str())};
        GOVCheckFontEmbedded check(1, 0);
        govdoctest::RunVisitorOverPages(check, document);
        return govfonttest::FontNames(Logged(check));
    }

    // pdffonts' rows: name -> (type, emb).
    static std::map<std::string, std::pair<std::string, std::string>> Listed(const std::string& file) {
        std::map<std::string, std::pair<std::string, std::string>> out;
        std::string listing;
        EXPECT_EQ(ovtest::RunToolCapture({"pdffonts", file}, listing), 0) << file;
        std::istringstream lines(listing);
        int index = 0;
        for (std::string line; std::getline(lines, line); ++index) {
            if (index < 2) continue;
            std::istringstream fields(line);
            std::vector<std::string> words;
            for (std::string w; fields >> w;) words.push_back(w);
            // name, type (one or two words), encoding, emb, sub, uni, object, generation
            if (words.size() < 8) continue;
            std::string type = words[1];
            if (words.size() == 9) type += " " + words[2];
            out[words[0]] = {type, words[words.size() - 5]};
        }
        return out;
    }

    ovtest::ScratchDir fScratch;
    ovtest::OwnFontConfig fConfig{ovtest::ProjectFontFolders()};
    std::string fFixture;
    bool fRegistered = false;
};

TEST_F(GOVFontAlternativeNamesTest, EmbedFixFindsTheInstalledFontsOfOtherSpellings) {
    // Reports name a font without its subset tag.
    const Names all{"Arial,Bold", "Arial,Italic", "DejaVuSans,Bold", "Helvetica-BoldOblique", "Times-Roman"};
    EXPECT_EQ(NotEmbedded(fFixture), all);

    const std::string saved = fScratch.File("embedded.pdf");
    Names fixed, left;
    {
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GODocument document{GPathName(fFixture.c_str())};
        GOVChangeEmbedFont fix(0, 1, 0);
        govdoctest::RunVisitorOverPages(fix, document);
        fixed = govfonttest::FontNames(Logged(fix, fix.GetFixedConfiguration()));
        for (int32_t message : fix.GetLeftMessages())
            for (const std::string& font : govfonttest::FontNames(Logged(fix, fix.GetLeftConfiguration(message))))
                left.push_back(font + ":" + std::to_string(message));
        document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    }
    EXPECT_EQ(fixed, (Names{"Arial,Bold", "DejaVuSans,Bold", "Helvetica-BoldOblique", "Times-Roman"}));
    // Only URW's Type 1 and CFF programs stand for Arial here: none fits a
    // TrueType font.
    EXPECT_EQ(left, (Names{"Arial,Italic:4301089"}));
    EXPECT_EQ(NotEmbedded(saved), (Names{"Arial,Italic"}));
    // The programs are those of the installed fonts that stand for the names.
    std::string programs;
    ASSERT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c", kGOVAltNamesOracle, saved}, programs), 0);
    EXPECT_EQ(programs,
              "Arial,Bold NimbusSans-Bold\n"
              "Helvetica-BoldOblique NimbusSans-BoldItalic\n"
              "ABCDEF+Times-Roman NimbusRoman-Regular\n"
              "DejaVuSans,Bold DejaVuSans-Bold\n"
              "Arial,Italic -\n");

    // A viewer given the same fonts and the aliases the font packages ship
    // stands in for the names with the very programs embedded: pdffonts
    // names them, and the page draws alike before and after.
    if (ovtest::HaveTool("pdffonts") && ovtest::HaveTool("pdftoppm")) {
        ovtest::OwnFontConfig viewer(ovtest::ProjectFontFolders(),
                                     {"/usr/share/fontconfig/conf.avail/30-metric-aliases.conf",
                                      "/usr/share/fontconfig/conf.avail/urw-nimbus-sans.conf",
                                      "/usr/share/fontconfig/conf.avail/urw-nimbus-roman.conf"});
        std::string substitutes;
        ASSERT_EQ(ovtest::RunToolCapture({"pdffonts", "-subst", fFixture}, substitutes), 0);
        for (const char* file : {"/NimbusSans-Bold.otf", "/NimbusSans-BoldItalic.otf", "/NimbusRoman-Regular.otf",
                                 "/DejaVuSans-Bold.ttf"})
            EXPECT_NE(substitutes.find(file), std::string::npos) << file << "\n" << substitutes;
        gorendertest::Pnm before, after;
        std::string messages;
        ASSERT_TRUE(gorendertest::RenderPage(fFixture, 1, fScratch.File("before"), before, &messages));
        ASSERT_TRUE(gorendertest::RenderPage(saved, 1, fScratch.File("after"), after, &messages));
        if (!gorendertest::RenderingVaries(messages)) {
            EXPECT_EQ(gorendertest::DifferingPixels(before, after), 0);
        }
    }

    if (!ovtest::HaveTool("pdffonts")) return;
    const auto listed = Listed(saved);
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"ABCDEF+Times-Roman", {"Type 1", "yes"}}, {"Arial,Bold", {"Type 1", "yes"}},
        {"Arial,Italic", {"TrueType", "no"}},      {"DejaVuSans,Bold", {"TrueType", "yes"}},
        {"Helvetica-BoldOblique", {"Type 1", "yes"}},
    };
    EXPECT_EQ(listed, expected);
    if (ovtest::HaveTool("qpdf")) {
        std::string output;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, output), 0) << output;
    }
}

}  // namespace
