// The tree view over an editable test tree: rows from a depth-first walk
// over the expanded nodes (root shown or hidden, sorted, grouped, filtered),
// expansion by disclosure buttons and keys, the selection through inserts,
// removals and collapses, the row-pane pool over 10^5 nodes, scrolling to
// a path, drops between rows at the depth the pointer asks for, and moves
// of the selected subtrees.
#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KvelUIDragImageTestSupport.h"
#include "KvelUIEvent.h"
#include "KvelUIModelTestSupport.h"
#include "KvelUIPaneTreeView.h"
#include "KvelUIPictureButtonsTestSupport.h"
#include "KvelUIScrollTestSupport.h"
#include "KvelUISelectorRules.h"
#include "KvelUITestSupport.h"
#include "KvelUIValueModels.h"

namespace tree_view_test {

using KvelUI::KvelUIPane;
using KvelUI::KvelUIPaneTreeView;
using KvelUI::KvelUITreePath;
using KvelUI::MakeRect;
using kveluitest::PathText;

// A named node; it owns its children and deletes them without recursion.
class Node : public KvelUI::KvelUIStringModel {
public:
    Node(std::string name, bool leaf) : name(std::move(name)), leaf(leaf) {}
    ~Node() override {
        std::vector<Node*> pending;
        pending.swap(children);
        while (!pending.empty()) {
            Node* node = pending.back();
            pending.pop_back();
            pending.insert(pending.end(), node->children.begin(), node->children.end());
            node->children.clear();
            delete node;
        }
    }
    KvelSys::Core::uni16string GetValue() override { return {name.begin(), name.end()}; }
    Node* Add(const std::string& childName, bool childLeaf = true) {
        auto* child = new Node(childName, childLeaf);
        child->parent = this;
        children.push_back(child);
        return child;
    }
    std::string name;
    bool leaf;
    Node* parent = nullptr;
    std::vector<Node*> children;
};

// An editable tree that announces its insertions and removals.
class Tree : public KvelUI::KvelUITreeModel, public KvelUI::KvelUIMutableTreeModel {
public:
    Tree() : root(new Node("root", false)) {}
    KvelUI::KvelUIModel* GetRoot() override { return root.get(); }
    int32_t GetChildCount(KvelUI::KvelUIModel* model) override { return int32_t(N(model)->children.size()); }
    KvelUI::KvelUIModel* GetChild(KvelUI::KvelUIModel* model, int32_t index) override {
        return N(model)->children.at(size_t(index));
    }
    bool IsLeaf(KvelUI::KvelUIModel* model) override { return N(model)->leaf; }
    bool CanInsert(KvelUI::KvelUIModel*, int32_t) override { return true; }
    bool CanRemove(KvelUI::KvelUIModel*, int32_t) override { return true; }
    void InsertSubtree(KvelUI::KvelUIModel* parentModel, int32_t index, KvelUI::KvelUIModel* model) override {
        Node* parentNode = N(parentModel);
        N(model)->parent = parentNode;
        parentNode->children.insert(parentNode->children.begin() + index, N(model));
        NodesInserted(PathOf(parentNode), index, index);
    }
    KvelUI::KvelUIModel* RemoveSubtree(KvelUI::KvelUIModel* parentModel, int32_t index) override {
        Node* parentNode = N(parentModel);
        Node* child = parentNode->children.at(size_t(index));
        parentNode->children.erase(parentNode->children.begin() + index);
        child->parent = nullptr;
        NodesRemoved(PathOf(parentNode), index, index);
        return child;
    }
    static Node* N(KvelUI::KvelUIModel* model) { return static_cast<Node*>(model); }
    static KvelUITreePath PathOf(const Node* node) {
        std::vector<int32_t> indices;
        for (; node->parent; node = node->parent) {
            const auto& siblings = node->parent->children;
            indices.push_back(int32_t(std::find(siblings.begin(), siblings.end(), node) - siblings.begin()));
        }
        KvelUITreePath path;
        for (auto it = indices.rbegin(); it != indices.rend(); ++it) path.Append(*it);
        return path;
    }
    // The names of a node's children.
    std::string Names(Node* node = nullptr) const {
        std::string names;
        for (Node* child : (node ? node : root.get())->children) names += (names.empty() ? "" : " ") + child->name;
        return names;
    }
    std::unique_ptr<Node> root;
};

class Cell : public KvelUI::KvelUIPaneContaining {
public:
    explicit Cell(KvelUIPane* parent) : KvelUIPaneContaining(parent, MakeRect(0, 0, 1, 1)) {
        kveluitest::RecordOf(*this).fNatural = MakeRect(0, 0, 20, 40);
        ++made;
    }
    ~Cell() override { --made; }
    std::string text;
    static int made;
};
int Cell::made = 0;

class Renderer : public KvelUI::KvelUIModelRenderer {
public:
    KvelUIPane* CreatePane(KvelUIPane* parent) override { return new Cell(parent); }
    void Update(KvelUIPane* pane, KvelUI::KvelUIModel* model, uint32_t) override {
        auto* node = dynamic_cast<Node*>(model);
        static_cast<Cell*>(pane)->text = node ? node->name : std::string();
    }
};

class ByName : public KvelUI::KvelUIModelComparator {
public:
    bool Less(KvelUI::KvelUIModel* a, KvelUI::KvelUIModel* b) override {
        return Tree::N(a)->name < Tree::N(b)->name;
    }
};

// Nodes whose names start with the same letter form a group.
class ByFirstLetter : public KvelUI::KvelUIModelGrouper {
public:
    bool SameGroup(KvelUI::KvelUIModel* a, KvelUI::KvelUIModel* b) override {
        return Tree::N(a)->name[0] == Tree::N(b)->name[0];
    }
};

class Heard : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter* payload) override {
        if (auto* path = dynamic_cast<KvelUI::TreePathParameter*>(payload))
            lines.push_back(kveluitest::CodeText(code) + " " + PathText(path->GetValue()));
        return true;
    }
    std::vector<std::string> lines;
};

