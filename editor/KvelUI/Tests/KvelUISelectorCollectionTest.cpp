// The pane-collection selector over a grid of item panes: presses with
// and without modifiers, extension by rectangle, arrow keys with their
// scrolling, menu status, and one 'selc' per batch that changed a flag.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KvelUICommander.h"
#include "KvelUIEvent.h"
#include "KvelUISelector.h"
#include "KvelUISelectorCollection.h"

namespace {

using KvelUI::KvelUIPanePointerRecord;
using KvelUI::KvelUIPixelRect;
using KvelUI::KvelUISelectableItem;
using Selector = KvelUI::KvelUIPlatformDefaultSelectorCollection;

class GridItem : public KvelUISelectableItem {
public:
    explicit GridItem(KvelUIPixelRect frame) : fFrame(frame) {}
    uint32_t GetDrawState() const override { return fState; }
    void SetDrawState(uint32_t state) override { fState = state; }
    KvelUIPixelRect GetFrame() const override { return fFrame; }
    bool IsVisible() const override { return visible; }
    bool IsShown() const override { return visible && shown; }
    bool SelectsAt(double, double) const override { return selects; }

    bool visible = true;
    bool shown = true;
    bool selects = true;

private:
    KvelUIPixelRect fFrame;
    // Bit 3 (alternate row) must survive selection changes.
    uint32_t fState = 0x8;
};

// Items of 30 × 30 pixels with gaps of 10, row by row; the collection's
// content starts 100 pixels to the right of the records' origin.
class Grid : public KvelUI::KvelUISelectableCollection {
public:
    Grid(int rows, int columns) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                owned.push_back(std::make_unique<GridItem>(KvelUIPixelRect{r * 40, c * 40, r * 40 + 30, c * 40 + 30}));
        for (auto& item : owned) items.push_back(item.get());
        sorted = items;
        navigation = items;
        bounds = {0, 0, rows * 40, columns * 40};
        visible = bounds;
    }
    std::vector<KvelUISelectableItem*>& GetItems() override { return items; }
    std::vector<KvelUISelectableItem*>& GetSortedItems() override { return sorted; }
    std::vector<KvelUISelectableItem*>& GetNavigationItems() override { return navigation; }
    void ConvertToCollection(double&, double& horizontal) const override { horizontal -= 100; }
    KvelUIPixelRect GetBounds() const override { return bounds; }
    KvelUIPixelRect GetVisibleRect() const override { return visible; }
    void ScrollVertically(int32_t pixels) override { scrolls.push_back(pixels); }
    void BroadcastSelectionChanged() override { ++messages; }

    GridItem* At(int i) { return owned[static_cast<size_t>(i)].get(); }
    std::string Selected() const {
        std::string text;
        for (size_t i = 0; i < owned.size(); ++i)
            if (Selector::IsSelected(owned[i].get())) text += std::to_string(i);
        return text;
    }
    void Press(Selector& selector, int i, uint32_t modifiers = 0, int32_t dv = 5, int32_t dh = 5) {
        const KvelUIPixelRect frame = At(i)->GetFrame();
        selector.HandlePointer(KvelUIPanePointerRecord{double(frame.top + dv), double(frame.left + dh + 100), modifiers,
                                                       KvelUI::kPointerPress, 1});
    }

    std::vector<std::unique_ptr<GridItem>> owned;
    std::vector<KvelUISelectableItem*> items, sorted, navigation;
    KvelUIPixelRect bounds, visible;
    std::vector<int32_t> scrolls;
    int messages = 0;
};

bool Enabled(Selector& selector, uint32_t command) {
    KvelUI::KvelUIMenuItem item(command);
    EXPECT_TRUE(selector.UpdateMenuItemInBatch(item));
    return item.IsEnabled();
}

