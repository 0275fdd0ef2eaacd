// The tab pane: which page is selected and shown as pages come and go.
#include <gtest/gtest.h>

#include <memory>

#include "KvelUIPaneContaining.h"
#include "KvelUIPaneTabs.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUITestSupport.h"
#include "Listener.h"

using KvelSys::Core::FourCharCode;

namespace {

// Keeps the codes in the order heard, so a test can check both what was sent and that nothing else
// was.
class TabsHeard : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
        fCodes.push_back(code);
        return true;
    }
    std::vector<uint32_t> fCodes;
};

class PaneTabsTest : public ::testing::Test {
protected:
    void SetUp() override {
        kveluitest::InstallTestFactory();
        fWindow = kveluitest::MakeTestWindow(KvelUI::MakeRect(0, 0, 200, 300));
        fTabs = new KvelUI::KvelUIPaneTabs(fWindow->GetContentPane(), 0, nullptr);
        fTabs->SetFrame(KvelUI::MakeRect(0, 0, 200, 300));
        // Added last, so the log starts empty of whatever the setup itself sends.
        fTabs->AddListener(&fHeard);
    }
    std::unique_ptr<KvelUI::KvelUIWindow> fWindow;
    KvelUI::KvelUIPaneTabs* fTabs = nullptr;
    TabsHeard fHeard;
};

}  // namespace

TEST_F(PaneTabsTest, TheFirstPageIsShownAndAPageBeforeItMovesTheSelection) {
    EXPECT_EQ(fTabs->GetKind(), FourCharCode("ctab"));
    // The first page is selected without a call to SetSelectedIndex.
    KvelUI::KvelUIPaneContaining* first = fTabs->AppendPage(u"General");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsVisible());
    EXPECT_EQ(fTabs->GetSelectedIndex(), 0);
    // Inserting at 0 moves the selected page from index 0 to 1. The selection follows the page, so
    // what is shown does not change.
    KvelUI::KvelUIPaneContaining* before = fTabs->AddPage(0, u"Colour");
    EXPECT_FALSE(before->IsVisible());
    EXPECT_EQ(fTabs->GetSelectedIndex(), 1);
    EXPECT_TRUE(first->IsVisible());
    // With two pages, 3 lies beyond the end. A refused position gives null and leaves the count
    // alone.
    EXPECT_EQ(fTabs->AddPage(3, u"Past"), nullptr);
    EXPECT_EQ(fTabs->AddPage(-1, u"Before"), nullptr);
    EXPECT_EQ(fTabs->GetPageCount(), 2);
    EXPECT_EQ(fTabs->GetPage(-1), nullptr);
    EXPECT_EQ(fTabs->GetPage(2), nullptr);
    EXPECT_EQ(fTabs->GetPage(0), before);
    // Neither the selection of the first page nor the shift of its index sends a message.
    EXPECT_TRUE(fHeard.fCodes.empty());
}

TEST_F(PaneTabsTest, SelectingShowsOnePageAndTheSameIndexDoesNothing) {
    KvelUI::KvelUIPaneContaining* first = fTabs->AppendPage(u"One");
    KvelUI::KvelUIPaneContaining* second = fTabs->AppendPage(u"Two");
    fTabs->SetSelectedIndex(1);
    EXPECT_FALSE(first->IsVisible());
    EXPECT_TRUE(second->IsVisible());
    // The page gets the full width of the tab pane when it is shown.
    EXPECT_EQ(KvelUI::RectWidth(second->GetFrame()), 300);
    EXPECT_EQ(fHeard.fCodes, (std::vector<uint32_t>{FourCharCode("pval")}));
    // The index already selected and the indexes outside 0 to 1 are ignored without a message, so
    // the log still has one entry.
    fTabs->SetSelectedIndex(1);
    fTabs->SetSelectedIndex(2);
    fTabs->SetSelectedIndex(-1);
    EXPECT_EQ(fHeard.fCodes.size(), 1u);
}

TEST_F(PaneTabsTest, RemovingTheSelectedLastPageShowsTheNewLast) {
    fTabs->AppendPage(u"One");
    KvelUI::KvelUIPaneContaining* second = fTabs->AppendPage(u"Two");
    fTabs->AppendPage(u"Three");
    fTabs->SetSelectedIndex(2);
    // RemovePage hands the page to the caller, with no parent left, so the test has to delete it;
    // DeletePage below leaves nothing to hold.
    std::unique_ptr<KvelUI::KvelUIPaneContaining> removed(fTabs->RemovePage(2));
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->GetParent(), nullptr);
    // Index 2 no longer exists, so the selection falls back to the new last page.
    EXPECT_EQ(fTabs->GetSelectedIndex(), 1);
    EXPECT_TRUE(second->IsVisible());
    // A page before the selected one goes, so the index drops from 1 to 0 and still means the page
    // "Two".
    fTabs->DeletePage(0);
    EXPECT_EQ(fTabs->GetSelectedIndex(), 0);
    fTabs->DeletePage(0);
    // The index stays 0 with no pages left, so 0 alone does not prove that there is a page; ask
    // GetPageCount or check GetPage for null.
    EXPECT_EQ(fTabs->GetSelectedIndex(), 0);
    EXPECT_EQ(fTabs->GetPageCount(), 0);
    EXPECT_EQ(fTabs->RemovePage(0), nullptr);
}

// A record of zeros closes the innermost open block, so the three at the end close the page block
// of entry 4, the 'coni' block and the whole list. Entry 4 would be the page at index 3, which is
// past the end while there are only two pages.
TEST_F(PaneTabsTest, TheContentBlockNumbersItsTitlesAndAddsAPagePerEntry) {
    // Titles without an ID are numbered 1, 2, ...; the blocks after a title
    // take its number. Entry 3 has a page block but no title, so it adds no
    // page, and entry 4's page then has no place to go: the pages end.
    const KvelUI::KvelUIDescriptionRecord description[] = {
        {40, FourCharCode("coni"), 0},
        {0, FourCharCode("offs"), 9000},
        {0, FourCharCode("name"), reinterpret_cast<intptr_t>("General")},
        {0, FourCharCode("tnfi"), 0},
        {0, 0, 0},
        {0, FourCharCode("namu"), reinterpret_cast<intptr_t>(u"Colour")},
        {0, FourCharCode("tnfi"), 0},
        {0, 0, 0},
        {3, FourCharCode("tnfi"), 0},
        {0, 0, 0},
        {4, FourCharCode("namu"), reinterpret_cast<intptr_t>(u"Fourth")},
        {0, FourCharCode("tnfi"), 0},
        {0, 0, 0},
        {0, 0, 0},
        {0, 0, 0},
    };
    // The ID 40 matches the first record, which is how the pane finds its own block.
    auto* built = new KvelUI::KvelUIPaneTabs(fWindow->GetContentPane(), 40, description);
    EXPECT_EQ(built->GetPageCount(), 2);
    ASSERT_NE(built->GetPage(0), nullptr);
    EXPECT_TRUE(built->GetPage(0)->IsVisible());
    // As with pages added by hand, the first one is shown and the next one is hidden.
    EXPECT_FALSE(built->GetPage(1)->IsVisible());
    // Without a block of its own the pane has no pages.
    const KvelUI::KvelUIDescriptionRecord plain[] = {{41, FourCharCode("visi"), 1}, {0, 0, 0}};
    auto* empty = new KvelUI::KvelUIPaneTabs(fWindow->GetContentPane(), 41, plain);
    EXPECT_EQ(empty->GetPageCount(), 0);
}
