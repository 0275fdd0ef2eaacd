// The pane base: IDs, descriptions, geometry, scrolling, resize flags, hit
// testing, clicks and deferred deletion, over recording imps.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIPane.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUITestSupport.h"
#include "Listener.h"

using KvelSys::Core::FourCharCode;
using KvelUI::KvelUIPane;
using KvelUI::KvelUIRect;
using KvelUI::MakeRect;
using kveluitest::RecordOf;

namespace {

// Both constructors attach the recording imp before FinishCreate, so RecordOf can later cast it
// back; clicks that reach the pane are kept in order.
class TestPane : public KvelUIPane {
public:
    TestPane(KvelUIPane* parent, const KvelUIRect& frame) : KvelUIPane(parent, frame, nullptr) {
        SetImp(new kveluitest::RecordingPaneImp(this));
        FinishCreate();
    }
    TestPane(KvelUIPane* parent, uint32_t id, KvelUI::KvelUIDescription description)
        : KvelUIPane(parent, id, description, nullptr) {
        SetImp(new kveluitest::RecordingPaneImp(this));
        FinishCreate();
    }
    void ClickAction(const KvelUI::KvelUIClickRecord& click) override {
        clicks.push_back(click);
        // Comes last because the reaction may ask for this very pane to be deleted.
        if (onClick) onClick();
    }
    std::vector<KvelUI::KvelUIClickRecord> clicks;
    std::function<void()> onClick;
};

// Counts the messages a pane broadcasts.
class Counter : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
        codes.push_back(code);
        return true;
    }
    int Count(uint32_t code) const { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }
    std::vector<uint32_t> codes;
};

// The content starts 100 down and 50 across on the screen, so a screen frame is the window frame
// shifted by those amounts.
kveluitest::TestRoot MakeRoot(int32_t width = 400, int32_t height = 300) {
    return kveluitest::MakeTestRoot(MakeRect(100, 50, 100 + height, 50 + width));
}

class PaneTest : public ::testing::Test {
protected:
    void SetUp() override { kveluitest::InstallTestFactory(); }
};

}  // namespace

TEST_F(PaneTest, GeneratedIDsStartAboveLetterCodesAndFollowExplicitOnes) {
    TestPane first(nullptr, MakeRect(0, 0, 10, 10));
    TestPane second(nullptr, MakeRect(0, 0, 10, 10));
    EXPECT_GE(first.GetID(), KvelUI::kFirstGeneratedPaneID);
    EXPECT_TRUE(first.IsIDGenerated());
    EXPECT_EQ(second.GetID(), first.GetID() + 1);
    // With second at N, the explicit ID is N + 100, the next generated one N + 101 and the free
    // one N + 102: numbering goes on after the highest ID and does not fill the gap.
    const uint32_t high = second.GetID() + 100;
    TestPane explicitID(nullptr, high, nullptr);
    EXPECT_FALSE(explicitID.IsIDGenerated());
    TestPane after(nullptr, MakeRect(0, 0, 10, 10));
    EXPECT_EQ(after.GetID(), high + 1);
    EXPECT_EQ(KvelUIPane::NextFreeID(5), high + 2);
}

TEST_F(PaneTest, DescriptionFramesAreOrderedAndAtLeastFiveByFive) {
    KvelUIPane* stored = nullptr;
    // 'pani' opens a block for pane 8 that the first zero row closes, so 'tcrs' belongs to pane 7
    // again; the last zero row ends the table.
    const KvelUI::KvelUIDescriptionRecord table[] = {
        {7, FourCharCode("pntr"), reinterpret_cast<intptr_t>(&stored)},
        {7, FourCharCode("left"), 10},
        {7, FourCharCode("righ"), 8},
        {7, FourCharCode("top "), 0},
        {7, FourCharCode("bott"), 2},
        {7, FourCharCode("rear"), 0x3},
        {8, FourCharCode("pani"), 0},
        {7, FourCharCode("visi"), 1},  // inside another pane's block: not ours
        {0, 0, 0},
        {7, FourCharCode("tcrs"), 44},
        {0, 0, 0},
    };
    TestPane pane(nullptr, 7, table);
    EXPECT_EQ(stored, &pane);
    int32_t width = -1, height = -1;
    pane.GetMinimumSize(width, height);
    // The edges 10 and 8 are out of order and give a width of 0, the edges 0 and 2 a height of 2.
    // The minimum size keeps these, while the frame grows to 5 by 5 from its top left corner.
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(pane.GetFrame(), MakeRect(0, 10, 5, 15));
    EXPECT_EQ(pane.GetResizeFlags(), 0x3u);
    EXPECT_EQ(pane.GetCursorID(), 44u);
    intptr_t block = 0;
    // The row says 'pani', yet the block is found as 'pane': its value is the address of the row
    // after it, index 7.
    ASSERT_TRUE(KvelUI::FindDescriptionValue(table, 8, FourCharCode("pane"), block));
    EXPECT_EQ(reinterpret_cast<const KvelUI::KvelUIDescriptionRecord*>(block), &table[7]);
}