TEST(KvelUISelectorCollectionTest, PressesSelectTogglesAndKeep) {
    Grid grid(3, 3);
    Selector selector(&grid, false);
    grid.Press(selector, 4);
    EXPECT_EQ("4", grid.Selected());
    EXPECT_EQ(1u, selector.GetState());
    EXPECT_EQ(grid.At(4), selector.GetCurrent());
    grid.Press(selector, 6, KvelUI::kSelectorCommand);
    EXPECT_EQ("46", grid.Selected());
    EXPECT_EQ(2u, selector.GetState());
    EXPECT_EQ(2, grid.messages);
    // A plain press on a selected item keeps the whole selection, and
    // tells nobody.
    grid.Press(selector, 4);
    EXPECT_EQ("46", grid.Selected());
    EXPECT_EQ(nullptr, selector.GetCurrent());
    EXPECT_EQ(2, grid.messages);
    // The further modifier on a selected item does nothing either.
    grid.Press(selector, 6, KvelUI::kSelectorFurther | KvelUI::kSelectorShift);
    EXPECT_EQ("46", grid.Selected());
    grid.Press(selector, 6, KvelUI::kSelectorCommand);
    EXPECT_EQ("4", grid.Selected());
    // Without shift toggling, shift extends; with it, shift toggles.
    Selector toggling(&grid, true);
    grid.Press(toggling, 0, KvelUI::kSelectorShift);
    EXPECT_EQ("04", grid.Selected());
    grid.Press(toggling, 0, KvelUI::kSelectorShift);
    EXPECT_EQ("4", grid.Selected());
    // The draw state's other bits stay.
    EXPECT_EQ(0x9u, grid.At(4)->GetDrawState());
    EXPECT_EQ(0x8u, grid.At(0)->GetDrawState());
}

TEST(KvelUISelectorCollectionTest, EmptySpaceOutsideAndRefusedPresses) {
    Grid grid(2, 2);
    Selector selector(&grid, false);
    selector.SelectAll(true);
    EXPECT_EQ(3u, selector.GetState());
    EXPECT_EQ(1, grid.messages);
    // In the gap between items: everything is deselected.
    grid.Press(selector, 0, 0, 35, 35);
    EXPECT_EQ("", grid.Selected());
    EXPECT_EQ(0u, selector.GetState());
    EXPECT_EQ(2, grid.messages);
    selector.SelectAll(true);
    // Outside the collection's bounds: nothing happens.
    grid.Press(selector, 3, 0, 5, 60);
    EXPECT_EQ("0123", grid.Selected());
    // An item that refuses the point ends the press.
    grid.At(1)->selects = false;
    grid.Press(selector, 1);
    EXPECT_EQ("0123", grid.Selected());
    // A release is no press; a hidden item is not hit.
    selector.HandlePointer(KvelUIPanePointerRecord{5, 105, 0, 0, 1});
    EXPECT_EQ("0123", grid.Selected());
    grid.At(0)->shown = false;
    grid.Press(selector, 0);
    EXPECT_EQ("", grid.Selected());
    EXPECT_EQ(4, grid.messages);
}

TEST(KvelUISelectorCollectionTest, OneItemAndMenuStatus) {
    Grid grid(1, 1);
    Selector selector(&grid, false);
    EXPECT_TRUE(Enabled(selector, KvelUI::kSelectAllCommand));
    EXPECT_FALSE(Enabled(selector, KvelUI::kDeselectAllCommand));
    grid.Press(selector, 0);
    EXPECT_EQ(3u, selector.GetState());
    EXPECT_FALSE(Enabled(selector, KvelUI::kSelectAllCommand));
    EXPECT_TRUE(Enabled(selector, KvelUI::kDeselectAllCommand));
    KvelUI::KvelUIMenuItem dsla(KvelUI::kDeselectAllCommand), other(7);
    EXPECT_TRUE(selector.DoMenuCommandInBatch(dsla));
    EXPECT_EQ("", grid.Selected());
    EXPECT_FALSE(selector.DoMenuCommandInBatch(other));
    EXPECT_FALSE(selector.UpdateMenuItemInBatch(other));
    // Status asks change no flag and send nothing.
    EXPECT_EQ(2, grid.messages);
    Grid empty(0, 0);
    Selector none(&empty, false);
    EXPECT_FALSE(Enabled(none, KvelUI::kSelectAllCommand));
    KvelUI::KvelUIMenuItem sela(KvelUI::kSelectAllCommand);
    EXPECT_TRUE(none.DoMenuCommandInBatch(sela));
    EXPECT_EQ(0, empty.messages);
}

