/*
 * Edits an action list as a tree of nodes in memory: loading rebuilds the tree from the flat
 * stored actions and the separately stored groups, the edit methods change only that tree, and
 * committing writes it back whole. Nodes are named by paths of member indexes from the root, so
 * [1, 0] is the first member of the second top node and the empty path is the root itself.
 * Inserting or removing a node shifts the paths of later siblings, which is why edits of several
 * nodes copy or detach them first and insert afterwards.
 */
#include "GmtActionListEditorTool.h"

#include <algorithm>
#include <utility>

#include "GADict.h"
#include "GDate.h"
#include "GOVCosmeticGroup.h"
#include "GOVRegistry.h"
#include "GOVTable.h"
#include "GOVisitorBase.h"
#include "GOValueDict.h"
#include "GmAcquiredFile.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmActionListVisitors.h"
#include "GmtActionTool.h"

namespace {

constexpr int32_t kEditorToolKeepsChecks = 2095;
constexpr int32_t kEditorToolRemovesWorkflow = 2101;

// Visits every node below `start` depth-first, in member order, with its
// path below `start`; no recursion.
template <class Visit>
void EditorToolWalk(const GmtActionNode& start, Visit visit) {
    // Each entry holds a node and the index of its next member. With top nodes A and G, and B
    // inside G, the visits are [0], [1], [1, 0].
    std::vector<std::pair<const GmtActionNode*, int32_t>> stack;
    stack.emplace_back(&start, 0);
    GmtActionPath path;
    while (!stack.empty()) {
        auto& top = stack.back();
        if (top.second >= top.first->GetMemberCount()) {
            stack.pop_back();
            // The entry for `start` added no index to the path, so when it is popped last there is
            // nothing to remove.
            if (path.Count() > 0) path.RemoveAt(path.Count() - 1);
            continue;
        }
        const int32_t index = top.second++;
        const GmtActionNode* member = top.first->GetMember(index);
        path.Append(index);
        // The path is one object reused for the whole walk, so a visitor that keeps it has to copy
        // it. `top` must not be used after the push below, which can move the stack's storage.
        visit(*member, path);
        stack.emplace_back(member, 0);
    }
}

GmtActionPath EditorToolJoin(const GmtActionPath& prefix, const GmtActionPath& tail) {
    GmtActionPath out = prefix;
    // An empty tail has no element 0 whose address could be taken.
    out.AppendRange(tail.Count() ? &tail[0] : nullptr, tail.Count());
    return out;
}

// The path and every path below the node that stands there.
void EditorToolAppendSubtree(const GmtActionPath& path, const GmtActionNode& node, GmtActionPaths& out) {
    out.push_back(path);
    EditorToolWalk(node, [&](const GmtActionNode&, const GmtActionPath& below) {
        out.push_back(EditorToolJoin(path, below));
    });
}

GmtActionPath EditorToolParentOf(const GmtActionPath& path) {
    GmtActionPath parent = path;
    // The parent of a one-index path is the empty path, the root. The empty path answers itself,
    // so callers that need a real parent test for it first.
    if (parent.Count() > 0) parent.RemoveAt(parent.Count() - 1);
    return parent;
}

bool EditorToolIsGroupAction(const GOVisitorBase* action) {
    return action && action->GetFamily() == GOVisitorBase::kFamilyCosmeticGroup &&
           action->GetIdentityCode() == GOVCosmeticGroup::kIdentity;
}

void EditorToolAdvance(GmtActionPath& path) {
    if (path.Count() > 0) ++path[path.Count() - 1];
}

}  // namespace

// ---------------------------------------------------------------------------
// Nodes

GmtActionNode::~GmtActionNode() {
    // Members are moved to a worklist before their node is freed, so each node dies without
    // members and a deep tree does not nest destructor calls.
    std::vector<std::unique_ptr<GmtActionNode>> pending = std::move(fMembers);
    while (!pending.empty()) {
        std::unique_ptr<GmtActionNode> node = std::move(pending.back());
        pending.pop_back();
        for (std::unique_ptr<GmtActionNode>& member : node->fMembers) pending.push_back(std::move(member));
        node->fMembers.clear();
    }
}

bool GmtActionNode::IsGroup() const { return EditorToolIsGroupAction(fAction.get()); }

