// Visibility-expression trees: building with owning pointers, the order in
// which a tree is torn down, the growth of the children tables, and that
// the groups a tree names outlive it.
#include "GOOCExpressionNode.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GAName.h"
#include "GAArray.h"
#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOOCGroup.h"
#include "GOOCProperties.h"
#include "GOOCVisibilityItem.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

using Node = GOOCExpressionNode;
using NodePtr = GAutoPtr<GOOCExpressionNode>;

std::vector<const Node*>* sGOOCDeleted = nullptr;

void GOOCRecordDeletion(const Node* node) {
    if (sGOOCDeleted) sGOOCDeleted->push_back(node);
}

class GOOCExpressionNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDocument = new GODocument(true);
        fDoc = fDocument->GetGADoc();
        sGOOCDeleted = &fDeleted;
        Node::SetDeleteHook(&GOOCRecordDeletion);
    }
    void TearDown() override {
        Node::SetDeleteHook(nullptr);
        sGOOCDeleted = nullptr;
        delete fProperties;
        delete fDocument;
        fDoc = GADoc();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    // The groups "a" to "d" of a document's "OCProperties".
    void MakeGroups() {
        const GAArray ocgs(fDoc, kGADirect);
        for (const char* name : {"a", "b", "c", "d"}) {
            GADict group(fDoc, kGAIndirect);
            group.Put(GName("Type"), GAName(fDoc, GBuffer("OCG"), kGADirect));
            group.Put(GName("Name"), GAString(fDoc, GString(name), kGADirect));
            ocgs.Append(group);
            fGroupDicts[name] = group;
        }
        GADict properties(fDoc, kGAIndirect);
        properties.Put(GName("OCGs"), ocgs);
        properties.Put(GName("D"), GADict(fDoc, kGADirect));
        GADict catalog;
        fDoc.GetCatalog(catalog);
        catalog.Put(GName("OCProperties"), properties);
        fProperties = new GOOCProperties(fDocument, properties);
    }
    GOOCGroup* Group(const char* name) { return fProperties->GetGroup(fGroupDicts[name]); }

    static NodePtr Make(int32_t kind, GOOCGroup* group = nullptr) {
        GOOCVisibilityItem item;
        item.kind = kind;
        item.group = group;
        return NodePtr(new Node(item));
    }
    NodePtr Leaf(const char* name) {
        NodePtr node = Make(Node::kGroup, Group(name));
        fNames[node.Get()] = name;
        return node;
    }
    NodePtr Operator(int32_t kind, const char* name) {
        NodePtr node = Make(kind);
        fNames[node.Get()] = name;
        return node;
    }
    // And(a, Or(b, c), d); `orNode` is set to the Or node.
    NodePtr SampleTree(Node** orNode = nullptr) {
        NodePtr root = Operator(Node::kAnd, "And");
        root->AppendChild(Leaf("a"));
        NodePtr either = Operator(Node::kOr, "Or");
        if (orNode) *orNode = either.Get();
        either->AppendChild(Leaf("b"));
        either->AppendChild(Leaf("c"));
        root->AppendChild(either);
        root->AppendChild(Leaf("d"));
        return root;
    }
    std::string DeletedNames() const {
        std::string out;
        for (const Node* node : fDeleted) {
            if (!out.empty()) out += " ";
            const auto found = fNames.find(node);
            out += found == fNames.end() ? "?" : found->second;
        }
        return out;
    }

    GODocument* fDocument = nullptr;
    GADoc fDoc;
    GOOCProperties* fProperties = nullptr;
    std::map<std::string, GADict> fGroupDicts;
    std::map<const Node*, std::string> fNames;
    std::vector<const Node*> fDeleted;
};

}  // namespace