// Drags of the frame: the data it exports, as the platform would hand it
// back to a drop target of this process.
class Drag {
public:
    explicit Drag(KvelUI::KvelUIPaneTreeViewFrame& frame, double v) {
        KvelUI::KvelUIDragStartParameter start({v, 10});
        frame.StartDrag(start);
        allowed = start.GetAllowedOperations();
        data.reset(start.ReleaseData());
        KvelUI::KvelUIDragManager::Instance().SetSourcePane(data ? &frame : nullptr);
    }
    ~Drag() { KvelUI::KvelUIDragManager::Instance().SetSourcePane(nullptr); }
    std::unique_ptr<KvelUI::KvelUIMimeDataMap> data;
    uint32_t allowed = 0;
};

class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        kveluitest::InstallTestFactory();
        root = kveluitest::MakeTestRoot(MakeRect(0, 0, 400, 400));
        view = new KvelUIPaneTreeView(root.get(), 0, nullptr);
        view->SetFrame(MakeRect(0, 0, 200, 200));
        kveluitest::gTreeSelectorImps = [](KvelUI::KvelUITreeSelection* selection) {
            return new KvelUI::KvelUITreeSelectorRules(selection);
        };
    }
    void TearDown() override {
        view->SetModel(nullptr);
        kveluitest::gTreeSelectorImps = nullptr;
    }
    KvelUI::KvelUIPaneTreeViewFrame& Frame() { return *view->GetTreeFrame(); }
    void Show(bool rootVisible = false) {
        view->SetRenderer(0, new Renderer);
        view->SetRootVisible(rootVisible);
        view->SetModel(&tree);
    }
    // The rows as "name" for each, indented by two blanks per level.
    std::string Rows() {
        std::string text;
        for (int32_t row = 0; row < Frame().GetRowCount(); ++row) {
            const KvelUI::TreeViewRow& each = Frame().GetRow(row);
            text += (text.empty() ? "" : ",") + Tree::N(each.node)->name;
        }
        return text;
    }
    std::string Selected() {
        std::string text;
        auto& selection = view->GetSelection();
        for (auto it = selection.Begin(); it != selection.End(); ++it) text += (text.empty() ? "" : " ") + PathText(*it);
        return text;
    }
    bool Key(uint32_t code, uint32_t modifiers = 0) {
        KvelUI::KvelUIKeyboardEvent event(KvelUI::FourCharCode("keyd"), code, modifiers, 0, {});
        Frame().HandleEvent(event);
        return event.IsHandled();
    }
    kveluitest::TestRoot root;
    KvelUIPaneTreeView* view = nullptr;
    Tree tree;
};

