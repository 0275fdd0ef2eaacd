#pragma once
// Deletes "HTP" from the ExtGState dictionaries a walk meets.
#include "GRemoveExtGStateEntries.h"

class GRemoveHTPHelper : public GRemoveExtGStateEntries {
public:
    GRemoveHTPHelper() : GRemoveExtGStateEntries({"HTP"}) {}
};