TEST_F(PaneTest, ScrollToRoundsToUnitsAndClampsToTheContent) {
    struct Case {
        int32_t contentWidth;
        int32_t wanted;
        int32_t expected;
    };
    // The pane is 100 wide, so content of 200 scrolls to 100 at most and content of 195 to 95.
    // With units of 10, 7 rounds up to 10 and 3 down to 0; near the end of 195, 88 gives 90 but 92
    // gives the limit 95, which is no multiple of 10.
    const Case cases[] = {
        {200, 7, 10}, {200, 3, 0}, {200, 96, 100}, {200, 150, 100}, {200, -4, 0},
        {195, 92, 95}, {195, 88, 90}, {195, 150, 95},
    };
    for (const Case& c : cases) {
        TestPane pane(nullptr, MakeRect(0, 0, 50, 100));
        pane.SetScrollUnits(10, 1);
        pane.SetContentSize(c.contentWidth, 50);
        pane.ScrollTo(c.wanted, 0);
        EXPECT_EQ(pane.GetScrollH(), c.expected) << c.contentWidth << " " << c.wanted;
        EXPECT_EQ(pane.GetScrollV(), 0);
    }
}

TEST_F(PaneTest, ScrollToTheCurrentPositionIsNoChangeAndRepaintsNothing) {
    TestPane pane(nullptr, MakeRect(0, 0, 50, 100));
    pane.SetContentSize(300, 50);
    EXPECT_TRUE(pane.ScrollTo(20, 0));
    const int before = RecordOf(pane).fInvalidations;
    EXPECT_FALSE(pane.ScrollTo(20, 0));
    EXPECT_EQ(RecordOf(pane).fInvalidations, before);
    EXPECT_EQ(pane.GetContentRect(), MakeRect(0, -20, 50, 280));
}

TEST_F(PaneTest, ChildrenFollowTheirParentByTheirResizeFlags) {
    struct Case {
        uint32_t flags;
        KvelUIRect expected;
    };
    // The parent grows by 30 across and 20 down. With 0x2 both side edges shift by 30; with 0x3
    // the left edge stays and the right one moves, so the child widens from 60 to 90. 0x1 keeps it
    // in place, and 0xC and 0x8 do downwards what 0x3 and 0x2 do sideways.
    const Case cases[] = {
        {0x2, MakeRect(10, 50, 30, 110)},
        {0x3, MakeRect(10, 20, 30, 110)},
        {0x1, MakeRect(10, 20, 30, 80)},
        {0xC, MakeRect(10, 20, 50, 80)},
        {0x8, MakeRect(30, 20, 50, 80)},
    };
    for (const Case& c : cases) {
        auto root = MakeRoot();
        auto* parent = new KvelUI::KvelUIPaneContaining(root.get(), MakeRect(0, 0, 100, 200));
        auto* child = new TestPane(parent, MakeRect(10, 20, 30, 80));
        child->SetResizeFlags(c.flags);
        KvelUIRect grown = parent->GetFrame();
        grown.right += 30;
        grown.bottom += 20;
        parent->SetFrame(grown);
        EXPECT_EQ(child->GetFrame(), c.expected) << std::hex << c.flags;
    }
}

TEST_F(PaneTest, ANextSiblingMovesWithThePaneThatAsksForIt) {
    auto root = MakeRoot();
    auto* left = new TestPane(root.get(), MakeRect(0, 0, 20, 100));
    auto* right = new TestPane(root.get(), MakeRect(0, 110, 20, 150));
    left->SetResizeFlags(KvelUI::kPaneSiblingFollowsRight);
    left->SetFrame(MakeRect(0, 0, 20, 125));
    // The right edge of left went from 100 to 125, so the sibling moves by 25 and keeps its width
    // and the gap of 10.
    EXPECT_EQ(right->GetFrame(), MakeRect(0, 135, 20, 175));
}

