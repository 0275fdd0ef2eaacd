// "Add object": a line measured from the anchor of the page box, shapes
// turned with a rotated page and aligned by the program, behind or in
// front of the content, the checks, the stored form's versions; texts with
// each page's variables in a font copied from another document, their
// paint modes, fonts lacking characters, a new text re-encoded in the same
// font, and the font kept with an action list run over a corpus file.
// Saved files are checked with qpdf, rendered with pdftoppm and read back
// with pdftotext and pdffonts.
#include "GOVAddSimpleObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GADocSaveParams.h"
#include "GFFileManager.h"
#include "GFFont.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContainerFile.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GOFontResource.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOText.h"
#include "GOVActor.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVFontFacts.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GrRecordConfiguration.h"
#include "OvTestSupport.h"

namespace {

// Tests that need this font skip themselves where the file is not installed.
const char* const kGOSimpleDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Pure red turns into a grey of about 76 of 255, so "below 128" tells painted from white in the
// rendered pages.
GOColorSpec GOSimpleRed() {
    return GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceRGBSpace(), new GORGBValue(1, 0, 0));
}

// The grey value of the pixel at (x, y) points of a 72 dpi rendering of the
// page pdftoppm wrote as a binary PGM (its bytes, or its file below); -1
// when it cannot be read.
int GOSimpleGreyOf(const std::string& bytes, int x, int y) {
    int width = 0, height = 0, maxValue = 0, consumed = 0;
    // %n stores how many characters were read and is not counted in the result, so 3 means that
    // all three numbers were found.
    if (std::sscanf(bytes.c_str(), "P5 %d %d %d%n", &width, &height, &maxValue, &consumed) != 3) return -1;
    // Exactly one whitespace byte separates the header from the pixels. Skipping whitespace in the
    // format instead could swallow pixels whose value happens to be a space or newline.
    const size_t start = static_cast<size_t>(consumed) + 1;
    // Image rows run from the top down, page points from the bottom up: on a page 300 high, y = 20
    // is row 279.
    const int row = height - 1 - y;
    if (x < 0 || x >= width || row < 0 || row >= height) return -1;
    const size_t at = start + static_cast<size_t>(row) * width + x;
    // A file cut short gives -1 as well. The cast keeps values above 127 from turning negative.
    return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : -1;
}

int GOSimpleGrey(const std::string& pgm, int x, int y) { return GOSimpleGreyOf(ovtest::ReadFileBytes(pgm), x, y); }

