#pragma once
// The shared-editing implementation the workflow installs. No document has a
// certified-document tool yet, so every document is treated as one whose
// tool cannot be made: its version is read, never set through here.
#include "GcwSharedEditingInterface.h"

class GcwtSharedEditingCoreImp : public GcwSharedEditingInterface {
public:
    bool GetDocumentVersion(const GADoc& document, int32_t& major, int32_t& minor) override;
    bool SetDocumentVersion(const GADoc& document, int32_t major, int32_t minor) override;
    void RequestHeaderPatch(const GADoc& document) override;
};