GmtActionNode* GmtActionNode::GetMember(int32_t index) const {
    return index >= 0 && index < GetMemberCount() ? fMembers[static_cast<size_t>(index)].get() : nullptr;
}

GmtActionPath GmtActionNode::GetPath() const {
    GmtActionPath reversed;
    // Climbs to the root and looks up each node's index among its siblings, which yields the last
    // index first. A node without a parent gives the empty path.
    for (const GmtActionNode* node = this; node->fParent; node = node->fParent) {
        const auto& siblings = node->fParent->fMembers;
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == node) reversed.Append(static_cast<int32_t>(i));
    }
    GmtActionPath path;
    for (int32_t i = reversed.Count() - 1; i >= 0; --i) path.Append(reversed[i]);
    return path;
}

std::unique_ptr<GmtActionNode> GmtActionNode::DeepCopy() const {
    std::unique_ptr<GmtActionNode> copy(new GmtActionNode(fAction ? fAction->Clone() : nullptr));
    // Pairs of an original and its copy whose members are still to be made. The order in which
    // pairs are taken does not matter, because the members of one node are all appended in order
    // in one pass.
    std::vector<std::pair<const GmtActionNode*, GmtActionNode*>> pending{{this, copy.get()}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        for (const std::unique_ptr<GmtActionNode>& member : from->fMembers) {
            std::unique_ptr<GmtActionNode> made(new GmtActionNode(member->fAction ? member->fAction->Clone() : nullptr));
            GmtActionNode* kept = made.get();
            to->InsertMember(to->GetMemberCount(), std::move(made));
            pending.emplace_back(member.get(), kept);
        }
    }
    return copy;
}

int32_t GmtActionNode::InsertMember(int32_t index, std::unique_ptr<GmtActionNode> node) {
    // Any index out of range, negative ones included, means the end. The index used is returned
    // because it can differ from the one asked for: 9 in a node with 3 members gives 3.
    if (index < 0 || index > GetMemberCount()) index = GetMemberCount();
    node->fParent = this;
    fMembers.insert(fMembers.begin() + index, std::move(node));
    return index;
}

std::unique_ptr<GmtActionNode> GmtActionNode::RemoveMember(int32_t index) {
    if (index < 0 || index >= GetMemberCount()) return nullptr;
    std::unique_ptr<GmtActionNode> node = std::move(fMembers[static_cast<size_t>(index)]);
    fMembers.erase(fMembers.begin() + index);
    // The caller now owns the node; without a parent it counts as a root of its own, so GetPath on
    // it gives the empty path.
    node->fParent = nullptr;
    return node;
}

void GmtActionNode::RemoveAllMembers() {
    // A temporary node takes the members so that its destructor frees them without recursion. The
    // clear afterwards gives the moved-from vector a known state.
    GmtActionNode drop;
    drop.fMembers = std::move(fMembers);
    fMembers.clear();
}

// Orders paths as the depth-first walk meets them, a node before its members: [1] < [1, 0] < [2].
// Indexes compare as unsigned, so a negative one sorts after the others.
bool GmtActionPathLess(const GmtActionPath& a, const GmtActionPath& b) {
    const int32_t n = std::min(a.Count(), b.Count());
    for (int32_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<uint32_t>(a[i]) < static_cast<uint32_t>(b[i]);
    return a.Count() < b.Count();
}

GmtActionPaths GmtActionPathsDescending(const GmtActionPaths& paths) {
    // With the largest path first, a removal leaves the paths still to come valid: members go
    // before their group and later siblings before earlier ones. Duplicates are dropped because
    // removing at the same path twice would also take the sibling that moved up.
    GmtActionPaths sorted = paths;
    std::sort(sorted.begin(), sorted.end(),
              [](const GmtActionPath& a, const GmtActionPath& b) { return GmtActionPathLess(b, a); });
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [](const GmtActionPath& a, const GmtActionPath& b) {
                                 return !GmtActionPathLess(a, b) && !GmtActionPathLess(b, a);
                             }),
                 sorted.end());
    return sorted;
}

// ---------------------------------------------------------------------------
// Reading and writing a stored list