// The font getters return plain pointers into documents and a font held by the fixture's fields,
// so a font can be used until its field is refilled or the test ends.
class GOVAddSimpleObjectTest : public govfixture::FixtureTest {
protected:
    std::unique_ptr<GODocument> PageWith(const std::string& box, const std::string& rotate) {
        // The small square stands for content that was there before. It shows up as "5x5 at
        // 300,200", and its place in the list tells whether a new object lies in front of it or
        // behind it. The page has no resources of its own.
        return Open("simple.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                                   "<< /Type /Page /Parent 2 0 R /MediaBox [" + box + "] " + rotate +
                                       " /Contents 4 0 R >>",
                                   govfixture::Stream("", "0 0 1 rg 300 200 5 5 re f")});
    }

    static void Run(GODocument& document, const GOVAddSimpleObject& action) {
        // The action is expanded into its steps by hand, and they join the chain in their own
        // order behind the step that selects everything.
        GTable<GOVisitorBase*> expansion;
        action.AppendExpansion(expansion);
        GOVTable chain;
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        for (int32_t i = 0; i < expansion.Count(); ++i) chain.Append(expansion[i]);
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    }

    // Pages of 400 by 300 with a small square each.
    std::unique_ptr<GODocument> Pages(const std::string& name, int count) {
        std::string kids;
        for (int i = 0; i < count; ++i) kids += std::to_string(3 + i) + " 0 R ";
        std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>",
                                           "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) +
                                               " >>"};
        // All pages share one content stream: for count 3 the pages are objects 3 to 5 and the
        // stream is object 6. Whatever is added to one page must therefore not turn up on the
        // others.
        for (int i = 0; i < count; ++i)
            bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents " +
                             std::to_string(3 + count) + " 0 R >>");
        bodies.push_back(govfixture::Stream("", "0 0 1 rg 300 200 5 5 re f"));
        return Open(name, bodies);
    }

    // Helvetica of a document of its own (kept open by the fixture).
    GOFontResource* Helvetica() {
        // The font has no embedded program, only a name and an encoding. The page shows an "A"
        // because the font is reached through a text object, so an empty page would yield none. A
        // second call replaces the document and ends the life of the pointer returned before.
        fFontDocument = Open("font.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                                          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R "
                                          "/Resources << /Font << /F1 5 0 R >> >> >>",
                                          govfixture::Stream("", "BT /F1 10 Tf 10 10 Td (A) Tj ET"),
                                          "<< /Type /Font /Subtype /TrueType /BaseFont /Helvetica "
                                          "/Encoding /WinAnsiEncoding >>"});
        GOContextScope scope(fFontDocument.get());
        GSharedObject<GOPage> page = fFontDocument->GetPage(0);
        GOContent* content = page->GetContent();
        for (int32_t i = 0; content && i < content->GetCount(); ++i)
            if (auto* text = dynamic_cast<GOText*>(content->GetAt(i))) return text->GetFont();
        return nullptr;
    }

    // DejaVu Sans embedded, encoded for the text, in a document of its own;
    // null when the font is not installed.
    GOFontResource* DejaVu(const std::string& text) {
        // No bytes read is taken to mean that the font is not installed.
        if (ovtest::ReadFileBytes(kGOSimpleDejaVu).empty()) return nullptr;
        // Any open document can hold the new font. It is opened only when there is none, since
        // calling Helvetica() again would destroy the document behind a pointer the test may
        // already hold.
        if (!fFontDocument) Helvetica();
        fDejaVu = GOVAddSimpleObject::MakeFontForText(GFFont::FromPath(kGOSimpleDejaVu), govdoctest::Text("DejaVuSans"),
                                                      govdoctest::Text(text), fFontDocument->GetGADoc(), true);
        // The field keeps the reference; callers get a bare pointer.
        return fDejaVu.Get();
    }

    // The embedded subset of Source Sans of a corpus file, which holds only
    // the glyphs its page shows; null without the corpus.
    GOFontResource* Subset() {
        const std::string corpus = ovtest::CorpusDir();
        if (corpus.empty()) return nullptr;
        fSubsetDocument.reset(new GODocument(GPathName((corpus + "/issue10529.pdf").c_str())));
        GOContextScope scope(fSubsetDocument.get());
        GSharedObject<GOPage> page = fSubsetDocument->GetPage(0);
        GOContent* content = page->GetContent();
        // The page may use several fonts, so its texts are searched by font name. A text can be
        // without a font, which is why the pointer is tested before its name is asked for.
        for (int32_t i = 0; content && i < content->GetCount(); ++i) {
            auto* text = dynamic_cast<GOText*>(content->GetAt(i));
            if (text && text->GetFont() &&
                govdoctest::UTF8(GOVFontFacts::ReportName(text->GetFont())) == "SourceSansPro-Regular")
                return text->GetFont();
        }
        return nullptr;
    }

    // A filled text without a stroke setting, 20 points high. The placement 0, 0, 1 centres it on
    // the page box, so on a 400 by 300 page it lies around (200, 150), where the tests look for
    // it.
    static GOVAddSimpleObject TextAction(GOFontResource* font, const std::string& text) {
        GOVAddSimpleObject action;
        action.SetKind(GOVAddSimpleObject::kText);
        action.SetPlacement(0, 0, 1);
        action.SetFill(GOSimpleRed(), true);
        action.SetFont(font);
        action.SetText(govdoctest::Text(text));
        action.SetFontSize(20);
        return action;
    }

    // The texts of a page in content order, with their paint.
    struct Shown {
        std::string text;
        GRectBase<double> box;
        bool filled = false, stroked = false;
    };
    static std::vector<Shown> Texts(GODocument& document, int32_t index) {
        std::vector<Shown> out;
        GOContextScope scope(&document);
        GSharedObject<GOPage> page = document.GetPage(index);
        GOContent* content = page->GetContent();
        for (int32_t i = 0; content && i < content->GetCount(); ++i) {
            auto* text = dynamic_cast<GOText*>(content->GetAt(i));
            if (!text) continue;
            Shown shown;
            GString value;
            text->GetText(value);
            shown.text = govdoctest::UTF8(value);
            text->GetBoundingBox(shown.box);
            // Fill and stroke are kept apart because together they give the render mode: fill
            // alone 0, stroke alone 1, both 2.
            shown.filled = text->IsFilled();
            shown.stroked = text->IsStroked();
            out.push_back(shown);
        }
        return out;
    }

    // Also drops the form feed pdftotext puts after each page. Without a newline the whole text is
    // returned.
    static std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

    static std::string Tool(const std::vector<std::string>& command) {
        std::string out;
        // The fatal form of this check works only in functions that return nothing. A failing tool
        // is recorded here and its output still goes back to the caller, whose own check then
        // runs.
        EXPECT_EQ(ovtest::RunToolCapture(command, out), 0);
        return out;
    }

    std::unique_ptr<GODocument> fFontDocument;
    std::unique_ptr<GODocument> fSubsetDocument;
    // Declared after the document it was made in: members are destroyed in reverse order, so the
    // font is released before its document closes.
    GSharedObject<GOFontResource> fDejaVu;

    // The boxes of the page's paths in content order, "w x h at x,y".
    static std::vector<std::string> Paths(GODocument& document) {
        std::vector<std::string> out;
        GOContextScope scope(&document);
        GSharedObject<GOPage> page = document.GetPage(0);
        GOContent* content = page->GetContent();
        for (int32_t i = 0; content && i < content->GetCount(); ++i) {
            auto* path = dynamic_cast<GOPath*>(content->GetAt(i));
            if (!path) continue;
            GRectBase<double> box;
            path->GetBoundingBox(box);
            char text[96];
            // Edges are rounded to whole points, so small differences from the matrix arithmetic
            // do not reach the compared strings.
            std::snprintf(text, sizeof text, "%gx%g at %g,%g", std::round(box.right - box.left),
                          std::round(box.top - box.bottom), std::round(box.left), std::round(box.bottom));
            out.push_back(text);
        }
        return out;
    }
};

}  // namespace