TEST_F(TreeViewTest, ANewViewShowsNothingUntilItHasAModelAndRenderers) {
    EXPECT_EQ(KvelUI::FourCharCode("trev"), view->GetKind());
    EXPECT_EQ(1, view->GetHeader()->GetColumnCount());
    EXPECT_FALSE(view->GetHeader()->IsVisible());
    EXPECT_FALSE(view->IsDropTarget());
    view->SetDropTarget(true);
    EXPECT_TRUE(view->IsDropTarget() && Frame().IsDropTarget());
    view->SetDropTarget(false);
    EXPECT_FALSE(view->IsDropTarget());
    tree.root->Add("a");
    view->SetModel(&tree);
    EXPECT_EQ(0, Frame().GetPoolSize());
    view->SetRenderer(0, new Renderer);
    // The root is shown, closed, until it is expanded.
    EXPECT_EQ("root", Rows());
    EXPECT_EQ(20, view->GetRowHeight());
    view->SetExpanded(KvelUITreePath(), true);
    EXPECT_EQ("root,a", Rows());
    // Without a selection mode a click selects nothing.
    Frame().ClickAction({25, 30, 0, 1});
    EXPECT_TRUE(view->GetSelection().IsEmpty());
    // A hidden root is always open.
    view->SetExpanded(KvelUITreePath(), false);
    view->SetRootVisible(false);
    EXPECT_EQ("a", Rows());
}

TEST_F(TreeViewTest, ColumnStateTravelsThroughTheHeader) {
    view->SetColumnCount(2);
    view->SetFitColumns(false);
    view->GetHeader()->SetColumnWidth(1, 80);
    view->SetSortInverted(true);
    KvelSys::BasicPreferenceGroup settings;
    KvelSys::PreferencesGroupRef group = settings.GetOrCreateGroup("Pane ID=1");
    view->WriteColumnState(group);
    auto* again = new KvelUIPaneTreeView(root.get(), 0, nullptr);
    again->SetColumnCount(2);
    again->SetFitColumns(false);
    again->ReadColumnState(group);
    EXPECT_EQ(80, again->GetColumnWidth(1));
    EXPECT_TRUE(again->IsSortInverted());
}

TEST_F(TreeViewTest, RowsAreSortedPerSiblingListGroupedAndInverted) {
    Node* b = tree.root->Add("b2", false);
    b->Add("z");
    b->Add("y");
    tree.root->Add("a1");
    tree.root->Add("b1");
    tree.root->Add("a2");
    Show();
    view->SetExpanded({0}, true);
    EXPECT_EQ("b2,z,y,a1,b1,a2", Rows());
    view->GetHeader()->SetSortColumn(0);
    view->SetSortInverted(true);
    // No comparator: an inverted order shows each list in reverse model order.
    EXPECT_EQ("a2,b1,a1,b2,y,z", Rows());
    view->SetSortInverted(false);
    view->SetComparator(0, new ByName);
    EXPECT_EQ("a1,a2,b1,b2,y,z", Rows());
    // Grouping keeps the sorted order inside each group.
    view->SetComparator(0, nullptr);
    view->SetGrouper(new ByFirstLetter);
    view->SetExpanded({0}, false);
    Heard heard;
    view->AddListener(&heard);
    view->SetExpanded({0}, true);
    EXPECT_EQ("b2,z,y,b1,a1,a2", Rows());
    // Expanding one member expands its whole group, once per member.
    EXPECT_EQ((std::vector<std::string>{"trne [0]", "trne [2]"}), heard.lines);
    EXPECT_TRUE(view->IsExpanded({2}));
    const KvelUI::TreeViewRow& head = Frame().GetRow(0);
    EXPECT_TRUE(head.grouped && head.groupHead && !head.leaf);
    EXPECT_TRUE(Frame().GetRow(3).grouped && !Frame().GetRow(3).groupHead);
    view->RemoveListener(&heard);
}

