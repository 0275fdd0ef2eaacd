/*
 * Manages ownership in the order tree, so deleting a node frees its whole subtree.
 */
#include "GOOCOrderNode.h"

GOOCOrderNode::~GOOCOrderNode() { DeleteChildren(); }

void GOOCOrderNode::AppendChild(GOOCOrderNode* child) {
    try {
        fChildren.Append(child);
    } catch (...) {
        // The caller has already given the child up.
        delete child;
        throw;
    }
}

void GOOCOrderNode::DeleteChild(int32_t index) {
    GOOCOrderNode* child = fChildren[index];
    fChildren.RemoveAt(index);
    delete child;
}

void GOOCOrderNode::DeleteChildren() {
    while (fChildren.Count() > 0) DeleteChild(fChildren.Count() - 1);
}
