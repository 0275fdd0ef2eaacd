/*
 * Checks the string list, table and tree models and the string comparator by what they hold after
 * each call and by the messages they send. A Messages listener is attached just before the step
 * under test, so its counts cover that step and what follows. Where a model is about to be
 * deleted, the 'modd' the listener gets is the proof of the deletion. Raw pointers from GetItem,
 * GetRoot and GetChild stay good only while the model they came from still holds the item.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIStringModels.h"
#include "Listener.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;

// The 'limc', 'trmc', 'modc' and 'modd' a model sent.
class Messages : public KvelSys::Listener {
public:
    explicit Messages(KvelSys::Broadcaster& model) { model.AddListener(this); }
    // Keeps the code alone and not the broadcaster, so the record can still be read after the
    // model that sent it is deleted.
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter*) override {
        fCodes.push_back(code);
        return true;
    }
    // The array reference admits only four letters plus the terminating zero; each comparison adds
    // 0 or 1.
    int Count(const char (&code)[5]) const {
        int n = 0;
        for (const uint32_t c : fCodes) n += c == FourCharCode(code);
        return n;
    }
    std::vector<uint32_t> fCodes;
};

TEST(StringModelsTest, ListsHoldAStringModelPerItem) {
    KvelUI::KvelUIStringListModel list(2);
    EXPECT_EQ(list.GetSize(), 2u);
    EXPECT_EQ(list.GetString(1), u"");
    list.SetString(0, u"b");
    list.InsertString(0, u"a");
    list.AppendString(u"c");
    // The two empty items become "b","", then "a","b","", then "a","b","","c"; the untouched empty
    // item is why "c" sits at 3.
    EXPECT_EQ(std::vector<uni16string>({list.GetString(0), list.GetString(1), list.GetString(3)}),
              std::vector<uni16string>({u"a", u"b", u"c"}));
    // Must listen before RemoveString, which deletes the item itself.
    Messages removed(*list.GetItem(0));
    list.RemoveString(0);
    EXPECT_EQ(removed.Count("modd"), 1);
    EXPECT_EQ(list.GetString(0), u"b");
    EXPECT_THROW(list.GetString(9), std::out_of_range);
    EXPECT_THROW(list.SetString(9, u"x"), std::out_of_range);
    EXPECT_THROW(list.InsertString(9, u"x"), std::out_of_range);
    EXPECT_THROW(list.RemoveString(9), std::out_of_range);
    // RemoveItem hands the item to the caller.
    KvelUI::KvelUIModel* item = list.RemoveItem(0);
    // Attached after RemoveItem, so the one 'modd' can only come from the delete below.
    Messages kept(*item);
    delete item;
    EXPECT_EQ(kept.Count("modd"), 1);
}

TEST(StringModelsTest, ACellTextIsOneChangeOfItsRow) {
    KvelUI::KvelUIStringTableModel table(3);
    table.AppendRow();
    table.AppendRow();
    EXPECT_EQ(table.GetColumnCount(), 3);
    auto* row = dynamic_cast<KvelUI::KvelUIStringListModel*>(table.GetItem(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetSize(), 3u);
    Messages inTable(table);
    Messages inRow(*row);
    table.SetCellText(1, 2, u"cell");
    // One edit is heard once at each level: once from the row and once from the table that holds
    // it.
    EXPECT_EQ(inTable.Count("limc"), 1);
    EXPECT_EQ(inRow.Count("limc"), 1);
    EXPECT_EQ(table.GetCellText(1, 2), u"cell");
    EXPECT_EQ(table.GetChild(row, 2), row->GetItem(2));
    // With two rows and three columns, row 2 and column 3 are the first indexes past the end.
    EXPECT_THROW(table.GetCellText(2, 0), std::out_of_range);
    EXPECT_THROW(table.GetCellText(0, 3), std::out_of_range);
}

TEST(StringModelsTest, TreesHandOutTheirNodesModelsWithPaths) {
    KvelUI::KvelUIStringTreeModel empty;
    EXPECT_EQ(dynamic_cast<KvelUI::KvelUIStringModel*>(empty.GetRoot())->GetValue(), u"");
    EXPECT_FALSE(empty.IsLeaf(empty.GetRoot()));
    EXPECT_EQ(empty.GetChildCount(empty.GetRoot()), 0);

    // Nothing here deletes the nodes: each child passes to its parent and the root to the tree.
    // "a0", built with 1, is the node that tests as a leaf below.
    auto* root = new KvelUI::KvelUIStringTreeNode(u"root", 0);
    auto* a = new KvelUI::KvelUIStringTreeNode(u"a", 0);
    a->AppendChild(new KvelUI::KvelUIStringTreeNode(u"a0", 1));
    root->AppendChild(a);
    root->AppendChild(new KvelUI::KvelUIStringTreeNode(u"b", 0));
    KvelUI::KvelUIStringTreeModel tree(root);
    KvelUI::KvelUIModel* top = tree.GetRoot();
    ASSERT_EQ(tree.GetChildCount(top), 2);
    KvelUI::KvelUIModel* first = tree.GetChild(top, 0);
    KvelUI::KvelUIModel* leaf = tree.GetChild(first, 0);
    // A path lists child indexes from the root down and leaves the root out: child 0, then its
    // child 0.
    EXPECT_EQ(dynamic_cast<KvelUI::KvelUITreeStringModel*>(leaf)->GetPath(), KvelUI::KvelUITreePath({0, 0}));
    EXPECT_TRUE(tree.IsLeaf(leaf));
    EXPECT_THROW(tree.GetChild(top, 5), std::out_of_range);

    // A branch moves: removed from under "a", inserted under "b".
    Messages messages(tree);
    KvelUI::KvelUIModel* branch = tree.RemoveSubtree(first, 0);
    EXPECT_EQ(tree.GetChildCount(first), 0);
    KvelUI::KvelUIModel* second = tree.GetChild(top, 1);
    Messages deleted(*branch);
    tree.InsertSubtree(second, 0, branch);
    // Inserting moves the nodes and deletes the model that carried them, so `branch` is dangling
    // from here on and the moved node is fetched again through GetChild.
    EXPECT_EQ(deleted.Count("modd"), 1);
    // One for the removal and one for the insertion.
    EXPECT_EQ(messages.Count("trmc"), 2);
    KvelUI::KvelUIModel* moved = tree.GetChild(second, 0);
    EXPECT_EQ(dynamic_cast<KvelUI::KvelUIStringModel*>(moved)->GetValue(), u"a0");
    EXPECT_TRUE(tree.IsLeaf(moved));

    // Another class of model is deleted and nothing is inserted.
    auto* stranger = new KvelUI::KvelUIPersistentStringModel(u"x");
    Messages gone(*stranger);
    tree.InsertSubtree(top, 0, stranger);
    EXPECT_EQ(gone.Count("modd"), 1);
    EXPECT_EQ(tree.GetChildCount(top), 2);
}

TEST(StringModelsTest, TheTreeItselfAndItsOwnModelsAreRefused) {
    KvelUI::KvelUIStringTreeModel tree(new KvelUI::KvelUIStringTreeNode(u"root", 0));
    KvelUI::KvelUIModel* top = tree.GetRoot();
    KvelUI::KvelUIModel* branch = new KvelUI::KvelUIStringTreeModel(new KvelUI::KvelUIStringTreeNode(u"c", 0));
    tree.InsertSubtree(top, 0, branch);
    KvelUI::KvelUIModel* child = tree.GetChild(top, 0);
    // Attached after the valid insertion, so any message at all would mean that a refused call
    // changed the tree.
    Messages messages(tree);
    // Refusal must also spare the argument: `tree` lives on the stack, and the other two are
    // models the tree still uses.
    tree.InsertSubtree(top, 0, &tree);
    tree.InsertSubtree(top, 0, top);
    tree.InsertSubtree(top, 1, child);
    EXPECT_TRUE(messages.fCodes.empty());
    EXPECT_EQ(tree.GetChildCount(top), 1);
    EXPECT_EQ(dynamic_cast<KvelUI::KvelUIStringModel*>(tree.GetChild(top, 0))->GetValue(), u"c");
    // A position outside the parent's children raises, and the model given
    // is still deleted.
    auto* far = new KvelUI::KvelUIStringTreeModel;
    Messages farGone(*far);
    EXPECT_THROW(tree.InsertSubtree(top, 7, far), std::out_of_range);
    EXPECT_EQ(farGone.Count("modd"), 1);
    EXPECT_EQ(tree.GetChildCount(top), 1);
}

TEST(StringModelsTest, TakeRootLeavesAnEmptyRoot) {
    KvelUI::KvelUIStringTreeModel tree(new KvelUI::KvelUIStringTreeNode(u"root", 1));
    Messages messages(tree);
    // The taken node belongs to the caller, who deletes it; the tree goes on with a fresh root of
    // empty text.
    KvelUI::KvelUIStringTreeNode* old = tree.TakeRoot();
    EXPECT_EQ(old->GetModel()->GetValue(), u"root");
    delete old;
    EXPECT_EQ(messages.Count("modc"), 1);
    EXPECT_EQ(dynamic_cast<KvelUI::KvelUIStringModel*>(tree.GetRoot())->GetValue(), u"");
}

TEST(StringModelsTest, TheComparatorOrdersByCodeUnits) {
    KvelUI::KvelUIPersistentStringModel ab(u"ab"), abc(u"abc"), b(u"B"), a(u"a");
    KvelUI::KvelUIStringModelComparator less;
    EXPECT_TRUE(less.Less(&ab, &abc));
    EXPECT_FALSE(less.Less(&abc, &ab));
    // 'B' is 0x42 and 'a' is 0x61, so the capital comes first; an order that ignored case would
    // put "a" first.
    EXPECT_TRUE(less.Less(&b, &a));
    // Equal texts must not be less than each other, as a strict ordering for sorting requires.
    EXPECT_FALSE(less.Less(&a, &a));
}

}  // namespace
