#pragma once
// What the layer checks, selections and fixes share when they read a
// document's optional content: the groups a name pattern chooses and the
// groups the parsed Order tree of a configuration lists. The tree is the one
// the configuration built (its depth is bounded and an array that holds
// itself is left out), so walking it ends however the arrays nest.
#include <cstdint>

#include "GDict.h"
#include "GString.h"
#include "GTable.h"

class GOOCGroup;
class GOOCGroupBase;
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

// Whether a group of `chosen` switches the content that the objects govern
// (it is visible when every object is): for some states of the other groups
// the objects refer to, the content shows with the group on (`showWhenOn`)
// or off and hides with its other state. Exact: the states where every
// other group is on and where every one is off are tried first, then the
// expressions are evaluated over partial states and a branch ends as soon
// as its answer is known, so no table of every combination is built.
// Throws GASimpleException(kMessageTooComplex) when the search would
// evaluate more than kMaxSearchSteps expression nodes.
bool SwitchesVisibility(const GTable<GOOCGroupBase*>& objects, const GDict<GOOCGroup*, bool>& chosen,
                        bool showWhenOn);

constexpr int32_t kMaxSearchSteps = 1 << 22;
constexpr int32_t kMessageTooComplex = 1001033;

}  // namespace GOVOCSupport
