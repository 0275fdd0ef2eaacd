#pragma once
// Walks a page tree for an object visitor: a Pages node through its
// "Kids", depth first, one progress share per kid; each page hands its
// "Resources" dictionary (after telling the visitor the key "Resources") and
// its "Annots" array to the visitor under the strategy, half the page's
// progress each. The tree comes from the file, so each node is walked once,
// a kid that refers back to a node already met is passed over, and nodes
// deeper than the limit are not entered.
#include <cstdint>

class GAArray;
class GADict;
class GAProcessingStrategy;
class GAVisitor;

namespace GAVisitPageTree {

constexpr int32_t kDepthLimit = 256;

void Walk(const GADict& pages, GAVisitor& visitor, GAProcessingStrategy& strategy);

// The same walk over the tree, handing each page's own "Resources" and, of
// its annotations, only the "AP" dictionaries of those whose "Subtype" is
// "TrapNet" or "PrinterMark": what the page itself paints when printed.
// Resources a page inherits from a Pages node are not visited.
void PageTreeWalk(const GADict& root, GAVisitor& visitor, GAProcessingStrategy& strategy);

// One page's annotations as the walk above takes them: the "AP" dictionary
// of each "TrapNet" or "PrinterMark" annotation, one progress share each.
void WalkMarkAnnotations(const GAArray& annotations, GAVisitor& visitor, GAProcessingStrategy& strategy);

}  // namespace GAVisitPageTree
