#pragma once
// Selects the objects outside every annotation appearance when `outside` is
// not 0; an object inside an appearance takes the selection of its
// annotation.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectAnnotAppearanceContentsFromAnnot : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4754;

    explicit GOVSelectAnnotAppearanceContentsFromAnnot(int32_t outside)
        : GOVDeclaredVisitor("GOVSelectAnnotAppearanceContentsFromAnnot", kFamilySelect, kIdentity, {outside}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectAnnotAppearanceContentsFromAnnot(*this); }
    int32_t GetOutside() const { return GetInteger(0); }
};
