// Selectors of lists and trees: single selection by press and plain arrow
// keys, the platform selector's forwarding and its 'sela'/'dsla'.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KvelUICommander.h"
#include "KvelUIEvent.h"
#include "KvelUISelection.h"
#include "KvelUISelector.h"
#include "KvelUITestSupport.h"

namespace {

using KvelUI::KvelUIListSelection;
using KvelUI::KvelUIMenuItem;
using KvelUI::KvelUIPanePointerRecord;
using KvelUI::KvelUITreePath;
using KvelUI::KvelUITreeSelection;

// Counts messages whatever their code, so a test can tell one broadcast for a whole change from
// one for each item touched.
class SelectionMessages : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t, KvelSys::BroadcastParameter*) override {
        ++count;
        return true;
    }
    int count = 0;
};

KvelUI::KvelUIKeyboardEvent Key(uint32_t keyCode, uint32_t modifiers) {
    return KvelUI::KvelUIKeyboardEvent(KvelUI::FourCharCode("keyd"), keyCode, modifiers, 0, u"");
}

// Keeps the order in which the selection iterates, so the expected lists are written in ascending
// order even where the rows are not.
std::vector<int32_t> SelectedOf(const KvelUIListSelection& selection) {
    return std::vector<int32_t>(selection.Begin(), selection.End());
}