// From (0, 0) to (100, 100) at the lower-left corner of the media box.
TEST_F(GOVAddSimpleObjectTest, ALineStartsAtTheAnchorOfTheBox) {
    // The box starts at (50, 50) so that a line measured from the page's origin instead of the box
    // corner would show as "at 0,0".
    std::unique_ptr<GODocument> document = PageWith("50 50 450 350", "");
    GOVAddSimpleObject action;
    // In PDF a width of 0 is the thinnest line a device can draw, so no line width adds to the 100
    // by 100 box.
    action.SetStroke(GOSimpleRed(), true, 0);
    Run(*document, action);
    EXPECT_EQ(Paths(*document), (std::vector<std::string>{"5x5 at 300,200", "100x100 at 50,50"}));
    const std::string saved = Save(*document, "line.pdf");
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    }
}

// A rectangle on a page shown turned by 90 degrees stands upright as shown
// (200 wide as shown is 200 high in user space) and is centred on the box;
// behind the content when asked.
TEST_F(GOVAddSimpleObjectTest, ShapesTurnWithThePageAndAlignToTheBox) {
    // No row sets a size, so the default 200 by 100 applies. Centred on 400 by 300 its corner is
    // at ((400 - 200) / 2, (300 - 100) / 2) = (100, 100); turned it is 100 by 200 with its corner
    // at (150, 50). In the last row the ellipse comes first in the list because it is placed
    // behind the content.
    const struct {
        const char* rotate;
        int32_t kind;
        bool foreground;
        std::vector<std::string> expected;
    } rows[] = {
        {"", GOVAddSimpleObject::kRectangle, true, {"5x5 at 300,200", "200x100 at 100,100"}},
        {"/Rotate 90", GOVAddSimpleObject::kRectangle, true, {"5x5 at 300,200", "100x200 at 150,50"}},
        {"", GOVAddSimpleObject::kEllipse, false, {"200x100 at 100,100", "5x5 at 300,200"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rotate);
        std::unique_ptr<GODocument> document = PageWith("0 0 400 300", row.rotate);
        GOVAddSimpleObject action;
        action.SetKind(row.kind);
        action.SetForeground(row.foreground);
        action.SetPlacement(0, 0, 1);
        action.SetFill(GOSimpleRed(), true);
        Run(*document, action);
        EXPECT_EQ(Paths(*document), row.expected);
        const std::string saved = Save(*document, "shape.pdf");
        if (ovtest::HaveTool("qpdf")) {
            EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        }
        // The turned page is left out because pdftoppm renders it as shown, and pixels would no
        // longer match user space points.
        if (*row.rotate || !ovtest::HaveTool("pdftoppm")) continue;
        // The red shape covers the page's middle and leaves its corner white.
        const std::string stem = fScratch.File("shape");
        // At 72 dpi one pixel is one point, and -singlefile keeps the page number out of the file
        // name, giving shape.pgm.
        ASSERT_EQ(ovtest::RunTool({"pdftoppm", "-gray", "-r", "72", "-singlefile", saved, stem}), 0);
        EXPECT_LT(GOSimpleGrey(stem + ".pgm", 200, 150), 128);
        // Demanding exactly 255 also shows that the rendering could be read, as an unreadable one
        // gives -1.
        EXPECT_EQ(GOSimpleGrey(stem + ".pgm", 20, 20), 255);
    }
}

TEST_F(GOVAddSimpleObjectTest, TheChecksAndATextWithoutAFont) {
    GOFontResource* helvetica = Helvetica();
    ASSERT_TRUE(helvetica);
    GOFontResource* subset = Subset();
    // Two different failures: Helvetica has an encoding but none that holds U+4E2D, while the
    // subset is embedded and simply has no glyphs for "Zq". "hidden" passes because the subset's
    // own page shows those letters. Variables pass as they stand.
    const struct {
        GOFontResource* font;
        const char* text;
        const char* message;
    } texts[] = {
        {helvetica, "", "Line %1: No text to add"},
        {helvetica, "Page %Page Number%", ""},
        {helvetica, "\u4E2D", "Line %1: could not create an encoding containing all characters"},
        {subset, "Zq", "Line %1: font is missing needed characters"},
        {subset, "hidden", ""},
    };
    for (const auto& row : texts) {
        // Without the corpus there is no subset, and only the Helvetica rows run.
        if (!row.font) continue;
        GOVAddSimpleObject action = TextAction(row.font, row.text);
        GString message;
        EXPECT_EQ(action.IsReady(message), *row.message == 0) << row.text;
        EXPECT_EQ(govdoctest::UTF8(message), row.message) << row.text;
    }
    // A line has no inside, so a fill alone does not make it visible and is refused, while the
    // same setting is enough for an ellipse. The text row has its paint and fails on the missing
    // font.
    const struct {
        int32_t kind;
        bool fill, stroke;
        const char* message;
    } rows[] = {
        {GOVAddSimpleObject::kRectangle, false, false, "Line %1: Object has nor stroke nor fill"},
        {GOVAddSimpleObject::kLine, true, false, "Line %1: Object has nor stroke nor fill"},
        {GOVAddSimpleObject::kEllipse, true, false, ""},
        {GOVAddSimpleObject::kText, true, false, "Line %1: No font selected"},
    };
    for (const auto& row : rows) {
        GOVAddSimpleObject action;
        action.SetKind(row.kind);
        action.SetFill(GOSimpleRed(), row.fill);
        // The width is given in each row; the flag alone decides whether there is a stroke.
        action.SetStroke(GOSimpleRed(), row.stroke, 1);
        GString message;
        EXPECT_EQ(action.IsReady(message), *row.message == 0) << row.kind;
        EXPECT_EQ(govdoctest::UTF8(message), row.message);
    }
    GOVAddSimpleObject text;
    text.SetKind(GOVAddSimpleObject::kText);
    text.SetFill(GOSimpleRed(), true);
    GString description;
    text.GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description), "Add text");
    std::unique_ptr<GODocument> document = PageWith("0 0 400 300", "");
    // Run although its check fails for want of a font: the page must come out with nothing but its
    // square.
    govdoctest::RunVisitorOverPages(text, *document);
    EXPECT_EQ(Paths(*document), std::vector<std::string>{"5x5 at 300,200"});
    govdoctest::ExpectPrototype(2058, "Add object", 0x0C01F080);
}

