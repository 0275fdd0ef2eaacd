#pragma once
// One node of the "Order" tree of an optional-content configuration: a
// group, or a nested array (optionally labelled by a leading text string).
#include "GString.h"
#include "GTable.h"

class GOOCGroup;

class GOOCOrderNode {
public:
    explicit GOOCOrderNode(GOOCOrderNode* parent = nullptr, GOOCGroup* group = nullptr)
        : fParent(parent), fGroup(group) {}
    virtual ~GOOCOrderNode();
    GOOCOrderNode(const GOOCOrderNode&) = delete;
    GOOCOrderNode& operator=(const GOOCOrderNode&) = delete;

    GOOCOrderNode* GetParent() const { return fParent; }
    GOOCGroup* GetGroup() const { return fGroup; }
    const GString& GetLabel() const { return fLabel; }
    void SetLabel(const GString& label) { fLabel = label; }
    int32_t GetChildCount() const { return fChildren.Count(); }
    GOOCOrderNode* GetChild(int32_t index) const { return fChildren[index]; }
    // Takes over `child`.
    void AppendChild(GOOCOrderNode* child);
    // Deletes the child (with its subtree).
    void DeleteChild(int32_t index);
    // Deletes every child, last first.
    void DeleteChildren();

private:
    GOOCOrderNode* fParent;  // not owned
    GString fLabel;
    GOOCGroup* fGroup;  // not owned
    GTable<GOOCOrderNode*> fChildren;  // owned
};
