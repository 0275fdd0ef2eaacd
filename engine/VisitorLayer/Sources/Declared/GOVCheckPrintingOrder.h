#pragma once
// Reports DeviceN printing orders that the standard does not allow.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckPrintingOrder : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4383;

    GOVCheckPrintingOrder()
        : GOVDeclaredVisitor("GOVCheckPrintingOrder", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckPrintingOrder(*this); }
};
