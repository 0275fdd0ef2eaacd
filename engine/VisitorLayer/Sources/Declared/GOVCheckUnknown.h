#pragma once
// Reports keys that the PDF/X standards do not define.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckUnknown : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 3208;

    GOVCheckUnknown()
        : GOVDeclaredVisitor("GOVCheckUnknown", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckUnknown(*this); }
};
