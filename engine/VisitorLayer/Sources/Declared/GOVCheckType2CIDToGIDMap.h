#pragma once
// Reports CIDFontType2 fonts without a usable CIDToGIDMap.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckType2CIDToGIDMap : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4602;

    GOVCheckType2CIDToGIDMap()
        : GOVDeclaredVisitor("GOVCheckType2CIDToGIDMap", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckType2CIDToGIDMap(*this); }
};
