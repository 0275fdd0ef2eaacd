// The split view's arithmetic: sharing out space from the saved sizes,
// collapsing a squeezed pane and opening it again, the limits of a divider,
// damaged saved sizes, and the saved state itself.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIPaneSplitView.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUIWeightedSizes.h"
#include "KvelUITestSupport.h"
#include "KvelUIWindow.h"
#include "Listener.h"
#include "OvMemoryPreferences.h"
#include "Preferences.h"

using KvelSys::Core::FourCharCode;

namespace {

// A pane whose minimum is 100 by 20.
class SplitTestPane : public KvelUI::KvelUIPane {
public:
    explicit SplitTestPane(KvelUI::KvelUIPane* parent)
        : KvelUIPane(parent, 0, nullptr, nullptr) {}
    // The fixed answer makes the sums below easy to follow: two such panes and the divider of 6
    // between them need 100 + 6 + 100 = 206.
    void GetMinimumSize(int32_t& width, int32_t& height) override {
        width = 100;
        height = 20;
    }
};

class SplitHeard : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter* parameter) override {
        if (code == FourCharCode("didc")) {
            // The code alone doesn't prove the parameter's type, so the cast is checked and a
            // parameter of another kind is passed over.
            auto* event = dynamic_cast<KvelUI::KvelUIDividerDoubleClickedEvent*>(parameter);
            if (event) doubleClicked.push_back(event->GetDivider());
        }
        return true;
    }
    std::vector<int32_t> doubleClicked;
};

// Holds two equal panes side by side in a split view, each with weight 1. Tests call Resize before
// they rely on positions.
class SplitViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        kveluitest::InstallTestFactory();
        fRoot = kveluitest::MakeTestRoot(KvelUI::MakeRect(0, 0, 300, 800));
        // Built at no width, the panes start at their minimums: equal saved
        // sizes.
        fView = new KvelUI::KvelUIPaneSplitView(fRoot.get(), 77, 1);
        fFirst = new SplitTestPane(fView);
        fSecond = new SplitTestPane(fView);
        // Being a child of the view is not enough to take part in the split: AddPane is what gives
        // a pane its index and weight.
        fView->AddPane(fFirst, 1);
        fView->AddPane(fSecond, 1);
    }
    // The width includes the divider, so the panes share width - 6. SetFrame is followed by an
    // explicit layout to bring the sizes up to date.
    void Resize(int32_t width) {
        fView->SetFrame(KvelUI::MakeRect(0, 0, 100, width));
        fView->LayoutChildren();
    }
    std::vector<int32_t> Sizes() const { return {fView->GetPaneSize(0), fView->GetPaneSize(1)}; }

    kveluitest::TestRoot fRoot;
    KvelUI::KvelUIPaneSplitView* fView = nullptr;
    SplitTestPane* fFirst = nullptr;
    SplitTestPane* fSecond = nullptr;
};

}  // namespace

