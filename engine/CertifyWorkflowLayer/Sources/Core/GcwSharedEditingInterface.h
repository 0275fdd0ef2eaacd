#pragma once
// The changes to a document that must be made in step with its certified
// history: the PDF version, which the history records as a version change
// at the next save. The process-wide implementation is installed by the
// certify workflow's start.
#include <cstdint>

class GADoc;

class GcwSharedEditingInterface {
public:
    virtual ~GcwSharedEditingInterface() = default;
    // The document's effective version (the catalog's "Version" when it has
    // one, else the header's); always true.
    virtual bool GetDocumentVersion(const GADoc& document, int32_t& major, int32_t& minor) = 0;
    // Sets the version when the document has a certified-document tool and
    // answers true; false, with nothing changed, otherwise.
    virtual bool SetDocumentVersion(const GADoc& document, int32_t major, int32_t minor) = 0;
    // Asks that the next save patch the header version of a document that
    // has a certified-document tool.
    virtual void RequestHeaderPatch(const GADoc& document) = 0;
};

// Null outside the workflow's lifetime.
GcwSharedEditingInterface* GetSharedEditing();
// Deletes the implementation installed before and installs `editing`.
void SetSharedEditing(GcwSharedEditingInterface* editing);
