#pragma once
// Writes the PDF side of the optional-content properties for the document model; made by the
// implementation factory and owned by the object it serves.
#include "GNonCopyable.h"

class GOOCPropertiesImp : public GNonCopyable {
public:
    virtual ~GOOCPropertiesImp();
};
