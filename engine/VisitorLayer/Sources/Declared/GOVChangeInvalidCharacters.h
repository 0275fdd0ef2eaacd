#pragma once
// Repairs the characters that the check of invalid characters reports.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeInvalidCharacters : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4766;

    GOVChangeInvalidCharacters()
        : GOVDeclaredVisitor("GOVChangeInvalidCharacters", kFamilyChange, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeInvalidCharacters(*this); }
};
