#pragma once
// Writes the PDF side of an optional-content group for the document model; made by the
// implementation factory and owned by the object it serves.
#include "GNonCopyable.h"

class GOOCGroupImp : public GNonCopyable {
public:
    virtual ~GOOCGroupImp();
};
