// Pages whose drawing depends on state that the content writer must carry
// over from what the parser read: a font selected through an ExtGState
// (and the font a form inherits), an inline image in a colour space the
// page's resources name, and a text offset shown on its own before a font
// change. Each small page is written back, saved, and must render with
// pdftoppm to exactly the pixels of the original; the tree the parser
// builds for the offsets is checked without any tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "GAFilter.h"
#include "GAStream.h"
#include "GOAnnotation.h"
#include "GOAnnotationAppearance.h"
#include "GOAppearanceContent.h"
#include "GOContentParser.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOInlineImage.h"
#include "GOFunctionTestSupport.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GORenderTestSupport.h"
#include "GOResourceManager.h"
#include "GOText.h"
#include "GOTextTestSupport.h"
#include "GPathName.h"
#include "OvTestSupport.h"

namespace {

// Courier with its widths given, so that every reader places its glyphs
// alike.
std::string CWBCourier() {
    std::string widths;
    for (int code = 32; code <= 126; ++code) widths += " 600";
    return "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /FirstChar 32 /LastChar 126 /Widths [" + widths +
           " ] >>";
}

class GOContentWriteBackTest : public gotexttest::TextTest {
protected:
    // A file of one 200 x 200 page with these resources and content; the
    // fonts are objects 4 (Courier) and 5 (Times-Italic), and object 6 is a
    // form that shows text in the font it inherits.
    std::string Fixture(const std::string& name, const std::string& resources, const std::string& content) {
        const std::string path = fScratch.File(name + ".pdf");
        std::ofstream(path, std::ios::binary) << gofntest::BuildPdf({
            {1000, "<< /Type /Catalog /Pages 1 0 R >>"},
            {1, "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"},
            {2, "<< /Type /Page /Parent 1 0 R /MediaBox [0 0 200 200] /Resources " + resources +
                    " /Contents 3 0 R >>"},
            {3, gofntest::StreamBody("", content)},
            {4, CWBCourier()},
            {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Italic >>"},
            {6, gofntest::StreamBody("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << >>",
                                     "BT 10 30 Td (FORM) Tj ET")},
        });
        return path;
    }

    // A page that paints form 7, whose own Resources lack the names its
    // content uses: they are the page's (or, `inherited`, its parent's).
    std::string FormFixture(const std::string& name, const std::string& pageResources,
                            const std::string& formResources, const std::string& pageContent,
                            const std::string& formContent, bool inherited) {
        const std::string path = fScratch.File(name + ".pdf");
        const std::string resources = "/Resources " + pageResources;
        std::ofstream(path, std::ios::binary) << gofntest::BuildPdf({
            {1000, "<< /Type /Catalog /Pages 1 0 R >>"},
            {1, "<< /Type /Pages /Kids [2 0 R] /Count 1 " + (inherited ? resources : "") + " >>"},
            {2, "<< /Type /Page /Parent 1 0 R /MediaBox [0 0 200 200] " + (inherited ? "" : resources) +
                    " /Contents 3 0 R >>"},
            {3, gofntest::StreamBody("", pageContent)},
            {4, CWBCourier()},
            {7, gofntest::StreamBody("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources " + formResources,
                                     formContent)},
        });
        return path;
    }

    // The page written back and saved renders as the original did; answers
    // the saved page's content.
    std::string ExpectSameRendering(const std::string& original) {
        const std::string saved = original.substr(0, original.size() - 4) + "-saved.pdf";
        const std::vector<int32_t> written =
            gorendertest::WriteBackPages(original, saved, [](GOPage&, GOContent& content) {
                content.MarkModified();
                return true;
            });
        EXPECT_EQ(written, std::vector<int32_t>{1});
        if (written.empty()) return std::string();
        std::vector<std::string> problems;
        const auto exact = [](const std::string&, std::string&) -> int64_t { return 0; };
        EXPECT_EQ(gorendertest::CompareSavedPages(original, saved, written, fScratch.Path(), problems, exact), 1);
        for (const std::string& problem : problems) ADD_FAILURE() << problem;
        GODocument document{GPathName(saved.c_str())};
        GSharedObject<GOPage> page = document.GetPage(0);
        return gorendertest::PageContentBytes(*page);
    }

    static bool HaveTools() { return ovtest::HaveTool("qpdf") && ovtest::HaveTool("pdftoppm"); }

    ovtest::ScratchDir fScratch;
};

TEST_F(GOContentWriteBackTest, AFontTheExtGStateSelectsIsWrittenAsTf) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf and pdftoppm";
    const std::string gs = "/ExtGState << /GS1 << /Type /ExtGState /Font [4 0 R 36] >> >>";
    const struct {
        const char* name;
        std::string resources;
        const char* content;
        const char* selection;  // the last font selection written
    } cases[] = {
        // The only font selection is the ExtGState's.
        {"gs-only", "<< " + gs + " >>", "/GS1 gs BT 10 80 Td (HELLO) Tj ET", " 36 Tf"},
        // It overrides an earlier Tf, inside the text object and outside.
        {"gs-over-tf", "<< /Font << /F1 5 0 R >> " + gs + " >>", "BT /F1 12 Tf 10 80 Td /GS1 gs (HELLO) Tj ET",
         " 36 Tf"},
        {"gs-between", "<< /Font << /F1 5 0 R >> " + gs + " >>",
         "BT /F1 12 Tf 10 150 Td (HI) Tj ET /GS1 gs BT 10 80 Td (HELLO) Tj ET", " 36 Tf"},
        // A later Tf overrides it.
        {"tf-over-gs", "<< /Font << /F1 5 0 R >> " + gs + " >>", "/GS1 gs BT /F1 12 Tf 10 80 Td (HELLO) Tj ET",
         "/F1 12 Tf"},
        // A form inherits it, as it inherits a font a Tf selects.
        {"form-after-gs", "<< /XObject << /Fm1 6 0 R >> " + gs + " >>", "/GS1 gs /Fm1 Do", " 36 Tf"},
        {"form-after-tf", "<< /Font << /F1 5 0 R >> /XObject << /Fm1 6 0 R >> >>", "/F1 12 Tf /Fm1 Do", "/F1 12 Tf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string written = ExpectSameRendering(Fixture(c.name, c.resources, c.content));
        EXPECT_NE(written.rfind(c.selection), std::string::npos) << written;
    }
}

TEST_F(GOContentWriteBackTest, AnInlineImageKeepsTheColourSpaceItNames) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf and pdftoppm";
    const struct {
        const char* name;
        const char* space;
        std::string data;
    } cases[] = {
        {"indexed", "[/Indexed /DeviceRGB 1 <FF0000 0000FF>]", std::string("\x00\x01\x01\x00", 4)},
        {"calrgb", "[/CalRGB << /WhitePoint [0.9505 1 1.089] >>]",
         std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\x00", 12)},
        {"alias", "/DeviceRGB", std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\x00", 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string content = "q 100 0 0 100 50 50 cm BI /W 2 /H 2 /BPC 8 /CS /CS1 ID\n" + c.data + "\nEI Q";
        const std::string written =
            ExpectSameRendering(Fixture(c.name, std::string("<< /ColorSpace << /CS1 ") + c.space + " >> >>", content));
        EXPECT_NE(written.find("/CS /"), std::string::npos) << written;
    }
}

// The data of an inline image, whether its length follows from its size or
// its filter ends them, are the same bytes however often the page is written
// back and read again: the blank written before "EI" is not taken into them.
TEST_F(GOContentWriteBackTest, InlineImageDataStayByteForByteOverRepeatedWriting) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf and pdftoppm";
    const std::string samples("\x0a\x20\x45\x49\x20\x80", 6);  // a line feed, a blank, "EI", a blank
    std::string deflated(static_cast<size_t>(compressBound(samples.size())), '\0');
    uLongf deflatedLength = static_cast<uLongf>(deflated.size());
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(&deflated[0]), &deflatedLength,
                       reinterpret_cast<const Bytef*>(samples.data()), samples.size()),
              Z_OK);
    deflated.resize(deflatedLength);
    const struct {
        const char* name;
        const char* filter;
        std::string written;  // between "ID" and "EI"
        std::string data;     // what the parser reads of them
    } cases[] = {
        {"unfiltered", "", "\n" + samples + "\n", samples},
        {"unfiltered-blank-last", "", "\n" + samples.substr(0, 5) + "\n\n", samples.substr(0, 5) + "\n"},
        // The ASCII encodings take the blank after "ID" as theirs.
        {"hex", "/F /AHx ", "\n0A20 4549 2080>\n", "\n0A20 4549 2080>"},
        {"ascii85", "/F /A85 ", " $6Vc/+Fj~> ", " $6Vc/+Fj~>"},
        {"flate", "/F /Fl ", "\n" + deflated + "\n", deflated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string content = std::string("q 100 0 0 100 50 50 cm BI /W 3 /H 2 /BPC 8 /CS /G ") + c.filter +
                                    "ID" + c.written + "EI Q";
        std::string file = Fixture(c.name, "<< >>", content);
        const auto imageData = [](const std::string& path) {
            GODocument document{GPathName(path.c_str())};
            GSharedObject<GOPage> page = document.GetPage(0);
            GOContent* tree = page->GetContent();
            for (int32_t i = 0; tree && i < tree->GetCount(); ++i)
                if (auto* image = dynamic_cast<GOInlineImage*>(tree->GetAt(i)))
                    return std::string(reinterpret_cast<const char*>(image->GetData().Data()),
                                       static_cast<size_t>(image->GetData().Length()));
            ADD_FAILURE() << "no inline image in " << path;
            return std::string();
        };
        EXPECT_EQ(imageData(file), c.data);
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(round);
            const std::string saved = fScratch.File(std::string(c.name) + "-" + std::to_string(round) + ".pdf");
            const std::vector<int32_t> written =
                gorendertest::WriteBackPages(file, saved, [](GOPage&, GOContent& tree) {
                    tree.MarkModified();
                    return true;
                });
            ASSERT_EQ(written, std::vector<int32_t>{1});
            EXPECT_EQ(imageData(saved), c.data);
            std::vector<std::string> problems;
            const auto exact = [](const std::string&, std::string&) -> int64_t { return 0; };
            EXPECT_EQ(gorendertest::CompareSavedPages(file, saved, written, fScratch.Path(), problems, exact), 1);
            for (const std::string& problem : problems) ADD_FAILURE() << problem;
            // Readers still find a blank before "EI".
            GODocument document{GPathName(saved.c_str())};
            GSharedObject<GOPage> page = document.GetPage(0);
            const std::string bytes = gorendertest::PageContentBytes(*page);
            const size_t end = bytes.rfind("EI");
            ASSERT_NE(end, std::string::npos);
            EXPECT_TRUE(end > 0 && (bytes[end - 1] == '\n' || bytes[end - 1] == ' ')) << bytes;
            file = saved;
        }
    }
}