TEST_F(GOVAddSimpleObjectTest, TheStoredVersionFollowsTheTextForm) {
    std::unique_ptr<GODocument> document = PageWith("0 0 400 300", "");
    // The text itself decides the version: a padding in the variable still fits version 1, an
    // offset needs version 2, and only then is key 16 written.
    const struct {
        const char* text;
        int32_t version;
    } rows[] = {{"", 1}, {"Page %Page Number;padding=6%", 1}, {"Page %Page Number;offset=2%", 2}};
    for (const auto& row : rows) {
        GOVAddSimpleObject action;
        action.SetText(govdoctest::Text(row.text));
        // A width of 50 is none of the defaults, so finding it after the load shows that it was
        // really read.
        action.SetSize(50, 60);
        GOValueDict stored(GADict(document->GetGADoc(), kGADirect));
        action.SaveParameters(stored);
        EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{row.version}) << row.text;
        EXPECT_EQ(stored.Has(16), row.version >= 2) << row.text;
        GOVAddSimpleObject loaded;
        loaded.LoadParameters(stored);
        // The text is stored with its variables unexpanded, as each page has to fill them in anew.
        EXPECT_EQ(govdoctest::UTF8(loaded.GetText()), row.text);
        EXPECT_EQ(loaded.GetWidth(), 50);
    }
}

