#pragma once
// The numbers under which a save writes its indirect objects: a lookup from
// an object's id in the document to its id in the written file. The save
// keeps this in its save-information table; writers of single objects only
// need the lookup.
#include "GAObjectId.h"

class GARenumbering {
public:
    virtual ~GARenumbering() {}

    // The written number and generation of the object `id` names (flags of
    // `id` ignored); false when the table has no record for it.
    virtual bool Lookup(const GAObjectId& id, GAObjectId& saved) const = 0;
};