TEST_F(GOContentWriteBackTest, AnOffsetShownAloneKeepsTheTextMatrixAndItsFont) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf and pdftoppm";
    const std::string resources = "<< /Font << /F1 4 0 R /F2 5 0 R >> >>";
    const struct {
        const char* name;
        const char* content;
    } cases[] = {
        {"offset-alone", "BT /F1 10 Tf 0 1 -1 0 150 20 Tm [(AB)] TJ [-4000] TJ /F2 20 Tf [(CD)] TJ ET"},
        {"offset-trailing", "BT /F1 10 Tf 0 1 -1 0 150 20 Tm [(AB) -4000] TJ /F2 20 Tf [(CD)] TJ ET"},
        {"offset-first", "BT /F1 10 Tf 0 1 -1 0 150 20 Tm [-4000] TJ /F2 20 Tf [(CD)] TJ ET"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameRendering(Fixture(c.name, resources, c.content));
    }
}

// Where each text of a stream starts, after offsets shown on their own or
// after the last string of a text, in the font they were shown with.
TEST_F(GOContentWriteBackTest, AnOffsetMovesTheTextMatrixInTheFontItWasShownWith) {
    GSharedObject<GOFontResource> font(SimpleFont({}));  // every glyph 500 wide
    // Vertical: CID 1 advances 1000 down.
    GSharedObject<GOFontResource> vertical(CompositeFont(Name("Identity-V"), {}, {{1, {-1000, 500, 880}}}));
    GADict fonts(fDoc, kGADirect);
    fonts.Put(GName("F1"), font->GetObject());
    fonts.Put(GName("F2"), font->GetObject());
    fonts.Put(GName("F3"), vertical->GetObject());
    GADict resources(fDoc, kGADirect);
    resources.Put(GName("Font"), fonts);
    const struct {
        const char* content;
        double x, y;  // where the last text starts on the rotated line
    } cases[] = {
        {"BT /F1 10 Tf 0 1 -1 0 300 100 Tm [(ab)] TJ [-1000] TJ /F2 20 Tf [(cd)] TJ ET", 300, 120},
        {"BT /F1 10 Tf 0 1 -1 0 300 100 Tm [(ab) -1000] TJ /F2 20 Tf [(cd)] TJ ET", 300, 120},
        {"BT /F1 10 Tf 0 1 -1 0 300 100 Tm [(ab)] TJ [-1000] TJ [-500] TJ 200 Tz [(cd)] TJ ET", 300, 125},
        {"BT /F1 10 Tf 0 1 -1 0 300 100 Tm [-1000 -1000] TJ /F2 20 Tf (cd) Tj ET", 300, 120},
        {"BT /F1 10 Tf 0 1 -1 0 300 100 Tm [-1000] TJ 1 0 Td [(cd)] TJ ET", 300, 101},
        // Down 10 for the glyph, up 20 for the offset.
        {"BT /F3 10 Tf 0 1 -1 0 300 100 Tm [<0001>] TJ [-2000] TJ /F1 20 Tf [(cd)] TJ ET", 290, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        const std::string data = c.content;
        GTable<GAStream> streams;
        streams.Append(GAStream(fDoc, GADict(fDoc, kGADirect), GBuffer(data.data(), static_cast<int32_t>(data.size())),
                                GTable<GAFilter>(), 1));
        GOResourceManager manager(resources);
        GOPageContent content(nullptr);
        GOContentParser parser;
        parser.Parse(streams, &manager, content);
        std::vector<GOText*> texts;
        for (int32_t i = 0; i < content.GetCount(); ++i)
            if (auto* text = dynamic_cast<GOText*>(content.GetAt(i))) texts.push_back(text);
        // No text without strings: an offset alone paints nothing.
        for (GOText* text : texts) EXPECT_GT(text->GetStringCount(), 0);
        ASSERT_FALSE(texts.empty());
        const GOText& last = *texts.back();
        const GMatrixBase<double>& m = last.GetTextMatrix();
        EXPECT_EQ(m.a, 0);
        EXPECT_EQ(m.b, 1);
        EXPECT_EQ(m.c, -1);
        EXPECT_EQ(m.d, 0);
        EXPECT_NEAR(m.e, c.x, 1e-9);
        EXPECT_NEAR(m.f, c.y, 1e-9);
        EXPECT_EQ(last.GetAdjustment(0), 0);
    }
}

}  // namespace

