#pragma once
// Removes image alternates, keeping 0 the default for printing, 1 the lowest
// resolution, 2 the highest.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeRemoveAlternates : public GOVDeclaredVisitor {
public:
    explicit GOVChangeRemoveAlternates(int32_t keep)
        : GOVDeclaredVisitor("GOVChangeRemoveAlternates", kFamilyChange, -1, {keep}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeRemoveAlternates(*this); }
    int32_t GetKeep() const { return GetInteger(0); }
};
