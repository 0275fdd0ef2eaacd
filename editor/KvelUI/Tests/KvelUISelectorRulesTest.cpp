// The Windows press and arrow-key rules over list rows and tree rows.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "KvelUISelectorRules.h"

namespace selector_rules_test {

using KvelUI::KvelUIListSelection;
using KvelUI::kModifierAlt;
using KvelUI::kModifierControl;
using KvelUI::kModifierShift;

// Copying into a set makes the comparisons about which items are selected, not the order they come
// in; the anchor and the last selected item are checked separately.
std::set<int32_t> Selected(const KvelUIListSelection& selection) {
    return std::set<int32_t>(selection.Begin(), selection.End());
}

// No position is set, because ClickRow is handed the row as an argument of its own.
KvelUI::KvelUIPanePointerRecord Press(uint32_t modifiers) {
    KvelUI::KvelUIPanePointerRecord record;
    record.modifiers = modifiers;
    record.phase = KvelUI::kPointerPress;
    return record;
}

// The row a key leads to is likewise an argument of KeyToRow, so the code here says which key was
// pressed, not where it lands.
KvelUI::KvelUIKeyboardEvent ArrowKey(uint32_t code, uint32_t modifiers) {
    return KvelUI::KvelUIKeyboardEvent(KvelUI::FourCharCode("keyd"), code, modifiers, 0, {});
}

TEST(SelectorRulesTest, ClicksFollowTheModifiers) {
    // Rows show model items 10..15; the anchor starts at item 11 (row 1).
    const KvelUI::KvelUIListRows rows = {10, 11, 12, 13, 14, 15};
    // Two numberings meet here: row is an index into rows, while the sets and both anchors hold
    // model items. Row 4 therefore stands for item 14.
    struct Case {
        const char* name;
        std::set<int32_t> before;
        int32_t anchor;
        int32_t row;
        uint32_t modifiers;
        std::set<int32_t> after;
        int32_t anchorAfter;
    };
    // Shift takes the rows between the anchor and the press, in either direction, and leaves the
    // anchor alone: anchor 14 is row 4, so a press on row 2 gives 12 to 14. Anchor 3 is in no row,
    // so the range shrinks to the pressed item 12, which becomes the new anchor.
    const std::vector<Case> cases = {
        {"plain", {11, 12}, 11, 4, 0, {14}, 14},
        {"plain on a selected row keeps all", {11, 12}, 11, 2, 0, {11, 12}, 11},
        {"Alt acts as plain", {11}, 11, 3, kModifierAlt, {13}, 13},
        {"Control adds", {11}, 11, 3, kModifierControl, {11, 13}, 13},
        {"Control removes", {11, 13}, 13, 1, kModifierControl, {13}, 13},
        {"Shift replaces by the range", {15}, 11, 3, kModifierShift, {11, 12, 13}, 11},
        {"Shift backwards", {}, 14, 2, kModifierShift, {12, 13, 14}, 14},
        {"Control+Shift adds the range", {15}, 11, 3, kModifierControl | kModifierShift, {11, 12, 13, 15}, 11},
        {"anchor scrolled out", {3}, 3, 2, kModifierShift, {12}, 12},
        {"below the rows clears", {11, 12}, 11, -1, 0, {}, 11},
    };
    for (const Case& c : cases) {
        KvelUIListSelection selection;
        for (int32_t item : c.before) selection.SetSelected(item, true);
        selection.SetAnchor(c.anchor);
        KvelUI::KvelUIListSelectorRules rules(&selection);
        EXPECT_TRUE(rules.ClickRow(rows, c.row, Press(c.modifiers))) << c.name;
        EXPECT_EQ(c.after, Selected(selection)) << c.name;
        // Row -1 has no item to look up, and as an index it would run past the end of rows, so
        // that case checks the cleared selection alone.
        if (c.row >= 0) {
            EXPECT_EQ(c.anchorAfter, selection.GetAnchor()) << c.name;
            EXPECT_EQ(rows[size_t(c.row)], selection.GetLastSelected()) << c.name;
        }
    }
    KvelUI::KvelUIListSelectorRules none(nullptr);
    EXPECT_FALSE(none.ClickRow(rows, 1, Press(0)));
    KvelUIListSelection selection;
    KvelUI::KvelUIListSelectorRules rules(&selection);
    // Six rows end at index 5. Index 6 is refused, unlike -1, which counts as a handled press
    // below the rows.
    EXPECT_FALSE(rules.ClickRow(rows, 6, Press(0)));
}

TEST(SelectorRulesTest, ShiftDownThreeTimesExtendsFromTheAnchor) {
    const KvelUI::KvelUIListRows rows = {0, 1, 2, 3, 4, 5, 6};
    KvelUIListSelection selection;
    KvelUI::KvelUIListSelectorRules rules(&selection);
    ASSERT_TRUE(rules.ClickRow(rows, 2, Press(0)));
    // The anchor stays at 2 while the far end moves, so the range grows to 2..3, 2..4 and then
    // 2..5.
    for (int32_t row = 3; row <= 5; ++row) EXPECT_TRUE(rules.KeyToRow(rows, row, ArrowKey(40, kModifierShift)));
    EXPECT_EQ((std::set<int32_t>{2, 3, 4, 5}), Selected(selection));
    EXPECT_EQ(2, selection.GetAnchor());
    EXPECT_EQ(5, selection.GetLastSelected());
    EXPECT_FALSE(rules.KeyToRow(rows, 6, ArrowKey(40, kModifierAlt)));
    EXPECT_FALSE(rules.KeyToRow(rows, 6, ArrowKey(40, kModifierControl)));
    // A key has no meaning for -1, although a press there is handled and clears.
    EXPECT_FALSE(rules.KeyToRow(rows, -1, ArrowKey(40, 0)));
    EXPECT_TRUE(rules.KeyToRow(rows, 6, ArrowKey(40, 0)));
    EXPECT_EQ((std::set<int32_t>{6}), Selected(selection));
}

TEST(SelectorRulesTest, TreeKeys) {
    const KvelUI::KvelUITreePath first{0};
    const KvelUI::KvelUITreeRows rows = {first, KvelUI::KvelUITreePath{1}, KvelUI::KvelUITreePath{2}};
    KvelUI::KvelUITreeSelection selection;
    KvelUI::KvelUITreeSelectorRules rules(&selection);
    selection.SetSelected(rows[1], true);
    selection.SetSelected(rows[2], true);
    // Left with two rows selected changes nothing.
    EXPECT_FALSE(rules.KeyToRow(rows, 0, ArrowKey(37, 0)));
    EXPECT_EQ(2u, selection.GetCount());
    EXPECT_TRUE(rules.ClickRow(rows, 1, Press(kModifierControl)));  // deselects row 1
    EXPECT_EQ(1u, selection.GetCount());
    // The Control press left row 2 as the sole selection, so the same key that was refused with
    // two rows selected now moves the selection to row 0.
    EXPECT_TRUE(rules.KeyToRow(rows, 0, ArrowKey(37, 0)));
    EXPECT_TRUE(selection.IsSelected(first));
    EXPECT_EQ(1u, selection.GetCount());
    // Row 0 became the anchor in the step before, so extending to row 2 takes in all three rows.
    EXPECT_TRUE(rules.KeyToRow(rows, 2, ArrowKey(40, kModifierShift)));
    EXPECT_EQ(3u, selection.GetCount());
    EXPECT_FALSE(rules.KeyToRow(rows, 1, ArrowKey(39, 0)));
    EXPECT_FALSE(rules.KeyToRow(rows, 1, ArrowKey(38, kModifierAlt)));
}

}  // namespace selector_rules_test
