#pragma once
// Reports the annotations whose type bit is in the mask; -1 stands for every
// type.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckAnnotationType : public GOVDeclaredVisitor {
public:
    explicit GOVCheckAnnotationType(int32_t type)
        : GOVDeclaredVisitor("GOVCheckAnnotationType", kFamilyCheck, 2022, {type}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckAnnotationType(*this); }
};
