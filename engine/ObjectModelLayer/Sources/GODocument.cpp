#include "GODocument.h"

#include "GAArray.h"
#include "GADict.h"
#include "GAException.h"
#include "GAObjectImp.h"
#include "GACloneUtilities.h"
#include "GAName.h"
#include "GDict.h"
#include "GName.h"
#include "GOContextScope.h"
#include "GOVisitor.h"

namespace {

// Page trees are shallow; a deeper chain of nodes is not walked further.
constexpr int32_t kGODocumentTreeDepthLimit = 256;

void GODocumentPushInto(const GADict& node, GDict<GAObjectImp*, bool>& seen, int32_t depth) {
    static const char* const keys[] = {"Resources", "MediaBox", "CropBox", "Rotate"};
    try {
        GAObject type;
        node.Get(type, GName("Type"));
        if (!GAName(type).Equals("Pages")) return;
        if (depth >= kGODocumentTreeDepthLimit) return;
        GAArray kids;
        node.GetArray(kids, GName("Kids"));
        for (int32_t i = 0; i < kids.GetCount(); ++i) {
            GADict kid;
            kids.GetDict(kid, i);
            if (seen.Contains(kid.GetObjectImp())) continue;
            seen.Set(kid.GetObjectImp(), true);
            for (const char* key : keys) {
                const GName name(key);
                if (!node.Has(name) || kid.Has(name)) continue;
                GAObject value;
                node.Get(value, name);
                kid.Put(name, GAShallowCopy(value));
            }
            GODocumentPushInto(kid, seen, depth + 1);
        }
        for (const char* key : keys) node.Remove(GName(key));
    } catch (GAException&) {
        // The node keeps what it has; the node above goes on.
    }
}

}  // namespace

GODocument::GODocument(const GADoc& doc, bool ownsOpen) : fDoc(doc), fOwnsOpen(ownsOpen) {
    if (fOwnsOpen) fDoc.Open();
}

GODocument::~GODocument() {
    if (fOwnsOpen && fDoc.IsValid()) fDoc.Close();
}

const GOTypeSet& GODocument::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOObject::ClassTypeSet()});
    return set;
}

const GOTypeSet& GODocument::GetTypeSet() const { return ClassTypeSet(); }

void GODocument::Accept(GOVisitor& visitor) {
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] { visitor.VisitDocument(this); });
}

void GODocument::PushInheritedAttributes() {
    if (!fDoc.IsValid()) return;
    GADict catalog;
    fDoc.GetCatalog(catalog);
    GAObject root;
    catalog.Get(root, GName("Pages"));
    if (root.GetType() != kGADict) return;
    GDict<GAObjectImp*, bool> seen;
    seen.Set(root.GetObjectImp(), true);
    GODocumentPushInto(GADict(root), seen, 0);
}
