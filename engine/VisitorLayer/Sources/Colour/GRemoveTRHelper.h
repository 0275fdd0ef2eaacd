#pragma once
// Deletes "TR" and "TR2" from the ExtGState dictionaries a walk meets.
#include "GRemoveExtGStateEntries.h"

class GRemoveTRHelper : public GRemoveExtGStateEntries {
public:
    GRemoveTRHelper() : GRemoveExtGStateEntries({"TR", "TR2"}) {}
};
