// The selections of pages by what their content holds: empty pages (with
// and without a page box to ignore objects outside of), pages of a
// pre-separated job, pages with transparent objects, and the preparation of
// the optional-content moves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GBuffer.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVActor.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVPageTestPages.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVSelectEmptyPageObj.h"
#include "GOVSelectSeparatedPage.h"
#include "GOVTable.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GValue.h"

namespace {

using govpages::Noted;
using govpages::PageSpec;

// Media box with 20 points of bleed around an A4 trim box.
const char* const kBleedPage = "/MediaBox [-20 -20 615 862] /TrimBox [0 0 595 842]";

class GOVPageContentSelectionsTest : public govfixture::FixtureTest {
protected:
    std::unique_ptr<GODocument> Pages(const std::vector<PageSpec>& pages, const std::string& resources = "<< >>",
                                      const std::vector<std::string>& extra = {}) {
        return Open("content" + std::to_string(fCount++) + ".pdf", govpages::Objects(pages, resources, extra));
    }
    // Runs the steps (taken) and a probe after them over every page.
    static std::shared_ptr<Noted> Run(GODocument& document, const std::vector<GOVisitorBase*>& steps) {
        GOVTable chain;
        for (GOVisitorBase* step : steps) chain.Append(step);
        auto noted = std::make_shared<Noted>();
        chain.Append(new govpages::Probe(noted));
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        return noted;
    }
    // The number of the first object after the pages' own.
    static int FirstExtra(size_t pageCount) { return 3 + 2 * static_cast<int>(pageCount); }
    int fCount = 0;
};

TEST_F(GOVPageContentSelectionsTest, EmptyPagesByDefault) {
    const std::vector<PageSpec> pages = {
        {"/MediaBox [0 0 612 792]", ""},
        {"/MediaBox [0 0 612 792] /Annots [<< /Type /Annot /Subtype /Square /Rect [10 10 50 50] >>]", ""},
        {"/MediaBox [0 0 612 792]", "/Fm0 Do"},
        {"/MediaBox [0 0 612 792]", "q 1 0 0 1 5 5 cm Q"},
        {"/MediaBox [0 0 612 792]", "-500 -500 10 10 re f"},
    };
    const int form = FirstExtra(pages.size());
    std::unique_ptr<GODocument> document =
        Pages(pages, "<< /XObject << /Fm0 " + std::to_string(form) + " 0 R >> >>",
              {govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "")});
    std::shared_ptr<Noted> noted = Run(*document, {new GOVSelectEmptyPageObj(false, GOPage::kMediaBox)});
    // No content, only an annotation and only a graphics state change are
    // empty; an empty form is an element, and so is a path off the page.
    EXPECT_EQ(govpages::SelectedPages(*noted), (std::vector<int>{1, 2, 4}));
}

TEST_F(GOVPageContentSelectionsTest, ObjectsOutsideThePageBoxAreIgnoredWhenAsked) {
    const std::vector<PageSpec> pages = {
        {kBleedPage, "-15 -15 10 10 re f"},                    // in the bleed only
        {kBleedPage, "-5 -5 10 10 re f"},                      // across the trim edge
        {kBleedPage, "100 100 10 10 re f"},                    // inside
        {kBleedPage, "-15 -15 10 10 re f 600 847 10 10 re f"}, // two in the bleed
    };
    std::unique_ptr<GODocument> document = Pages(pages);
    std::shared_ptr<Noted> noted = Run(*document, {new GOVSelectEmptyPageObj(true, GOPage::kTrimBox)});
    EXPECT_EQ(govpages::SelectedPages(*noted), (std::vector<int>{1, 4}));
    // The objects of the empty pages are selected with them.
    EXPECT_EQ(noted->selectedElements, (std::vector<int>{1, 0, 0, 2}));
    // Against the media box every page has content.
    document = Pages(pages);
    noted = Run(*document, {new GOVSelectEmptyPageObj(true, GOPage::kMediaBox)});
    EXPECT_EQ(govpages::SelectedPages(*noted), std::vector<int>());
}

TEST_F(GOVPageContentSelectionsTest, GlyphPatternAndMaskContentDoesNotCount) {
    // Each page paints outside the trim box; what its glyph, pattern or
    // soft mask draws lands inside it.
    const std::vector<PageSpec> pages = {
        {kBleedPage, "BT /F0 10 Tf -15 -15 Td (a) Tj ET"},
        {kBleedPage, "/Pattern cs /P0 scn -15 -15 10 10 re f"},
        {kBleedPage, "/G0 gs -15 -15 10 10 re f"},
        {kBleedPage, "BT /F0 10 Tf 100 100 Td (a) Tj ET"},
    };
    const int first = FirstExtra(pages.size());
    const std::string resources =
        "<< /Font << /F0 " + std::to_string(first) + " 0 R >> /Pattern << /P0 " + std::to_string(first + 2) +
        " 0 R >> /ExtGState << /G0 " + std::to_string(first + 3) + " 0 R >> >>";
    const std::vector<std::string> extra = {
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
        "/CharProcs << /a " +
            std::to_string(first + 1) +
            " 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >> /FirstChar 97 /LastChar 97 "
            "/Widths [1000] /Resources << >> >>",
        govfixture::Stream("", "1000 0 0 0 1000 1000 d1 0 0 1000 1000 re f 20000 20000 1000 1000 re f"),
        govfixture::Stream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1000 1000] "
                           "/XStep 1000 /YStep 1000 /Resources << >>",
                           "100 100 500 500 re f"),
        "<< /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G " + std::to_string(first + 4) + " 0 R >> >>",
        govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 595 842] /Group << /S /Transparency /CS "
                           "/DeviceGray >>",
                           "1 g 0 0 595 842 re f"),
    };
    std::unique_ptr<GODocument> document = Pages(pages, resources, extra);
    std::shared_ptr<Noted> noted = Run(*document, {new GOVSelectEmptyPageObj(true, GOPage::kTrimBox)});
    EXPECT_EQ(govpages::SelectedPages(*noted), (std::vector<int>{1, 2, 3}));
}