TEST_F(GOOCExpressionNodeTest, NewNodesAndAppendedChildren) {
    MakeGroups();
    GOOCVisibilityItem item;
    item.kind = Node::kGroup;
    item.group = Group("a");
    Node leaf(item);
    EXPECT_EQ(leaf.GetParent(), nullptr);
    EXPECT_EQ(leaf.GetItem().kind, Node::kGroup);
    EXPECT_EQ(leaf.GetGroup(), Group("a"));
    EXPECT_EQ(leaf.GetChildren().Capacity(), 0);
    EXPECT_EQ(leaf.GetChildCount(), 0);

    NodePtr root = Operator(Node::kOr, "Or");
    std::vector<int32_t> capacities{root->GetChildren().Capacity()};
    std::vector<Node*> appended;
    for (const char* name : {"a", "b", "c"}) {
        NodePtr child = Leaf(name);
        appended.push_back(child.Get());
        root->AppendChild(child);
        EXPECT_FALSE(child.Owns());
        capacities.push_back(root->GetChildren().Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{0, 2, 2, 4}));
    ASSERT_EQ(root->GetChildCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(root->GetChild(i), appended[i]);
        EXPECT_EQ(root->GetChild(i)->GetParent(), root.Get());
    }
    EXPECT_EQ(root->GetParent(), nullptr);
    // Handing over null appends nothing.
    root->AppendChild(NodePtr());
    EXPECT_EQ(root->GetChildCount(), 3);
    // The owning pointers of the appended children are gone and deleted nothing.
    EXPECT_TRUE(fDeleted.empty());
}

// A tree goes depth first, the last operand first, and a node after its
// whole subtree; its groups stay with the document's properties.
TEST_F(GOOCExpressionNodeTest, TreesGoLastOperandFirstAndLeaveTheirGroups) {
    MakeGroups();
    Node* tree = SampleTree().Release();
    Node::Delete(tree);
    EXPECT_EQ(DeletedNames(), "d c b Or a And");
    for (const char* name : {"a", "b", "c", "d"}) {
        GString text;
        Group(name)->GetDisplayName(text);
        EXPECT_EQ(text.ToStdString(GUTF8Encoding::Instance()), std::string("'") + name + "'");
    }

    // An owning pointer that still owns its tree deletes it in the same order.
    fDeleted.clear();
    { NodePtr held = SampleTree(); }
    EXPECT_EQ(DeletedNames(), "d c b Or a And");

    fDeleted.clear();
    Node::Delete(nullptr);
    EXPECT_TRUE(fDeleted.empty());
}

// Deleting the last node of a table of nodes takes its subtree with it and
// marks an iterator standing on it removed; one on an earlier node stays. A
// null slot goes without deleting anything.
TEST_F(GOOCExpressionNodeTest, DeletingTheLastNodeOfANodeTable) {
    MakeGroups();
    GTable<Node*> nodes;
    Node* first = Leaf("a").Release();
    nodes.Append(first);
    NodePtr either = Operator(Node::kOr, "Or");
    either->AppendChild(Leaf("b"));
    either->AppendChild(Leaf("c"));
    nodes.Append(either.Release());
    GTable<Node*>::Iterator onFirst(nodes);
    GTable<Node*>::Iterator onLast(nodes);
    ASSERT_TRUE(onFirst.Next());
    ASSERT_TRUE(onLast.Next() && onLast.Next());

    nodes.DeleteAt(nodes.Count() - 1);
    EXPECT_EQ(DeletedNames(), "c b Or");
    EXPECT_EQ(nodes.Count(), 1);
    EXPECT_EQ(onLast.GetState(), GTable<Node*>::Iterator::kRemoved);
    EXPECT_EQ(onFirst.GetState(), GTable<Node*>::Iterator::kValid);
    EXPECT_EQ(*onFirst, first);

    nodes.Append(nullptr);
    nodes.DeleteAt(nodes.Count() - 1);
    EXPECT_EQ(nodes.Count(), 1);
    EXPECT_EQ(DeletedNames(), "c b Or");
    nodes.DeleteAll();
    EXPECT_EQ(DeletedNames(), "c b Or a");
    nodes.DeleteAll();
    EXPECT_EQ(nodes.Count(), 0);
}
