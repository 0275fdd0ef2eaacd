#pragma once
// One node of a membership dictionary's visibility expression: a group, or
// an operator over its children. A node owns its children; whoever holds the
// root (the membership dictionary, or a GAutoPtr while a tree is being
// built) deletes the whole tree with it.
#include <cstdint>

#include "GAutoPtr.h"
#include "GOOCVisibilityItem.h"
#include "GTable.h"

class GOOCGroup;

class GOOCExpressionNode {
public:
    enum Operator : int32_t {
        kGroup = GOOCVisibilityItem::kGroup,
        kNot = GOOCVisibilityItem::kNot,
        kAnd = GOOCVisibilityItem::kAnd,
        kOr = GOOCVisibilityItem::kOr,
    };

    // A node without parent or children.
    explicit GOOCExpressionNode(const GOOCVisibilityItem& item) : fItem(item) {}
    // Deletes the children, the last first, each with its subtree; the group
    // stays, and the node stays in its parent's table (the parent or the
    // root's owner is the one who destroys it).
    ~GOOCExpressionNode();
    GOOCExpressionNode(const GOOCExpressionNode&) = delete;
    GOOCExpressionNode& operator=(const GOOCExpressionNode&) = delete;

    // Destroys the node with its subtree; nothing for null.
    static void Delete(GOOCExpressionNode* node) { delete node; }

    GOOCExpressionNode* GetParent() const { return fParent; }
    const GOOCVisibilityItem& GetItem() const { return fItem; }
    int32_t GetOperator() const { return fItem.kind; }
    GOOCGroup* GetGroup() const { return fItem.group; }
    int32_t GetChildCount() const { return fChildren.Count(); }
    GOOCExpressionNode* GetChild(int32_t index) const { return fChildren[index]; }
    const GTable<GOOCExpressionNode*>& GetChildren() const { return fChildren; }

    // Takes the child over as the last operand. When the table cannot grow
    // the child stays with `child`, which deletes it.
    void AppendChild(GAutoPtr<GOOCExpressionNode> child);

    // Told of every node after its children went and before its own table
    // and storage go (tests follow the order of a teardown with it); null
    // removes it.
    using DeleteHook = void (*)(const GOOCExpressionNode* node);
    static void SetDeleteHook(DeleteHook hook);

private:
    GOOCExpressionNode* fParent = nullptr;  // not owned
    GOOCVisibilityItem fItem;
    GTable<GOOCExpressionNode*> fChildren;  // owned
};