int32_t LoadActionTree(GmActionList& list, bool& groupsFound, GmtActionNode& root) {
    groupsFound = false;
    root.RemoveAllMembers();
    GTable<GOVisitorBase*> flat;
    struct Owned {
        GTable<GOVisitorBase*>& table;
        // Frees the visitors still in the table on every way out, the early return and exceptions
        // included. An entry handed to a node is set to null first, so it is not freed twice.
        ~Owned() {
            for (int32_t i = 0; i < table.Count(); ++i) delete table[i];
        }
    } owned{flat};
    int32_t status = ReadStoredActions(list, flat);
    bool groupsRead = true;
    const int32_t groups = list.GetCosmeticCount();
    for (int32_t i = 0; i < groups; ++i) {
        GOValueDict stored;
        list.GetCosmetic(i, stored);
        std::unique_ptr<GOVisitorBase> group;
        const int32_t read = ReadStoredAction(list.GetContainer(), stored, group);
        status |= read;
        if (!group) {
            groupsRead = false;
            continue;
        }
        auto* cosmetic = dynamic_cast<GOVCosmeticGroup*>(group.get());
        if (!cosmetic || !EditorToolIsGroupAction(group.get())) continue;
        groupsFound = true;
        // Positions count all nodes depth-first, groups included, so inserting the groups in
        // stored order restores the sequence: actions A B C D and a group G at position 1 give A G
        // B C D. A position outside the table means the end.
        const int32_t position = cosmetic->GetPosition();
        flat.InsertAt(position >= 0 && position <= flat.Count() ? position : flat.Count(), group.get());
        group.release();
    }
    // With a group absent, the other positions and member counts no longer fit the sequence, so no
    // tree is built and root stays empty.
    if (!groupsRead) return status;
    // Depth-first: each group takes as many of the following actions as its
    // stored member count; the root takes the rest.
    struct Open {
        GmtActionNode* node;
        int32_t left;
    };
    // The root's -1 never counts down to 0, so the stack never runs empty. In A G B C D with a
    // count of 2 for G, A and G go to the root, B and C to G, and D to the root again because G
    // has 0 left.
    std::vector<Open> open{{&root, -1}};
    for (int32_t i = 0; i < flat.Count(); ++i) {
        while (open.back().left == 0) open.pop_back();
        GOVisitorBase* action = flat[i];
        flat[i] = nullptr;
        std::unique_ptr<GmtActionNode> node(new GmtActionNode(action));
        GmtActionNode* kept = node.get();
        Open& parent = open.back();
        parent.node->InsertMember(parent.node->GetMemberCount(), std::move(node));
        // A nested group uses up one place in its parent, however much it holds itself. The count
        // is changed before the push below, which can invalidate the reference.
        if (parent.left > 0) --parent.left;
        if (kept->IsGroup()) {
            const int32_t count = static_cast<GOVCosmeticGroup*>(action)->GetMemberCount();
            open.push_back({kept, count > 0 ? count : 0});
        }
    }
    return status;
}

void WriteActionTree(GmActionList& list, const GmtActionNode& root) {
    list.ClearData();
    list.ClearCosmetics();
    const GADoc doc = list.GetRoot().GetDoc();
    int32_t position = 0;
    EditorToolWalk(root, [&](const GmtActionNode& node, const GmtActionPath&) {
        GOVisitorBase* action = node.GetAction();
        const int32_t at = position++;
        if (!action) return;
        const bool group = action->GetFamily() == GOVisitorBase::kFamilyCosmeticGroup;
        if (auto* cosmetic = dynamic_cast<GOVCosmeticGroup*>(action)) {
            // Count and position are renewed from the tree at each write, so the edit methods need
            // not maintain them. For A, G holding B and C, then D, the group G gets count 2 and
            // position 1, the values LoadActionTree needs to rebuild the tree. This changes the
            // group actions although the root is const.
            cosmetic->SetMemberCount(node.GetMemberCount());
            cosmetic->SetPosition(at);
        }
        const GADict stored(doc, kGADirect);
        if (group)
            list.GetCosmetics().Append(stored);
        else
            list.GetData().Append(stored);
        GOValueDict values(stored);
        action->SaveIdentity(values, list.GetContainer());
    });
    list.Touch(GDate(true));
}

int32_t GetActionListStatus(GmActionList& list) {
    // Loads into a tree that is thrown away; only the status is wanted.
    GmtActionNode root;
    bool groups = false;
    return LoadActionTree(list, groups, root);
}

