#pragma once
// Selects text whose font is embedded (1) or not embedded (0).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectFontEmbedded : public GOVDeclaredVisitor {
public:
    explicit GOVSelectFontEmbedded(int32_t mustBeEmbedded)
        : GOVDeclaredVisitor("GOVSelectFontEmbedded", kFamilySelect, -1, {mustBeEmbedded}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectFontEmbedded(*this); }
    int32_t GetMustBeEmbedded() const { return GetInteger(0); }
};
