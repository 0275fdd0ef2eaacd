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

void GAVPageTreeNode(const GADict& node, GAVisitor& visitor, GAProcessingStrategy& strategy, GAVPageTreeSeen& seen,
                     int32_t depth) {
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
            if (kid.GetType() == kGADict) GAVPageTreeNode(GADict(kid), visitor, strategy, seen, depth + 1);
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
    if (annots.GetType() == kGAArray) GAArray(annots).Accept(visitor, strategy);
}

}  // namespace

void GAVisitPageTree::Walk(const GADict& pages, GAVisitor& visitor, GAProcessingStrategy& strategy) {
    GAVPageTreeSeen seen;
    GAVPageTreeNode(pages, visitor, strategy, seen, 0);
}