bool IsActionListClean(GmActionList& list) { return GetActionListStatus(list) == 0; }

void SummarizeActionKinds(GmActionList& list, GmtActionKinds& out) {
    out = GmtActionKinds();
    GTable<GOVisitorBase*> actions;
    ReadStoredActions(list, actions);
    for (int32_t i = 0; i < actions.Count(); ++i) {
        const GOVisitorBase* action = actions[i];
        const int32_t identity = action->GetIdentityCode();
        switch (action->GetFamily()) {
            case GOVisitorBase::kFamilyChange:
                // The identity 2095 is of the change family but is reported as colour management
                // instead of as a change.
                out.has[identity == kEditorToolKeepsChecks ? GmtActionKinds::kColorManagement
                                                           : GmtActionKinds::kChange] = 1;
                break;
            case GOVisitorBase::kFamilyCheck:
                out.has[GmtActionKinds::kCheck] = 1;
                break;
            case GOVisitorBase::kFamilyInform:
                out.has[GmtActionKinds::kInform] = 1;
                break;
            case GOVisitorBase::kFamilySelect:
                out.has[GmtActionKinds::kSelect] = 1;
                break;
            case GOVisitorBase::kFamilyRemove:
                out.has[GmtActionKinds::kRemove] = 1;
                break;
            case GOVisitorBase::kFamilyAdd:
                out.has[GmtActionKinds::kAdd] = 1;
                break;
            default:
                break;
        }
        // Set in addition to the flag of the action's family, not in place of it.
        if (identity == kEditorToolRemovesWorkflow) out.has[GmtActionKinds::kRemovesWorkflow] = 1;
        delete actions[i];
    }
}

// ---------------------------------------------------------------------------
// The tool

GmtActionListEditorTool::GmtActionListEditorTool(GfmtFileDatabaseTool* tool, const GPathName& path, bool isNew)
    : GfmtEditorTool(tool, path, isNew) {
    Load();
}

GmtActionListEditorTool::GmtActionListEditorTool(GfmAcquiredFile* acquired, bool owns)
    : GfmtEditorTool(acquired, owns) {
    Load();
}

GmtActionListEditorTool::~GmtActionListEditorTool() = default;

void GmtActionListEditorTool::Load() {
    GmActionList* list = GetActionList();
    if (!list) return;
    bool groups = false;
    LoadActionTree(*list, groups, fRoot);
    // Must follow the load, which finds out whether there are groups; a list without groups is
    // never marked stale.
    fStaleGroups = groups && list->IsChangedElsewhere();
}

GmActionList* GmtActionListEditorTool::GetActionList() const { return dynamic_cast<GmActionList*>(GetMutator()); }

GmtActionNode* GmtActionListEditorTool::NodeAt(const GmtActionPath& path) const {
    const GmtActionNode* node = &fRoot;
    // An index out of range gives null and ends the descent, so a path that does not exist answers
    // null. The empty path answers fRoot.
    for (int32_t i = 0; i < path.Count() && node; ++i) node = node->GetMember(path[i]);
    return const_cast<GmtActionNode*>(node);
}

const GmtActionNode* GmtActionListEditorTool::GetNodeAt(const GmtActionPath& path) const { return NodeAt(path); }

GOVisitorBase* GmtActionListEditorTool::GetActionAt(const GmtActionPath& path) const {
    const GmtActionNode* node = NodeAt(path);
    return node ? node->GetAction() : nullptr;
}

void GmtActionListEditorTool::SetGroupFlag(const GmtActionPath& path, uint8_t flag) {
    const GmtActionNode* node = path.Count() ? NodeAt(path) : nullptr;
    if (node && node->IsGroup()) static_cast<GOVCosmeticGroup*>(node->GetAction())->SetExpanded(flag != 0);
}

bool GmtActionListEditorTool::InsertNode(const GmtActionPath& path, std::unique_ptr<GmtActionNode>& node,
                                         GmtActionPath* inserted) {
    if (path.Count() == 0) return false;
    GmtActionNode* parent = NodeAt(EditorToolParentOf(path));
    // Tested before the node is moved, so on false the caller still owns it and can try another
    // place; MoveActions and GroupActions rely on this.
    if (!parent || (parent != &fRoot && !parent->IsGroup())) return false;
    GmtActionPath at = EditorToolParentOf(path);
    // The path answered carries the index InsertMember used: [9] in a root with 3 members comes
    // back as [3]. Callers that insert a run of nodes continue from this path rather than from the
    // one they asked for.
    at.Append(parent->InsertMember(path[path.Count() - 1], std::move(node)));
    if (inserted) *inserted = at;
    return true;
}