namespace {

// A page that paints form 7: its resources and content, and the form's.
struct CWBFormCase {
    const char* name;
    std::string pageResources;
    std::string formResources;
    const char* pageContent;
    const char* formContent;
    bool inherited;
};

}  // namespace

// A form whose own Resources exist but lack names its content uses finds
// them through the page, as readers find them: the page written back keeps
// each of them under the name the form uses.
TEST_F(GOContentWriteBackTest, AFormKeepsTheNamesItResolvedThroughThePage) {
    if (!HaveTools()) GTEST_SKIP() << "needs qpdf and pdftoppm";
    const std::string cs = "/ColorSpace << /CS0 [/Indexed /DeviceRGB 1 <FF0000 0000FF>] >>";
    const std::string font = "/Font << /F1 4 0 R >>";
    const CWBFormCase cases[] = {
        {"form-colour-space", "<< " + cs + " /XObject << /FX1 7 0 R >> >>", "<< >>", "/FX1 Do",
         "/CS0 cs 1 sc 20 20 100 100 re f", false},
        {"form-and-page-colour-space", "<< " + cs + " /XObject << /FX1 7 0 R >> >>", "<< >>",
         "/CS0 cs 0 sc 0 0 10 10 re f /FX1 Do", "/CS0 cs 1 sc 20 20 100 100 re f", false},
        {"form-font", "<< " + font + " /XObject << /FX1 7 0 R >> >>", "<< /ProcSet [/PDF] >>",
         "0 0 1 rg 0 0 10 10 re f /FX1 Do", "BT /F1 20 Tf 10 100 Td (FORM) Tj ET", false},
        {"form-colour-space-inherited", "<< " + cs + " /XObject << /FX1 7 0 R >> >>", "<< >>",
         "0 0 1 rg 0 0 10 10 re f /FX1 Do", "/CS0 cs 1 sc 20 20 100 100 re f", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameRendering(
            FormFixture(c.name, c.pageResources, c.formResources, c.pageContent, c.formContent, c.inherited));
    }
}

// The device-dependent parameters an ExtGState sets (stroke adjustment,
// smoothness, and black generation, undercolour removal and transfer with
// their /Default and /Identity forms) survive content written back, on the
// page and in a form changed with it: every painting operator of the saved
// file paints under the values it painted under before, as a reader
// follows them (gstate_keys_oracle.py over pikepdf).
namespace {

std::vector<GOForm*> CWBForms(GOContent& content) {
    std::vector<GOForm*> forms;
    for (int32_t i = 0; i < content.GetCount(); ++i) {
        GOContentObject* child = content.GetAt(i);
        if (child->GetTypeSet().Intersects(GOTypeSet(GOForm::kKind))) forms.push_back(static_cast<GOForm*>(child));
    }
    return forms;
}

}  // namespace

TEST_F(GOContentWriteBackTest, ExtGStateKeysPaintAsBeforeOnThePageAndInForms) {
    // Debian's python3 holds pikepdf, whatever python3 comes first on the search path.
    const std::string python = "/usr/bin/python3";
    if (!HaveTools() || ovtest::RunTool({python, "-c", "import pikepdf"}) != 0) GTEST_SKIP() << "needs qpdf and pikepdf";
    const std::string function = "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [0.5] /N 1 >>";
    // The keys, without and with the TR2 that hides TR; and the functions
    // that the /Default forms must undo.
    const std::string keys = "/GSk << /Type /ExtGState /SA true /SM 0.02 /TR /Identity /BG2 /Default /UCR2 /Default >>";
    const std::string six =
        "/GSd << /Type /ExtGState /SA true /SM 0.02 /TR /Identity /BG2 /Default /UCR2 /Default /TR2 /Default >>";
    const std::string functions = "/GSf << /Type /ExtGState /BG " + function + " /UCR " + function + " /TR " +
                                  function + " /SA false /SM 0.5 >>";
    const std::string all = "/ExtGState << " + keys + " " + six + " " + functions + " >>";
    const CWBFormCase cases[] = {
        {"keys-on-page", "<< " + all + " >>", "<< >>", "/GSk gs 0 0 10 10 re f /GSd gs 20 20 10 10 re f", "", false},
        {"defaults-after-functions", "<< " + all + " >>", "<< >>",
         "/GSf gs 0 0 10 10 re f /GSd gs 20 20 10 10 re f /GSf gs 40 40 10 10 re f /GSk gs 60 60 10 10 re f", "",
         false},
        // A form inherits what the page set before its Do.
        {"form-inherits-functions", "<< " + all + " /XObject << /FX1 7 0 R >> >>", "<< >>", "/GSf gs /FX1 Do",
         "0 0 10 10 re f", false},
        {"form-inherits-keys", "<< " + all + " /XObject << /FX1 7 0 R >> >>", "<< >>", "/GSk gs /FX1 Do",
         "0 0 10 10 re f", false},
        // The form's own /Default forms undo what the page set.
        {"form-defaults-after-page-functions", "<< " + all + " /XObject << /FX1 7 0 R >> >>", "<< " + all + " >>",
         "/GSf gs 0 0 10 10 re f /FX1 Do 60 60 10 10 re f", "/GSd gs 20 20 10 10 re f", false},
        {"form-keys-after-page-functions", "<< " + all + " /XObject << /FX1 7 0 R >> >>", "<< " + all + " >>",
         "/GSf gs 0 0 10 10 re f /FX1 Do", "/GSk gs 20 20 10 10 re f /GSf gs 40 40 10 10 re f", false},
    };
    const std::string oracle = ovtest::SourceFile("engine/ObjectModelLayer/Tests/Content/gstate_keys_oracle.py");
    const auto painted = [&](const std::string& file) {
        std::string out;
        EXPECT_EQ(ovtest::RunToolCapture({python, oracle, file}, out), 0) << out;
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string original =
            FormFixture(c.name, c.pageResources, c.formResources, c.pageContent, c.formContent, c.inherited);
        const std::string saved = original.substr(0, original.size() - 4) + "-saved.pdf";
        const std::vector<int32_t> written =
            gorendertest::WriteBackPages(original, saved, [](GOPage&, GOContent& content) {
                content.MarkModified();
                for (GOForm* form : CWBForms(content)) form->GetContent()->MarkModified();
                return true;
            });
        ASSERT_EQ(written, std::vector<int32_t>{1});
        const std::string before = painted(original);
        EXPECT_NE(before, "");
        EXPECT_EQ(painted(saved), before);
        std::string output;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, output), 0) << output;
    }
}