// The variables take each page's values; the font of another document is
// copied in once and named in the page resources.
TEST_F(GOVAddSimpleObjectTest, ATextTakesEachPagesVariables) {
    GOFontResource* helvetica = Helvetica();
    ASSERT_TRUE(helvetica);
    std::unique_ptr<GODocument> document = Pages("three.pdf", 3);
    GOVAddSimpleObject action = TextAction(helvetica, "Page %Page Number%");
    GString message;
    ASSERT_TRUE(action.IsReady(message));
    Run(*document, action);
    for (int32_t page = 0; page < 3; ++page) {
        const std::vector<Shown> texts = Texts(*document, page);
        // The three pages share one content stream in the file, so a text written into the shared
        // stream would show here as more than one.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "Page " + std::to_string(page + 1));
        // Centred on the media box.
        EXPECT_NEAR((texts[0].box.left + texts[0].box.right) / 2, 200, 0.5);
        EXPECT_NEAR((texts[0].box.bottom + texts[0].box.top) / 2, 150, 0.5);
    }
    const std::string saved = Save(*document, "numbered.pdf");
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    }
    if (ovtest::HaveTool("pdftoppm")) {
        // Red glyphs in the middle of the page, its corner white.
        const std::string stem = fScratch.File("numbered");
        ASSERT_EQ(ovtest::RunTool({"pdftoppm", "-gray", "-r", "72", "-f", "1", "-l", "1", "-singlefile", saved, stem}),
                  0);
        // The image is read once and handed on as bytes, since 61 x 21 = 1281 points are looked up
        // below.
        const std::string pgm = ovtest::ReadFileBytes(stem + ".pgm");
        // A single point could fall between the strokes of the letters, so the darkest one of the
        // area is taken.
        int darkest = 255;
        for (int x = 170; x <= 230; ++x)
            for (int y = 140; y <= 160; ++y) darkest = std::min(darkest, GOSimpleGreyOf(pgm, x, y));
        EXPECT_LT(darkest, 128);
        EXPECT_EQ(GOSimpleGrey(stem + ".pgm", 20, 20), 255);
    }
    if (ovtest::HaveTool("pdftotext")) {
        EXPECT_EQ(FirstLine(Tool({"pdftotext", "-f", "3", "-l", "3", saved, "-"})), "Page 3");
    }
    if (ovtest::HaveTool("pdffonts")) {
        const std::vector<std::string> fonts = govdoctest::Lines(Tool({"pdffonts", saved}));
        // pdffonts prints two header lines and then one line for each font: three lines mean that
        // three pages share a single copy.
        ASSERT_EQ(fonts.size(), 3u);
        EXPECT_EQ(fonts[2].substr(0, 9), "Helvetica");
    }
}