bool GmtActionListEditorTool::InsertAction(int32_t identity, const GmtActionPath& path) {
    std::unique_ptr<GOVisitorBase> action(GOVRegistry::Create(identity));
    if (!action) return false;
    // Changes, checks and informs start with logging on; an action of another family stays as the
    // registry made it.
    const int32_t bit = GmtActionTool::GetVisitorFamilyFilterBit(action.get());
    if (bit == GmtActionTool::kFamilyBitChange || bit == GmtActionTool::kFamilyBitCheck ||
        bit == GmtActionTool::kFamilyBitInform)
        action->EnableLogging(true);
    std::unique_ptr<GmtActionNode> node(new GmtActionNode(action.release()));
    return InsertNode(path, node, nullptr);
}

GmtActionPaths GmtActionListEditorTool::InsertActions(const GTable<int32_t>& identities, const GmtActionPath& path) {
    GmtActionPaths out;
    GmtActionPath at = path;
    // The last identity goes in first: {a, b} at [2] puts b at [2] and a at [3].
    for (int32_t i = identities.Count() - 1; i >= 0; --i) {
        InsertAction(identities[i], at);
        out.push_back(at);
        EditorToolAdvance(at);
    }
    return out;
}

GmtActionPaths GmtActionListEditorTool::ImportActions(const GmtActionPath& target, const GOVTable& actions) {
    GmtActionPaths out;
    GmtActionPath at = target;
    const GTable<GOVisitorBase*>& visitors = actions.GetVisitors();
    for (int32_t i = 0; i < visitors.Count(); ++i) {
        const int32_t family = visitors[i]->GetFamily();
        // A skipped visitor does not move the insertion place, so the imported ones stand side by
        // side. Groups are imported as siblings of the actions around them, since each clone gets
        // a node of its own and none is put inside another.
        if (family < GOVisitorBase::kFamilyChange || family > GOVisitorBase::kFamilyCosmeticGroup ||
            family == GOVisitorBase::kFamilyControl)
            continue;
        GmtActionPath inserted;
        std::unique_ptr<GmtActionNode> node(new GmtActionNode(visitors[i]->Clone()));
        if (!InsertNode(at, node, &inserted)) continue;
        out.push_back(inserted);
        at = inserted;
        EditorToolAdvance(at);
    }
    return out;
}

GmtActionPaths GmtActionListEditorTool::InsertCopy(const GmtActionPath& path, const GmtActionNode& node) {
    GmtActionPaths out;
    std::unique_ptr<GmtActionNode> copy = node.DeepCopy();
    if (!InsertNode(path, copy, nullptr)) return out;
    const GmtActionPath parentPath = EditorToolParentOf(path);
    // Answers every path below the parent, not just those of the copy, so it covers the later
    // siblings whose paths the insertion shifted.
    EditorToolWalk(*NodeAt(parentPath), [&](const GmtActionNode&, const GmtActionPath& below) {
        out.push_back(EditorToolJoin(parentPath, below));
    });
    return out;
}

GmtActionPaths GmtActionListEditorTool::CopyActions(const GmtActionPaths& paths, const GmtActionPath& target) {
    // All copies are made before the first insertion, which could shift the paths still to be
    // read.
    std::vector<std::unique_ptr<GmtActionNode>> copies;
    GmtActionPaths groups;
    for (const GmtActionPath& path : paths) {
        // A deep copy of a group already brings its members, so with [1] listed before [1, 0] the
        // second path is skipped.
        if (IsInside(path, groups)) continue;
        const GmtActionNode* node = path.Count() ? NodeAt(path) : nullptr;
        if (!node) continue;
        copies.push_back(node->DeepCopy());
        if (node->GetMemberCount() > 0) groups.push_back(path);
    }
    GmtActionPaths out;
    GmtActionPath at = target;
    for (std::unique_ptr<GmtActionNode>& copy : copies) {
        GmtActionPath inserted;
        if (!InsertNode(at, copy, &inserted)) break;
        EditorToolAppendSubtree(inserted, *NodeAt(inserted), out);
        at = inserted;
        EditorToolAdvance(at);
    }
    return out;
}

