// The factory's creators of bookmarks, document-part nodes and form managers.
#include "GAException.h"
#include "GODPartNode.h"
#include "GOBookmark.h"
#include "GOInteractiveFormField.h"
#include "GOInteractiveFormManager.h"
#include "GOObjectFactory.h"

namespace {

// Nesting of document parts (through "Parent" and "DParts") beyond any real
// PDF/VT hierarchy; deeper input is treated as malformed, not followed.
constexpr int32_t kGOFactoryDPartMaxDepth = 256;
thread_local int32_t gGOFactoryDPartDepth = 0;

class GOFactoryDPartDepthScope {
public:
    GOFactoryDPartDepthScope() {
        if (gGOFactoryDPartDepth >= kGOFactoryDPartMaxDepth) throw GAExWrongObjectType();
        ++gGOFactoryDPartDepth;
    }
    ~GOFactoryDPartDepthScope() { --gGOFactoryDPartDepth; }
    GOFactoryDPartDepthScope(const GOFactoryDPartDepthScope&) = delete;
    GOFactoryDPartDepthScope& operator=(const GOFactoryDPartDepthScope&) = delete;
};

}  // namespace

GOBookmark* GOObjectFactory::GetBookmark(const GAObject& object) {
    Busy busy(*this);
    try {
        if (GOBookmark* cached = fBookmarks.Lookup(object)) return cached;
        if (object.GetType() != kGADict) return nullptr;
        GOBookmark* bookmark = new GOBookmark(GADict(object));
        fBookmarks.Insert(object, bookmark);
        return bookmark;
    } catch (GAException&) {
        return nullptr;
    }
}

GOBookmark* GOObjectFactory::CreateBookmark(const GADoc& document, const GString& title) {
    Busy busy(*this);
    GOBookmark* bookmark = new GOBookmark(document, title);
    fBookmarks.Insert(bookmark->GetDict(), bookmark);
    return bookmark;
}

void GOObjectFactory::RegisterBookmark(GOBookmark* bookmark) {
    Busy busy(*this);
    fBookmarks.Insert(bookmark->GetDict(), bookmark);
}

void GOObjectFactory::GetDPartNode(GSharedObject<GODPartNode>& out, GODPartTree* tree, const GADict& dict) {
    Busy busy(*this);
    // A node of another tree over the same dictionary (an older tree of the
    // document) is replaced: its links belong to that tree.
    GODPartNode* cached = fDParts.Lookup(dict);
    if (cached && cached->GetTree() == tree) {
        out = cached;
        return;
    }
    GOFactoryDPartDepthScope depth;
    GODPartNode* node = new GODPartNode(tree, dict);
    out = node;
    fDParts.Insert(dict, node);
    node->LoadParent();
    node->LoadChildren();
}

GOInteractiveFormManager* GOObjectFactory::GetInteractiveFormManager(const GADoc& document) {
    Busy busy(*this);
    if (FormManagerRef* found = fFormManagers.Lookup(document)) return found->Get();
    FormManagerRef manager(new GOInteractiveFormManager(document));
    fFormManagers.Set(document, manager);
    return manager.Get();
}

GSharedObject<GOInteractiveFormField> GOObjectFactory::GetFormField(const GADict& widget) {
    return GetInteractiveFormManager(widget.GetDoc())->GetField(widget);
}