// An annotation's appearance written back starts, as readers start it,
// from the initial state, whatever the page set before: its /Default and
// /Identity forms and its other device entries paint as before.
TEST_F(GOContentWriteBackTest, ExtGStateKeysPaintAsBeforeInAnAppearanceWrittenBack) {
    const std::string python = "/usr/bin/python3";
    if (!HaveTools() || ovtest::RunTool({python, "-c", "import pikepdf"}) != 0) GTEST_SKIP() << "needs qpdf and pikepdf";
    const std::string function = "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [0.5] /N 1 >>";
    const std::string states =
        "/ExtGState << /GSf << /Type /ExtGState /BG " + function + " /UCR " + function + " /TR " + function +
        " /SA false /SM 0.5 >> /GSd << /Type /ExtGState /SA true /SM 0.02 /TR /Identity /BG2 /Default /UCR2 "
        "/Default /TR2 /Default >> /GSk << /Type /ExtGState /SA true /SM 0.02 /TR /Identity >> >>";
    const std::string original = fScratch.File("appearance.pdf");
    std::ofstream(original, std::ios::binary) << gofntest::BuildPdf({
        {1000, "<< /Type /Catalog /Pages 1 0 R >>"},
        {1, "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"},
        {2, "<< /Type /Page /Parent 1 0 R /MediaBox [0 0 200 200] /Resources << " + states +
                " >> /Contents 3 0 R /Annots [4 0 R] >>"},
        {3, gofntest::StreamBody("", "/GSf gs 0 0 10 10 re f")},
        {4, "<< /Type /Annot /Subtype /Square /Rect [50 50 150 150] /AP << /N 5 0 R >> >>"},
        {5, gofntest::StreamBody("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << " + states + " >>",
                                 "/GSd gs 0 0 10 10 re f /GSf gs 20 20 10 10 re f /GSk gs 40 40 10 10 re f")},
    });
    const std::string saved = fScratch.File("appearance-saved.pdf");
    const std::vector<int32_t> written = gorendertest::WriteBackPages(original, saved, [](GOPage& page, GOContent& content) {
        content.MarkModified();
        for (int32_t i = 0; i < page.GetAnnotations().Count(); ++i) {
            GOAnnotation* annotation = page.GetAnnotations()[i];
            annotation->LoadAppearances();
            for (int32_t k = 0; k < annotation->GetAppearances().Count(); ++k)
                annotation->GetAppearances()[k]->GetContent()->MarkModified();
        }
        return true;
    });
    ASSERT_EQ(written, std::vector<int32_t>{1});
    const std::string oracle = ovtest::SourceFile("engine/ObjectModelLayer/Tests/Content/gstate_keys_oracle.py");
    std::string before, after;
    ASSERT_EQ(ovtest::RunToolCapture({python, oracle, original}, before), 0) << before;
    ASSERT_EQ(ovtest::RunToolCapture({python, oracle, saved}, after), 0) << after;
    EXPECT_EQ(std::count(before.begin(), before.end(), '\n'), 4) << before;
    EXPECT_EQ(after, before);
    // The appearance was written anew.
    std::string qpdf;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-object=4", saved}, qpdf), 0) << qpdf;
    EXPECT_EQ(qpdf.find("5 0 R"), std::string::npos) << qpdf;
}
