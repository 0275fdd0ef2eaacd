// The observed tree: each kind of change, what the change record carries
// afterwards, paths that lead nowhere, and one notification per batch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GObservedTree.h"
#include "GObserver.h"

namespace {

typedef GObservedTree<std::string> ObservedTreeOfText;
typedef ObservedTreeOfText::Node ObservedTreeNode;

// Records each notification, so a test can check how many came and which kind of change the tree
// reported at that moment.
class ObservedTreeCounter : public GObserver {
public:
    using GObserver::Update;
    void Update(GSubject* subject) override {
        ++calls;
        // The downcast relies on this observer being attached to trees of std::string only. The
        // change is read here because the tree exposes it during the notification; after Apply it
        // is null again.
        const auto* change = static_cast<GObservedTree<std::string>*>(subject)->GetCurrentChange();
        kinds.push_back(change ? change->kind : -1);
    }
    int calls = 0;
    std::vector<int32_t> kinds;
};

// "root(a,b(b1),c)" as text.
std::string ObservedTreeText(const ObservedTreeNode* node) {
    // Works by recursion: a leaf is its bare entry, while a node with children adds them in
    // parentheses, so one string comparison checks entries, order and nesting together.
    std::string text = node->GetEntry();
    if (node->ChildCount() == 0) return text;
    text += "(";
    for (int32_t i = 0; i < node->ChildCount(); ++i) {
        if (i) text += ",";
        text += ObservedTreeText(node->ChildAt(i));
    }
    return text + ")";
}

// Each item is a child index one level further down, starting below the root: {1, 0} is the first
// child of the root's second child, and an empty list is the root itself.
ObservedTreeOfText::IndexPath ObservedTreePath(std::initializer_list<int32_t> items) {
    ObservedTreeOfText::IndexPath path;
    for (int32_t i : items) path.Append(i);
    return path;
}

class GObservedTreeTest : public ::testing::Test {
protected:
    // Builds root(a,b(b1),c). The nodes are linked directly, not through Apply, and the counter is
    // attached last, so each test starts with zero calls.
    GObservedTreeTest() : tree(new ObservedTreeNode("root")) {
        ObservedTreeNode* root = tree.GetRoot();
        root->InsertChild(0, new ObservedTreeNode("a"));
        root->InsertChild(1, new ObservedTreeNode("b"));
        root->InsertChild(2, new ObservedTreeNode("c"));
        root->ChildAt(1)->InsertChild(0, new ObservedTreeNode("b1"));
        tree.Attach(&counter);
    }
    std::string Text() const { return ObservedTreeText(tree.GetRoot()); }

