#pragma once
// The page-tree editing of a document over the native PDF object layer.
#include "GODocumentImp.h"

class GODocument;

class GONativeDocumentImp : public GODocumentImp {
public:
    explicit GONativeDocumentImp(GODocument* document) : fDocument(document) {}
    ~GONativeDocumentImp() override;

    GODocument* GetDocument() const { return fDocument; }

private:
    GODocument* fDocument;  // not owned: the document owns this one
};
