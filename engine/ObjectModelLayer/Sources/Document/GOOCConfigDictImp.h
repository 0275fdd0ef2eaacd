#pragma once
// Edits the "Order" of an optional-content configuration for the document
// model; made by the implementation factory and owned by the object it serves.
#include "GNonCopyable.h"

class GOOCGroup;

class GOOCConfigDictImp : public GNonCopyable {
public:
    virtual ~GOOCConfigDictImp();

    // Puts the group at the end of the order.
    virtual void AddGroup(GOOCGroup* group) = 0;
    // Writes the order tree back to the configuration.
    virtual void Commit() = 0;
};
