#pragma once
// Turns the selected OpenType font programs into their plain forms.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeStripOpenType : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4700;

    GOVChangeStripOpenType()
        : GOVDeclaredVisitor("GOVChangeStripOpenType", kFamilyChange, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeStripOpenType(*this); }
};
