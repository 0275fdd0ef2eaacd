#pragma once
// Reports fonts with an artificial style: 1 bold, 2 italic, 3 outline.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckFontArtificial : public GOVDeclaredVisitor {
public:
    explicit GOVCheckFontArtificial(int32_t artificialType)
        : GOVDeclaredVisitor("GOVCheckFontArtificial", kFamilyCheck, artificialType >= 1 && artificialType <= 3 ? 1185 + artificialType : -1, {artificialType}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckFontArtificial(*this); }
    int32_t GetArtificialType() const { return GetInteger(0); }
};
