#pragma once
// Sets overprint on all separations for the parts flagged 1.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeOptOnAllSeps : public GOVDeclaredVisitor {
public:
    GOVChangeOptOnAllSeps(int32_t fill, int32_t stroke)
        : GOVDeclaredVisitor("GOVChangeOptOnAllSeps", kFamilyChange, -1, {fill, stroke}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeOptOnAllSeps(*this); }
    int32_t GetFill() const { return GetInteger(0); }
    int32_t GetStroke() const { return GetInteger(1); }
};