TEST(SplitViewSharingTest, WeightsShareWhatIsLeftAndFreezeAtMinimums) {
    struct Case {
        // The three lists run in parallel, one entry for each pane, and total is the space for
        // panes alone, without dividers.
        std::vector<int32_t> minimums, starts, weights;
        int32_t total;
        std::vector<int32_t> sizes;
    };
    // With total 61 and three panes at 10, 31 is left for two weights: the first takes 15 and the
    // second 16, giving 25 and 26. With total 144 the minimums win and the result adds up to 200,
    // more than was asked for. The damaged sizes still add up to 400.
    const Case cases[] = {
        {{100, 100}, {100, 100}, {1, 1}, 400, {200, 200}},
        {{100, 100}, {100, 100}, {1, 1}, 144, {100, 100}},
        // The last weighted pane takes what rounding leaves.
        {{10, 10, 10}, {10, 10, 10}, {1, 1, 0}, 61, {25, 26, 10}},
        // Without weights the last pane takes the rest.
        {{10, 10}, {10, 20}, {0, 0}, 50, {10, 40}},
        // One pane squeezed to its minimum; the other takes the rest.
        {{100, 10}, {150, 150}, {1, 1}, 200, {100, 100}},
        // Damaged start sizes stay in range.
        {{100, 100}, {std::numeric_limits<int32_t>::max(), -5}, {1, 1}, 400, {300, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KvelUI::DistributeWeightedSizes(c.minimums, c.starts, c.weights, c.total), c.sizes) << c.total;
}

TEST_F(SplitViewTest, SizesComeFromTheSavedSizesAtEveryResize) {
    EXPECT_EQ(fView->GetKind(), FourCharCode("splv"));
    // 406 less the divider's 6 leaves 400, so each pane gets 200 and the second one starts at 206.
    Resize(406);
    EXPECT_EQ(Sizes(), (std::vector<int32_t>{200, 200}));
    EXPECT_EQ(fView->GetDividerPosition(0), 200);
    EXPECT_EQ(fSecond->GetFrame().left, 206);
    Resize(506);
    EXPECT_EQ(Sizes(), (std::vector<int32_t>{250, 250}));
    // The shares are worked out from the saved sizes, not from the layout before, so shrinking
    // after growing still splits evenly: (256 - 6) / 2 = 125.
    Resize(256);
    EXPECT_EQ(Sizes(), (std::vector<int32_t>{125, 125}));
    // Too small for both: each keeps its minimum, beyond the view.
    Resize(150);
    EXPECT_EQ(Sizes(), (std::vector<int32_t>{100, 100}));
    int32_t width = 0, height = 0;
    // Along the split the minimums and the divider add up to 206; across it they are not added, so
    // the height stays 20.
    fView->GetMinimumSize(width, height);
    EXPECT_EQ(width, 206);
    EXPECT_EQ(height, 20);
}

TEST_F(SplitViewTest, ASqueezedCollapsiblePaneSnapsShutAtHalfItsMinimumAndOpensAgain) {
    Resize(406);
    fView->SetPaneCollapsible(0, true);
    // A single big step is refused: the pane neither shrinks nor collapses.
    fView->SetDividerPosition(0, 90);
    EXPECT_EQ(fView->GetDividerPosition(0), 200);
    // Walks down one unit at a time, as the jump to 90 was refused. From 99 to 51 the divider
    // rests at the minimum of 100 while the requests go on falling, and the pane stays open.
    for (int32_t p = 199; p >= 51; --p) {
        fView->SetDividerPosition(0, p);
        EXPECT_EQ(fView->GetDividerPosition(0), std::max(p, 100)) << p;
        ASSERT_FALSE(fView->IsPaneCollapsed(0)) << p;
    }
    // 50 is half the minimum, where the pane closes. It is hidden, the divider goes to 0 and the
    // second pane gets 406 - 6 = 400.
    fView->SetDividerPosition(0, 50);
    EXPECT_TRUE(fView->IsPaneCollapsed(0));
    EXPECT_FALSE(fFirst->IsVisible());
    EXPECT_EQ(fView->GetDividerPosition(0), 0);
    EXPECT_EQ(fView->GetPaneSize(1), 400);
    // Opening uses the same threshold, so requests up to 49 leave the pane shut.
    for (int32_t p = 1; p <= 49; ++p) {
        fView->SetDividerPosition(0, p);
        EXPECT_EQ(fView->GetDividerPosition(0), 0) << p;
    }
    // The pane comes back at its full minimum: the request is 50 but the divider lands on 100.
    fView->SetDividerPosition(0, 50);
    EXPECT_FALSE(fView->IsPaneCollapsed(0));
    EXPECT_TRUE(fFirst->IsVisible());
    EXPECT_EQ(fView->GetDividerPosition(0), 100);
}

TEST_F(SplitViewTest, ADividerBetweenPanesThatDoNotStretchCannotMove) {
    Resize(406);
    fView->SetPaneMode(0, KvelUI::KvelUIPaneSplitView::kNatural);
    fView->SetPaneMode(1, KvelUI::KvelUIPaneSplitView::kNatural);
    // The place itself isn't prescribed. The first answer is taken as the reference, and requests
    // inside and far outside the view must all give the same one.
    const int32_t at = fView->ClampDividerPosition(0, 0);
    for (int32_t p : {-50, 0, 37, 150, 200, 406, 5000}) EXPECT_EQ(fView->ClampDividerPosition(0, p), at) << p;
    // Two panes have one divider, index 0; other indexes are answered with -1.
    EXPECT_EQ(fView->ClampDividerPosition(1, 10), -1);
    EXPECT_EQ(fView->ClampDividerPosition(-1, 10), -1);
}

TEST_F(SplitViewTest, OnePaneHasNoDividerAndItsSizeIsItsPosition) {
    KvelUI::KvelUIPaneSplitView single(fRoot.get(), 78, 0);
    auto* pane = new SplitTestPane(&single);
    single.AddPane(pane, 1);
    single.SetFrame(KvelUI::MakeRect(0, 0, 90, 50));
    single.LayoutChildren();
    // Stacked: the extent is the height.
    EXPECT_EQ(single.GetDividerPosition(0), 90);
    // Index 0 has a position because it names the end of pane 0, but with a single pane there is
    // no divider to clamp, hence the -1 below.
    EXPECT_EQ(single.GetDividerPosition(1), -1);
    EXPECT_EQ(single.ClampDividerPosition(0, 40), -1);
}

TEST_F(SplitViewTest, ADoubleClickOnADividerIsAnnouncedAndADragMovesIt) {
    Resize(406);
    SplitHeard heard;
    fView->AddListener(&heard);
    KvelUI::KvelUIPointerRecord press;
    press.buttonDown = 1;
    // The divider covers 200 to 206, so 203 presses its middle.
    press.h = 203;
    press.v = 10;
    press.clickCount = 2;
    fView->MouseButton(press);
    KvelUI::KvelUIPointerRecord release = press;
    release.buttonDown = 0;
    fView->MouseButton(release);
    EXPECT_EQ(heard.doubleClicked, (std::vector<int32_t>{0}));
    // A double click is announced but leaves the divider in place; what to do about it is up to
    // the listener.
    EXPECT_EQ(fView->GetDividerPosition(0), 200);

    // With live resize off nothing moves before the release.
    fView->SetLiveResize(false);
    press.clickCount = 1;
    fView->MouseButton(press);
    KvelUI::KvelUIPointerRecord move = press;
    // The pointer travels 263 - 203 = 60, and the divider moves by the same distance, from 200 to
    // 260. The grip 3 units inside the divider is kept.
    move.h = 263;
    fView->MouseMoved(move);
    EXPECT_EQ(fView->GetDividerPosition(0), 200);
    release = move;
    release.buttonDown = 0;
    fView->MouseButton(release);
    EXPECT_EQ(fView->GetDividerPosition(0), 260);
    EXPECT_EQ(heard.doubleClicked.size(), 1u);
    // Hovering a divider asks for the left-right cursor.
    KvelUI::KvelUIPointerRecord hover;
    // After the drag the divider covers 260 to 266, so 262 is over it and 20 is over the first
    // pane.
    hover.h = 262;
    fView->MouseMoved(hover);
    EXPECT_EQ(fView->GetCursorID(), 12u);
    hover.h = 20;
    fView->MouseMoved(hover);
    EXPECT_EQ(fView->GetCursorID(), 1u);
    // The view belongs to the fixture and outlives this local listener, so the listener is taken
    // off first.
    fView->RemoveListener(&heard);
}

TEST_F(SplitViewTest, RemovingAPaneKeepsItAndLaysTheRestOut) {
    Resize(406);
    // The pane behind moves up to index 0, and with no divider left it gets the full 406. The
    // removed pane stays a child of the view.
    fView->RemovePane(0);
    EXPECT_EQ(fView->GetPaneCount(), 1);
    EXPECT_EQ(fView->GetPane(0), fSecond);
    EXPECT_EQ(fView->GetPaneSize(0), 406);
    EXPECT_EQ(fFirst->GetParent(), fView);
    // An index beyond the panes is ignored.
    fView->RemovePane(5);
    EXPECT_EQ(fView->GetPaneCount(), 1);
}

namespace {

// A window keeping its frame, with a split view of `panes` panes.
struct SplitWindow {
    explicit SplitWindow(int panes) : window(0, FourCharCode("splw"), nullptr) {
        window.SetFrameFlags(KvelUI::kFrameKeepFrame);
        // Every instance uses the same window and view codes, which is how a second window finds
        // what the first one saved.
        view = new KvelUI::KvelUIPaneSplitView(window.GetContentPane(), FourCharCode("spl1"), 1);
        for (int i = 0; i < panes; ++i) {
            view->AddPane(new SplitTestPane(view), 1);
            // The flag is set by index, so the pane has to be added first.
            view->SetPaneCollapsible(i, true);
        }
    }
    void Layout(int32_t width) {
        view->SetFrame(KvelUI::MakeRect(0, 0, 100, width));
        view->LayoutChildren();
    }
    KvelUI::KvelUIWindow window;
    KvelUI::KvelUIPaneSplitView* view = nullptr;
};

class SplitSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        kveluitest::InstallTestFactory();
        // Each test gets an empty store in memory, so sizes saved by one can't reach another or
        // the user's own settings.
        KvelSys::RegisterUserPreferences(new ovtest::MemoryPreferences);
    }
    void TearDown() override { KvelSys::RegisterUserPreferences(nullptr); }
};

}  // namespace

