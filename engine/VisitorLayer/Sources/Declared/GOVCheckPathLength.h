#pragma once
// Reports paths with more nodes than the limit.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckPathLength : public GOVDeclaredVisitor {
public:
    explicit GOVCheckPathLength(int32_t numNodes)
        : GOVDeclaredVisitor("GOVCheckPathLength", kFamilyCheck, 1123, {numNodes}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckPathLength(*this); }
};
