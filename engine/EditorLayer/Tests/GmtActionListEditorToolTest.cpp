// The editing model of an action list: the tree of actions and groups read
// from a stored list, the editing operations by tree path, the commit that
// writes it back, and the statuses of reading stored actions.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GADict.h"
#include "GDate.h"
#include "GFileType.h"
#include "GName.h"
#include "GOVCosmeticGroup.h"
#include "GOVMessageItem.h"
#include "GOVRegistry.h"
#include "GOVTable.h"
#include "GmAcquiredFile.h"
#include "GmActionListVisitors.h"
#include "GmInterpreterTestSupport.h"
#include "GmtActionDBClient.h"
#include "GmtActionListEditorTool.h"

namespace {

using gmitest::StoredAction;
using gmtest::PathOf;

// The identity that marks a group in both trees; it is the 4724 in the expected shapes below.
constexpr int32_t kEdGroup = 4724;

// Indices run from the root downwards and count from zero: {0, 1} is the second member of the
// first top-level node.
GmtActionPath EdPath(std::initializer_list<int32_t> indices) {
    GmtActionPath path;
    for (int32_t i : indices) path.Append(i);
    return path;
}

// The tree as text: identities, a group's members in parentheses.
std::string EdShape(const GmtActionNode& node) {
    // The root itself is not printed. A group with two members and a leaf after it read as
    // "4724(1215,1217),1218", and a group without members as "4724()", so an empty group differs
    // from a leaf.
    std::string out;
    for (int32_t i = 0; i < node.GetMemberCount(); ++i) {
        const GmtActionNode* member = node.GetMember(i);
        if (i) out += ",";
        out += std::to_string(member->GetAction()->GetIdentityCode());
        if (member->IsGroup()) out += "(" + EdShape(*member) + ")";
    }
    return out;
}

// Two paths become "(0)(0,1)". The order is kept as returned, so the tests also fix the order in
// which an operation reports its paths.
std::string EdPaths(const GmtActionPaths& paths) {
    std::string out;
    for (const GmtActionPath& path : paths) {
        out += "(";
        for (int32_t i = 0; i < path.Count(); ++i) out += (i ? "," : "") + std::to_string(path[i]);
        out += ")";
    }
    return out;
}

class GmtActionListEditorToolTest : public gmitest::InterpreterTest {
protected:
    // A tool over a new list (which starts with "Select all") saved to `name`.
    std::unique_ptr<GmtActionListEditorTool> NewTool(const std::string& name) {
        // The new list exists in memory first. The target is set before the holder releases it to
        // the tool, because afterwards the holder no longer points to it; nothing reaches that
        // path until Save.
        GmtActionDBClient client;
        GfmAcquiredHolder created = client.CreateNew(GFileType::FindByKind(kFileTypeActionList));
        EXPECT_TRUE(created);
        created->SetTarget(PathOf(File(name)));
        return std::unique_ptr<GmtActionListEditorTool>(new GmtActionListEditorTool(created.release(), true));
    }
    // A second tool built from the stored file shares no nodes with the one that wrote it, so
    // comparing their shapes tests the file and not memory.
    std::unique_ptr<GmtActionListEditorTool> Open(const std::string& path) {
        return std::unique_ptr<GmtActionListEditorTool>(
            new GmtActionListEditorTool(new GmAcquiredActionList(PathOf(path)), true));
    }
    // A tool whose list holds the actions at the top level.
    std::unique_ptr<GmtActionListEditorTool> Flat(const std::string& name, std::initializer_list<int32_t> ids) {
        std::unique_ptr<GmtActionListEditorTool> tool = NewTool(name);
        // The initial "Select all" at (0) is removed so the list holds exactly the given
        // identities. The end path is asked for again before each insertion, which keeps them in
        // the given order; an empty list of ids leaves an empty tree.
        tool->DeleteAt(EdPath({0}));
        for (int32_t id : ids) EXPECT_TRUE(tool->InsertAction(id, tool->GetEndPath()));
        return tool;
    }
    // Builds a separate tree from the list's stored objects, so a commit that missed a change in
    // the tool's nodes shows up. A status other than 0 fails the calling test.
    static std::string Reloaded(GmActionList& list) {
        GmtActionNode root;
        bool groups = false;
        EXPECT_EQ(LoadActionTree(list, groups, root), 0);
        return EdShape(root);
    }
};

TEST_F(GmtActionListEditorToolTest, ANewListHoldsSelectAllOnly) {
    std::unique_ptr<GmtActionListEditorTool> tool = NewTool("new.kxl");
    EXPECT_EQ(EdShape(tool->GetRoot()), "1215");
    EXPECT_EQ(tool->GetActionList()->GetActionCount(), 1);
    EXPECT_EQ(tool->GetActionList()->GetCosmeticCount(), 0);
    EXPECT_FALSE(tool->HasStaleGroups());
    EXPECT_TRUE(IsActionListClean(*tool->GetActionList()));
    // Save is needed before the file is opened again, since NewTool only names the target.
    ASSERT_TRUE(tool->Save());
    EXPECT_EQ(EdShape(Open(File("new.kxl"))->GetRoot()), "1215");
}

TEST_F(GmtActionListEditorToolTest, AGroupOfTwoIsStoredBesideItsActionsAndReadBack) {
    std::unique_ptr<GmtActionListEditorTool> tool = Flat("group.kxl", {1215, 1217, 1218});
    // The result names the new group first and then its members at their new paths, so a caller
    // can select them directly.
    EXPECT_EQ(EdPaths(tool->GroupActions({EdPath({0}), EdPath({1})})), "(0)(0,0)(0,1)");
    EXPECT_EQ(EdShape(tool->GetRoot()), "4724(1215,1217),1218");
    ASSERT_TRUE(tool->Save());
    GmActionList& list = *tool->GetActionList();
    // The file keeps the three actions as a flat sequence and the group in a separate cosmetic
    // sequence. The group stores where it starts and how many actions it covers, here position 0
    // and 2 members, and reading rebuilds the nesting from that.
    ASSERT_EQ(list.GetActionCount(), 3);
    ASSERT_EQ(list.GetCosmeticCount(), 1);
    GOValueDict stored;
    list.GetCosmetic(0, stored);
    std::unique_ptr<GOVisitorBase> group;
    EXPECT_EQ(ReadStoredAction(list.GetContainer(), stored, group), 0);
    auto* cosmetic = dynamic_cast<GOVCosmeticGroup*>(group.get());
    // The cast fails if the stored group was read as another kind of action, and the checks below
    // would then use a null pointer.
    ASSERT_NE(cosmetic, nullptr);
    EXPECT_EQ(cosmetic->GetMemberCount(), 2);
    EXPECT_EQ(cosmetic->GetPosition(), 0);
    std::unique_ptr<GmtActionListEditorTool> again = Open(File("group.kxl"));
    EXPECT_EQ(EdShape(again->GetRoot()), "4724(1215,1217),1218");
    EXPECT_FALSE(again->HasStaleGroups());
    EXPECT_TRUE(IsActionListClean(*again->GetActionList()));
}

TEST_F(GmtActionListEditorToolTest, GroupingUngroupingAndLookUps) {
    std::unique_ptr<GmtActionListEditorTool> tool = Flat("edit.kxl", {1215, 1216, 1217});
    // The paths are given in reverse, yet the members keep their tree order, 1215 before 1217. The
    // group takes the place of the first chosen node, and 1216, which lay between them, moves
    // behind it to (1).
    EXPECT_EQ(EdPaths(tool->GroupActions({EdPath({2}), EdPath({0})})), "(0)(0,0)(0,1)");
    EXPECT_EQ(EdShape(tool->GetRoot()), "4724(1215,1217),1216");
    // An index past the last member gives null at either depth and is not clamped.
    EXPECT_EQ(tool->GetActionAt(EdPath({0, 2})), nullptr);
    EXPECT_EQ(tool->GetActionAt(EdPath({5})), nullptr);
    EXPECT_EQ(tool->GetActionAt(EdPath({0, 1}))->GetIdentityCode(), 1217);
    // A group at (1) of two members: they take its place.
    std::unique_ptr<GmtActionListEditorTool> other = Flat("edit2.kxl", {1215, 1216, 1217, 1218});
    other->GroupActions({EdPath({1}), EdPath({2})});
    EXPECT_EQ(EdShape(other->GetRoot()), "1215,4724(1216,1217),1218");
    // The two members move up to (1) and (2), so 1218 goes from (2) to (3).
    EXPECT_EQ(EdPaths(other->UngroupAction(EdPath({1}))), "(1)(2)");
    EXPECT_EQ(EdShape(other->GetRoot()), "1215,1216,1217,1218");
    EXPECT_TRUE(other->UngroupAction(EdPath({1})).empty());  // no group there
    // Inserting: reversed order; an unknown identity inserts nothing but has
    // its path; logging for changes, checks and informs.
    GTable<int32_t> ids;
    // Worked through in reverse: 1219 goes in at (1) before 1216, the unknown 987654 uses up (2)
    // without inserting, and 1218 goes in at (3) behind 1216. Three paths come back for two new
    // nodes.
    for (int32_t id : {1218, 987654, 1219}) ids.Append(id);
    EXPECT_EQ(EdPaths(tool->InsertActions(ids, EdPath({1}))), "(1)(2)(3)");
    EXPECT_EQ(EdShape(tool->GetRoot()), "4724(1215,1217),1219,1216,1218");
    EXPECT_FALSE(tool->InsertAction(1215, EdPath({3, 0})));  // 1216 takes no members
    // No node exists at (9), so there is no parent to insert into and the call fails. A missing
    // parent is not replaced by the root here.
    EXPECT_FALSE(tool->InsertAction(1215, EdPath({9, 0})));
    // Four nodes at the top level take the indices 0 to 3, so the end path is (4), one past the
    // last.
    EXPECT_EQ(tool->GetEndPath().Count(), 1);
    EXPECT_EQ(tool->GetEndPath()[0], 4);
    // The flag is set on the node before the display tree is built, so the record below has to
    // carry the changed value.
    tool->SetGroupFlag(EdPath({0}), 0);
    GmtActionDisplayRecord display;
    tool->BuildDisplayTree(display);
    ASSERT_EQ(display.members.size(), 4u);
    EXPECT_EQ(display.members[0]->isGroup, 1);
    EXPECT_EQ(display.members[0]->groupFlag, 0);
    EXPECT_EQ(display.members[0]->members.size(), 2u);
    // The parent link must point to the record held by the tree itself, not to a copy.
    EXPECT_EQ(display.members[0]->members[0]->parent, display.members[0].get());
    GString description;
    std::unique_ptr<GOVisitorBase>(GOVRegistry::Create(1219))->GetDescription(description);
    EXPECT_EQ(gmtest::Text(display.members[1]->text), gmtest::Text(description));
    // Moving a group into itself changes nothing.
    EXPECT_TRUE(tool->MoveActions({EdPath({0})}, EdPath({0, 1})).empty());
    // Although (3) is named before (1), the nodes arrive in tree order: 1219 from (1), then 1218
    // from (3). They go before the members already in the group.
    EXPECT_EQ(EdPaths(tool->MoveActions({EdPath({3}), EdPath({1})}, EdPath({0, 0}))), "(0,0)(0,1)");
    EXPECT_EQ(EdShape(tool->GetRoot()), "4724(1219,1218,1215,1217),1216");
    // The member at (0,1) is already part of the chosen group at (0), so it is not copied a second
    // time. The one copied group arrives at (2) with its four members, which makes five paths.
    EXPECT_EQ(EdPaths(tool->CopyActions({EdPath({0}), EdPath({0, 1})}, EdPath({2}))), "(2)(2,0)(2,1)(2,2)(2,3)");
    EXPECT_EQ(EdShape(tool->GetRoot()), "4724(1219,1218,1215,1217),1216,4724(1219,1218,1215,1217)");
    EXPECT_TRUE(GmtActionListEditorTool::IsInside(EdPath({2, 1}), {EdPath({1}), EdPath({2})}));
    // The relation has one direction: a node lies inside its group, but the group does not lie
    // inside its member.
    EXPECT_FALSE(GmtActionListEditorTool::IsInside(EdPath({2}), {EdPath({2, 1})}));
}

TEST_F(GmtActionListEditorToolTest, ChecksOfTheChain) {
    std::unique_ptr<GmtActionListEditorTool> tool = Flat("check.kxl", {1215, 1215, 1216});
    GString message;
    int32_t index = 0;
    EXPECT_TRUE(tool->CheckActions(message, index));
    // The two selections are combined by 1216 into one, which leaves too few for 1217. The
    // reported index is 4 for the action at path (3), so it counts from one.
    tool->InsertAction(1217, tool->GetEndPath());  // AND with one selection left
    EXPECT_FALSE(tool->CheckActions(message, index));
    EXPECT_EQ(index, 4);
    GTable<GOVMessageItem> errors;
    EXPECT_FALSE(tool->CollectActionErrors(errors));
    EXPECT_EQ(errors.Count(), 1);
}

TEST_F(GmtActionListEditorToolTest, StatusesOfStoredActions) {
    // Each row gives the stored actions, the status of the whole list and the tree that can still
    // be shown. An action that cannot be made is left out while its readable neighbours stay, as
    // in the second row. Two unreadable actions in the 256 row still give 256 and not a sum. The
    // last two rows keep their action although the status is not 0.
    const struct {
        std::vector<StoredAction> actions;
        int32_t status;
        const char* shape;
    } cases[] = {
        {{{1215, {}, {}}}, 0, "1215"},
        {{{1215, {}, {}}, {987654, {{100001, 1}}, {}}}, 4, "1215"},
        {{{987654, {{100001, 4}}, {}}}, 8, ""},
        {{{987654, {{100001, 5}}, {}}}, 16, ""},
        {{{987654, {{100001, 6}}, {}}}, 32, ""},
        {{{987654, {{100001, 2}}, {}}}, 64, ""},
        {{{987654, {{100001, 3}}, {}}}, 128, ""},
        {{{987654, {{100001, 9}}, {}}, {987655, {}, {}}}, 256, ""},
        {{{2093, {{100001, 2}}, {}}}, 512, ""},
        {{{1215, {}, {1, 7}}}, 1, "1215"},
        {{{1215, {}, {7}}}, 2, "1215"},
    };
    int32_t n = 0;
    for (const auto& c : cases) {
        // The counter gives each row its own file, so no row reads what another one wrote.
        const std::string path = ListFile("status" + std::to_string(n++), c.actions);
        std::unique_ptr<GmtActionListEditorTool> tool = Open(path);
        EXPECT_EQ(GetActionListStatus(*tool->GetActionList()), c.status) << path;
        EXPECT_EQ(IsActionListClean(*tool->GetActionList()), c.status == 0);
        EXPECT_EQ(EdShape(tool->GetRoot()), c.shape);
    }
}

TEST_F(GmtActionListEditorToolTest, StoredGroupsTheRegistryCannotMakeOrOlderEditorsChanged) {
    std::unique_ptr<GmtActionListEditorTool> tool = Flat("groups.kxl", {1215, 1216});
    // A group of a single action is enough here, as the test needs a stored group and not its
    // contents.
    tool->GroupActions({EdPath({0})});
    ASSERT_TRUE(tool->Save());
    // Stamped as saved by a program that does not keep groups.
    {
        GmActionListFile file(PathOf(File("groups.kxl")), false);
        GAObject info;
        file.GetActionList()->GetRoot().Get(info, GName("Info"));
        // The wrappers are temporaries around the dictionary inside the file, so the new date
        // lands in the object that WriteToFile then stores.
        GOValueDict(GADict(info)).PutDate(GName("LastChanged3"), GDate());
        ASSERT_TRUE(file.WriteToFile());
    }
    EXPECT_TRUE(Open(File("groups.kxl"))->HasStaleGroups());
    // Staleness concerns groups, so a list without one is not stale.
    EXPECT_FALSE(Flat("plain.kxl", {1215})->HasStaleGroups());
    // A group sequence holding an action the registry cannot make: no tree.
    {
        GmActionListFile file(PathOf(File("groups.kxl")), false);
        // The dictionary is made in the file's own document because it is appended to a sequence
        // of that document.
        const GADict stored(file.GetDocument()->GetGADoc(), kGADirect);
        GOValueDict(stored).PutLong(GOVisitorBase::kKeyIdentity, 987654);
        file.GetActionList()->GetCosmetics().Append(stored);
        ASSERT_TRUE(file.WriteToFile());
    }
    std::unique_ptr<GmtActionListEditorTool> broken = Open(File("groups.kxl"));
    // One bad entry among the groups empties the whole tree, although the ordinary actions are
    // still stored. That differs from a bad entry among the actions, which just drops out.
    EXPECT_EQ(EdShape(broken->GetRoot()), "");
    EXPECT_EQ(GetActionListStatus(*broken->GetActionList()), 256);
}

TEST_F(GmtActionListEditorToolTest, KindSummary) {
    const std::string path = ListFile("kinds", {{1215, {}, {}}, {987654, {{100001, 2}}, {}}});
    std::unique_ptr<GmtActionListEditorTool> tool = Open(path);
    GmtActionKinds kinds;
    SummarizeActionKinds(*tool->GetActionList(), kinds);
    // Eight flags are compared one by one, so a flag set wrongly is noticed as well as a missing
    // one. For this list the flag at index 3 alone is set.
    const uint8_t expected[8] = {0, 0, 0, 1, 0, 0, 0, 0};
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(kinds.has[i], expected[i]) << i;
}

// A plain tree beside the tool's: the same operations, by the same rules,
// on nested vectors.
struct EdRefNode {
    int32_t id = 0;
    std::vector<EdRefNode> members;
    // Being a group depends on the identity and not on having members, so a group stays one when
    // its last member is moved out.
    bool IsGroup() const { return id == kEdGroup; }
};

// Must write exactly the form that EdShape writes, down to "4724()" for an empty group, because
// the seeded test compares the two strings.
std::string EdRefShape(const std::vector<EdRefNode>& nodes) {
    std::string out;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (i) out += ",";
        out += std::to_string(nodes[i].id);
        if (nodes[i].IsGroup()) out += "(" + EdRefShape(nodes[i].members) + ")";
    }
    return out;
}