TEST(KvelUISingleSelectorTest, PressesAndPlainKeysSelectExactlyTheRow) {
    const KvelUI::KvelUIListRows rows = {4, 2, 9};
    // As the selection starts with items 4 and 7, expected {4, 7} means that nothing changed. Item
    // 7 is in no row, which shows that a press also drops items the rows don't hold.
    struct Case {
        const char* name;
        bool key;
        int32_t row;
        uint32_t modifiers;
        bool handled;
        std::vector<int32_t> expected;
        int messages;
    };
    // Pressing row 1 removes 4 and 7 and adds 2, yet sends one message. Modifiers make no
    // difference to a press but cause a key to be refused. Row -1 is handled without touching the
    // selection, whereas row 3, one past the end, is not handled.
    const std::vector<Case> cases = {
        {"press selects the row's item only", false, 1, 0, true, {2}, 1},
        {"press with modifiers also", false, 2, KvelUI::kModifierShift, true, {9}, 1},
        {"press below the last row", false, -1, 0, true, {4, 7}, 0},
        {"press outside the rows", false, 3, 0, false, {4, 7}, 0},
        {"plain arrow key", true, 0, 0, true, {4}, 1},
        {"arrow key with shift", true, 0, KvelUI::kModifierShift, false, {4, 7}, 0},
        {"arrow key with the space flag", true, 0, KvelUI::kModifierSpace, false, {4, 7}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvelUIListSelection selection;
        selection.SetSelected(4, true);
        selection.SetSelected(7, true);
        SelectionMessages counter;
        // Listening starts after the two items are set, so their messages stay out of the count.
        selection.AddListener(&counter);
        KvelUI::KvelUISingleListSelector selector(&selection);
        const bool handled = c.key ? selector.KeyToRow(rows, c.row, Key(40, c.modifiers))
                                   : selector.ClickRow(rows, c.row, KvelUIPanePointerRecord{0, 0, c.modifiers, 1, 1});
        EXPECT_EQ(c.handled, handled);
        EXPECT_EQ(c.expected, SelectedOf(selection));
        EXPECT_EQ(c.messages, counter.count);
    }
    // Without a selection even row -1 is refused, though the same press is handled when there is
    // one.
    KvelUI::KvelUISingleListSelector none(nullptr);
    EXPECT_FALSE(none.ClickRow(rows, -1, {}));
    EXPECT_FALSE(none.KeyToRow(rows, 0, Key(40, 0)));
    KvelUIMenuItem item(KvelUI::kSelectAllCommand);
    KvelUIListSelection selection;
    KvelUI::KvelUISingleListSelector single(&selection);
    // Selecting all makes no sense where one row at most is chosen, so the command is left
    // unhandled both when the menu asks for its state and when it is carried out.
    EXPECT_FALSE(single.UpdateMenuItem(rows, item));
    EXPECT_FALSE(single.DoMenuCommand(rows, item));
}

TEST(KvelUISingleSelectorTest, TreeRows) {
    const KvelUI::KvelUITreeRows rows = {{0}, {0, 1}, {1}};
    KvelUITreeSelection selection;
    selection.SetSelected({1}, true);
    KvelUI::KvelUISingleTreeSelector selector(&selection);
    // The press replaces path {1} by {0, 1}; the count of 1 below proves that the old path went.
    EXPECT_TRUE(selector.ClickRow(rows, 1, {}));
    ASSERT_EQ(1u, selection.GetCount());
    EXPECT_TRUE(selection.IsSelected({0, 1}));
    // As with lists, a press below the rows is handled and leaves the selection standing.
    EXPECT_TRUE(selector.ClickRow(rows, -1, {}));
    EXPECT_TRUE(selection.IsSelected({0, 1}));
    EXPECT_FALSE(selector.KeyToRow(rows, 0, Key(38, KvelUI::kModifierControl)));
    EXPECT_TRUE(selector.KeyToRow(rows, 0, Key(38, 0)));
    EXPECT_TRUE(selection.IsSelected({0}));
    EXPECT_EQ(1u, selection.GetCount());
}

// A platform imp that records what reaches it.
class RecordingImp : public KvelUI::KvelUIPlatformListSelectorImp {
public:
    // The log is held by reference and has to outlive the imp.
    RecordingImp(KvelUIListSelection* selection, std::vector<std::string>& log) : fSelection(selection), fLog(log) {}
    bool ClickRow(const KvelUI::KvelUIListRows&, int32_t row, const KvelUIPanePointerRecord&) override {
        fLog.push_back("click " + std::to_string(row));
        return true;
    }
    bool KeyToRow(const KvelUI::KvelUIListRows&, int32_t row, const KvelUI::KvelUIKeyboardEvent&) override {
        // The suffix records that the imp was made with the selector's selection, not with a null
        // one.
        fLog.push_back("key " + std::to_string(row) + (fSelection ? " with selection" : ""));
        return true;
    }

private:
    KvelUIListSelection* fSelection;
    std::vector<std::string>& fLog;
};

TEST(KvelUIPlatformSelectorTest, PressesAndKeysGoToTheImp) {
    kveluitest::InstallTestFactory();
    const KvelUI::KvelUIListRows rows = {0, 1};
    KvelUIListSelection selection;
    {
        // No maker of imps has been set at this point, so the selector has nothing to forward to
        // and reports both calls as not handled.
        KvelUI::KvelUIPlatformListSelector without(&selection);
        EXPECT_FALSE(without.ClickRow(rows, 0, {}));
        EXPECT_FALSE(without.KeyToRow(rows, 0, Key(40, 0)));
        KvelUI::KvelUIPlatformTreeSelector tree(nullptr);
        EXPECT_FALSE(tree.ClickRow({}, 0, {}));
    }
    std::vector<std::string> log;
    // The maker has to be in place before the selector below is constructed. It captures log by
    // reference, so it must not stay set once this test ends.
    kveluitest::gListSelectorImps = [&](KvelUIListSelection* made) { return new RecordingImp(made, log); };
    {
        KvelUI::KvelUIPlatformListSelector selector(&selection);
        EXPECT_TRUE(selector.ClickRow(rows, 1, {}));
        EXPECT_TRUE(selector.KeyToRow(rows, 0, Key(40, 0)));
    }
    // The maker is global and refers to this test's log, so it is taken away before the log goes
    // out of scope.
    kveluitest::gListSelectorImps = nullptr;
    EXPECT_EQ((std::vector<std::string>{"click 1", "key 0 with selection"}), log);
}

TEST(KvelUIPlatformSelectorTest, SelectAllAndDeselectAllStatus) {
    const KvelUI::KvelUIListRows rows = {3, 1, 5};
    struct Case {
        std::vector<int32_t> selected;
        bool selectAll, deselectAll;
    };
    // Selecting all is offered while some row is unselected, deselecting all while something is
    // selected. With 1 of the items 3, 1 and 5 selected both are offered; with all three, just the
    // second.
    const std::vector<Case> cases = {
        {{}, true, false},
        {{1}, true, true},
        {{1, 3, 5}, false, true},
    };
    for (const Case& c : cases) {
        KvelUIListSelection selection;
        for (int32_t index : c.selected) selection.SetSelected(index, true);
        KvelUI::KvelUIPlatformListSelector selector(&selection);
        KvelUIMenuItem sela(KvelUI::kSelectAllCommand), dsla(KvelUI::kDeselectAllCommand), other(1);
        // The result says whether the selector knows the command, not whether it can be used now:
        // it is true for items that end up disabled, and false for command 1.
        EXPECT_TRUE(selector.UpdateMenuItem(rows, sela));
        EXPECT_TRUE(selector.UpdateMenuItem(rows, dsla));
        EXPECT_FALSE(selector.UpdateMenuItem(rows, other));
        EXPECT_EQ(c.selectAll, sela.IsEnabled());
        EXPECT_EQ(c.deselectAll, dsla.IsEnabled());
    }
    KvelUI::KvelUIPlatformListSelector none(nullptr);
    KvelUIMenuItem sela(KvelUI::kSelectAllCommand);
    EXPECT_FALSE(none.UpdateMenuItem(rows, sela));
    EXPECT_FALSE(none.DoMenuCommand(rows, sela));
}

TEST(KvelUIPlatformSelectorTest, CommandsKeepTheMarkersAndBroadcastOnce) {
    const KvelUI::KvelUIListRows rows = {3, 1, 5};
    KvelUIListSelection selection;
    selection.SetSelected(1, true);
    selection.SetSelected(5, true);
    // The anchor is put on 1 while 5 remains the last selected item, so the two markers differ and
    // a command that moved either one would show.
    selection.SetAnchor(1);
    SelectionMessages counter;
    selection.AddListener(&counter);
    KvelUI::KvelUIPlatformListSelector selector(&selection);
    KvelUIMenuItem sela(KvelUI::kSelectAllCommand), dsla(KvelUI::kDeselectAllCommand), other(2);
    // Only item 3 is missing, so this adds one item, sends one message and leaves both markers
    // where they were.
    EXPECT_TRUE(selector.DoMenuCommand(rows, sela));
    EXPECT_EQ((std::vector<int32_t>{1, 3, 5}), SelectedOf(selection));
    EXPECT_EQ(1, selection.GetAnchor());
    EXPECT_EQ(5, selection.GetLastSelected());
    EXPECT_EQ(1, counter.count);
    // All selected already: no message.
    EXPECT_TRUE(selector.DoMenuCommand(rows, sela));
    EXPECT_EQ(1, counter.count);
    // The markers outlive the selection: 1 and 5 are still remembered although neither is selected
    // any more. A later Shift range can thus start from the old anchor.
    EXPECT_TRUE(selector.DoMenuCommand(rows, dsla));
    EXPECT_TRUE(selection.IsEmpty());
    EXPECT_EQ(1, selection.GetAnchor());
    EXPECT_EQ(5, selection.GetLastSelected());
    EXPECT_EQ(2, counter.count);
    EXPECT_FALSE(selector.DoMenuCommand(rows, other));
    // The tree form does the same over paths.
    KvelUITreeSelection tree;
    // No SetAnchor call follows, so both markers checked below come from selecting this one path.
    tree.SetSelected({0, 1}, true);
    KvelUI::KvelUIPlatformTreeSelector treeSelector(&tree);
    const KvelUI::KvelUITreeRows treeRows = {{0}, {0, 1}};
    EXPECT_TRUE(treeSelector.UpdateMenuItem(treeRows, sela));
    EXPECT_TRUE(sela.IsEnabled());
    EXPECT_TRUE(treeSelector.DoMenuCommand(treeRows, sela));
    EXPECT_EQ(2u, tree.GetCount());
    EXPECT_EQ(KvelUITreePath({0, 1}), tree.GetAnchor());
    // The same menu item is updated again after the command: it was enabled with one of two paths
    // selected and must now be switched off.
    EXPECT_TRUE(treeSelector.UpdateMenuItem(treeRows, sela));
    EXPECT_FALSE(sela.IsEnabled());
    EXPECT_TRUE(treeSelector.DoMenuCommand(treeRows, dsla));
    EXPECT_TRUE(tree.IsEmpty());
    EXPECT_EQ(KvelUITreePath({0, 1}), tree.GetLastSelected());
}

}  // namespace
