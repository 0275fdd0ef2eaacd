/*
 * Frees expression trees from the leaves up and links new operands under their parent.
 */
#include "GOOCExpressionNode.h"

namespace {

// Shared by all nodes of the process; setting a hook replaces the former one.
GOOCExpressionNode::DeleteHook sGOOCExpressionDeleteHook = nullptr;

}  // namespace

GOOCExpressionNode::~GOOCExpressionNode() {
    fChildren.DeleteAll();
    if (sGOOCExpressionDeleteHook) sGOOCExpressionDeleteHook(this);
}

void GOOCExpressionNode::AppendChild(GAutoPtr<GOOCExpressionNode> child) {
    GOOCExpressionNode* node = child.Get();
    if (!node) return;
    node->fParent = this;
    fChildren.InsertAt(fChildren.Count(), node);
    child.Release();
}

void GOOCExpressionNode::SetDeleteHook(DeleteHook hook) { sGOOCExpressionDeleteHook = hook; }
