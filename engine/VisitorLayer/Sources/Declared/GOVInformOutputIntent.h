#pragma once
// Collects the output-intent information of the report.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVInformOutputIntent : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4333;

    GOVInformOutputIntent() : GOVDeclaredVisitor("GOVInformOutputIntent", kFamilyInform, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVInformOutputIntent(*this); }
};
