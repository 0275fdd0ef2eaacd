#include "GcwtSharedEditingCoreImp.h"

#include "GADoc.h"

bool GcwtSharedEditingCoreImp::GetDocumentVersion(const GADoc& document, int32_t& major, int32_t& minor) {
    document.GetVersion(major, minor);
    return true;
}

bool GcwtSharedEditingCoreImp::SetDocumentVersion(const GADoc&, int32_t, int32_t) { return false; }

void GcwtSharedEditingCoreImp::RequestHeaderPatch(const GADoc&) {}
