#pragma once
// The interactive form (AcroForm) of one document. The object factory keeps
// one per document, shared by its users, until the document closes.
#include "GAllocator.h"
#include "GNonCopyable.h"

class GOInteractiveFormManager : public GFastAllocatable, public GNonCopyable {
public:
    virtual ~GOInteractiveFormManager();
};
