#pragma once
// Writes the PDF side of a signature field for the document model; made by the
// implementation factory and owned by the object it serves.
#include "GNonCopyable.h"

class GOSignatureFieldImp : public GNonCopyable {
public:
    virtual ~GOSignatureFieldImp();
};