std::unique_ptr<GmtActionNode> GmtActionListEditorTool::RemoveAt(const GmtActionPath& path) {
    if (path.Count() == 0) return nullptr;
    GmtActionNode* parent = NodeAt(EditorToolParentOf(path));
    return parent ? parent->RemoveMember(path[path.Count() - 1]) : nullptr;
}

// The detached node is owned by the unused result, so it is freed here together with its members.
void GmtActionListEditorTool::DeleteAt(const GmtActionPath& path) { RemoveAt(path); }

GmtActionPaths GmtActionListEditorTool::MoveActions(const GmtActionPaths& paths, const GmtActionPath& target) {
    GmtActionPaths out;
    // A target inside a moved node would lose its parent with the move.
    if (target.Count() == 0 || IsInside(EditorToolParentOf(target), paths)) return out;
    // Tested before anything is detached, so a target without an existing parent leaves the tree
    // as it was.
    if (!NodeAt(EditorToolParentOf(target))) return out;
    std::vector<std::unique_ptr<GmtActionNode>> detached;
    for (const GmtActionPath& path : GmtActionPathsDescending(paths))
        if (std::unique_ptr<GmtActionNode> node = RemoveAt(path)) detached.push_back(std::move(node));
    // The target is used as it stands after the detachments: moving [0] to [2] in A B C first
    // leaves B C, then inserts at the end, giving B C A.
    GmtActionPath at = target;
    // The nodes were detached from the largest path down, so going backwards restores their order
    // in the list.
    for (auto it = detached.rbegin(); it != detached.rend(); ++it) {
        GmtActionPath inserted;
        if (!InsertNode(at, *it, &inserted)) {
            // The detachments shifted the target onto a node that takes no
            // members: the rest go to the end rather than being lost.
            at = GetEndPath();
            InsertNode(at, *it, &inserted);
        }
        out.push_back(inserted);
        at = inserted;
        EditorToolAdvance(at);
    }
    return out;
}

GmtActionPaths GmtActionListEditorTool::GroupActions(const GmtActionPaths& paths) {
    GmtActionPaths out;
    const GmtActionPaths sorted = GmtActionPathsDescending(paths);
    // The smallest path is last and the empty path sorts before every other, so this one test
    // catches a selection that includes the root.
    if (sorted.empty() || sorted.back().Count() == 0) return out;
    // The group is made before any node is detached, so a registry that cannot supply it leaves
    // the tree unchanged.
    std::unique_ptr<GOVisitorBase> group(GOVRegistry::Create(GOVCosmeticGroup::kIdentity));
    if (!EditorToolIsGroupAction(group.get())) return out;
    std::vector<std::unique_ptr<GmtActionNode>> detached;
    for (const GmtActionPath& path : sorted)
        if (std::unique_ptr<GmtActionNode> node = RemoveAt(path)) detached.push_back(std::move(node));
    if (detached.empty()) return out;
    std::unique_ptr<GmtActionNode> groupNode(new GmtActionNode(group.release()));
    GmtActionNode* kept = groupNode.get();
    for (auto it = detached.rbegin(); it != detached.rend(); ++it)
        kept->InsertMember(kept->GetMemberCount(), std::move(*it));
    // The smallest path is still the right place because no detached node stood before it.
    // Grouping [1] and [3] in A B C D leaves A C, and inserting at [1] gives A, the group with B
    // and D, then C; the answer is [1], [1, 0], [1, 1].
    GmtActionPath at;
    if (!InsertNode(sorted.back(), groupNode, &at)) {
        // Not reached (the smallest path's parent stays), but the grouped
        // nodes are never dropped: they go to the end.
        GmtActionPath end = GetEndPath();
        InsertNode(end, groupNode, &at);
    }
    EditorToolAppendSubtree(at, *NodeAt(at), out);
    return out;
}