    ObservedTreeOfText tree;
    ObservedTreeCounter counter;
};

TEST_F(GObservedTreeTest, EachKindOfChange) {
    ObservedTreeOfText::Change replace(ObservedTreeOfText::kReplaceEntry);
    replace.path = ObservedTreePath({1, 0});
    replace.node.reset(new ObservedTreeNode("B1"));
    ASSERT_TRUE(tree.Apply(replace));
    EXPECT_EQ(Text(), "root(a,b(B1),c)");
    // Applying the same record again would therefore put b1 back.
    EXPECT_EQ(replace.node->GetEntry(), "b1");  // the record holds the old entry

    ObservedTreeOfText::Change move(ObservedTreeOfText::kMoveNode);
    move.path = ObservedTreePath({0});
    move.target = ObservedTreePath({2});
    ASSERT_TRUE(tree.Apply(move));
    // Counted before the node leaves: 0 to 2 ends between the two that followed.
    EXPECT_EQ(Text(), "root(b(B1),a,c)");
    EXPECT_EQ(tree.GetCurrentChange(), nullptr);

    // Moving towards the front needs no adjustment, because taking the node out behind the target
    // leaves the target index valid.
    ObservedTreeOfText::Change back(ObservedTreeOfText::kMoveNode);
    back.path = ObservedTreePath({2});
    back.target = ObservedTreePath({0});
    ASSERT_TRUE(tree.Apply(back));
    EXPECT_EQ(Text(), "root(c,b(B1),a)");

    ObservedTreeOfText::Change into(ObservedTreeOfText::kMoveNode);
    into.path = ObservedTreePath({2});
    // b has one child, so index 1 is the place just past its end, and the node is appended.
    into.target = ObservedTreePath({1, 1});
    ASSERT_TRUE(tree.Apply(into));
    EXPECT_EQ(Text(), "root(c,b(B1,a))");

    ObservedTreeOfText::Change out(ObservedTreeOfText::kMoveNode);
    out.path = ObservedTreePath({1, 1});
    out.target = ObservedTreePath({0});
    ASSERT_TRUE(tree.Apply(out));
    EXPECT_EQ(Text(), "root(a,c,b(B1))");

    ObservedTreeOfText::Change insert(ObservedTreeOfText::kInsertNode);
    insert.path = ObservedTreePath({1, 0});
    insert.node.reset(new ObservedTreeNode("c1"));
    ASSERT_TRUE(tree.Apply(insert));
    // The tree has taken the node over, so the record no longer holds it.
    EXPECT_FALSE(insert.node);
    EXPECT_EQ(Text(), "root(a,c(c1),b(B1))");
    EXPECT_EQ(tree.NodeAt(ObservedTreePath({1, 0}))->GetParent(), tree.NodeAt(ObservedTreePath({1})));

    ObservedTreeOfText::Change detach(ObservedTreeOfText::kDetachNode);
    detach.path = ObservedTreePath({2});
    ASSERT_TRUE(tree.Apply(detach));
    // The node comes out with its whole subtree and now belongs to the record.
    EXPECT_EQ(ObservedTreeText(detach.node.get()), "b(B1)");
    EXPECT_EQ(detach.node->GetParent(), nullptr);
    EXPECT_EQ(Text(), "root(a,c(c1))");

    // An empty change succeeds and still notifies, which is why it appears in the totals below as
    // kind 0.
    ObservedTreeOfText::Change none(ObservedTreeOfText::kNoChange);
    ASSERT_TRUE(tree.Apply(none));

    ObservedTreeOfText::Change root(ObservedTreeOfText::kSetRoot);
    root.node.reset(new ObservedTreeNode("other"));
    ASSERT_TRUE(tree.Apply(root));
    EXPECT_EQ(Text(), "other");
    EXPECT_EQ(ObservedTreeText(root.node.get()), "root(a,c(c1))");
    EXPECT_EQ(counter.calls, 9);
    // One entry for each Apply above, in order. No -1 among them shows that the change record was
    // available in every notification.
    EXPECT_EQ(counter.kinds, (std::vector<int32_t>{1, 2, 2, 2, 2, 3, 4, 0, 5}));
}

TEST_F(GObservedTreeTest, PathsThatLeadNowhereChangeNothing) {
    // The root has children 0 to 2, so index 3 is the last place an insert could use and 4 is
    // refused. An empty path names the root, which has no parent to insert under or detach from.
    // Replacing an entry or setting the root without a node is refused too, as is the unknown kind
    // 9.
    struct Case {
        int32_t kind;
        ObservedTreeOfText::IndexPath path, target;
        bool withNode;
    } cases[] = {
        {ObservedTreeOfText::kReplaceEntry, ObservedTreePath({7}), {}, true},
        {ObservedTreeOfText::kReplaceEntry, ObservedTreePath({0}), {}, false},
        {ObservedTreeOfText::kMoveNode, ObservedTreePath({5}), ObservedTreePath({0}), false},
        {ObservedTreeOfText::kMoveNode, ObservedTreePath({0}), ObservedTreePath({9}), false},
        {ObservedTreeOfText::kMoveNode, ObservedTreePath({1}), ObservedTreePath({1, 0}), false},  // below itself
        {ObservedTreeOfText::kMoveNode, ObservedTreePath({-1}), ObservedTreePath({0}), false},
        {ObservedTreeOfText::kInsertNode, ObservedTreePath({4}), {}, true},
        {ObservedTreeOfText::kInsertNode, ObservedTreePath({}), {}, true},
        {ObservedTreeOfText::kDetachNode, ObservedTreePath({3}), {}, false},
        {ObservedTreeOfText::kDetachNode, ObservedTreePath({}), {}, false},
        {ObservedTreeOfText::kSetRoot, ObservedTreePath({}), {}, false},
        {9, ObservedTreePath({0}), {}, true},
    };
    for (Case& c : cases) {
        ObservedTreeOfText::Change change(c.kind);
        change.path = c.path;
        change.target = c.target;
        if (c.withNode) change.node.reset(new ObservedTreeNode("x"));
        EXPECT_FALSE(tree.Apply(change)) << c.kind;
    }
    // Checked once after all cases, so a refused change that altered the tree halfway would show
    // here.
    EXPECT_EQ(Text(), "root(a,b(b1),c)");
    EXPECT_EQ(counter.calls, 0);
}

TEST_F(GObservedTreeTest, ABatchNotifiesOnceWhenItCloses) {
    tree.BeginBatch();
    // Batches nest: the first EndBatch closes just the inner one, and the notification waits for
    // the outer.
    tree.BeginBatch();
    // Each move from 0 to 2 swaps the first two children, so three of them take a,b,c to b,a,c,
    // then a,b,c, then b,a,c.
    for (int i = 0; i < 3; ++i) {
        ObservedTreeOfText::Change move(ObservedTreeOfText::kMoveNode);
        move.path = ObservedTreePath({0});
        move.target = ObservedTreePath({2});
        ASSERT_TRUE(tree.Apply(move));
    }
    tree.EndBatch();
    EXPECT_EQ(counter.calls, 0);
    tree.EndBatch();
    EXPECT_EQ(counter.calls, 1);
    // A batch has no single change to report, so observers are told that the root was set, as if
    // the whole tree were new.
    EXPECT_EQ(counter.kinds.back(), ObservedTreeOfText::kSetRoot);
    EXPECT_EQ(Text(), "root(b(b1),a,c)");
    tree.EndBatch();  // unbalanced: nothing
    EXPECT_EQ(counter.calls, 1);
    // A move onto its own place is no change worth refusing.
    ObservedTreeOfText::Change same(ObservedTreeOfText::kMoveNode);
    same.path = ObservedTreePath({1});
    same.target = ObservedTreePath({1});
    // Unlike the move of a node below itself, which is refused, this one succeeds.
    EXPECT_TRUE(tree.Apply(same));
}

TEST_F(GObservedTreeTest, IndexPathsOfNodes) {
    ObservedTreeOfText::IndexPath path;
    ASSERT_TRUE(tree.GetIndexPath(tree.NodeAt(ObservedTreePath({1, 0})), path));
    ASSERT_EQ(path.Count(), 2);
    EXPECT_EQ(path[0], 1);
    EXPECT_EQ(path[1], 0);
    // The path still holds {1, 0} from the call above, so this also shows that old items are
    // cleared and not appended to.
    ASSERT_TRUE(tree.GetIndexPath(tree.GetRoot(), path));
    EXPECT_EQ(path.Count(), 0);
    // This node belongs to no tree, so climbing its parents never reaches this tree's root.
    ObservedTreeNode stray("stray");
    EXPECT_FALSE(tree.GetIndexPath(&stray, path));
}

}  // namespace
