// The selections of pages by what their content holds: empty pages (with
// and without a page box to ignore objects outside of), pages of a
// pre-separated job, pages with transparent objects, and the preparation of
// the optional-content moves.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GADict.h"
#include "GBuffer.h"
#include "GException.h"
#include "GOForm.h"
#include "GOMarkedContainer.h"
#include "GODocument.h"
#include "GOPath.h"
#include "GOPage.h"
#include "GOVActor.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVPageTestPages.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVSelectEmptyPageObj.h"
#include "GOVSelectPrepareForOCMove.h"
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
    static std::shared_ptr<Noted> Run(GODocument& document, const std::vector<GOVisitorBase*>& steps) {
        return govpages::RunWithProbe(document, steps);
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

    // Content that cannot be read is not known to be empty.
    std::unique_ptr<GODocument> broken = Pages({{"/MediaBox [0 0 612 792]", "[1 2 /N] d"}});
    bool unreadable = false;
    try {
        broken->GetPage(0)->GetContent();
    } catch (const GException&) {
        unreadable = true;
    }
    if (unreadable) {
        noted = Run(*broken, {new GOVSelectEmptyPageObj(false, GOPage::kMediaBox)});
        EXPECT_EQ(govpages::SelectedPages(*noted), std::vector<int>());
    }
    EXPECT_TRUE(unreadable);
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

// Selects the paths whose walk index (from 0) is listed, and the marked
// containers whose walk index is listed.
GOVisitorBase* PickPaths(std::set<int> paths, std::set<int> containers = {}) {
    auto pathIndex = std::make_shared<int>(0);
    auto containerIndex = std::make_shared<int>(0);
    return new govfixture::PickSelect([=](GOObject* object) {
        if (dynamic_cast<GOPath*>(object)) return paths.count((*pathIndex)++) > 0;
        if (dynamic_cast<GOMarkedContainer*>(object)) return containers.count((*containerIndex)++) > 0;
        return false;
    });
}

// Notes, in walk order, the selection of each page ("P"), form ("F"),
// marked container ("M") and path ("p"): the letter, then 1 or 0.
class SelectionWords : public GOVDefaultSelect {
public:
    explicit SelectionWords(std::shared_ptr<std::string> out) : fOut(out) {}
    GOVisitorBase* Clone() const override { return new SelectionWords(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectBeginPage(GOPage* page) override { return Note("P", page); }
    bool SelectBeginForm(GOForm* form) override { return Note("F", form); }
    bool SelectBeginMarkedContainer(GOMarkedContainer* container) override { return Note("M", container); }
    bool SelectPath(GOPath* path) override { return Note("p", path); }

private:
    bool Note(const char* kind, GOObject* object) {
        if (!fOut->empty()) *fOut += " ";
        *fOut += std::string(kind) + (object->IsSelected() ? "1" : "0");
        return false;
    }
    std::shared_ptr<std::string> fOut;
};

}  // namespace

class GOVPrepareForOCMoveTest : public GOVPageContentSelectionsTest {
protected:
    // One page drawing the form Fm0 (object 5) with the content; MC0 is
    // the layer (object 6) in the page's and the form's properties.
    std::string Words(const std::string& pageContent, const std::string& formContent, GOVisitorBase* pick,
                      int32_t mode) {
        const std::string properties = "/Properties << /MC0 6 0 R >>";
        std::vector<std::string> bodies = {
            "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [6 0 R] /D << >> >> >>",
            govfixture::kPagesObject,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /Fm0 5 0 R >> " +
                properties + " >> /Contents 4 0 R >>",
            govfixture::Stream("", pageContent),
            govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << " + properties + " >>",
                               formContent),
            "<< /Type /OCG /Name (L) >>"};
        std::unique_ptr<GODocument> document = Open("oc" + std::to_string(fCount++) + ".pdf", bodies);
        auto out = std::make_shared<std::string>();
        GOVTable chain;
        chain.Append(pick);
        chain.Append(new GOVSelectPrepareForOCMove(mode));
        chain.Append(new SelectionWords(out));
        GOVDefaultActor actor;
        actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
        return *out;
    }
};

TEST_F(GOVPrepareForOCMoveTest, FormsWithMixedContentAndPagesWithQualifyingContent) {
    const std::string inside = "/OC /MC0 BDC 0 0 5 5 re f 10 0 5 5 re f EMC ";
    // Two selected paths inside the sequence and one outside: the form is mixed.
    EXPECT_EQ(Words("/Fm0 Do", inside + "20 0 5 5 re f", PickPaths({0, 1, 2}), 1), "P1 F1 M0 p0 p0 p0");
    // Only the sequence's paths: the form holds only qualifying content, so
    // in mode 1 its page is selected and the form is not ...
    EXPECT_EQ(Words("/Fm0 Do", inside, PickPaths({0, 1}), 1), "P1 F0 M0 p0 p0");
    // ... and in mode 2 the form, the sequence and the paths are selected.
    EXPECT_EQ(Words("/Fm0 Do", inside, PickPaths({0, 1}), 2), "P1 F1 M1 p1 p1");
    // One of the sequence's paths selected: the sequence is mixed.
    EXPECT_EQ(Words("/Fm0 Do", inside, PickPaths({1}), 1), "P1 F1 M1 p0 p0");
    EXPECT_EQ(Words("/Fm0 Do", inside, PickPaths({1}), 2), "P1 F1 M1 p0 p1");
    // Selected content outside optional content does not qualify.
    EXPECT_EQ(Words("0 0 5 5 re f /Fm0 Do", "10 0 5 5 re f", PickPaths({0, 1}), 2), "P0 p0 F0 p0");
    // Another tag is no optional content.
    EXPECT_EQ(Words("/Span << >> BDC 0 0 5 5 re f EMC", "", PickPaths({0}), 2), "P0 M0 p0");
}

TEST_F(GOVPrepareForOCMoveTest, ASelectedOCSequenceCountsForItsOwnLevel) {
    // Selected, empty: it closes with only qualifying content.
    EXPECT_EQ(Words("/OC /MC0 BDC EMC", "", PickPaths({}, {0}), 1), "P1 M0");
    EXPECT_EQ(Words("/OC /MC0 BDC EMC", "", PickPaths({}, {0}), 2), "P1 M1");
    // Selected, with content that is not: the content lies in a selected level.
    EXPECT_EQ(Words("/OC /MC0 BDC 0 0 5 5 re f EMC 10 0 5 5 re f", "", PickPaths({}, {0}), 2), "P1 M1 p1 p0");
    // Not selected and nothing selected inside.
    EXPECT_EQ(Words("/OC /MC0 BDC 0 0 5 5 re f EMC", "", PickPaths({}), 1), "P0 M0 p0");
}

TEST_F(GOVPrepareForOCMoveTest, LevelStatesMergeAndUnbalancedEndsCloseNothing) {
    // The merge table, from each state by each seen state.
    const int32_t merged[4][4] = {{0, 1, 2, 3}, {1, 1, 2, 2}, {2, 2, 2, 2}, {3, 2, 2, 3}};
    for (int32_t from = 0; from < 4; ++from) {
        for (int32_t seen = 0; seen < 4; ++seen) {
            GOVSelectPrepareForOCMove prepare(1);
            prepare.BeginLevel(false);
            if (from != 0) prepare.MergeState(from);
            prepare.MergeState(seen);
            EXPECT_EQ(prepare.GetCurrentState(), merged[from][seen]) << from << " " << seen;
        }
    }
    // Nothing open: merging and ending change nothing.
    GOVSelectPrepareForOCMove prepare(2);
    prepare.MergeState(3);
    EXPECT_FALSE(prepare.EndLevel());
    EXPECT_FALSE(prepare.SelectEndMarkedContainer(nullptr));
    EXPECT_FALSE(prepare.SelectEndForm(nullptr));
    EXPECT_FALSE(prepare.SelectEndPage(nullptr));
    EXPECT_EQ(prepare.GetLevelCount(), 0);
    // A mixed level merges into the enclosing one; the copy keeps the stacks.
    prepare.BeginLevel(false);
    prepare.BeginLevel(false);
    prepare.MergeState(2);
    std::unique_ptr<GOVisitorBase> copy(prepare.Clone());
    EXPECT_TRUE(prepare.EndLevel());
    EXPECT_EQ(prepare.GetCurrentState(), 2);
    auto& copied = static_cast<GOVSelectPrepareForOCMove&>(*copy);
    EXPECT_EQ(copied.GetLevelCount(), 2);
    EXPECT_EQ(copied.GetMode(), 2);
    GString name;
    copied.GetName(name);
    EXPECT_EQ(govdoctest::UTF8(name), "Split in words");
}

TEST_F(GOVPrepareForOCMoveTest, HostileNestingEndsCleanly) {
    // An end without its begin, and a begin without its end.
    EXPECT_NO_THROW(Words("EMC 0 0 5 5 re f EMC /OC /MC0 BDC 10 0 5 5 re f", "", PickPaths({0, 1}), 2));
    const auto nested = [](int depth) {
        std::string content;
        for (int i = 0; i < depth; ++i) content += "/OC /MC0 BDC ";
        content += "0 0 5 5 re f ";
        for (int i = 0; i < depth; ++i) content += "EMC ";
        return content;
    };
    // Deep nesting the reader keeps: every level holds only qualifying content.
    const std::string words = Words(nested(40), "", PickPaths({0}), 2);
    EXPECT_EQ(words.substr(0, 5), "P1 M1") << words;
    EXPECT_EQ(words.substr(words.size() - 5), "M1 p1") << words;
    // A hundred thousand nested sequences end cleanly, walked or refused.
    std::string deep;
    try {
        deep = Words(nested(100000), "", PickPaths({0}), 2);
    } catch (const GException&) {
    }
    if (deep.size() > 2) {
        EXPECT_EQ(deep.substr(0, 2), "P1");
    }
}
