#pragma once
// Collects the font information of the report.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVInformFonts : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 1209;

    GOVInformFonts() : GOVDeclaredVisitor("GOVInformFonts", kFamilyInform, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVInformFonts(*this); }
};
