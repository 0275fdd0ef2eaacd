#pragma once
// Reports fonts that are (isNot 0) or are not (1) from the vendor.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"
#include "GString.h"

class GOVCheckFontVendor : public GOVDeclaredVisitor {
public:
    GOVCheckFontVendor(const GString& vendor, int32_t isNot)
        : GOVDeclaredVisitor("GOVCheckFontVendor", kFamilyCheck, -1, {vendor, isNot}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckFontVendor(*this); }
    const GString& GetVendor() const { return GetText(0); }
    int32_t GetIsNot() const { return GetInteger(1); }
};
