#include "GOVOCSupport.h"

#include "GOOCGroup.h"
#include "GOOCOrderNode.h"
#include "GOOCProperties.h"

namespace GOVOCSupport {

void ChooseGroups(GOOCProperties& properties, bool allLayers, const GString& pattern, bool ignoreCase,
                  bool subString, bool invert, GTable<GOOCGroup*>& out) {
    out.RemoveAll();
    if (allLayers)
        properties.GetGroups(out);
    else
        properties.FindGroupsByName(out, pattern, ignoreCase, subString, invert);
}

bool OrderContains(const GOOCOrderNode& node, const GOOCGroup* group) {
    // An explicit stack: the tree is bounded, yet no recursion is needed.
    GTable<const GOOCOrderNode*> pending;
    pending.Append(&node);
    while (!pending.IsEmpty()) {
        const GOOCOrderNode* current = pending[pending.Count() - 1];
        pending.RemoveAt(pending.Count() - 1);
        for (int32_t i = 0; i < current->GetChildCount(); ++i) {
            const GOOCOrderNode* child = current->GetChild(i);
            if (child->GetGroup() && child->GetGroup() == group) return true;
            if (child->GetChildCount() > 0) pending.Append(child);
        }
    }
    return false;
}

void OrderGroupsBreadthFirst(const GOOCOrderNode& root, GTable<GOOCGroup*>& out) {
    out.RemoveAll();
    GTable<const GOOCOrderNode*> level;
    level.Append(&root);
    for (int32_t next = 0; next < level.Count(); ++next) {
        const GOOCOrderNode* current = level[next];
        for (int32_t i = 0; i < current->GetChildCount(); ++i) {
            const GOOCOrderNode* child = current->GetChild(i);
            if (child->GetGroup()) out.Append(child->GetGroup());
            if (child->GetChildCount() > 0) level.Append(child);
        }
    }
}

}  // namespace GOVOCSupport
