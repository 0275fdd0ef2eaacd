#pragma once
// Reports fonts whose embedding differs from mustBeEmbedded; variant 1 with
// 1 only those that cannot be emulated, variant 0 with 0 only those that
// can.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckFontEmbedded : public GOVDeclaredVisitor {
public:
    GOVCheckFontEmbedded(int32_t mustBeEmbedded, int32_t variant)
        : GOVDeclaredVisitor("GOVCheckFontEmbedded", kFamilyCheck, mustBeEmbedded != 0 ? (variant != 0 ? 1182 : 1180) : (variant != 0 ? 1181 : 1183), {mustBeEmbedded, variant}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckFontEmbedded(*this); }
    int32_t GetMustBeEmbedded() const { return GetInteger(0); }
    int32_t GetVariant() const { return GetInteger(1); }
};