TEST_F(TreeViewTest, SelectionAndExpansionFollowInsertsRemovalsAndCollapses) {
    Node* a = tree.root->Add("a", false);
    a->Add("a0");
    Node* b = tree.root->Add("b", false);
    b->Add("b0");
    b->Add("b1");
    Show();
    view->SetSelectionMode(2);
    view->SetExpanded({1}, true);
    view->GetSelection().SetSelected({1, 1}, true);
    // An insert before the expanded sibling shifts its expansion and selection.
    tree.InsertSubtree(tree.root.get(), 0, new Node("new", true));
    EXPECT_EQ("new,a,b,b0,b1", Rows());
    EXPECT_TRUE(view->IsExpanded({2}));
    EXPECT_EQ("[2, 1]", Selected());
    // Collapsing deselects the hidden rows; expanding does not bring them back.
    view->SetExpanded({2}, false);
    EXPECT_EQ("", Selected());
    view->SetExpanded({2}, true);
    EXPECT_EQ("", Selected());
    // Removing an expanded node removes its expansion with it.
    delete tree.RemoveSubtree(tree.root.get(), 2);
    EXPECT_FALSE(view->IsExpanded({2}));
    tree.InsertSubtree(tree.root.get(), 2, new Node("c", false));
    EXPECT_FALSE(view->IsExpanded({2}));
    // A change of the whole model clears expansion and selection and scrolls
    // to the top.
    view->SetExpanded({1}, true);
    view->GetSelection().SetSelected({1}, true);
    tree.Changed();
    EXPECT_FALSE(view->IsExpanded({1}));
    EXPECT_TRUE(view->GetSelection().IsEmpty());
    EXPECT_EQ(0, Frame().GetFirstRow());
}

TEST_F(TreeViewTest, ExpansionByModifiers) {
    for (const char* name : {"a", "b", "c"}) {
        Node* top = tree.root->Add(name, false);
        top->Add(std::string(name) + "0", false)->Add("deep", false);
    }
    tree.root->Add("leaf");
    Show();
    Heard heard;
    view->AddListener(&heard);
    // Asking for the state a node already has changes nothing.
    EXPECT_FALSE(Frame().ApplyExpansion({0}, false, 0));
    EXPECT_TRUE(heard.lines.empty());
    // Shift: every non-leaf sibling.
    EXPECT_TRUE(Frame().ApplyExpansion({1}, true, KvelUI::kModifierShift));
    EXPECT_EQ((std::vector<std::string>{"trne [0]", "trne [1]", "trne [2]"}), heard.lines);
    EXPECT_EQ("a,a0,b,b0,c,c0,leaf", Rows());
    // Alt: the whole subtree.
    EXPECT_TRUE(Frame().ApplyExpansion({2}, true, KvelUI::kModifierAlt));
    EXPECT_EQ("a,a0,b,b0,c,c0,deep,leaf", Rows());
    // Shift and Alt: the parent's whole subtree closes.
    EXPECT_TRUE(Frame().ApplyExpansion({2}, false, KvelUI::kModifierShift | KvelUI::kModifierAlt));
    EXPECT_EQ("a,b,c,leaf", Rows());
    view->RemoveListener(&heard);
}

TEST_F(TreeViewTest, DisclosureButtonsAndIndentation) {
    Node* a = tree.root->Add("a", false);
    a->Add("a0", false);
    tree.root->Add("empty", false);
    tree.root->Add("leaf");
    Show();
    auto* triangle = dynamic_cast<kveluitest::MemoryDisclosureImp*>(Frame().GetDisclosureButton(0)->GetImp());
    ASSERT_NE(nullptr, triangle);
    triangle->Press(0);
    EXPECT_EQ("a,a0,empty,leaf", Rows());
    EXPECT_TRUE(Frame().GetDisclosureButton(0)->IsDisclosed());
    // A non-leaf without children and a leaf show no triangle.
    EXPECT_TRUE(Frame().GetDisclosureButton(0)->IsVisible());
    EXPECT_FALSE(Frame().GetDisclosureButton(1)->IsVisible());
    EXPECT_FALSE(Frame().GetDisclosureButton(2)->IsVisible());
    EXPECT_FALSE(Frame().GetDisclosureButton(3)->IsVisible());
    view->SetShowsDisclosureForChildless(true);
    EXPECT_TRUE(Frame().GetDisclosureButton(1)->IsVisible());
    EXPECT_TRUE(Frame().GetDisclosureButton(2)->IsVisible());
    EXPECT_FALSE(Frame().GetDisclosureButton(3)->IsVisible());
    // The holder of depth d starts (d - 1) indents + 4 in with the root hidden.
    KvelUIPane* holder0 = Frame().GetCell(0, 0)->GetParent();
    KvelUIPane* holder1 = Frame().GetCell(1, 0)->GetParent();
    EXPECT_EQ(4, holder0->GetFrame().left);
    EXPECT_EQ(19 + 4, holder1->GetFrame().left);
    EXPECT_EQ("a0", static_cast<Cell*>(Frame().GetCell(1, 0))->text);
    EXPECT_EQ(KvelUI::kPaneStateTreeColumn | KvelUI::kPaneStateFirstColumn | KvelUI::kPaneStateLastColumn |
                  KvelUI::kPaneStateEnabled | KvelUI::kPaneStateOddRow,
              Frame().GetCell(1, 0)->GetPaneState());
    // Closing with the triangle.
    triangle->Press(0);
    EXPECT_EQ("a,empty,leaf", Rows());
    view->SetRootVisible(true);
    view->SetExpanded(KvelUITreePath(), true);
    EXPECT_EQ(19 + 4, Frame().GetCell(1, 0)->GetParent()->GetFrame().left);
}

