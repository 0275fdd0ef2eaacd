#pragma once
// Sets the transparency blending colour space of the selected pages (codes
// 1, 2 and 3).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangePageBlendCS : public GOVDeclaredVisitor {
public:
    explicit GOVChangePageBlendCS(int32_t code)
        : GOVDeclaredVisitor("GOVChangePageBlendCS", kFamilyChange, 3145, {code}) {}
    GOVisitorBase* Clone() const override { return new GOVChangePageBlendCS(*this); }
    int32_t GetCode() const { return GetInteger(0); }
};
