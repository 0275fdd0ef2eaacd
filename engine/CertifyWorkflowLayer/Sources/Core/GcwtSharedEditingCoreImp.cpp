#include "GcwtSharedEditingCoreImp.h"

#include "GADoc.h"
#include "GcwSessionManager.h"
#include "GcwtCertifiedDocumentTool.h"

namespace {

// The session manager of the document's tool; null for a document that is
// closing.
GcwSessionManager* GcwManagerOf(const GADoc& document) {
    GcwtCertifiedDocumentTool* tool = GcwtCertifiedDocumentToolManager::Get().GetTool(document);
    return tool ? tool->GetSessionManager() : nullptr;
}

}  // namespace

bool GcwtSharedEditingCoreImp::GetDocumentVersion(const GADoc& document, int32_t& major, int32_t& minor) {
    document.GetVersion(major, minor);
    return true;
}

bool GcwtSharedEditingCoreImp::SetDocumentVersion(const GADoc& document, int32_t major, int32_t minor) {
    GcwSessionManager* manager = GcwManagerOf(document);
    if (!manager) return false;
    // Also for the version the document has: the header is patched at the
    // next save all the same.
    manager->ForceVersionPatch(true);
    document.SetVersion(major, minor);
    return true;
}

void GcwtSharedEditingCoreImp::RequestHeaderPatch(const GADoc& document) {
    if (GcwSessionManager* manager = GcwManagerOf(document)) manager->ForceVersionPatch(true);
}
