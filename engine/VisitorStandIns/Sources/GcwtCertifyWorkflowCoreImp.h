#pragma once
// The certify workflow's process-wide cores, as far as the document fixes
// call them. No document carries a certified history until the certify
// workflow is built: a document is never certified, and the operations on
// its history change nothing.
#include <cstdint>

class GADoc;

class GcwtCertifyWorkflowCoreImp {
public:
    static GcwtCertifyWorkflowCoreImp& Instance();
    // Whether the document carries certified information.
    bool IsCertified(const GADoc& doc) const;
    // Removes the document's certified information; false when it had none.
    bool RemoveCertifiedInfo(GADoc& doc);
};

class GcwtSharedEditingCoreImp {
public:
    static GcwtSharedEditingCoreImp& Instance();
    // For a document with a certified history: marks the edit session
    // changed and sets the version on the file. Answers whether it did.
    bool ChangeVersion(GADoc& doc, int32_t major, int32_t minor);
};