TEST_F(TreeViewTest, KeysMoveOpenAndClose) {
    Node* a = tree.root->Add("a", false);
    a->Add("a0");
    a->Add("a1");
    tree.root->Add("b");
    Show();
    view->SetSelectionMode(1);
    // Down from no row selects the first.
    EXPECT_TRUE(Key(40));
    EXPECT_EQ("[0]", Selected());
    // Right opens a closed node, a second Right is not passed on.
    EXPECT_TRUE(Key(39));
    EXPECT_EQ("a,a0,a1,b", Rows());
    EXPECT_FALSE(Key(39));
    EXPECT_EQ("a,a0,a1,b", Rows());
    EXPECT_TRUE(Key(40));
    EXPECT_TRUE(Key(40));
    EXPECT_EQ("[0, 1]", Selected());
    // The single selector takes no key with a modifier.
    EXPECT_FALSE(Key(40, KvelUI::kModifierShift));
    EXPECT_EQ("[0, 1]", Selected());
    // Left on a leaf goes to the parent's row, then closes it.
    EXPECT_TRUE(Key(37));
    EXPECT_EQ("[0]", Selected());
    EXPECT_TRUE(Key(37));
    EXPECT_EQ("a,b", Rows());
    // On a top-level row with the root hidden there is no parent row: the
    // selector gets -1 and the selection stays.
    Key(37);
    EXPECT_EQ("[0]", Selected());
}

TEST_F(TreeViewTest, AHundredThousandNodesScrollByThePool) {
    for (int i = 0; i < 1000; ++i) {
        Node* top = tree.root->Add("n" + std::to_string(i), false);
        for (int j = 0; j < 99; ++j) top->Add("c" + std::to_string(j));
    }
    Show();
    const int made = Cell::made;
    EXPECT_TRUE(Frame().ApplyExpansion({0}, true, KvelUI::kModifierShift));
    EXPECT_EQ(100000, Frame().GetRowCount());
    // Only the rows that fit have panes, and scrolling re-binds them.
    const int32_t fit = KvelUI::RectHeight(Frame().GetFrame()) / 20;
    EXPECT_GE(Frame().GetPoolSize(), fit);
    EXPECT_LE(Frame().GetPoolSize(), fit + 1);
    EXPECT_EQ(made, Cell::made);
    // A lower row comes onto the last whole line.
    view->ScrollToPath({500, 50});
    EXPECT_EQ(500 * 100 + 51 - fit + 1, Frame().GetFirstRow());
    EXPECT_EQ("c50", static_cast<Cell*>(Frame().GetCell(fit - 1, 0))->text);
    EXPECT_EQ(made, Cell::made);
    // A row already shown does not scroll.
    view->ScrollToPath({500, 45});
    EXPECT_EQ(500 * 100 + 51 - fit + 1, Frame().GetFirstRow());
    // The selection scrolls into view, its first row winning.
    view->GetSelection().SetSelected({2}, true);
    view->GetSelection().SetSelected({900}, true);
    view->ScrollToSelection();
    EXPECT_EQ(200, Frame().GetFirstRow());
}

