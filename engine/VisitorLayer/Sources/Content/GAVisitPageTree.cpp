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

typedef GDict<GAObjectImp*, bool> GAVPageTreeSeen;

bool GAVPageTreeIsPages(const GADict& node) {
    GAObject type;
    node.Get(type, GName("Type"));
    return type.GetType() == kGAName && GAName(type).Equals("Pages");
}

// The appearance dictionary of a trap network or printer's mark annotation.
void GAVPageTreePrintedAppearance(const GAObject& annotation, GAVisitor& visitor, GAProcessingStrategy& strategy) {
    if (annotation.GetType() != kGADict) return;
    const GADict dict(annotation);
    GAObject subtype;
    dict.Get(subtype, GName("Subtype"));
    if (subtype.GetType() != kGAName) return;
    const GAName name(subtype);
    if (!name.Equals("TrapNet") && !name.Equals("PrinterMark")) return;
    GAObject appearance;
    dict.Get(appearance, GName("AP"));
    if (appearance.GetType() != kGADict) return;
    visitor.VisitKey(GName("AP"));
    GADict(appearance).Accept(visitor, strategy);
}

void GAVPageTreeNode(const GADict& node, GAVisitor& visitor, GAProcessingStrategy& strategy, GAVPageTreeSeen& seen,
                     int32_t depth, bool printedAppearancesOnly) {
    if (seen.Contains(node.GetObjectImp())) return;
    seen.Set(node.GetObjectImp(), true);
    if (GAVPageTreeIsPages(node)) {
        if (depth >= GAVisitPageTree::kDepthLimit) return;
        GAObject value;
        node.Get(value, GName("Kids"));
        if (value.GetType() != kGAArray) return;
        const GAArray kids(value);
        const int32_t count = kids.GetCount();
        for (int32_t i = 0; i < count; ++i) {
            GProgressStep share(1.0 / count);
            GAObject kid;
            kids.Get(kid, i);
            if (kid.GetType() == kGADict) GAVPageTreeNode(GADict(kid), visitor, strategy, seen, depth + 1, printedAppearancesOnly);
        }
        return;
    }
    GAObject resources;
    node.Get(resources, GName("Resources"));
    if (resources.GetType() == kGADict) {
        visitor.VisitKey(GName("Resources"));
        GADict(resources).Accept(visitor, strategy);
    }
    GAObject annots;
    node.Get(annots, GName("Annots"));
    if (annots.GetType() != kGAArray) return;
    const GAArray array(annots);
    if (!printedAppearancesOnly) {
        array.Accept(visitor, strategy);
        return;
    }
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        GAObject annotation;
        array.Get(annotation, i);
        GAVPageTreePrintedAppearance(annotation, visitor, strategy);
    }
}

}  // namespace

void GAVisitPageTree::Walk(const GADict& pages, GAVisitor& visitor, GAProcessingStrategy& strategy) {
    GAVPageTreeSeen seen;
    GAVPageTreeNode(pages, visitor, strategy, seen, 0, false);
}

void GAVisitPageTree::PageTreeWalk(const GADict& root, GAVisitor& visitor, GAProcessingStrategy& strategy) {
    GAVPageTreeSeen seen;
    GAVPageTreeNode(root, visitor, strategy, seen, 0, true);
}
