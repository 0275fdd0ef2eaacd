#pragma once
// Reports OPI that is not allowed: 0 no OPI allowed, 1 OPI 1.3, 2 OPI 2.0,
// 3 OPI 1.3 or 2.0.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckOPIType : public GOVDeclaredVisitor {
public:
    explicit GOVCheckOPIType(int32_t opiType)
        : GOVDeclaredVisitor("GOVCheckOPIType", kFamilyCheck, 1190, {opiType}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckOPIType(*this); }
};
