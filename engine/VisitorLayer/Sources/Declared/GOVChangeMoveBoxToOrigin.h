#pragma once
// Moves the lower left corner of the media box to 0,0.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeMoveBoxToOrigin : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 2056;

    GOVChangeMoveBoxToOrigin() : GOVDeclaredVisitor("GOVChangeMoveBoxToOrigin", kFamilyChange, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeMoveBoxToOrigin(*this); }
};