struct EdRefTree {
    // The root's identity 0 is not a group identity, which is why Members tests for the root
    // separately.
    EdRefNode root{0, {}};
    // Gives the members of the node at a path, or null if the path leads nowhere or to a leaf; the
    // empty path gives the top level. The pointer goes straight into the nested vectors, so it
    // must not be kept across an insertion or removal.
    std::vector<EdRefNode>* Members(const GmtActionPath& parent) {
        EdRefNode* node = &root;
        for (int32_t i = 0; i < parent.Count(); ++i) {
            if (parent[i] < 0 || parent[i] >= static_cast<int32_t>(node->members.size())) return nullptr;
            node = &node->members[static_cast<size_t>(parent[i])];
        }
        return node == &root || node->IsGroup() ? &node->members : nullptr;
    }
    // Removes a node with everything below it and returns it. The path must be non-empty and
    // exist, as nothing is checked. Later siblings move down by one, so paths to them taken
    // earlier are then wrong.
    EdRefNode Detach(const GmtActionPath& path) {
        GmtActionPath parent = path;
        parent.RemoveAt(parent.Count() - 1);
        EdRefNode* node = &root;
        for (int32_t i = 0; i < parent.Count(); ++i) node = &node->members[static_cast<size_t>(parent[i])];
        // The node is copied before the erase, which destroys the original.
        EdRefNode out = node->members[static_cast<size_t>(path[path.Count() - 1])];
        node->members.erase(node->members.begin() + path[path.Count() - 1]);
        return out;
    }
    // Inserts at the position (the index clamped); its path.
    GmtActionPath Insert(GmtActionPath path, const EdRefNode& node) {
        GmtActionPath parent = path;
        parent.RemoveAt(parent.Count() - 1);
        std::vector<EdRefNode>* members = Members(parent);
        int32_t index = path[path.Count() - 1];
        // An index outside the range means the end: 9 in a row of three becomes 3. The returned
        // path holds the clamped index, and callers advance from that one. The parent must exist
        // and take members.
        if (index < 0 || index > static_cast<int32_t>(members->size())) index = static_cast<int32_t>(members->size());
        members->insert(members->begin() + index, node);
        parent.Append(index);
        return parent;
    }
};

