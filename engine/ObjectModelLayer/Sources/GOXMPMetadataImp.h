#pragma once
// Writes the PDF side of XMP metadata for the document model; made by the
// implementation factory and owned by the object it serves.
#include "GNonCopyable.h"

class GOXMPMetadataImp : public GNonCopyable {
public:
    virtual ~GOXMPMetadataImp();
};
