// Containers, the pane leaf of the layouts and windowless panes.
#include <gtest/gtest.h>

#include "ApplicationFolders.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneLayout.h"
#include "KvelUIPaneLightweight.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUITestSupport.h"
#include "Listener.h"

using KvelSys::Core::FourCharCode;
using KvelUI::KvelUIPaneContaining;
using KvelUI::KvelUIPaneLayout;
using KvelUI::KvelUIRect;
using KvelUI::MakeRect;
using kveluitest::RecordOf;

namespace {

class PaneContainingTest : public ::testing::Test {
protected:
    void SetUp() override {
        kveluitest::InstallTestFactory();
        root = kveluitest::MakeTestRoot(MakeRect(0, 0, 300, 400));
    }
    kveluitest::TestRoot root;
};

// A windowless pane that counts its Draw calls, which shows whether a container's DrawTree reached
// it.
class Label : public KvelUI::KvelUIPaneLightweight {
public:
    Label(KvelUI::KvelUIPane* parent) : KvelUIPaneLightweight(parent, 0) {}
    void Draw(const KvelUIRect&) override { ++draws; }
    int draws = 0;
};

// Counts 'phit' only, so other messages from the pane do not disturb the result.
class HitCounter : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
        if (code == FourCharCode("phit")) ++hits;
        return true;
    }
    int hits = 0;
};

}  // namespace

TEST_F(PaneContainingTest, PaneLayoutPoliciesDecideTheMinimum) {
    auto* pane = new KvelUIPaneContaining(root.get(), MakeRect(0, 0, 30, 70));
    // Rectangles are given as top, left, bottom, right: the natural size is 20 wide and 12 high,
    // the frame 70 wide and 30 high. All four numbers differ, so each result shows where it came
    // from.
    RecordOf(*pane).fNatural = MakeRect(0, 0, 12, 20);
    struct Case {
        int32_t horizontal, vertical;
        int32_t width, height;
    };
    // Policies 0 and 1 give the natural size, 2 the size of the present frame and 3 nothing. So
    // {2, 0} is 70 wide from the frame and 12 high from the natural size, and {0, 2} is 20 by 30.
    const Case cases[] = {{0, 0, 20, 12}, {3, 0, 0, 12}, {2, 0, 70, 12}, {0, 2, 20, 30}, {1, 3, 20, 0}};
    for (const Case& c : cases) {
        KvelUIPaneLayout layout(pane, c.horizontal, c.vertical);
        // Started at -1, so a size that is never written fails the checks below.
        int32_t width = -1, height = -1;
        layout.GetMinimumSize(width, height);
        EXPECT_EQ(width, c.width) << c.horizontal << "," << c.vertical;
        EXPECT_EQ(height, c.height) << c.horizontal << "," << c.vertical;
    }
}

TEST_F(PaneContainingTest, PaneLayoutMarginsApplyOnlyWhereThereIsRoom) {
    auto* pane = new KvelUIPaneContaining(root.get(), MakeRect(0, 0, 30, 70));
    KvelUIPaneLayout layout(pane, 0, 0);
    layout.SetMargin(6);
    // SetFrame takes left, top, width, height. The height of 40 has room for the margin of 6 on
    // both sides, giving 56 to 84; the width of 10 has not, so it keeps the full 100 to 110.
    layout.SetFrame(100, 50, 10, 40);
    EXPECT_EQ(pane->GetFrame(), MakeRect(56, 100, 84, 110));
    // With a width of 20 the margin fits: 106 to 114, which leaves 8.
    layout.SetFrame(100, 50, 20, 40);
    EXPECT_EQ(pane->GetFrame(), MakeRect(56, 106, 84, 114));
}

TEST_F(PaneContainingTest, AHiddenPaneLayoutHidesItsPaneAndTakesNoRoom) {
    auto* pane = new KvelUIPaneContaining(root.get(), MakeRect(0, 0, 30, 70));
    // Policy 2 would ask for the frame's 70 by 30, so the zeros below come from hiding alone.
    KvelUIPaneLayout layout(pane, 2, 2);
    layout.SetShown(false);
    EXPECT_FALSE(pane->IsVisible());
    int32_t width = -1, height = -1;
    layout.GetMinimumSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    layout.GetPreferredSize(width, height);
    EXPECT_EQ(width + height, 0);
    const KvelUIRect before = pane->GetFrame();
    // A hidden layout leaves the frame of its pane as it was.
    layout.SetFrame(0, 0, 200, 200);
    EXPECT_EQ(pane->GetFrame(), before);
    layout.SetShown(true);
    EXPECT_TRUE(pane->IsVisible());
}

