// Moving objects: to a position from a page box corner, each by its own box
// or as a group, on upright and turned pages; by a distance, also in the
// older stored form; as one block onto a page box's anchor point; and a
// whole page moved so that its media box starts at the origin, rendered by
// pdftoppm and read by pdfinfo before and after. One element taken out of
// its page moves by an offset too.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOVActor.h"
#include "GOVChangeMove.h"
#include "GOVChangeMoveBoxToOrigin.h"
#include "GOVChangePosition.h"
#include "GOVBoundingBoxes.h"
#include "GOVPageBoxSupport.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVPageTestPages.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GOVWalkTestSupport.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GotPageContentSaver.h"
#include "OvTestSupport.h"

namespace {

class GOVChangePositionTest : public govfixture::FixtureTest {
protected:
    std::unique_ptr<GODocument> OnePage(const std::string& dict, const std::string& content) {
        return Open("page" + std::to_string(fCount++) + ".pdf", govpages::Objects({{dict, content}}));
    }
    static std::string Box(GOElement& element) {
        GRectBase<double> box;
        element.GetBoundingBox(box);
        return govwalktest::RectText(box);
    }
    // The boxes of the first page's top-level elements.
    static std::vector<std::string> Boxes(GODocument& document) {
        std::vector<std::string> out;
        GOContent* content = document.GetPage(0)->GetContent();
        for (int32_t i = 0; i < content->GetCount(); ++i)
            if (auto* element = dynamic_cast<GOElement*>(content->GetAt(i))) out.push_back(Box(*element));
        return out;
    }
    static std::string R(double l, double b, double r, double t) {
        return govwalktest::RectText(GRectBase<double>(l, b, r, t));
    }
    // The box of everything on the first page.
    static std::string ContentBox(GODocument& document) {
        GOContextScope scope(&document);
        GSharedObject<GOPage> page = document.GetPage(0);
        GOVGetFixedBoundingBox measure(false, false, nullptr, nullptr);
        GOVisitorBase* const steps[] = {&measure};
        GOVPageBoxSupport::RunSteps(page.Get(), steps, 1);
        GRectBase<double> box;
        measure.GetBoundingBox(box);
        return govwalktest::RectText(box);
    }
    // Every path selected, then the fix (taken).
    static void Run(GODocument& document, GOVisitorBase* fix) {
        GOVTable chain;
        chain.Append(new govfixture::PickSelect([](GOObject* o) { return dynamic_cast<GOPath*>(o) != nullptr; }));
        chain.Append(fix);
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    }
    int fCount = 0;
};

constexpr const char* kCrop = "/MediaBox [0 0 612 792] /CropBox [36 36 576 756]";
constexpr const char* kTwo = "100 100 50 20 re f 300 400 10 10 re f";

TEST_F(GOVChangePositionTest, AbsoluteMovesOneByOneOrAsAGroup) {
    std::unique_ptr<GODocument> single = OnePage(kCrop, kTwo);
    Run(*single, new GOVChangePosition(1, 0, 0, true, GOPage::kCropBox));
    EXPECT_EQ(Boxes(*single), (std::vector<std::string>{R(36, 36, 86, 56), R(36, 36, 46, 46)}));

    std::unique_ptr<GODocument> group = OnePage(kCrop, kTwo);
    Run(*group, new GOVChangePosition(1, 0, 0, false, GOPage::kCropBox));
    EXPECT_EQ(Boxes(*group), (std::vector<std::string>{R(36, 36, 86, 56), R(236, 336, 246, 346)}));

    // Nothing selected on the page: nothing moves.
    std::unique_ptr<GODocument> none = OnePage(kCrop, kTwo);
    GOVTable chain;
    chain.Append(new govfixture::PickSelect([](GOObject*) { return false; }));
    chain.Append(new GOVChangePosition(1, 0, 0, false, GOPage::kCropBox));
    GOVDefaultActor actor;
    actor.Run(none.get(), chain, GOVScope(GOVScope::kEveryPage));
    EXPECT_EQ(Boxes(*none), (std::vector<std::string>{R(100, 100, 150, 120), R(300, 400, 310, 410)}));
}

// On a page turned 90 the corner shown lower left is the box's lower right,
// and the displayed horizontal is the page's +y.
TEST_F(GOVChangePositionTest, PositionsFollowTheDisplayedPage) {
    const std::string turned = std::string(kCrop) + " /Rotate 90";
    std::unique_ptr<GODocument> document = OnePage(turned, "100 100 50 20 re f");
    Run(*document, new GOVChangePosition(1, 0, 0, true, GOPage::kCropBox));
    EXPECT_EQ(Boxes(*document), std::vector<std::string>{R(526, 36, 576, 56)});
    std::unique_ptr<GODocument> along = OnePage(turned, "100 100 50 20 re f");
    Run(*along, new GOVChangePosition(1, 10, 0, true, GOPage::kCropBox));
    EXPECT_EQ(Boxes(*along), std::vector<std::string>{R(526, 46, 576, 66)});
    // Without the page rotation the stored axes hold.
    std::unique_ptr<GODocument> plain = OnePage(turned, "100 100 50 20 re f");
    auto* stored = new GOVChangePosition(1, 10, 0, true, GOPage::kCropBox);
    stored->SetUsePageRotation(false);
    Run(*plain, stored);
    EXPECT_EQ(Boxes(*plain), std::vector<std::string>{R(46, 36, 96, 56)});
}

TEST_F(GOVChangePositionTest, RelativeMovesAndTheOlderStoredForm) {
    std::unique_ptr<GODocument> document = OnePage(kCrop, kTwo);
    Run(*document, new GOVChangePosition(7, 9, GOPage::kCropBox));
    EXPECT_EQ(Boxes(*document), (std::vector<std::string>{R(107, 109, 157, 129), R(307, 409, 317, 419)}));

    GOValueDict older(GADict(Doc(), kGADirect));
    older.PutLong(1, 5);
    older.PutDouble(2, 10);
    older.PutDouble(3, -5);
    auto* loaded = new GOVChangePosition(0, 0, 0, false, GOPage::kCropBox);
    loaded->LoadParameters(older);
    EXPECT_FALSE(loaded->GetMoveAbsolute());
    EXPECT_TRUE(loaded->GetIndividual());
    EXPECT_EQ(loaded->GetCorner(), 1);
    EXPECT_EQ(loaded->GetPageBox(), GOPage::kMediaBox);
    std::unique_ptr<GODocument> moved = OnePage(kCrop, kTwo);
    Run(*moved, loaded);
    EXPECT_EQ(Boxes(*moved), (std::vector<std::string>{R(110, 95, 160, 115), R(310, 395, 320, 405)}));

    // The older absolute modes and their corners.
    const int32_t corners[] = {2, 4, 0, 1, 3};
    for (int32_t mode = 0; mode < 5; ++mode) {
        GOValueDict old(GADict(Doc(), kGADirect));
        old.PutLong(1, mode);
        GOVChangePosition position(5, 5, GOPage::kCropBox);
        position.LoadParameters(old);
        EXPECT_TRUE(position.GetMoveAbsolute()) << mode;
        EXPECT_EQ(position.GetCorner(), corners[mode]) << mode;
    }
    // Versions: 1 with the page rotation, 2 (and key 16) without it.
    GOVChangePosition position(1, 2, 3, true, GOPage::kTrimBox);
    GOValueDict stored(GADict(Doc(), kGADirect));
    position.SaveParameters(stored);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{1});
    EXPECT_FALSE(stored.Has(16));
    position.SetUsePageRotation(false);
    GOValueDict second(GADict(Doc(), kGADirect));
    position.SaveParameters(second);
    EXPECT_EQ(govdoctest::StoredVersions(second), std::vector<int32_t>{2});
    GOVChangePosition back(0, 0, GOPage::kMediaBox);
    back.LoadParameters(second);
    EXPECT_FALSE(back.GetUsePageRotation());
    EXPECT_EQ(back.GetPageBox(), GOPage::kTrimBox);
    EXPECT_EQ(back.GetAbsoluteTo().y, 3);
}

