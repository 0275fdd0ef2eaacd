#pragma once
// Writes the PDF side of an optional-content configuration for the document model; made by the
// implementation factory and owned by the object it serves.
#include "GNonCopyable.h"

class GOOCConfigDictImp : public GNonCopyable {
public:
    virtual ~GOOCConfigDictImp();
};