// Fill alone, stroke alone, or both: render modes 0, 1 and 2 in the saved
// content.
TEST_F(GOVAddSimpleObjectTest, TheTextIsPaintedAsTheColoursSay) {
    GOFontResource* helvetica = Helvetica();
    ASSERT_TRUE(helvetica);
    // Fill alone has no mode to look for: 0 is the default of PDF, and content that never sets a
    // mode already has it.
    const struct {
        bool fill, stroke;
        const char* mode;
    } rows[] = {{true, false, ""}, {false, true, "1 Tr"}, {true, true, "2 Tr"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        std::unique_ptr<GODocument> document = Pages("paint.pdf", 1);
        GOVAddSimpleObject action = TextAction(helvetica, "Paint");
        action.SetFill(GOSimpleRed(), row.fill);
        action.SetStroke(GOSimpleRed(), row.stroke, 0.5);
        Run(*document, action);
        const std::string saved = Save(*document, "paint.pdf");
        // The paint is read from the saved file, so it has to survive writing and not just sit in
        // the objects of the run.
        GODocument reopened(GPathName(saved.c_str()));
        const std::vector<Shown> texts = Texts(reopened, 0);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].filled, row.fill);
        EXPECT_EQ(texts[0].stroked, row.stroke);
        if (!ovtest::HaveTool("qpdf")) continue;
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        // The streams are unpacked so that their operators can be searched as plain text.
        const std::string qdf = Tool({"qpdf", "--qdf", "--stream-data=uncompress", saved, "-"});
        if (*row.mode) {
            EXPECT_NE(qdf.find(row.mode), std::string::npos);
        }
        // Checked in all rows: it also shows that fill alone and stroke alone do not end up with
        // both.
        EXPECT_EQ(qdf.find("2 Tr") != std::string::npos, row.stroke && row.fill);
    }
}

