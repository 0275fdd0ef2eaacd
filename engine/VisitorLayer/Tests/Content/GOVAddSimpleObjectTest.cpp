// "Add object": a line measured from the anchor of the page box, shapes
// turned with a rotated page and aligned by the program, behind or in
// front of the content, the checks, the stored form's versions, and a
// text that records that it has no font. Saved files are checked with qpdf
// and rendered with pdftoppm.
#include "GOVAddSimpleObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContent.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOVActor.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOValueDict.h"
#include "GrRecordConfiguration.h"
#include "OvTestSupport.h"

namespace {

GOColorSpec GOSimpleRed() {
    return GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceRGBSpace(), new GORGBValue(1, 0, 0));
}

// The grey value of the pixel at (x, y) points of a 72 dpi rendering of the
// page pdftoppm wrote as a binary PGM; -1 when it cannot be read.
int GOSimpleGrey(const std::string& pgm, int x, int y) {
    const std::string bytes = ovtest::ReadFileBytes(pgm);
    int width = 0, height = 0, maxValue = 0, consumed = 0;
    if (std::sscanf(bytes.c_str(), "P5 %d %d %d%n", &width, &height, &maxValue, &consumed) != 3) return -1;
    const size_t start = static_cast<size_t>(consumed) + 1;
    const int row = height - 1 - y;
    if (x < 0 || x >= width || row < 0 || row >= height) return -1;
    const size_t at = start + static_cast<size_t>(row) * width + x;
    return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : -1;
}

class GOVAddSimpleObjectTest : public govfixture::FixtureTest {
protected:
    std::unique_ptr<GODocument> PageWith(const std::string& box, const std::string& rotate) {
        return Open("simple.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                                   "<< /Type /Page /Parent 2 0 R /MediaBox [" + box + "] " + rotate +
                                       " /Contents 4 0 R >>",
                                   govfixture::Stream("", "0 0 1 rg 300 200 5 5 re f")});
    }

    static void Run(GODocument& document, const GOVAddSimpleObject& action) {
        GTable<GOVisitorBase*> expansion;
        action.AppendExpansion(expansion);
        GOVTable chain;
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        for (int32_t i = 0; i < expansion.Count(); ++i) chain.Append(expansion[i]);
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    }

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
    std::unique_ptr<GODocument> document = PageWith("50 50 450 350", "");
    GOVAddSimpleObject action;
    action.SetStroke(GOSimpleRed(), true, 0);
    Run(*document, action);
    EXPECT_EQ(Paths(*document), (std::vector<std::string>{"5x5 at 300,200", "100x100 at 50,50"}));
    const std::string saved = Save(*document, "line.pdf");
    if (ovtest::HaveTool("qpdf")) EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
}

// A rectangle on a page shown turned by 90 degrees stands upright as shown
// (200 wide as shown is 200 high in user space) and is centred on the box;
// behind the content when asked.
TEST_F(GOVAddSimpleObjectTest, ShapesTurnWithThePageAndAlignToTheBox) {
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
        if (ovtest::HaveTool("qpdf")) EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        if (*row.rotate || !ovtest::HaveTool("pdftoppm")) continue;
        // The red shape covers the page's middle and leaves its corner white.
        const std::string stem = fScratch.File("shape");
        ASSERT_EQ(ovtest::RunTool({"pdftoppm", "-gray", "-r", "72", "-singlefile", saved, stem}), 0);
        EXPECT_LT(GOSimpleGrey(stem + ".pgm", 200, 150), 128);
        EXPECT_EQ(GOSimpleGrey(stem + ".pgm", 20, 20), 255);
    }
}

TEST_F(GOVAddSimpleObjectTest, TheChecksAndATextWithoutAFont) {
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
    govdoctest::RunVisitorOverPages(text, *document);
    EXPECT_EQ(Paths(*document), std::vector<std::string>{"5x5 at 300,200"});
    govdoctest::ExpectPrototype(2058, "Add object", 0x0C01F080);
}

TEST_F(GOVAddSimpleObjectTest, TheStoredVersionFollowsTheTextForm) {
    std::unique_ptr<GODocument> document = PageWith("0 0 400 300", "");
    const struct {
        const char* text;
        int32_t version;
    } rows[] = {{"", 1}, {"Page %Page Number;padding=6%", 1}, {"Page %Page Number;offset=2%", 2}};
    for (const auto& row : rows) {
        GOVAddSimpleObject action;
        action.SetText(govdoctest::Text(row.text));
        action.SetSize(50, 60);
        GOValueDict stored(GADict(document->GetGADoc(), kGADirect));
        action.SaveParameters(stored);
        EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{row.version}) << row.text;
        EXPECT_EQ(stored.Has(16), row.version >= 2) << row.text;
        GOVAddSimpleObject loaded;
        loaded.LoadParameters(stored);
        EXPECT_EQ(govdoctest::UTF8(loaded.GetText()), row.text);
        EXPECT_EQ(loaded.GetWidth(), 50);
    }
}