TEST_F(PaneContainingTest, ABorderInsetsTheChildrenOnceAndOnlyOnChange) {
    auto* box = new KvelUIPaneContaining(root.get(), MakeRect(0, 0, 100, 200));
    auto* child = new KvelUIPaneContaining(box, MakeRect(0, 0, 10, 10));
    box->SetLayout(new KvelUIPaneLayout(child, 0, 0));
    box->Layout();
    EXPECT_EQ(child->GetFrame(), MakeRect(0, 0, 100, 200));
    // The children are laid out again inside SetBorderStyle, without a call to Layout. The border
    // takes 4 from each dimension, and the child still starts at 0, 0 because its frame counts
    // from inside the border.
    box->SetBorderStyle(1);
    EXPECT_EQ(child->GetFrame(), MakeRect(0, 0, 96, 196));
    // The same style again is not passed on: one entry is recorded, not two.
    box->SetBorderStyle(1);
    EXPECT_EQ(RecordOf(*box).fBorderStyles, std::vector<int32_t>{1});
    EXPECT_EQ(box->GetKind(), FourCharCode("cont"));
}

TEST_F(PaneContainingTest, WindowlessPanesRepaintThroughTheNearestNativeContainer) {
    auto* box = new KvelUIPaneContaining(root.get(), MakeRect(0, 0, 100, 200));
    auto* group = new KvelUI::KvelUIPaneContainingLightweight(box, 0);
    auto* label = new Label(group);
    EXPECT_TRUE(KvelUI::KvelUIPaneLightweight::IsWindowless(label));
    EXPECT_FALSE(KvelUI::KvelUIPaneLightweight::IsWindowless(box));
    const int before = RecordOf(*box).fInvalidations;
    // The label's parent is windowless too, so the repaint has to pass through the group to reach
    // the box.
    label->SetText(u"changed");
    EXPECT_GT(RecordOf(*box).fInvalidations, before);
    // Taken after the text change, so the last check covers the two drawings and the Hide: none of
    // them may repaint the root.
    const int rootBefore = RecordOf(*root).fInvalidations;
    // Drawing the container draws its windowless descendants into it.
    box->DrawTree(MakeRect(0, 0, 100, 200));
    EXPECT_EQ(label->draws, 1);
    // Hiding the group is enough to keep the label from being drawn, though the label itself was
    // not hidden.
    group->Hide();
    box->DrawTree(MakeRect(0, 0, 100, 200));
    EXPECT_EQ(label->draws, 1);
    EXPECT_EQ(RecordOf(*root).fInvalidations, rootBefore);
}

TEST_F(PaneContainingTest, AWindowlessPaneHitsOnAReleaseInsideAfterAPressInside) {
    auto* label = new Label(root.get());
    // Covers 10 to 30 down and 10 to 60 across, so a point at 15, 15 is inside and one 200 down is
    // outside.
    label->SetFrame(MakeRect(10, 10, 30, 60));
    HitCounter heard;
    label->AddListener(&heard);
    KvelUI::KvelUIPointerRecord press;
    press.buttonDown = 1;
    press.v = 15;
    press.h = 15;
    KvelUI::KvelUIPointerRecord release = press;
    release.buttonDown = 0;
    root->DispatchMouseButton(press);
    root->DispatchMouseButton(release);
    EXPECT_EQ(heard.hits, 1);
    // Pressed inside, released outside: no hit. The window keeps the pane
    // it hit at the press, so the release outside still reaches it.
    KvelUI::KvelUIPane::SetPressedPane(root->HitTest({15, 15}));
    root->DispatchMouseButton(press);
    release.v = 200;
    root->DispatchMouseButton(release);
    // A second release, inside this time but with no press before it. No hit follows, so the
    // release outside had ended the press.
    release.v = 15;
    root->DispatchMouseButton(release);
    EXPECT_EQ(heard.hits, 1);
    // The pressed pane is kept by the class, not by the root, so it is cleared before the label
    // goes away and later tests start without one.
    KvelUI::KvelUIPane::SetPressedPane(nullptr);
}
