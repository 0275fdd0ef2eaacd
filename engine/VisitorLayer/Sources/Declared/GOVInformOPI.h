#pragma once
// Collects the OPI information of the report.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVInformOPI : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 1212;

    GOVInformOPI() : GOVDeclaredVisitor("GOVInformOPI", kFamilyInform, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVInformOPI(*this); }
};