TEST_F(PaneTest, NativeFramesFollowTheParentsScrollPosition) {
    auto root = MakeRoot();
    auto* scroller = new KvelUI::KvelUIPaneContaining(root.get(), MakeRect(10, 10, 110, 210));
    auto* child = new TestPane(scroller, MakeRect(0, 0, 20, 40));
    scroller->SetContentSize(400, 300);
    ASSERT_TRUE(scroller->ScrollTo(30, 5));
    // The native frame is relative to the container: 0 - 5 and 0 - 30. Adding the container's
    // origin (10, 10) gives the window frame, and adding the content's (100, 50) to that gives the
    // screen frame.
    EXPECT_EQ(RecordOf(*child).fFrames.back(), MakeRect(-5, -30, 15, 10));
    EXPECT_EQ(child->GetWindowFrame(), MakeRect(5, -20, 25, 20));
    EXPECT_EQ(child->GetScreenFrame(), MakeRect(105, 30, 125, 70));
    // The part scrolled out of the container is not visible.
    EXPECT_TRUE(child->IsPartlyHidden());
    // In the child's own coordinates: 5 rows are cut off above and 30 columns at the left.
    EXPECT_EQ(child->GetVisibleRect(), MakeRect(5, 30, 20, 40));
}

TEST_F(PaneTest, HitTestIncludesTheRightAndBottomEdgesAndPrefersLaterChildren) {
    auto root = MakeRoot();
    auto* under = new TestPane(root.get(), MakeRect(10, 10, 50, 50));
    auto* over = new TestPane(root.get(), MakeRect(30, 30, 60, 60));
    // Points are vertical first. (50, 50) is the corner of under as well as inside over, and the
    // later child wins.
    EXPECT_EQ(root->HitTest({50, 50}), over);
    EXPECT_EQ(root->HitTest({60, 60}), over);
    EXPECT_EQ(root->HitTest({10, 10}), under);
    EXPECT_EQ(root->HitTest({61, 61}), root.get());
    EXPECT_EQ(root->HitTest({301, 0}), nullptr);
    over->Hide();
    EXPECT_EQ(root->HitTest({50, 50}), under);
}

TEST_F(PaneTest, AClickOnADisabledPaneStillReachesItsParents) {
    auto root = MakeRoot();
    auto* parent = new TestPane(root.get(), MakeRect(20, 30, 120, 230));
    auto* child = new TestPane(parent, MakeRect(5, 6, 25, 46));
    Counter heard;
    child->AddListener(&heard);
    child->Disable();
    // The parent gets the click in its own coordinates: 1.5 + 5 down and 2.5 + 6 across, with the
    // modifiers unchanged.
    child->Click({1.5, 2.5, 2, 1});
    EXPECT_EQ(heard.Count(FourCharCode("pclc")), 0);
    EXPECT_TRUE(child->clicks.empty());
    ASSERT_EQ(parent->clicks.size(), 1u);
    EXPECT_DOUBLE_EQ(parent->clicks[0].v, 6.5);
    EXPECT_DOUBLE_EQ(parent->clicks[0].h, 8.5);
    EXPECT_EQ(parent->clicks[0].modifiers, 2);
    child->Enable();
    child->Click({0, 0, 0, 2});
    EXPECT_EQ(heard.Count(FourCharCode("pclc")), 1);
    EXPECT_EQ(parent->clicks.size(), 2u);
}

TEST_F(PaneTest, ScrollUnitsOfZeroAreOneAndOnlyChangesBroadcast) {
    TestPane pane(nullptr, MakeRect(0, 0, 10, 10));
    Counter heard;
    pane.AddListener(&heard);
    // Zero is stored as 1, which is what a new pane already has, so nothing changes and no 'pgeo'
    // goes out. Likewise (4, 0) and (4, 1) below are the same setting and count once.
    pane.SetScrollUnits(0, 0);
    uint32_t h = 0, v = 0;
    pane.GetScrollUnits(h, v);
    EXPECT_EQ(h, 1u);
    EXPECT_EQ(v, 1u);
    EXPECT_EQ(heard.Count(FourCharCode("pgeo")), 0);
    pane.SetScrollUnits(4, 0);
    pane.SetScrollUnits(4, 1);
    EXPECT_EQ(heard.Count(FourCharCode("pgeo")), 1);
}

