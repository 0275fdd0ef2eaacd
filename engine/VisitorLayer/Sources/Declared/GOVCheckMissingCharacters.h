#pragma once
// Reports text whose characters the font does not hold.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckMissingCharacters : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4324;

    GOVCheckMissingCharacters()
        : GOVDeclaredVisitor("GOVCheckMissingCharacters", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckMissingCharacters(*this); }
};
