#pragma once
// Sets the flatness of the selected objects.
// The value is clamped to 0 to 100.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredFlatness.h"
#include "GOVDeclaredVisitor.h"

class GOVChangeFlatness : public GOVDeclaredVisitor {
public:
    explicit GOVChangeFlatness(double flatness)
        : GOVDeclaredVisitor("GOVChangeFlatness", kFamilyChange, 1057, {GOVClampFlatness(flatness)}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeFlatness(*this); }
    double GetFlatness() const { return GetReal(0); }
};