TEST(KvelUISelectorCollectionTest, ShiftPressExtendsByRectangle) {
    // 0 1 2
    // 3 4 5
    // 6 7 8
    struct Case {
        const char* name;
        std::vector<int> before;
        int pressed;
        std::string expected;
        int hidden;
    };
    const std::vector<Case> cases = {
        {"nothing selected selects the item", {}, 4, "4", -1},
        {"below and right of the selection", {0}, 8, "012345678", -1},
        {"above and left of it", {8}, 0, "012345678", -1},
        {"between, nearer the first", {0, 8}, 4, "4578", -1},
        {"between rows, level with the last column", {0, 8}, 5, "345678", -1},
        {"same row", {3}, 5, "345", -1},
        {"a hidden item stays out", {0}, 2, "02", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid(3, 3);
        Selector selector(&grid, false);
        for (int i : c.before) selector.SetPaneSelected(grid.At(i), true);
        if (c.hidden >= 0) grid.At(c.hidden)->visible = grid.At(c.hidden)->shown = false;
        const int before = grid.messages;
        grid.Press(selector, c.pressed, KvelUI::kSelectorShift);
        EXPECT_EQ(c.expected, grid.Selected());
        EXPECT_EQ(before + 1, grid.messages);
        EXPECT_EQ(nullptr, selector.GetKeyAnchor());
    }
}

KvelUI::KvelUIKeyboardEvent Arrow(uint32_t keyCode, uint32_t modifiers = 0) {
    return KvelUI::KvelUIKeyboardEvent(KvelUI::FourCharCode("keyd"), keyCode, modifiers, 0, u"");
}

void Send(Selector& selector, uint32_t keyCode, uint32_t modifiers = 0, bool handled = true) {
    KvelUI::KvelUIKeyboardEvent event = Arrow(keyCode, modifiers);
    selector.HandleKey(event);
    EXPECT_EQ(handled, event.IsHandled());
}

TEST(KvelUISelectorCollectionTest, ArrowKeysMoveExtendAndScroll) {
    // One column of five items; 60 pixels of it are visible.
    Grid grid(5, 1);
    grid.visible = {40, 0, 100, 40};
    Selector selector(&grid, false);
    Send(selector, 40);
    EXPECT_EQ("0", grid.Selected());
    Send(selector, 40);
    Send(selector, 40);
    EXPECT_EQ("2", grid.Selected());
    // Item 0 lies above the visible part, item 2 below it.
    EXPECT_EQ((std::vector<int32_t>{-40, 10}), grid.scrolls);
    // Shift extends down from the current item, and back up shrinks.
    Send(selector, 40, KvelUI::kModifierShift);
    Send(selector, 40, KvelUI::kModifierShift);
    EXPECT_EQ("234", grid.Selected());
    EXPECT_EQ(grid.At(2), selector.GetKeyAnchor());
    // At the end the current item stays and is selected again.
    Send(selector, 40, KvelUI::kModifierShift);
    EXPECT_EQ("234", grid.Selected());
    Send(selector, 38, KvelUI::kModifierShift);
    EXPECT_EQ("23", grid.Selected());
    Send(selector, 38, KvelUI::kModifierShift);
    Send(selector, 38, KvelUI::kModifierShift);
    EXPECT_EQ("12", grid.Selected());
    // Other keys and other modifiers change nothing.
    Send(selector, 37, 0, false);
    Send(selector, 40, KvelUI::kModifierAlt, false);
    Send(selector, 40, KvelUI::kModifierShift | KvelUI::kModifierSpace, false);
    KvelUI::KvelUIKeyboardEvent up(KvelUI::FourCharCode("keyu"), 40, 0, 0, u"");
    selector.HandleKey(up);
    EXPECT_FALSE(up.IsHandled());
    EXPECT_EQ("12", grid.Selected());
    // A plain arrow drops the extension and moves one item.
    Send(selector, 38);
    EXPECT_EQ("0", grid.Selected());
    EXPECT_EQ(nullptr, selector.GetKeyAnchor());
    Send(selector, 38);
    EXPECT_EQ("0", grid.Selected());
}

TEST(KvelUISelectorCollectionTest, ArrowKeysWithoutACurrentItem) {
    Grid grid(4, 1);
    Selector selector(&grid, false);
    Send(selector, 38);
    EXPECT_EQ("3", grid.Selected());
    // A press on a selected item leaves no current item.
    selector.SetPaneSelected(grid.At(1), true);
    grid.Press(selector, 1);
    EXPECT_EQ(nullptr, selector.GetCurrent());
    Send(selector, 38);
    EXPECT_EQ("1", grid.Selected());
    grid.Press(selector, 1);
    Send(selector, 40);
    EXPECT_EQ("1", grid.Selected());
    // Taking out the current item forgets it, so the keys start again
    // from the selection.
    selector.SetPaneSelected(grid.At(3), true);
    selector.DeselectInBatch(grid.At(1));
    EXPECT_EQ(nullptr, selector.GetCurrent());
    Send(selector, 40, KvelUI::kModifierShift);
    EXPECT_EQ("3", grid.Selected());
    EXPECT_EQ(grid.At(3), selector.GetKeyAnchor());
    selector.DeselectInBatch(grid.At(3));
    EXPECT_EQ(nullptr, selector.GetKeyAnchor());
    Grid empty(0, 0);
    Selector none(&empty, false);
    Send(none, 40);
    Send(none, 40, KvelUI::kModifierShift);
    EXPECT_EQ(0, empty.messages);
}

TEST(KvelUISelectorCollectionTest, NeighboursHiddenItemsAndBatches) {
    Grid grid(3, 1);
    Selector selector(&grid, false);
    EXPECT_EQ(grid.At(0), selector.GetNeighbour(grid.At(0), KvelUI::kNeighbourPrevious));
    EXPECT_EQ(grid.At(1), selector.GetNeighbour(grid.At(0), KvelUI::kNeighbourNext));
    EXPECT_EQ(grid.At(2), selector.GetNeighbour(grid.At(2), KvelUI::kNeighbourNext));
    EXPECT_EQ(nullptr, selector.GetNeighbour(grid.At(1), 1));
    grid.navigation = {grid.At(0), grid.At(2)};
    EXPECT_EQ(nullptr, selector.GetNeighbour(grid.At(1), KvelUI::kNeighbourNext));
    EXPECT_EQ(2u, selector.GetNavigationCount());
    EXPECT_EQ(grid.At(2), selector.GetNavigationItem(1));
    EXPECT_EQ(3u, selector.GetItemCount());
    selector.SelectAll(true);
    EXPECT_EQ(grid.At(0), selector.FirstSelected());
    EXPECT_EQ(grid.At(2), selector.LastSelectedShown());
    grid.At(1)->visible = false;
    selector.DeselectHidden();
    EXPECT_EQ("02", grid.Selected());
    EXPECT_EQ(2u, selector.GetState());
    // Nested batches: one message at the outermost end, none when the
    // flags came back as they were.
    const int before = grid.messages;
    selector.BeginBatch();
    selector.SelectAll(false);
    selector.SelectInRect({0, 0, 100, 100}, false);
    EXPECT_EQ(before, grid.messages);
    selector.EndBatch();
    EXPECT_EQ(before + 1, grid.messages);
    selector.EndBatch();
    EXPECT_EQ(before + 1, grid.messages);
    selector.SelectInRect({0, 0, 30, 30}, false);
    EXPECT_EQ(before + 1, grid.messages);
    selector.SelectInRect({0, 0, 30, 30}, true);
    EXPECT_EQ("0", grid.Selected());
    EXPECT_EQ(before + 2, grid.messages);
}

}  // namespace
