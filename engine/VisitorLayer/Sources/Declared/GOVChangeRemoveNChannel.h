#pragma once
// Removes colour spaces of the NChannel kind.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeRemoveNChannel : public GOVDeclaredVisitor {
public:
    explicit GOVChangeRemoveNChannel(int32_t mode)
        : GOVDeclaredVisitor("GOVChangeRemoveNChannel", kFamilyChange, 3303, {mode}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeRemoveNChannel(*this); }
    int32_t GetMode() const { return GetInteger(0); }
};
