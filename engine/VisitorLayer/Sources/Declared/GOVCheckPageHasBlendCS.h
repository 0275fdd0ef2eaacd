#pragma once
// Reports pages with a transparency blending colour space.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckPageHasBlendCS : public GOVDeclaredVisitor {
public:
    GOVCheckPageHasBlendCS() : GOVDeclaredVisitor("GOVCheckPageHasBlendCS", kFamilyCheck, 3144, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckPageHasBlendCS(*this); }
};
