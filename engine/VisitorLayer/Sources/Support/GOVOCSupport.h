#pragma once
// What the layer checks, selections and fixes share when they read a
// document's optional content: the groups a name pattern chooses and the
// groups the parsed Order tree of a configuration lists. The tree is the one
// the configuration built (its depth is bounded and an array that holds
// itself is left out), so walking it ends however the arrays nest.
#include "GString.h"
#include "GTable.h"

class GOOCGroup;
class GOOCOrderNode;
class GOOCProperties;

namespace GOVOCSupport {

// Every group of "OCGs" when `allLayers` is set; otherwise those whose name
// matches the pattern (FindGroupsByName). In the order of "OCGs".
void ChooseGroups(GOOCProperties& properties, bool allLayers, const GString& pattern, bool ignoreCase,
                  bool subString, bool invert, GTable<GOOCGroup*>& out);

// Whether the group is listed anywhere below the node, nested arrays
// included.
bool OrderContains(const GOOCOrderNode& node, const GOOCGroup* group);

// The groups the tree lists, level by level (the root's children first),
// each as often as it is listed.
void OrderGroupsBreadthFirst(const GOOCOrderNode& root, GTable<GOOCGroup*>& out);

}  // namespace GOVOCSupport
