#pragma once
// A fault of what a page's walk reads (its content naming a resource the
// page lacks, say), not of the visitor that happened to be walking: a
// visitor block hands it to its first member only, so that the report
// tells of it once.
#include <cstdint>

#include "GException.h"
#include "GString.h"

class GOWalkFailure : public GCustomException {
public:
    GOWalkFailure(int32_t id, const GString& text) : GCustomException(id, text) {}
};
