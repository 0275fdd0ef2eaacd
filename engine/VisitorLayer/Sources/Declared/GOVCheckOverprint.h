#pragma once
// Checks the overprint of the stroke (part 0) or the fill (1): kind 667
// black overprint, 666 white knockout.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckOverprint : public GOVDeclaredVisitor {
public:
    GOVCheckOverprint(int32_t kind, int32_t part, int32_t objectMask)
        : GOVDeclaredVisitor("GOVCheckOverprint", kFamilyCheck, -1, {kind, part, objectMask}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckOverprint(*this); }
    int32_t GetKind() const { return GetInteger(0); }
    int32_t GetPart() const { return GetInteger(1); }
    int32_t GetObjectMask() const { return GetInteger(2); }
};