// Runs the work on a thread with a small stack: a walk that recursed once
// per level would overflow it.
void OnSmallStack(const std::function<void()>& work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 128 * 1024);
    pthread_t thread;
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(0, pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)));
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

TEST_F(TreeViewTest, DeepChainsOpenCloseAndDieWithoutRecursion) {
    // Every row and expanded path holds its whole path, so the depth is
    // kept where that stays small; the stack is what is measured.
    constexpr int kDepth = 3000;
    Node* node = tree.root->Add("l0", false);
    for (int level = 1; level < kDepth; ++level) node = node->Add("l", level + 1 == kDepth);
    Show();
    OnSmallStack([&] {
        EXPECT_TRUE(Frame().ApplyExpansion({0}, true, KvelUI::kModifierAlt));
        EXPECT_EQ(kDepth, Frame().GetRowCount());
        EXPECT_EQ(uint32_t(kDepth), Frame().GetRow(kDepth - 1).path.GetLength());
        view->GetSelection().SetSelected(Frame().GetRow(kDepth - 1).path, true);
        EXPECT_TRUE(Frame().ApplyExpansion({0}, false, KvelUI::kModifierAlt));
        EXPECT_EQ(1, Frame().GetRowCount());
        EXPECT_TRUE(view->GetSelection().IsEmpty());
        view->SetModel(nullptr);
        tree.root.reset();
    });
    // The framework's own nodes die without recursion too, 10^5 levels deep.
    OnSmallStack([] {
        auto* top = new KvelUI::KvelUIDefaultTreeNode(nullptr, false);
        KvelUI::KvelUITreeNode* last = top;
        for (int level = 0; level < 100000; ++level) {
            auto* child = new KvelUI::KvelUIDefaultTreeNode(nullptr, false);
            last->AppendChild(child);
            last = child;
        }
        delete top;
    });
}

TEST_F(TreeViewTest, TheDragPictureShowsTheTreeCellsOfTheSelectedRowsWhereTheyAre) {
    kveluitest::DrawnPictures drawn;
    tree.root->Add("a", false)->Add("a1");
    tree.root->Add("b");
    view->SetRenderer(0, new kveluitest::PicturedCells);
    view->SetRootVisible(false);
    view->SetModel(&tree);
    view->SetExpanded({0}, true);
    ASSERT_EQ(3, Frame().GetRowCount());
    view->GetSelection().SetSelected({0, 0}, true);
    view->GetSelection().SetSelected({1}, true);
    std::unique_ptr<KvelUI::KvelUIDrawingImage> picture(Frame().CreateDragImage());
    ASSERT_TRUE(picture);
    EXPECT_EQ(uint32_t(KvelUI::RectWidth(Frame().GetFrame())), picture->GetWidth());
    ASSERT_EQ(2u, drawn.places.size());
    // Rows 1 and 2 at their heights; the child's cell one level further in.
    EXPECT_EQ(20, drawn.places[0].top);
    EXPECT_EQ(40, drawn.places[0].bottom);
    EXPECT_EQ(40, drawn.places[1].top);
    EXPECT_EQ(60, drawn.places[1].bottom);
    EXPECT_GT(drawn.places[0].left, drawn.places[1].left);
    EXPECT_GT(drawn.places[1].left, 0);
}

TEST_F(TreeViewTest, DropPathsFollowTheBoundaryAndTheIndentation) {
    Node* a = tree.root->Add("a", false);
    a->Add("a0");
    Node* b = tree.root->Add("b", false);
    b->Add("b0", false)->Add("b00");
    Show();
    view->SetExpanded({1}, true);
    view->SetExpanded({1, 0}, true);
    ASSERT_EQ("a,b,b0,b00", Rows());
    struct Case {
        double v, h;
        const char* path;
    };
    // Rows are 20 high; an indent is 19, and a node of depth d shows its
    // content from d indents + 4 on (its triangle before it).
    const Case cases[] = {
        {2, 0, "[0]"},           // above the first row
        {25, 0, "[1]"},          // between a and b
        {25, 40, "[1]"},         // over a's content: a's level
        {25, 45, "[0, 0]"},      // one level deeper: inside a (closed)
        {75, 0, "[2]"},          // below the last row, far left: after b
        {75, 45, "[1, 1]"},      // after b0
        {75, 64, "[1, 0, 1]"},   // after b00
        {75, 200, "[1, 0, 1]"},  // b00 is a leaf: no deeper
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.path);
        EXPECT_EQ(each.path, PathText(Frame().DropPathAt({each.v, each.h})));
    }
    // Nothing goes above a visible root.
    view->SetRootVisible(true);
    EXPECT_FALSE(Frame().DropPathAt({2, 0}).IsValid());
}