// An embedded font without one of the characters adds nothing and records
// the font's name on every page; so does a font with no encoding for them.
TEST_F(GOVAddSimpleObjectTest, AFontLackingACharacterAddsNothing) {
    GOFontResource* helvetica = Helvetica();
    GOFontResource* subset = Subset();
    if (!subset) GTEST_SKIP() << "no corpus";
    // A missing glyph is reported with the font's name, a missing encoding without it. In the
    // second row the "A" alone could be encoded, but one character that cannot is enough to keep
    // the whole text off the page.
    const struct {
        GOFontResource* font;
        const char* text;
        int32_t message;
        const char* name;
    } rows[] = {{subset, "Zq", 4308194, "SourceSansPro-Regular"}, {helvetica, "A\u4E2D", 4308195, ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        std::unique_ptr<GODocument> document = Pages("missing.pdf", 2);
        GOVAddSimpleObject action = TextAction(row.font, row.text);
        // The action is run itself rather than through its expansion, because the failures are
        // read from this very object afterwards.
        govdoctest::RunVisitorOverPages(action, *document);
        for (int32_t page = 0; page < 2; ++page) EXPECT_TRUE(Texts(*document, page).empty());
        GrRecordConfiguration* failure = action.GetTextFailure(row.message);
        ASSERT_TRUE(failure);
        const std::vector<std::string> names = govdoctest::LoggedValues(action, "FontName", failure);
        if (*row.name) {
            // One entry for each of the two pages, repeated although the font is the same.
            EXPECT_EQ(names, (std::vector<std::string>{row.name, row.name}));
        } else {
            EXPECT_TRUE(names.empty());
        }
        EXPECT_EQ(govdoctest::LoggedValues(action, "Instances", failure).size(), 2u);
        // The failures are kept apart from the ordinary hits, of which there must be none as
        // nothing was added.
        EXPECT_TRUE(govdoctest::Logged(action).empty());
    }
}

// A new text that the font's encoding cannot hold gets a font made from the
// same program for it; a font that cannot be remade stays.
TEST_F(GOVAddSimpleObjectTest, ANewTextIsEncodedInTheSameFont) {
    // Helvetica has to come before DejaVu, which is then made in the same document; the other way
    // round, its document would be replaced under the DejaVu font.
    GOFontResource* helvetica = Helvetica();
    // Encoded for the letters of "Page" only, so the omega set below has no code in it.
    GOFontResource* dejaVu = DejaVu("Page");
    if (!dejaVu) GTEST_SKIP() << "DejaVu not installed";
    // Besides the omega the new font has to hold the digits the variable will produce, which do
    // not appear in the text itself.
    const std::string omega = "\u03A9 %Page Number%";
    GOVAddSimpleObject action = TextAction(dejaVu, "Page");
    // The order matters: the settings are first published as parameters, then one of them is
    // replaced, and only applying them brings the new text into the action and has its font
    // remade.
    action.UpdateParameters();
    action.ReplaceParameter(GBuffer("Text"), GValue(govdoctest::Text(omega)));
    action.ApplyParameters();
    ASSERT_TRUE(action.GetFont());
    // Another object, so the font passed in is left as it was for whoever else uses it.
    EXPECT_NE(action.GetFont(), dejaVu);
    GString message;
    EXPECT_TRUE(action.IsReady(message)) << govdoctest::UTF8(message);
    GSharedObject<GOFontResource> published;
    ASSERT_TRUE(action.FindParameter(GBuffer("Font")));
    // The published parameter has to name the new font as well, or the parameters and the action
    // would disagree.
    action.FindParameter(GBuffer("Font"))->GetValue(published);
    EXPECT_EQ(published.Get(), action.GetFont());

    std::unique_ptr<GODocument> document = Pages("omega.pdf", 2);
    Run(*document, action);
    // Index 1 is the second page, hence the 2.
    EXPECT_EQ(Texts(*document, 1)[0].text, "\u03A9 2");
    const std::string saved = Save(*document, "omega.pdf");
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    }
    if (ovtest::HaveTool("pdftotext")) {
        EXPECT_EQ(FirstLine(Tool({"pdftotext", "-raw", "-f", "2", "-l", "2", saved, "-"})), "\u03A9 2");
    }
    if (ovtest::HaveTool("pdffonts")) {
        const std::vector<std::string> fonts = govdoctest::Lines(Tool({"pdffonts", saved}));
        // Again one font line after two header lines: only the remade font is in the file, not the
        // one encoded for "Page".
        ASSERT_EQ(fonts.size(), 3u);
        EXPECT_NE(fonts[2].find("DejaVuSans"), std::string::npos);
        EXPECT_NE(fonts[2].find(" yes "), std::string::npos);
    }

    // Helvetica is not embedded: the font made for the text is one of its
    // installed equivalent, which has an omega; where no installed font
    // stands in for it, the font stays.
    const auto remade = [&](const std::vector<std::string>& folders) {
        ovtest::OwnFontConfig config(folders);
        // Registered for this call only and taken off again below; the code in between must not
        // return early, or later tests would go on with this font manager.
        GFFileManagerRegistry::Register(new GFFileManager(std::string()));
        GOVAddSimpleObject plain = TextAction(helvetica, "Page");
        plain.UpdateParameters();
        plain.ReplaceParameter(GBuffer("Text"), GValue(govdoctest::Text(omega)));
        plain.ApplyParameters();
        // The text is taken over in both cases, even where no font can be made for it.
        EXPECT_EQ(govdoctest::UTF8(plain.GetText()), omega);
        GString name;
        // The name is read only from a font that was really exchanged; an unchanged pointer is
        // reported as "Helvetica" below.
        if (plain.GetFont() && plain.GetFont() != helvetica)
            GOFontResource::ReadFontName(GADict(plain.GetFont()->GetObject()), name, true);
        GFFileManagerRegistry::RemoveLast();
        return plain.GetFont() == helvetica ? std::string("Helvetica") : govdoctest::UTF8(name);
    };
    EXPECT_EQ(remade(ovtest::ProjectFontFolders()), "NimbusSans-Regular");
    // With no font folders there is nothing to stand in, and the action keeps the very font object
    // it was given.
    EXPECT_EQ(remade({}), "Helvetica");
}

