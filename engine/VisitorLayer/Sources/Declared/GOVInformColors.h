#pragma once
// Collects the colour information of the report.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVInformColors : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 1207;

    GOVInformColors() : GOVDeclaredVisitor("GOVInformColors", kFamilyInform, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVInformColors(*this); }
};