TEST_F(PaneTest, AHiddenPaneReportsItsRememberedSizeOnceShownAgain) {
    auto root = MakeRoot();
    auto* pane = new TestPane(root.get(), MakeRect(0, 0, 30, 70));
    // 20 wide and 12 high, against a frame of 70 by 30: the layout size comes from the natural
    // frame until the pane has been hidden and shown again.
    RecordOf(*pane).fNatural = MakeRect(0, 0, 12, 20);
    int32_t width = 0, height = 0;
    pane->GetLayoutSize(width, height);
    EXPECT_EQ(width, 20);
    pane->Hide();
    pane->GetLayoutSize(width, height);
    EXPECT_EQ(width, 20);
    pane->Show();
    pane->GetLayoutSize(width, height);
    EXPECT_EQ(width, 70);
    EXPECT_EQ(height, 30);
}

TEST_F(PaneTest, HidingTheContainerOfTheFocusedPaneGivesTheFocusToTheRoot) {
    // Declared before the root so that it is destroyed after the panes.
    KvelUI::KvelUIApplication application;
    auto root = MakeRoot();
    auto* box = new KvelUI::KvelUIPaneContaining(root.get(), MakeRect(0, 0, 100, 100));
    auto* field = new TestPane(box, MakeRect(0, 0, 20, 50));
    KvelUI::KvelUIPointerEvent<KvelUIPane> gained(FourCharCode("foin"), field);
    // The event is sent by hand, as the recording imp just counts focus requests. The application
    // learns which pane has the focus, the pane sets its own flag, and the container's target
    // follows.
    application.HandleEvent(gained);
    field->HandleEvent(gained);
    EXPECT_TRUE(field->HasFocusFlag());
    EXPECT_EQ(box->GetTarget(), field);
    box->Hide();
    EXPECT_EQ(RecordOf(*root).fFocusRequests, 1);
    // Deleting the focused pane tells it and the application first.
    delete field;
    EXPECT_EQ(application.GetFocusPane(), nullptr);
    EXPECT_EQ(box->GetTarget(), nullptr);
}

TEST_F(PaneTest, DeleteLaterDetachesAtOnceAndFreesOnceWhenPostedEventsRun) {
    KvelUI::KvelUIApplication application;
    auto root = MakeRoot();
    auto* pane = new TestPane(root.get(), MakeRect(0, 0, 20, 20));
    // From inside its own click handler, twice.
    pane->onClick = [pane] {
        pane->DeleteLater();
        pane->DeleteLater();
    };
    pane->Click({1, 1, 0, 1});
    // The pane is out of the tree but still allocated, so it may be asked until RunQueued runs the
    // one posted event; two DeleteLater calls posted no second one. After that the pointer is
    // dead.
    EXPECT_EQ(root->GetChildCount(), 0);
    EXPECT_EQ(pane->GetParent(), nullptr);
    EXPECT_FALSE(pane->IsVisible());
    EXPECT_EQ(pane->GetWindow(), nullptr);
    EXPECT_EQ(kveluitest::ImpOf(application).RunQueued(), 1);
    EXPECT_EQ(application.GetPostedEventCount(), 0u);

    // A pane deleted while its 'deld' waits is not deleted again.
    auto* other = new TestPane(root.get(), MakeRect(0, 0, 20, 20));
    other->DeleteLater();
    delete other;
    // The event still runs, but finds its pane gone.
    EXPECT_EQ(kveluitest::ImpOf(application).RunQueued(), 1);
}

TEST_F(PaneTest, TreeWalksVisitInPreOrderAndSettingsWalksSkipGeneratedIDs) {
    auto root = MakeRoot();
    auto* a = new KvelUI::KvelUIPaneContaining(root.get(), MakeRect(0, 0, 10, 10));
    auto* a1 = new TestPane(a, MakeRect(0, 0, 10, 10));
    auto* b = new TestPane(root.get(), MakeRect(0, 0, 10, 10));
    std::vector<KvelUIPane*> all;
    KvelUI::CollectDescendants(root.get(), all);
    EXPECT_EQ(all, (std::vector<KvelUIPane*>{a, a1, b}));
    std::vector<KvelUIPane*> containers;
    KvelUI::CollectPanesOfKind(root.get(), containers, FourCharCode("cont"));
    EXPECT_EQ(containers, (std::vector<KvelUIPane*>{a}));
    a1->SetID(77);
    // Searches the whole tree below the root, while FindChildByID looks at direct children and so
    // misses a1.
    EXPECT_EQ(root->FindPaneByID(77), a1);
    EXPECT_EQ(root->FindChildByID(77), nullptr);
    EXPECT_EQ(a->GetNextSibling(), b);
    EXPECT_EQ(b->GetNextSibling(), nullptr);
    EXPECT_EQ(root->GetChild(5), nullptr);
}
