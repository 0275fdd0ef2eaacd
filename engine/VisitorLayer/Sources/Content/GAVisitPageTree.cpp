/*
 * Walks a page tree recursively from its root and hands parts of each page to a visitor. Both
 * public walks start at depth 0 with an empty set of seen nodes and share one recursion; a flag
 * decides whether a page gives its whole annotation array or only the appearances of certain
 * annotations. Progress steps follow the scopes of the code, so each step lasts as long as the
 * work it stands for.
 */
#include "GAVisitPageTree.h"

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GAObject.h"
#include "GAObjectImp.h"
#include "GAProcessingStrategy.h"
#include "GAVisitor.h"
#include "GDict.h"
#include "GName.h"
#include "GProgressStep.h"

namespace {

// Used as a set: the key is the object behind a dictionary, so two references to one object count
// as the same node, and the value is always true.
typedef GDict<GAObjectImp*, bool> GAVPageTreeSeen;

// The names of the walk, interned once, on first use.
struct GAVPageTreeNames {
    GName type{"Type"}, kids{"Kids"}, resources{"Resources"}, annots{"Annots"}, subtype{"Subtype"}, ap{"AP"};
};
const GAVPageTreeNames& GAVNames() {
    static const GAVPageTreeNames names;
    return names;
}

bool GAVPageTreeIsPages(const GADict& node) {
    GAObject type;
    node.Get(type, GAVNames().type);
    return type.GetType() == kGAName && GAName(type).Equals("Pages");
}

// The appearance dictionary of a trap network or printer's mark annotation.
void GAVPageTreePrintedAppearance(const GAObject& annotation, GAVisitor& visitor, GAProcessingStrategy& strategy) {
    // Each entry is checked for its type before it is converted, and an annotation that fails a
    // check is passed over silently.
    if (annotation.GetType() != kGADict) return;
    const GADict dict(annotation);
    GAObject subtype;
    dict.Get(subtype, GAVNames().subtype);
    if (subtype.GetType() != kGAName) return;
    const GAName name(subtype);
    if (!name.Equals("TrapNet") && !name.Equals("PrinterMark")) return;
    GAObject appearance;
    dict.Get(appearance, GAVNames().ap);
    if (appearance.GetType() != kGADict) return;
    visitor.VisitKey(GAVNames().ap);
    GADict(appearance).Accept(visitor, strategy);
}

// A page: its own resources, then its annotations, half the page's
// progress each.
void GAVPageTreePage(const GADict& page, GAVisitor& visitor, GAProcessingStrategy& strategy,
                     bool printedAppearancesOnly) {
    {
        // The enclosing block ends this step before the second half is opened; without it the
        // second step would begin inside the first.
        GProgressStep half(0.5);
        GAObject resources;
        page.Get(resources, GAVNames().resources);
        if (resources.GetType() == kGADict) {
            visitor.VisitKey(GAVNames().resources);
            GADict(resources).Accept(visitor, strategy);
        }
    }
    GProgressStep half(0.5);
    GAObject annots;
    page.Get(annots, GAVNames().annots);
    if (annots.GetType() != kGAArray) return;
    const GAArray array(annots);
    if (printedAppearancesOnly)
        GAVisitPageTree::WalkMarkAnnotations(array, visitor, strategy);
    else
        array.Accept(visitor, strategy);
}

// Each node once: a file's Kids may list a node twice or lead back to an
// ancestor. Pages nodes deeper than the limit are not entered, so neither
// the walk's stack nor its time grows with what a file claims.
void GAVPageTreeNode(const GADict& node, GAVisitor& visitor, GAProcessingStrategy& strategy, GAVPageTreeSeen& seen,
                     int32_t depth, bool printedAppearancesOnly) {
    if (seen.Contains(node.GetObjectImp())) return;
    // Marked before its kids are walked, so a descendant that refers back to this node finds it
    // already seen.
    seen.Set(node.GetObjectImp(), true);
    // Whatever is not typed as Pages is taken for a page, including a dictionary without a "Type".
    if (!GAVPageTreeIsPages(node)) {
        GAVPageTreePage(node, visitor, strategy, printedAppearancesOnly);
        return;
    }
    // Tested after the page branch, so a page at depth 256 is still visited while a Pages node
    // there is not entered. The root has depth 0.
    if (depth >= GAVisitPageTree::kDepthLimit) return;
    GAObject value;
    node.Get(value, GAVNames().kids);
    if (value.GetType() != kGAArray) return;
    const GAArray kids(value);
    const int32_t count = kids.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        // With no kids the loop is not entered, so the division never meets zero. A kid that is
        // skipped still takes its share: of four kids each counts 0.25, visited or not.
        GProgressStep share(1.0 / count);
        GAObject kid;
        kids.Get(kid, i);
        if (kid.GetType() == kGADict)
            GAVPageTreeNode(GADict(kid), visitor, strategy, seen, depth + 1, printedAppearancesOnly);
    }
}

}  // namespace

void GAVisitPageTree::Walk(const GADict& pages, GAVisitor& visitor, GAProcessingStrategy& strategy) {
    // The set lives for one call, so a second walk visits the same nodes again.
    GAVPageTreeSeen seen;
    GAVPageTreeNode(pages, visitor, strategy, seen, 0, false);
}

void GAVisitPageTree::PageTreeWalk(const GADict& root, GAVisitor& visitor, GAProcessingStrategy& strategy) {
    GAVPageTreeSeen seen;
    GAVPageTreeNode(root, visitor, strategy, seen, 0, true);
}

void GAVisitPageTree::WalkMarkAnnotations(const GAArray& annotations, GAVisitor& visitor,
                                          GAProcessingStrategy& strategy) {
    const int32_t count = annotations.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        // The share is taken before the subtype is known, so annotations that are passed over also
        // advance the progress.
        GProgressStep share(1.0 / count);
        GAObject annotation;
        annotations.Get(annotation, i);
        GAVPageTreePrintedAppearance(annotation, visitor, strategy);
    }
}
