#pragma once
// The shared-editing implementation the workflow installs: the changes go
// through the document's certified-document tool, so that its session
// manager patches the header version at the next save and records the
// change in the history. A document that is closing gets no tool: its
// version is read, never set through here.
#include "GcwSharedEditingInterface.h"

class GcwtSharedEditingCoreImp : public GcwSharedEditingInterface {
public:
    bool GetDocumentVersion(const GADoc& document, int32_t& major, int32_t& minor) override;
    bool SetDocumentVersion(const GADoc& document, int32_t major, int32_t minor) override;
    void RequestHeaderPatch(const GADoc& document) override;
};