TEST_F(GOVPageContentSelectionsTest, EmptyPageSettingsStoredAndCopied) {
    std::unique_ptr<GOVisitorBase> prototype(GOVRegistry::Create(GOVSelectEmptyPageObj::kIdentity));
    ASSERT_NE(prototype, nullptr);
    auto& registered = static_cast<GOVSelectEmptyPageObj&>(*prototype);
    EXPECT_FALSE(registered.GetIgnoreObjectsOutsidePageBox());
    EXPECT_EQ(registered.GetPageBox(), GOPage::kMediaBox);
    GString text;
    registered.GetName(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Select Empty Pages");
    registered.GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Select empty pages");

    GOVSelectEmptyPageObj trim(true, GOPage::kTrimBox);
    GOValueDict stored(GADict(Doc(), kGADirect));
    trim.SaveParameters(stored);
    GOVSelectEmptyPageObj read(false, GOPage::kMediaBox);
    read.LoadParameters(stored);
    EXPECT_TRUE(read.GetIgnoreObjectsOutsidePageBox());
    EXPECT_EQ(read.GetPageBox(), GOPage::kTrimBox);
    // Missing keys leave the settings as they were.
    read.LoadParameters(GOValueDict(GADict(Doc(), kGADirect)));
    EXPECT_TRUE(read.GetIgnoreObjectsOutsidePageBox());
    EXPECT_EQ(read.GetPageBox(), GOPage::kTrimBox);

    // Named values of another type are passed over.
    read.ReplaceParameter(GBuffer("IgnoreObjectsOutsidePageBox"), GValue(int32_t(0)));
    read.ReplaceParameter(GBuffer("PageBox"), GValue(int32_t(5)));
    read.ApplyParameters();
    EXPECT_TRUE(read.GetIgnoreObjectsOutsidePageBox());
    EXPECT_EQ(read.GetPageBox(), GOPage::kTrimBox);
    read.ReplaceParameter(GBuffer("IgnoreObjectsOutsidePageBox"), GValue(false));
    read.ReplaceParameter(GBuffer("PageBox"), GValue(GOPage::kBleedBox));
    read.ApplyParameters();
    EXPECT_FALSE(read.GetIgnoreObjectsOutsidePageBox());
    EXPECT_EQ(read.GetPageBox(), GOPage::kBleedBox);

    // A copy made while a hit test is held starts without one.
    std::unique_ptr<GODocument> document = Pages({{kBleedPage, ""}});
    GSharedObject<GOPage> page = document->GetPage(0);
    trim.SelectBeginPage(page.Get());
    ASSERT_TRUE(trim.HasHitTest());
    std::unique_ptr<GOVisitorBase> copy(trim.Clone());
    EXPECT_FALSE(static_cast<GOVSelectEmptyPageObj&>(*copy).HasHitTest());
    EXPECT_TRUE(static_cast<GOVSelectEmptyPageObj&>(*copy).GetIgnoreObjectsOutsidePageBox());
}

TEST_F(GOVPageContentSelectionsTest, SeparatedPagesAndTheirObjects) {
    const std::vector<PageSpec> pages = {
        {"/MediaBox [0 0 612 792] /SeparationInfo << /Pages [3 0 R] /DeviceColorant /Cyan >>", "0 0 10 10 re f"},
        {"/MediaBox [0 0 612 792] /SeparationInfo /Cyan", "0 0 10 10 re f 20 20 5 5 re f"},
        {"/MediaBox [0 0 612 792] /SeparationInfo 7", "0 0 10 10 re f"},
        {"/MediaBox [0 0 612 792]", "0 0 10 10 re f"},
    };
    std::unique_ptr<GODocument> document = Pages(pages);
    std::shared_ptr<Noted> noted = Run(*document, {new GOVSelectSeparatedPage()});
    EXPECT_EQ(govpages::SelectedPages(*noted), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(noted->selectedElements, (std::vector<int>{1, 2, 1, 0}));
    std::unique_ptr<GOVisitorBase> copy(GOVSelectSeparatedPage().Clone());
    GString name;
    copy->GetName(name);
    EXPECT_EQ(govdoctest::UTF8(name), "Unknown action");
}

}  // namespace