TEST_F(SplitSettingsTest, SizesAndCollapsedPanesSavedWithTheWindowComeBack) {
    {
        // The inner scope destroys this window before the next one is made, leaving the
        // preferences as the one way for its state to get across.
        SplitWindow saved(3);
        saved.Layout(512);
        saved.view->SetDividerPosition(0, 150);
        // This would leave pane 1 less than half of its minimum of 100, so it snaps shut.
        saved.view->SetDividerPosition(1, 40);
        ASSERT_TRUE(saved.view->IsPaneCollapsed(1));
        saved.window.SaveFrame();
    }
    SplitWindow restored(3);
    // Restoring comes before the layout, because the layout shares out space from the saved sizes.
    ASSERT_TRUE(restored.window.RestoreFrame());
    restored.Layout(512);
    EXPECT_EQ(restored.view->GetDividerPosition(0), 150);
    EXPECT_TRUE(restored.view->IsPaneCollapsed(1));
    EXPECT_EQ(restored.view->GetPaneSize(1), 0);

    // Three saved panes read into two: the two there are read.
    SplitWindow fewer(2);
    ASSERT_TRUE(fewer.window.RestoreFrame());
    // No layout has run on this window, so 150 is the value as read from the settings, not a
    // computed size.
    EXPECT_EQ(fewer.view->GetSavedSize(0), 150);
    EXPECT_TRUE(fewer.view->IsPaneCollapsed(1));
}

