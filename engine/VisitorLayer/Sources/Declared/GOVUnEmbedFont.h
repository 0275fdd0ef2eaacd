#pragma once
// Unembeds the fonts of the selected text: variant 1 the fonts that can be
// emulated for viewing, 0 the selected (OpenType) fonts.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVUnEmbedFont : public GOVDeclaredVisitor {
public:
    explicit GOVUnEmbedFont(int32_t variant)
        : GOVDeclaredVisitor("GOVUnEmbedFont", kFamilyChange, variant == 1 ? 1037 : 1035, {variant}) {}
    GOVisitorBase* Clone() const override { return new GOVUnEmbedFont(*this); }
    int32_t GetVariant() const { return GetInteger(0); }
};
