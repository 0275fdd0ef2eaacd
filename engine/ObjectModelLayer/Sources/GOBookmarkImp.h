#pragma once
// Writes the PDF side of a bookmark for the document model; made by the
// implementation factory and owned by the object it serves.
#include "GNonCopyable.h"

class GOBookmarkImp : public GNonCopyable {
public:
    virtual ~GOBookmarkImp();
};
