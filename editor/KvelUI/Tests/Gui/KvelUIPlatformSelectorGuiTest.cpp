// The Windows factory's platform selectors follow the Windows rules.
#include "OvGuiTest.h"

#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUISelection.h"
#include "KvelUISelector.h"

namespace {

// Clicks through a list selector, then sends one arrow key to a tree selector, checking the
// selection object each was built on.
class GuiPlatformSelectorTest : public kveluiguitest::ApplicationTest {};

TEST_F(GuiPlatformSelectorTest, ListSelectorTogglesAndExtends) {
    KvelUI::KvelUIListSelection selection;
    KvelUI::KvelUIPlatformListSelector selector(&selection);
    const KvelUI::KvelUIListRows rows = {4, 5, 6};
    KvelUI::KvelUIPanePointerRecord press;
    EXPECT_TRUE(selector.ClickRow(rows, 0, press));
    press.modifiers = KvelUI::kModifierShift;
    // Shift extends from the plainly clicked index 0 to index 2, so rows 4, 5 and 6 make the count
    // 3.
    EXPECT_TRUE(selector.ClickRow(rows, 2, press));
    EXPECT_EQ(3u, selection.GetCount());
    // Assigned, not added, so Shift is gone: Control toggles index 1 alone and drops row 5.
    press.modifiers = KvelUI::kModifierControl;
    EXPECT_TRUE(selector.ClickRow(rows, 1, press));
    EXPECT_FALSE(selection.IsSelected(5));
    KvelUI::KvelUITreeSelection paths;
    KvelUI::KvelUIPlatformTreeSelector tree(&paths);
    KvelUI::KvelUIKeyboardEvent down(KvelUI::FourCharCode("keyd"), VK_DOWN, 0, 0, {});
    EXPECT_TRUE(tree.KeyToRow({KvelUI::KvelUITreePath{0}, KvelUI::KvelUITreePath{1}}, 1, down));
    EXPECT_TRUE(paths.IsSelected(KvelUI::KvelUITreePath{1}));
}

}  // namespace