// A form and what it holds, both selected, move once: with the form.
TEST_F(GOVChangePositionTest, AFormMovesWithItsContentOnce) {
    const std::vector<std::string> bodies =
        govpages::Objects({{"/MediaBox [0 0 612 792]", "q 1 0 0 1 120 120 cm /Fx Do Q"}}, "<< /XObject << /Fx 5 0 R >> >>",
                          {govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 60 60]", "0 0 50 30 re f")});
    for (int kind = 0; kind < 2; ++kind) {
        const std::string path = fScratch.File("form" + std::to_string(kind) + ".pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
        std::unique_ptr<GODocument> document(new GODocument(GPathName(path.c_str())));
        EXPECT_EQ(ContentBox(*document), R(120, 120, 170, 150));
        GOVTable chain;
        chain.Append(new govfixture::PickSelect([](GOObject*) { return true; }));
        if (kind == 0)
            chain.Append(new GOVChangePosition(5, 7, GOPage::kCropBox));
        else
            chain.Append(new GOVChangeMove(1, 1, GOPage::kMediaBox, true));
        GOVDefaultActor actor;
        actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
        EXPECT_EQ(ContentBox(*document), kind == 0 ? R(125, 127, 175, 157) : R(0, 0, 50, 30)) << kind;
    }
}

TEST_F(GOVChangePositionTest, TheSelectionMovesAsOneBlockOntoTheBoxAnchor) {
    std::unique_ptr<GODocument> document = OnePage(kCrop, kTwo);
    Run(*document, new GOVChangeMove(0, 0, GOPage::kCropBox, true));
    // The block (100, 100, 310, 410) centred on the crop box's centre (306, 396).
    EXPECT_EQ(Boxes(*document), (std::vector<std::string>{R(201, 241, 251, 261), R(401, 541, 411, 551)}));
    std::unique_ptr<GODocument> corner = OnePage(kCrop, kTwo);
    Run(*corner, new GOVChangeMove(4, 4, GOPage::kMediaBox, true));
    EXPECT_EQ(Boxes(*corner), (std::vector<std::string>{R(402, 482, 452, 502), R(602, 782, 612, 792)}));
}

// The whole page moves: content, forms once, and every box; rendered the
// same, and pdfinfo reads the boxes moved.
TEST_F(GOVChangePositionTest, TheMediaBoxGoesToTheOrigin) {
    const std::vector<std::string> bodies = govpages::Objects(
        {{"/MediaBox [-10 -20 602 772] /CropBox [-5 -10 600 770] /TrimBox [0 0 500 700]",
          "0 0 1 rg -10 -20 100 50 re f q 1 0 0 1 120 120 cm /Fx Do Q 0.5 g 300 300 40 40 re f"}},
        "<< /XObject << /Fx 5 0 R >> >>",
        {govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 60 60]", "1 0 0 rg 0 0 50 30 re f")});
    const std::string original = fScratch.File("origin.pdf");
    govfixture::WriteFile(original, govfixture::PdfOfObjects(bodies));
    std::unique_ptr<GODocument> document(new GODocument(GPathName(original.c_str())));
    GOVChangeMoveBoxToOrigin fix;
    govdoctest::RunVisitorOverPages(fix, *document);
    size_t hits = 0;
    for (const std::string& value : govdoctest::Logged(fix))
        if (value.compare(0, 10, "Instances=") == 0) ++hits;
    EXPECT_EQ(hits, 1u);
    for (int32_t i = 0; i < document->GetPageCount(); ++i)
        GotPageContentSaver::Instance().SavePageContent(document->GetPage(i).Get());
    const std::string moved = Save(*document, "moved.pdf");
    std::string info;
    ovtest::RunToolCapture({"pdfinfo", "-box", moved}, info);
    EXPECT_EQ(govdoctest::ToolLine(info, "MediaBox"), "0.00     0.00   612.00   792.00");
    EXPECT_EQ(govdoctest::ToolLine(info, "CropBox"), "5.00    10.00   610.00   790.00");
    EXPECT_EQ(govdoctest::ToolLine(info, "TrimBox"), "10.00    20.00   510.00   720.00");
    std::string check;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", moved}, check), 0) << check;
    auto render = [&](const std::string& file) {
        const std::string prefix = fScratch.File("render" + std::to_string(fCount++));
        EXPECT_EQ(ovtest::RunTool({"pdftoppm", "-r", "36", "-singlefile", file, prefix}), 0);
        return ovtest::ReadFileBytes(prefix + ".ppm");
    };
    const std::string before = render(original), after = render(moved);
    EXPECT_FALSE(before.empty());
    EXPECT_TRUE(before == after) << "the moved page renders differently";

    // Already at the origin within 0.001: left alone, not reported.
    std::unique_ptr<GODocument> placed = OnePage("/MediaBox [0.0004 0 612 792]", kTwo);
    GOVChangeMoveBoxToOrigin again;
    govdoctest::RunVisitorOverPages(again, *placed);
    EXPECT_TRUE(govdoctest::Logged(again).empty());
    EXPECT_EQ(Boxes(*placed), (std::vector<std::string>{R(100, 100, 150, 120), R(300, 400, 310, 410)}));
}

// An element on no page moves by the offset, whatever its own matrix; the
// path's points stay in its own coordinates.
TEST_F(GOVChangePositionTest, AnElementOnNoPageMovesByTheOffset) {
    auto document = OnePage("/MediaBox [0 0 200 200]", "q 2 0 0 2 5 5 cm 0 0 10 10 re f Q");
    GOContent* content = document->GetPage(0)->GetContent();
    ASSERT_EQ(content->GetCount(), 1);
    std::unique_ptr<GOContentObject> taken(content->Remove(content->GetAt(0)));
    auto* element = dynamic_cast<GOElement*>(taken.get());
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(Box(*element), R(5, 5, 25, 25));
    GOVChangePosition::MoveElement(*element, GPointBase<double>(30, -5));
    EXPECT_EQ(Box(*element), R(35, 0, 55, 20));
    EXPECT_FALSE(element->IsSelected());
}

}  // namespace
