#pragma once
// Reports names that break the name-encoding rule 0, 1 or 2.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckNameEncoding : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4395;

    explicit GOVCheckNameEncoding(int32_t rule)
        : GOVDeclaredVisitor("GOVCheckNameEncoding", kFamilyCheck, kIdentity, {rule}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckNameEncoding(*this); }
    int32_t GetRule() const { return GetInteger(0); }
};