TEST_F(SplitSettingsTest, DamagedSavedWidthsLayOutWithinTheView) {
    {
        SplitWindow saved(2);
        // Saving once creates the settings that the lookup below expects to find.
        saved.window.SaveFrame();
    }
    // The window is a temporary that is gone after this statement; the reference to its settings
    // group is all that is kept. The same codes lead the later window to the same group.
    KvelSys::PreferencesGroupRef settings =
        KvelUI::GetPaneSettingsGroup(*SplitWindow(2).view, false);
    ASSERT_TRUE(settings);
    KvelSys::PreferencesGroupRef split = settings->GetOrCreateGroup("SplitView");
    // The group and value names must match those the view reads, or the damaged widths would go
    // unnoticed and the test would prove nothing.
    split->GetOrCreateGroup("View Index=0")->SetInteger("Width", -5);
    split->GetOrCreateGroup("View Index=1")->SetInteger("Width", std::numeric_limits<int32_t>::max());
    SplitWindow restored(2);
    ASSERT_TRUE(restored.window.RestoreFrame());
    restored.Layout(406);
    // Of the 400 to share, -5 is raised to the minimum of 100 and the huge width is cut to the
    // remaining 300.
    EXPECT_EQ(restored.view->GetPaneSize(0), 100);
    EXPECT_EQ(restored.view->GetPaneSize(1), 300);
    // Index 1 is the end of the last pane, 100 + 6 + 300 = 406, which just fits the view.
    EXPECT_LE(restored.view->GetDividerPosition(1), 406);
}
