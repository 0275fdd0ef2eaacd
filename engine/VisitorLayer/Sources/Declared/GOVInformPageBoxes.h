#pragma once
// Collects the page-box information of the report.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVInformPageBoxes : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4331;

    GOVInformPageBoxes() : GOVDeclaredVisitor("GOVInformPageBoxes", kFamilyInform, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVInformPageBoxes(*this); }
};