GmtActionPaths GmtActionListEditorTool::UngroupAction(const GmtActionPath& path) {
    GmtActionPaths out;
    GmtActionNode* group = path.Count() ? NodeAt(path) : nullptr;
    if (!group || !group->IsGroup()) return out;
    GmtActionNode* parent = group->GetParent();
    // Each member is inserted in front of the group, which moves the group one place on. For a
    // group at [1] with 2 members the members end up at [1] and [2], and `at` stops at 3, where
    // the emptied group now stands and is removed.
    int32_t at = path[path.Count() - 1];
    const GmtActionPath parentPath = EditorToolParentOf(path);
    while (group->GetMemberCount() > 0) {
        std::unique_ptr<GmtActionNode> member = group->RemoveMember(0);
        const GmtActionNode* moved = member.get();
        parent->InsertMember(at, std::move(member));
        GmtActionPath memberPath = parentPath;
        memberPath.Append(at++);
        EditorToolAppendSubtree(memberPath, *moved, out);
    }
    parent->RemoveMember(at);
    return out;
}

bool GmtActionListEditorTool::IsInside(const GmtActionPath& path, const GmtActionPaths& paths) {
    for (const GmtActionPath& prefix : paths) {
        // A path counts as inside itself, and the empty path as a prefix holds every path.
        if (prefix.Count() > path.Count()) continue;
        bool inside = true;
        for (int32_t i = 0; i < prefix.Count() && inside; ++i) inside = prefix[i] == path[i];
        if (inside) return true;
    }
    return false;
}

void GmtActionListEditorTool::BuildDisplayTree(GmtActionDisplayRecord& record) const {
    record.members.clear();
    std::vector<GmtActionDisplayRecord*> parents{&record};
    EditorToolWalk(fRoot, [&](const GmtActionNode& node, const GmtActionPath& path) {
        // The stack holds the record for each level down to the parent of this node. A path of n
        // indexes keeps n entries: one index leaves just the root record, and two leave the root
        // record and the latest top-level one.
        parents.resize(static_cast<size_t>(path.Count()));
        GmtActionDisplayRecord* parent = parents.back();
        std::unique_ptr<GmtActionDisplayRecord> made(new GmtActionDisplayRecord());
        made->parent = parent;
        if (GOVisitorBase* action = node.GetAction()) action->GetDescription(made->text);
        made->isGroup = node.IsGroup() ? 1 : 0;
        if (made->isGroup) made->groupFlag = static_cast<GOVCosmeticGroup*>(node.GetAction())->IsExpanded() ? 1 : 0;
        parents.push_back(made.get());
        parent->members.push_back(std::move(made));
    });
}

void GmtActionListEditorTool::BuildActionTable(GOVTable& out) const {
    EditorToolWalk(fRoot, [&](const GmtActionNode& node, const GmtActionPath&) {
        // Clones are appended in depth-first order, groups included. As long as each node has an
        // action, entry i of the table belongs to path i of GetAllPaths for the root.
        if (node.GetAction()) out.Append(node.GetAction()->Clone());
    });
}

bool GmtActionListEditorTool::CheckActions(GString& message, int32_t& index) const {
    GOVTable table;
    BuildActionTable(table);
    // Set beforehand so that the caller reads -1 whenever Validate leaves the index alone.
    index = -1;
    return table.Validate(message, index, true) == GOVTable::kCorrect;
}

bool GmtActionListEditorTool::CollectActionErrors(GTable<GOVMessageItem>& out) const {
    GOVTable table;
    BuildActionTable(table);
    return table.ValidateAll(out);
}

GmtActionPaths GmtActionListEditorTool::GetAllPaths(const GmtActionNode& node) {
    GmtActionPaths out;
    EditorToolWalk(node, [&](const GmtActionNode&, const GmtActionPath& path) { out.push_back(path); });
    return out;
}

GmtActionPath GmtActionListEditorTool::GetEndPath() const {
    GmtActionPath path;
    // One past the last top-level node, where InsertNode appends. Its parent is the root, which
    // always takes members, so this works as the fallback place for nodes that fit nowhere else.
    path.Append(fRoot.GetMemberCount());
    return path;
}

bool GmtActionListEditorTool::Commit() {
    // Edits reach the stored list only here, since the other methods change just fRoot. The list's
    // actions and groups are replaced as a whole, not merged.
    if (GmActionList* list = GetActionList()) WriteActionTree(*list, fRoot);
    return true;
}
