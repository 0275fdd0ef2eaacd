#pragma once
// Reports XFA forms; PDF/X-4 passes 0, PDF/A-2 passes 1.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckXFAForm : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4394;

    explicit GOVCheckXFAForm(int32_t mode)
        : GOVDeclaredVisitor("GOVCheckXFAForm", kFamilyCheck, kIdentity, {mode}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckXFAForm(*this); }
    int32_t GetMode() const { return GetInteger(0); }
};
