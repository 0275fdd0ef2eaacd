#pragma once
// Edits the page tree of a document's PDF file for the document model; made
// by the implementation factory and owned by the document it serves.
#include "GNonCopyable.h"

class GODocumentImp : public GNonCopyable {
public:
    virtual ~GODocumentImp();
};
