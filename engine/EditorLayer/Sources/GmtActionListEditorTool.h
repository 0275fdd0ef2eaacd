#pragma once
// The editing model of one open action list: its stored actions as a tree
// (group actions gather the actions after them as members), the editing
// operations of the action-list editor window by tree path, and the commit
// that writes the tree back into the list when the window saves. Beside it,
// the routines that read the stored actions of any list into such a tree,
// tell whether a list loads cleanly and summarise which kinds of action it
// holds.
//
// A tree path is the table of member indices from the root down to one
// node; the empty path is the root. An insertion position is the parent's
// path followed by the index to insert at.
#include <cstdint>
#include <memory>
#include <vector>

#include "GString.h"
#include "GTable.h"
#include "GfmtEditorTool.h"

class GOVMessageItem;
class GOVTable;
class GOVisitorBase;
class GfmAcquiredFile;
class GfmtFileDatabaseTool;
class GmActionList;

using GmtActionPath = GTable<int32_t>;
using GmtActionPaths = std::vector<GmtActionPath>;

// One node of the tree: the root has no action; only group actions have
// members. Deleting a node deletes its whole subtree (without recursion, so
// a deeply nested stored list cannot exhaust the stack).
class GmtActionNode {
public:
    GmtActionNode() = default;
    explicit GmtActionNode(GOVisitorBase* action) : fAction(action) {}
    ~GmtActionNode();
    GmtActionNode(const GmtActionNode&) = delete;
    GmtActionNode& operator=(const GmtActionNode&) = delete;

    GmtActionNode* GetParent() const { return fParent; }
    GOVisitorBase* GetAction() const { return fAction.get(); }
    bool IsGroup() const;
    int32_t GetMemberCount() const { return static_cast<int32_t>(fMembers.size()); }
    GmtActionNode* GetMember(int32_t index) const;
    // The node's path, found by walking up the parents.
    GmtActionPath GetPath() const;
    // A copy of the node and everything below it, every action cloned.
    std::unique_ptr<GmtActionNode> DeepCopy() const;

    // Takes the node over at the index (clamped to the members); its index.
    int32_t InsertMember(int32_t index, std::unique_ptr<GmtActionNode> node);
    std::unique_ptr<GmtActionNode> RemoveMember(int32_t index);
    void RemoveAllMembers();

private:
    GmtActionNode* fParent = nullptr;
    std::unique_ptr<GOVisitorBase> fAction;
    std::vector<std::unique_ptr<GmtActionNode>> fMembers;
};

// What the tree view shows of one node.
struct GmtActionDisplayRecord {
    GmtActionDisplayRecord* parent = nullptr;
    // The action's description with its settings.
    GString text;
    uint8_t isGroup = 0;
    // The group's display flag (0 for other actions).
    uint8_t groupFlag = 0;
    std::vector<std::unique_ptr<GmtActionDisplayRecord>> members;
};

// Paths ordered element by element as unsigned numbers, a prefix before
// its extensions.
bool GmtActionPathLess(const GmtActionPath& a, const GmtActionPath& b);
// The paths without repeats, last in that order first: detaching nodes in
// this order never shifts a path still to come.
GmtActionPaths GmtActionPathsDescending(const GmtActionPaths& paths);

class GmtActionListEditorTool : public GfmtEditorTool {
public:
    // The stored list in the file database; throws as the base does.
    GmtActionListEditorTool(GfmtFileDatabaseTool* tool, const GPathName& path, bool isNew);
    // Over a list the caller acquired, outside any database.
    GmtActionListEditorTool(GfmAcquiredFile* acquired, bool owns);
    ~GmtActionListEditorTool() override;

    GmActionList* GetActionList() const;
    const GmtActionNode& GetRoot() const { return fRoot; }
    // Set when the stored list has groups and was last edited by a version
    // that does not keep groups.
    bool HasStaleGroups() const { return fStaleGroups; }

    // The action at the path, or null when an index runs past a member table.
    GOVisitorBase* GetActionAt(const GmtActionPath& path) const;
    const GmtActionNode* GetNodeAt(const GmtActionPath& path) const;
    // The display flag of the group at the path; nothing for anything else.
    void SetGroupFlag(const GmtActionPath& path, uint8_t flag);