// The text action stored in an action list with its font as a sample text,
// read back and run over a corpus file of several page sizes.
TEST_F(GOVAddSimpleObjectTest, AStoredTextActionRunsOverACorpusFile) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    // Made from the fixed words alone, which have no digits; the page numbers read back at the end
    // show that the stored font can write them all the same.
    GOFontResource* dejaVu = DejaVu("Page of");
    if (!dejaVu) GTEST_SKIP() << "DejaVu not installed";
    const std::string listPath = fScratch.File("text.kxl");
    {
        GmActionListFile file(GPathName(GString(listPath.c_str(), GUTF8Encoding::Instance())), true);
        file.GetActionList()->SetName(govdoctest::Text("Text"));
        GOVSelectOperator all(GOVSelectOperator::kSelectAll);
        GOVAddSimpleObject action = TextAction(dejaVu, "Page %Page Number% of %Page Count%");
        action.SetPlacement(1, 1, 1);
        action.SetOffset(GPointBase<double>(20, 20));
        // The casts give both steps one common type, which the braced list needs. The order here
        // is the order in the file, so the text action ends up at index 1.
        for (GOVisitorBase* step : {static_cast<GOVisitorBase*>(&all), static_cast<GOVisitorBase*>(&action)}) {
            const GADict dict(file.GetDocument()->GetGADoc(), kGADirect);
            GOValueDict values(dict);
            // The container of the list file is passed along because the font is kept there and
            // not in the dictionary alone.
            step->SaveIdentity(values, file.GetContainer());
            if (step == &action) {
                EXPECT_EQ(govdoctest::StoredVersions(values), std::vector<int32_t>{1});
                // The key two above the first one belongs to the font: it is the one that
                // disappears below when the action has none.
                EXPECT_TRUE(values.Has(GOVAddSimpleObject::kObjectsKey));
                EXPECT_FALSE(values.Has(GOVAddSimpleObject::kObjectsKey + 1));
                EXPECT_TRUE(values.Has(GOVAddSimpleObject::kObjectsKey + 2));
            }
            file.GetActionList()->GetData().Append(dict);
        }
        // Without a font the font key goes and nothing is read back.
        GOVAddSimpleObject fontless(action);
        fontless.SetFont(nullptr);
        const GADict dict(file.GetDocument()->GetGADoc(), kGADirect);
        GOValueDict values(dict);
        // Both actions are saved into the same dictionary on purpose: the second save has to take
        // away the font key the first one left.
        action.SaveIdentity(values, file.GetContainer());
        EXPECT_TRUE(values.Has(GOVAddSimpleObject::kObjectsKey + 2));
        fontless.SaveIdentity(values, file.GetContainer());
        EXPECT_FALSE(values.Has(GOVAddSimpleObject::kObjectsKey + 2));
        GOVAddSimpleObject reread;
        // The action starts with a font, so the load must clear it and not merely find nothing to
        // set.
        reread.SetFont(dejaVu);
        reread.LoadIdentity(values, file.GetContainer());
        EXPECT_FALSE(reread.GetFont());
        ASSERT_TRUE(file.WriteToFile());
    }
    // The file object that wrote the list is gone by now, so what follows comes from disk.
    GmActionListFile list(GPathName(GString(listPath.c_str(), GUTF8Encoding::Instance())), false);
    ASSERT_TRUE(list.IsValid());
    ASSERT_EQ(list.GetActionList()->GetData().GetCount(), 2);
    GADict stored;
    // Index 0 is the step that selects everything.
    list.GetActionList()->GetData().GetDict(stored, 1);
    // Built by its identity, as an action list is.
    std::unique_ptr<GOVisitorBase> built(GOVRegistry::Create(GOVAddSimpleObject::kIdentity));
    // A plain pointer into the object `built` owns, which therefore has to outlive the run below.
    auto* loaded = dynamic_cast<GOVAddSimpleObject*>(built.get());
    ASSERT_TRUE(loaded);
    GOValueDict values(stored);
    loaded->LoadIdentity(values, list.GetContainer());
    ASSERT_TRUE(loaded->GetFont());
    EXPECT_EQ(govdoctest::UTF8(loaded->GetText()), "Page %Page Number% of %Page Count%");
    EXPECT_TRUE(loaded->HasFillColor());
    GString message;
    EXPECT_TRUE(loaded->IsReady(message)) << govdoctest::UTF8(message);

    GODocument document(GPathName((corpus + "/sizes.pdf").c_str()));
    const int32_t pages = document.GetPageCount();
    // The text is read back from page 2, so the file needs at least that many.
    ASSERT_GE(pages, 2);
    Run(document, *loaded);
    const std::string saved = fScratch.File("sizes-text.pdf");
    // Saved under a new name in the scratch folder; the corpus file stays as it is.
    document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    }
    if (ovtest::HaveTool("pdftotext")) {
        const std::string second = Tool({"pdftotext", "-raw", "-f", "2", "-l", "2", saved, "-"});
        // Both variables are checked at once: the number is that of the page, the count that of
        // the opened document.
        EXPECT_NE(second.find("Page 2 of " + std::to_string(pages)), std::string::npos) << second;
    }
    if (ovtest::HaveTool("pdffonts")) {
        const std::string fonts = Tool({"pdffonts", saved});
        // Only the name is looked for, not the number of fonts, because a corpus file can bring
        // fonts of its own.
        EXPECT_NE(fonts.find("DejaVuSans"), std::string::npos) << fonts;
    }
}
