#pragma once
// Selects external hyperlink annotations of the kinds.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectExtLinkAnnot : public GOVDeclaredVisitor {
public:
    explicit GOVSelectExtLinkAnnot(int32_t kinds)
        : GOVDeclaredVisitor("GOVSelectExtLinkAnnot", kFamilySelect, 2081, {kinds}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectExtLinkAnnot(*this); }
    int32_t GetKinds() const { return GetInteger(0); }
};
