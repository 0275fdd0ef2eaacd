#pragma once
// Sent before a document is saved: the document and the save's parameters,
// which receivers may read (and adjust, such as the version to write).
#include "GADoc.h"

class GADocSaveParams;

class GADocWillSaveMessage {
public:
    GADocWillSaveMessage(const GADoc& doc, const GADocSaveParams& params) : fDoc(doc), fParams(&params) {}

    const GADoc& GetDoc() const { return fDoc; }
    const GADocSaveParams& GetParams() const { return *fParams; }

private:
    GADoc fDoc;
    const GADocSaveParams* fParams;
};