    // A new action from the registry at the position; false (nothing
    // changed) when the registry cannot make it or the position has no
    // parent that takes members. Changes, checks and informs log.
    bool InsertAction(int32_t identity, const GmtActionPath& path);
    // The identities from the last to the first at the position, advancing
    // its last index after each: they stand in reverse order. The path of
    // each is returned, also for an identity that inserted nothing.
    GmtActionPaths InsertActions(const GTable<int32_t>& identities, const GmtActionPath& path);
    // Clones of the table's actions of every family but the internal
    // support actions, in order; their paths.
    GmtActionPaths ImportActions(const GmtActionPath& target, const GOVTable& actions);
    // A deep copy of the node at the position; the paths of every node
    // below the parent of the copy.
    GmtActionPaths InsertCopy(const GmtActionPath& path, const GmtActionNode& node);
    GmtActionPaths CopyActions(const GmtActionPaths& paths, const GmtActionPath& target);
    // Detaches the node and hands it over; null when there is none.
    std::unique_ptr<GmtActionNode> RemoveAt(const GmtActionPath& path);
    void DeleteAt(const GmtActionPath& path);
    // Moves the nodes to the target, in their tree order; their new paths.
    // Nothing moves when the target lies inside a moved node.
    GmtActionPaths MoveActions(const GmtActionPaths& paths, const GmtActionPath& target);
    // A new group at the smallest path holding the nodes in their tree
    // order; the paths of the group and everything in it.
    GmtActionPaths GroupActions(const GmtActionPaths& paths);
    // The group's members take its place and the group goes; their paths
    // and those of their descendants.
    GmtActionPaths UngroupAction(const GmtActionPath& path);

    // Whether one of the paths is the path or a prefix of it.
    static bool IsInside(const GmtActionPath& path, const GmtActionPaths& paths);
    void BuildDisplayTree(GmtActionDisplayRecord& record) const;
    // A clone of every action, depth-first.
    void BuildActionTable(GOVTable& out) const;
    // The chain's check; on a fault false, the message and the 1-based index.
    bool CheckActions(GString& message, int32_t& index) const;
    bool CollectActionErrors(GTable<GOVMessageItem>& out) const;
    // The paths of every node below the node, depth-first.
    static GmtActionPaths GetAllPaths(const GmtActionNode& node);
    // Where appended actions go.
    GmtActionPath GetEndPath() const;

    // Writes the tree into the acquired list; true.
    bool Commit();

protected:
    bool PrepareSave() override { return Commit(); }

private:
    void Load();
    GmtActionNode* NodeAt(const GmtActionPath& path) const;
    // Takes the node over at the position, or leaves it with the caller
    // (false) when the position has no parent that takes members.
    bool InsertNode(const GmtActionPath& path, std::unique_ptr<GmtActionNode>& node, GmtActionPath* inserted);

    GmtActionNode fRoot;
    bool fStaleGroups = false;
};

// Reads the list into the tree below `root` (emptied first): actions of
// the action sequence, and the groups of the group sequence at their stored
// positions; when a stored group cannot be made the tree stays empty.
// `groupsFound` tells whether any group was read. The OR of all statuses.
int32_t LoadActionTree(GmActionList& list, bool& groupsFound, GmtActionNode& root);
// Writes the tree into the list's two sequences and marks the list
// modified.
void WriteActionTree(GmActionList& list, const GmtActionNode& root);
int32_t GetActionListStatus(GmActionList& list);
bool IsActionListClean(GmActionList& list);

// Which kinds of action the action sequence holds.
struct GmtActionKinds {
    enum Kind : int32_t {
        kChange = 0,  // other than 2095
        kCheck = 1,
        kInform = 2,
        kSelect = 3,
        kRemove = 4,
        kAdd = 5,
        kRemovesWorkflow = 6,  // 2101
        kColorManagement = 7,  // 2095
    };
    uint8_t has[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};
void SummarizeActionKinds(GmActionList& list, GmtActionKinds& out);