TEST_F(TreeViewTest, ReorderingMovesTheSelectedNodesAndRefusesTheirOwnSubtree) {
    for (const char* name : {"X", "A", "B", "C", "D"}) tree.root->Add(name, false);
    tree.root->children[1]->Add("A0");
    Show();
    view->SetSelectionMode(2);
    view->SetReorderable(true);
    view->GetSelection().SetSelected({1}, true);
    view->GetSelection().SetSelected({3}, true);
    {
        Drag drag(Frame(), 25);
        ASSERT_TRUE(drag.data);
        EXPECT_EQ(KvelUI::kDragOperationMove, drag.allowed);
        KvelUI::KvelUIDragParameter over(drag.data.get(), {80, 0}, &Frame(), drag.allowed);
        ASSERT_TRUE(Frame().DragOver(over));
        EXPECT_EQ(1, Frame().GetDropState());
        EXPECT_EQ(4, Frame().GetDropRow());
        // The rows from the drop row on leave a two-pixel gap.
        EXPECT_EQ(80 + 2, Frame().GetRowPane(4)->GetFrame().top);
        KvelUI::KvelUIDropParameter drop(drag.data.get(), {80, 0}, KvelUI::kDragOperationMove, &Frame());
        EXPECT_TRUE(Frame().Drop(drop));
    }
    EXPECT_EQ("X B A C D", tree.Names());
    EXPECT_EQ("[2] [3]", Selected());
    EXPECT_EQ(0, Frame().GetDropState());
    // A selected node cannot go inside its own subtree.
    view->SetExpanded({2}, true);
    ASSERT_EQ("X,B,A,A0,C,D", Rows());
    {
        Drag drag(Frame(), 45);
        KvelUI::KvelUIDropParameter drop(drag.data.get(), {65, 40}, KvelUI::kDragOperationMove, &Frame());
        EXPECT_EQ("[2, 0]", PathText(Frame().DropPathAt({65, 40})));
        EXPECT_FALSE(Frame().Drop(drop));
    }
    EXPECT_EQ("X B A C D", tree.Names());
    EXPECT_EQ("A0", tree.Names(tree.root->children[2]));
}

TEST_F(TreeViewTest, PointerDataOfAnotherDragIsNoMoveAndMovesOutRemoveTheSource) {
    for (const char* name : {"X", "A", "B"}) tree.root->Add(name);
    Show();
    view->SetSelectionMode(2);
    view->SetReorderable(true);
    view->GetSelection().SetSelected({1}, true);
    std::unique_ptr<KvelUI::KvelUIMimeDataMap> data;
    {
        Drag drag(Frame(), 25);
        data = std::move(drag.data);
    }
    // The same pointer while no drag of this frame runs (a paste, another
    // program's drag) is refused.
    KvelUI::KvelUIDragParameter over(data.get(), {45, 0}, nullptr, KvelUI::kDragOperationMove);
    EXPECT_FALSE(Frame().DragOver(over));
    KvelUI::KvelUIDropParameter drop(data.get(), {45, 0}, KvelUI::kDragOperationMove, nullptr);
    EXPECT_FALSE(Frame().Drop(drop));
    EXPECT_EQ("X A B", tree.Names());
    // A copy out leaves the source alone, a move out removes the nodes.
    Frame().DragFinished({KvelUI::kDragOperationCopy, nullptr});
    EXPECT_EQ("X A B", tree.Names());
    Frame().DragFinished({KvelUI::kDragOperationMove, &Frame()});
    EXPECT_EQ("X A B", tree.Names());
    Frame().DragFinished({KvelUI::kDragOperationMove, nullptr});
    EXPECT_EQ("X B", tree.Names());
    EXPECT_TRUE(view->GetSelection().IsEmpty());
}

}  // namespace tree_view_test