// Lists a node before its members and siblings from left to right. The prefix is passed by value,
// so each level extends its own copy.
void EdAllPaths(const std::vector<EdRefNode>& nodes, GmtActionPath prefix, GmtActionPaths& out) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        GmtActionPath path = prefix;
        path.Append(static_cast<int32_t>(i));
        out.push_back(path);
        EdAllPaths(nodes[i].members, path, out);
    }
}

// Applies the same random edits to the tool and to the plain tree and compares them after each
// step, first as edited and then as read back from the committed list.
TEST_F(GmtActionListEditorToolTest, SeededEditsMatchAPlainTree) {
    const int32_t leaves[] = {1215, 1216, 1217, 1218, 1219, 4199};
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        // The standard fixes the output of mt19937 for a seed, so a failing seed and step can be
        // run again with the same edits.
        std::mt19937 random(seed);
        // Gives a number from 0 to n - 1. The argument must be above zero, since it is the
        // divisor.
        auto pick = [&](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
        std::unique_ptr<GmtActionListEditorTool> tool = Flat("seed" + std::to_string(seed) + ".kxl", {});
        EdRefTree ref;
        for (int32_t step = 0; step < 60; ++step) {
            GmtActionPaths nodes;
            EdAllPaths(ref.root.members, GmtActionPath(), nodes);
            // Positions: every parent that takes members, at any index.
            GmtActionPaths parents{GmtActionPath()};
            for (const GmtActionPath& path : nodes)
                if (ref.Members(path)) parents.push_back(path);
            // Adding one to the member count lets the index also fall behind the last member. The
            // root is among the parents, so a position exists even in an empty tree.
            auto position = [&] {
                GmtActionPath at = parents[static_cast<size_t>(pick(static_cast<int32_t>(parents.size())))];
                at.Append(pick(static_cast<int32_t>(ref.Members(at)->size()) + 1));
                return at;
            };
            // Picks one to three paths with repetition, so the same node can come twice, or a
            // group together with its own member. The tree must not be empty here.
            auto some = [&] {
                GmtActionPaths chosen;
                const int32_t n = 1 + pick(3);
                for (int32_t i = 0; i < n; ++i) chosen.push_back(nodes[static_cast<size_t>(pick(static_cast<int32_t>(nodes.size())))]);
                return chosen;
            };
            // Below 8 nodes the step inserts, so the other operations have something to pick from.
            // From 50 nodes on it deletes, which bounds the tree; in between the six operations
            // are drawn at random.
            int32_t op = nodes.empty() || nodes.size() < 8 ? 0 : pick(6);
            if (nodes.size() >= 50) op = 5;
            SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step) + " op " + std::to_string(op));
            if (op == 0) {
                const GmtActionPath at = position();
                // About one insertion in four is an empty group, which later steps can fill.
                const int32_t id = pick(4) == 0 ? kEdGroup : leaves[pick(6)];
                ASSERT_TRUE(tool->InsertAction(id, at));
                ref.Insert(at, EdRefNode{id, {}});
            } else if (op == 1) {
                const GmtActionPaths from = some();
                const GmtActionPath at = position();
                // The copies are taken before anything is inserted, because the first insertion
                // could shift the paths still to be read.
                std::vector<EdRefNode> copies;
                GmtActionPaths groups;
                for (const GmtActionPath& path : from) {
                    // A node inside a group that was already taken is skipped, as it comes along
                    // with that group. The order of picking counts: a member named before its
                    // group is copied by itself and again within it.
                    if (GmtActionListEditorTool::IsInside(path, groups)) continue;
                    EdRefNode* node = &ref.root;
                    for (int32_t i = 0; i < path.Count(); ++i) node = &node->members[static_cast<size_t>(path[i])];
                    copies.push_back(*node);
                    if (!node->members.empty()) groups.push_back(path);
                }
                tool->CopyActions(from, at);
                GmtActionPath target = at;
                for (const EdRefNode& copy : copies) {
                    // The next copy goes one behind the place where this one really landed, so a
                    // clamped index carries over.
                    target = ref.Insert(target, copy);
                    ++target[target.Count() - 1];
                }
            } else if (op == 2) {
                const GmtActionPaths from = some();
                GmtActionPath at = position();
                GmtActionPath parent = at;
                parent.RemoveAt(parent.Count() - 1);
                // Decided before the move, while the paths still fit the tree. In the refused case
                // the plain tree is left alone, so the comparison below proves that the tool
                // changed nothing.
                const bool refused = GmtActionListEditorTool::IsInside(parent, from);
                tool->MoveActions(from, at);
                if (!refused) {
                    // Removing from the back keeps the earlier paths valid: after taking (3), path
                    // (1) still names the same node. The loop below then runs in reverse to insert
                    // in tree order.
                    const GmtActionPaths sorted = GmtActionPathsDescending(from);
                    std::vector<EdRefNode> detached;
                    for (const GmtActionPath& path : sorted) detached.push_back(ref.Detach(path));
                    for (auto it = detached.rbegin(); it != detached.rend(); ++it) {
                        GmtActionPath p = at;
                        p.RemoveAt(p.Count() - 1);
                        // Removing nodes can shift or take away the target's parent, so its path
                        // may no longer name a group. The remaining nodes then go to the end of
                        // the top level.
                        if (!ref.Members(p)) {
                            at = GmtActionPath();
                            at.Append(static_cast<int32_t>(ref.root.members.size()));
                        }
                        at = ref.Insert(at, *it);
                        ++at[at.Count() - 1];
                    }
                }
            } else if (op == 3) {
                const GmtActionPaths chosen = some();
                tool->GroupActions(chosen);
                const GmtActionPaths sorted = GmtActionPathsDescending(chosen);
                EdRefNode group{kEdGroup, {}};
                // The walk goes from the last path to the first and inserts at the front, so the
                // members end in tree order. For (2) and (0) the group holds the node from (0)
                // first and is placed at (0).
                for (const GmtActionPath& path : sorted) group.members.insert(group.members.begin(), ref.Detach(path));
                ref.Insert(sorted.back(), group);
            } else if (op == 4) {
                GmtActionPaths groups;
                for (const GmtActionPath& path : nodes)
                    if (ref.Members(path)) groups.push_back(path);
                // Without a group nothing was changed in this step, so the comparison can be left
                // out.
                if (groups.empty()) continue;
                const GmtActionPath at = groups[static_cast<size_t>(pick(static_cast<int32_t>(groups.size())))];
                tool->UngroupAction(at);
                // The group goes first and its members then fill the gap from the same index on: a
                // group of two at (1) leaves them at (1) and (2), and later siblings move behind
                // them.
                EdRefNode group = ref.Detach(at);
                GmtActionPath p = at;
                for (const EdRefNode& member : group.members) {
                    ref.Insert(p, member);
                    ++p[p.Count() - 1];
                }
            } else {
                const GmtActionPath at = nodes[static_cast<size_t>(pick(static_cast<int32_t>(nodes.size())))];
                // Deleting a group takes its members with it on both sides.
                tool->DeleteAt(at);
                ref.Detach(at);
            }
            // Asserted and not just expected, because the next step picks its paths from the plain
            // tree, and they would mean other nodes in a tool that had diverged.
            ASSERT_EQ(EdShape(tool->GetRoot()), EdRefShape(ref.root.members));
            // Committing after each edit also tests that a list written many times keeps nothing
            // of its earlier contents.
            ASSERT_TRUE(tool->Commit());
            ASSERT_EQ(Reloaded(*tool->GetActionList()), EdRefShape(ref.root.members));
        }
        ASSERT_TRUE(tool->Save());
        // The last comparison goes through the file, which the steps above do not touch as they
        // stop at the committed list.
        EXPECT_EQ(EdShape(Open(File("seed" + std::to_string(seed) + ".kxl"))->GetRoot()), EdRefShape(ref.root.members));
    }
}

}  // namespace
