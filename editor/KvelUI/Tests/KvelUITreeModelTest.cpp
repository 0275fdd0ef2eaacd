// Tree paths, tree nodes and the default tree model: path order and
// prefixes, lookups by path, and the 'trmc' a node's own change becomes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "KvelUIModelTestSupport.h"
#include "KvelUITreeModel.h"

namespace {

using KvelUI::KvelUIDefaultTreeNode;
using KvelUI::KvelUITreePath;
using kveluitest::LeafModel;
using kveluitest::MessageLog;
using kveluitest::PathText;
using Lines = std::vector<std::string>;

KvelUITreePath Invalid() {
    KvelUITreePath path;
    path.Invalidate();
    return path;
}

TEST(KvelUITreePathTest, RootRemoveLastAndAccess) {
    KvelUITreePath path;
    EXPECT_TRUE(path.IsValid());
    EXPECT_TRUE(path.IsRoot());
    path.Append(3);
    path.Append(1);
    EXPECT_EQ("[3, 1]", PathText(path));
    EXPECT_EQ(1, path.Back());
    EXPECT_THROW(path.At(2), std::out_of_range);
    path.RemoveLast();
    path.RemoveLast();
    EXPECT_TRUE(path.IsRoot());
    path.RemoveLast();
    EXPECT_FALSE(path.IsValid());
    EXPECT_FALSE(path.IsRoot());
    EXPECT_EQ(0u, path.GetLength());
    KvelUITreePath copy(path);
    EXPECT_FALSE(copy.IsValid());
}

TEST(KvelUITreePathTest, OrderEqualityAndPrefixes) {
    struct Case {
        KvelUITreePath a, b;
        bool less, equal, prefix;
    };
    const std::vector<Case> cases = {
        {{}, {0}, true, false, true},
        {{0}, {0, 1}, true, false, true},
        {{0, 1}, {0, 1}, false, true, false},
        {{0, 2}, {0, 10}, true, false, false},
        {{0, 2, 5}, {0, 3}, true, false, false},
        {{1}, {0, 7}, false, false, false},
        // The valid flag counts neither for equality nor for prefixes.
        {Invalid(), {}, false, true, false},
        {Invalid(), {4}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PathText(c.a) + " " + PathText(c.b));
        EXPECT_EQ(c.less, c.a < c.b);
        EXPECT_EQ(c.equal, c.a == c.b);
        EXPECT_EQ(!c.equal, c.a != c.b);
        EXPECT_EQ(c.prefix, c.a.IsProperPrefixOf(c.b));
    }
}

// root ─┬─ [0] ─┬─ [0, 0]
//       │       ├─ [0, 1]
//       │       └─ [0, 2]
//       └─ [1] (leaf)
struct Tree {
    explicit Tree(int* deaths = nullptr) {
        auto* root = new KvelUIDefaultTreeNode(new LeafModel(deaths), false);
        auto* zero = new KvelUIDefaultTreeNode(new LeafModel(deaths), false);
        for (int i = 0; i < 3; ++i) zero->AppendChild(new KvelUIDefaultTreeNode(new LeafModel(deaths), true));
        root->AppendChild(zero);
        root->AppendChild(new KvelUIDefaultTreeNode(new LeafModel(deaths), true));
        model = new KvelUI::KvelUIDefaultTreeModel(root);
    }
    ~Tree() { delete model; }
    KvelUI::KvelUIDefaultTreeModel* model;
};

TEST(KvelUIDefaultTreeModelTest, ModelAtPath) {
    Tree tree;
    KvelUI::KvelUIModel* root = tree.model->GetRoot();
    KvelUI::KvelUIModel* zero = tree.model->GetChild(root, 0);
    struct Case {
        KvelUITreePath path;
        KvelUI::KvelUIModel* expected;
    };
    const std::vector<Case> cases = {
        {{}, root},
        {Invalid(), nullptr},
        {{0}, zero},
        {{0, 2}, tree.model->GetChild(zero, 2)},
        {{0, 3}, nullptr},
        {{2}, nullptr},
        {{1, 0}, nullptr},
        {{-1}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PathText(c.path));
        EXPECT_EQ(c.expected, tree.model->GetModelAtPath(c.path));
    }
    EXPECT_EQ(3, tree.model->GetChildCount(zero));
    EXPECT_FALSE(tree.model->IsLeaf(zero));
    EXPECT_TRUE(tree.model->IsLeaf(tree.model->GetChild(root, 1)));
    EXPECT_THROW(tree.model->GetChild(zero, 3), std::out_of_range);
    EXPECT_THROW(tree.model->GetChild(zero, -1), std::out_of_range);
    KvelUI::KvelUIDefaultTreeModel empty(nullptr);
    EXPECT_EQ(nullptr, empty.GetRoot());
    EXPECT_EQ(nullptr, empty.GetModelAtPath(KvelUITreePath()));
}

TEST(KvelUIDefaultTreeModelTest, NodePaths) {
    KvelUIDefaultTreeNode root(nullptr, false);
    auto* a = new KvelUIDefaultTreeNode(nullptr, false);
    auto* b = new KvelUIDefaultTreeNode(nullptr, true);
    root.AppendChild(a);
    a->AppendChild(new KvelUIDefaultTreeNode(nullptr, true));
    a->InsertChild(0, b);
    EXPECT_TRUE(root.GetPath().IsRoot());
    EXPECT_EQ("[0, 0]", PathText(b->GetPath()));
    EXPECT_EQ(a, b->GetParent());
    EXPECT_THROW(a->GetChild(2), std::out_of_range);
    EXPECT_THROW(a->RemoveChild(2), std::out_of_range);
    KvelUI::KvelUITreeNode* taken = a->RemoveChild(0);
    EXPECT_EQ(b, taken);
    EXPECT_EQ(nullptr, b->GetParent());
    EXPECT_TRUE(b->GetPath().IsRoot());
    EXPECT_EQ(1, a->GetChildCount());
    delete taken;
}

TEST(KvelUIDefaultTreeModelTest, ChangesOfNodesBecomeTreeEvents) {
    Tree tree;
    MessageLog log;
    tree.model->AddListener(&log);
    KvelUI::KvelUIModel* root = tree.model->GetRoot();
    root->Changed();
    tree.model->GetModelAtPath({0, 2})->Changed();
    tree.model->GetModelAtPath({1})->Changed();
    KvelUI::KvelUIDefaultTreeNode* zero = tree.model->GetNode(tree.model->GetModelAtPath({0}));
    auto* inserted = new KvelUIDefaultTreeNode(new LeafModel, false);
    inserted->AppendChild(new KvelUIDefaultTreeNode(new LeafModel, true));
    tree.model->InsertNode(zero, 1, inserted);
    // The inserted subtree is heard, and the old [0, 2] is now [0, 3].
    tree.model->GetModelAtPath({0, 1, 0})->Changed();
    tree.model->GetModelAtPath({0, 3})->Changed();
    tree.model->TreeChanged();
    EXPECT_EQ((Lines{"trmc 3 invalid -1 -1", "trmc 2 [0] 2 2", "trmc 2 [] 1 1", "trmc 0 [0] 1 1",
                     "trmc 2 [0, 1] 0 0", "trmc 2 [0] 3 3", "trmc 3 invalid -1 -1"}),
              log.lines);
}

TEST(KvelUIDefaultTreeModelTest, ListenerEditingTheTreeDuringItsBroadcast) {
    Tree tree;
    MessageLog log;
    tree.model->AddListener(&log);
    bool once = true;
    log.onMessage = [&](uint32_t) {
        if (!once) return;
        once = false;
        // A new first child of the root moves the changed node to [1, 2].
        KvelUIDefaultTreeNode* root = tree.model->GetNode(tree.model->GetRoot());
        tree.model->InsertNode(root, 0, new KvelUIDefaultTreeNode(new LeafModel, true));
    };
    KvelUI::KvelUIModel* changed = tree.model->GetModelAtPath({0, 2});
    changed->Changed();
    changed->Changed();
    EXPECT_EQ((Lines{"trmc 2 [0] 2 2", "trmc 0 [] 0 0", "trmc 2 [1] 2 2"}), log.lines);
    // A listener that replaces the whole tree while hearing of a node.
    once = true;
    log.lines.clear();
    log.onMessage = [&](uint32_t) {
        if (!once) return;
        once = false;
        tree.model->SetRoot(new KvelUIDefaultTreeNode(new LeafModel, false));
    };
    tree.model->GetModelAtPath({1, 0})->Changed();
    EXPECT_EQ((Lines{"trmc 2 [1] 0 0", "modc"}), log.lines);
    EXPECT_EQ(0, tree.model->GetChildCount(tree.model->GetRoot()));
}

TEST(KvelUIDefaultTreeModelTest, SetRootReplacesTheTreeAfterItsModc) {
    int deaths = 0;
    Tree tree(&deaths);
    MessageLog log;
    tree.model->AddListener(&log);
    KvelUI::KvelUIModel* oldRoot = tree.model->GetRoot();
    KvelUIDefaultTreeNode* current = tree.model->GetNode(oldRoot);
    tree.model->SetRoot(current);
    EXPECT_TRUE(log.lines.empty());
    int deathsDuring = -1;
    log.onMessage = [&](uint32_t) { deathsDuring = deaths; };
    auto* fresh = new KvelUIDefaultTreeNode(new LeafModel(&deaths), false);
    tree.model->SetRoot(fresh);
    EXPECT_EQ((Lines{"modc"}), log.lines);
    EXPECT_EQ(0, deathsDuring);
    EXPECT_EQ(6, deaths);
    EXPECT_EQ(nullptr, tree.model->GetNode(oldRoot));
    tree.model->GetRoot()->Changed();
    EXPECT_EQ("trmc 3 invalid -1 -1", log.lines.back());
    log.lines.clear();
    log.onMessage = nullptr;
    delete tree.model;
    tree.model = nullptr;
    EXPECT_EQ((Lines{"modd"}), log.lines);
    EXPECT_EQ(7, deaths);
}

TEST(KvelUIDefaultTreeModelTest, MutableInterfaceAndTransferDefaults) {
    struct Editable : KvelUI::KvelUIDefaultTreeModel, KvelUI::KvelUIMutableTreeModel {
        Editable() : KvelUIDefaultTreeModel(nullptr) {}
        bool CanInsert(KvelUI::KvelUIModel*, int32_t) override { return true; }
        bool CanRemove(KvelUI::KvelUIModel*, int32_t) override { return true; }
        void InsertSubtree(KvelUI::KvelUIModel*, int32_t, KvelUI::KvelUIModel*) override {}
        KvelUI::KvelUIModel* RemoveSubtree(KvelUI::KvelUIModel*, int32_t) override { return nullptr; }
    } editable;
    MessageLog log;
    editable.AddListener(&log);
    EXPECT_TRUE(editable.BeginUpdate());
    EXPECT_TRUE(editable.EndUpdate());
    EXPECT_EQ((Lines{"bega", "enda"}), log.lines);
    struct Bare : KvelUI::KvelUIMutableTreeModel {
        bool CanInsert(KvelUI::KvelUIModel*, int32_t) override { return true; }
        bool CanRemove(KvelUI::KvelUIModel*, int32_t) override { return true; }
        void InsertSubtree(KvelUI::KvelUIModel*, int32_t, KvelUI::KvelUIModel*) override {}
        KvelUI::KvelUIModel* RemoveSubtree(KvelUI::KvelUIModel*, int32_t) override { return nullptr; }
    } bare;
    EXPECT_FALSE(bare.BeginUpdate());
    EXPECT_FALSE(bare.EndUpdate());
    KvelUI::KvelUITreeModelTransferHandler handler;
    EXPECT_FALSE(handler.CanExport(nullptr, nullptr));
    EXPECT_EQ(nullptr, handler.CreateExportData(nullptr, nullptr));
    EXPECT_EQ(2u, handler.GetSourceActions());
    EXPECT_FALSE(handler.CanImport(nullptr, nullptr, KvelUITreePath()));
    EXPECT_EQ(2u, handler.GetImportActions(nullptr, nullptr, KvelUITreePath()));
}

}  // namespace
