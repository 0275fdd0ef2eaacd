#include "GOOCExpressionNode.h"

GOOCExpressionNode::~GOOCExpressionNode() {
    for (int32_t i = fChildren.Count() - 1; i >= 0; --i) delete fChildren[i];
}

void GOOCExpressionNode::AppendChild(GOOCExpressionNode* child) {
    try {
        fChildren.Append(child);
    } catch (...) {
        delete child;
        throw;
    }
}
