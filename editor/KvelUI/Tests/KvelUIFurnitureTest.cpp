// Dividers read their orientation from descriptions, and the gradient bar
// keeps its divider along the top above its row of items.
#include <gtest/gtest.h>

#include "ApplicationFolders.h"
#include "KvelUIBoxLayout.h"
#include "KvelUIPaneDivider.h"
#include "KvelUIPaneGradientBar.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUITestSupport.h"

using KvelSys::Core::FourCharCode;

namespace {

// Builds panes under a fresh test root and checks what their constructors and layout leave behind.
// A divider gets its orientation from a description table or directly from a constructor argument,
// a gradient bar makes its own divider and stacks it above the added items, and a separator keeps
// the frame it is given. SetUp installs the test factory first, so that it is in place before a
// test makes its root and panes.
class FurnitureTest : public ::testing::Test {
protected:
    void SetUp() override { kveluitest::InstallTestFactory(); }
};

}  // namespace

TEST_F(FurnitureTest, ADescriptionDividerIsVerticalOnlyForOrientationOne) {
    kveluitest::TestRoot root = kveluitest::MakeTestRoot(KvelUI::MakeRect(0, 0, 100, 200));
    struct Case {
        bool hasRecord;
        intptr_t value;
        int32_t orientation;
    };
    const Case cases[] = {{false, 0, KvelUI::KvelUIPaneDivider::kHorizontal},
                          {true, 0, KvelUI::KvelUIPaneDivider::kHorizontal},
                          {true, 1, KvelUI::KvelUIPaneDivider::kVertical},
                          {true, 7, KvelUI::KvelUIPaneDivider::kHorizontal}};
    for (const Case& c : cases) {
        // The record's ID matches the divider's ID of 5. In the first case the key is swapped
        // instead of the record being dropped, so the table still holds a record for this pane but
        // none for its orientation. The zero record ends the table.
        const KvelUI::KvelUIDescriptionRecord description[] = {
            {5, c.hasRecord ? FourCharCode("orie") : FourCharCode("xxxx"), c.value}, {0, 0, 0}};
        KvelUI::KvelUIPaneDivider divider(root.get(), 5, description);
        EXPECT_EQ(divider.GetOrientation(), c.orientation) << c.hasRecord << " " << c.value;
        EXPECT_EQ(divider.GetKind(), FourCharCode("divi"));
    }
    KvelUI::KvelUIPaneDivider made(root.get(), 6, KvelUI::KvelUIPaneDivider::kVertical);
    EXPECT_EQ(made.GetOrientation(), KvelUI::KvelUIPaneDivider::kVertical);
}

TEST_F(FurnitureTest, TheGradientBarLeadsWithItsDividerAboveTheItems) {
    kveluitest::TestRoot root = kveluitest::MakeTestRoot(KvelUI::MakeRect(0, 0, 100, 300));
    // The divider exists as soon as the bar is constructed, before any item is added, and the bar
    // is its parent.
    auto* bar = new KvelUI::KvelUIPaneGradientBar(root.get());
    ASSERT_NE(bar->GetDivider(), nullptr);
    EXPECT_EQ(bar->GetDivider()->GetOrientation(), KvelUI::KvelUIPaneDivider::kHorizontal);
    EXPECT_EQ(bar->GetDivider()->GetParent(), bar);
    auto* item = new KvelUI::KvelUIPane(bar, KvelUI::MakeRect(0, 0, 20, 50), nullptr);
    item->SetSize(50, 20);
    bar->AddPane(item, 0, 1, 1);
    // MakeRect takes top, left, bottom, right, so the bar is 30 high and 300 wide. The divider's
    // expected top is 0 and not 10 because child frames are measured from the bar's own corner.
    bar->SetFrame(KvelUI::MakeRect(10, 0, 40, 300));
    bar->Layout();
    const KvelUI::KvelUIRect line = bar->GetDivider()->GetFrame(), placed = item->GetFrame();
    // The line runs the bar's width at its top; the item follows below it.
    EXPECT_EQ(line.top, 0);
    EXPECT_EQ(KvelUI::RectWidth(line), 300);
    EXPECT_GE(placed.top, line.bottom);
}

TEST_F(FurnitureTest, ASeparatorTakesItsOwnFrame) {
    kveluitest::TestRoot root = kveluitest::MakeTestRoot(KvelUI::MakeRect(0, 0, 100, 300));
    KvelUI::KvelUIPaneSeparator separator(root.get(), 7, KvelUI::MakeRect(10, 20, 12, 220));
    EXPECT_EQ(separator.GetFrame(), KvelUI::MakeRect(10, 20, 12, 220));
    EXPECT_EQ(separator.GetKind(), FourCharCode("sepa"));
}
