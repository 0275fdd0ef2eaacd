#pragma once
// One node of a membership dictionary's visibility expression: a group, or
// an operator over its children.
#include <cstdint>

#include "GTable.h"

class GOOCGroup;

class GOOCExpressionNode {
public:
    enum Operator : int32_t { kGroup = 1, kNot = 2, kAnd = 3, kOr = 4 };

    GOOCExpressionNode(GOOCExpressionNode* parent, int32_t op, GOOCGroup* group = nullptr)
        : fParent(parent), fOperator(op), fGroup(group) {}
    ~GOOCExpressionNode();
    GOOCExpressionNode(const GOOCExpressionNode&) = delete;
    GOOCExpressionNode& operator=(const GOOCExpressionNode&) = delete;

    GOOCExpressionNode* GetParent() const { return fParent; }
    int32_t GetOperator() const { return fOperator; }
    GOOCGroup* GetGroup() const { return fGroup; }
    int32_t GetChildCount() const { return fChildren.Count(); }
    GOOCExpressionNode* GetChild(int32_t index) const { return fChildren[index]; }
    // Takes over `child`.
    void AppendChild(GOOCExpressionNode* child);

private:
    GOOCExpressionNode* fParent;  // not owned
    int32_t fOperator;
    GOOCGroup* fGroup;  // not owned
    GTable<GOOCExpressionNode*> fChildren;  // owned
};
