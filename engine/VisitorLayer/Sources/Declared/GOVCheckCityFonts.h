#pragma once
// Reports city fonts.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckCityFonts : public GOVDeclaredVisitor {
public:
    GOVCheckCityFonts()
        : GOVDeclaredVisitor("GOVCheckCityFonts", kFamilyCheck, -1, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckCityFonts(*this); }
};
