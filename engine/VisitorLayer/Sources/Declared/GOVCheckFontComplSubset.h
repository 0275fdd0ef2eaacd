#pragma once
// Reports embedded fonts that are not subsets (1) or not complete (0);
// compositeOnly 1 restricts it to composite fonts.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckFontComplSubset : public GOVDeclaredVisitor {
public:
    GOVCheckFontComplSubset(int32_t mustBeSubsetted, int32_t compositeOnly)
        : GOVDeclaredVisitor("GOVCheckFontComplSubset", kFamilyCheck, mustBeSubsetted != 0 ? 1184 : 1185, {mustBeSubsetted, compositeOnly}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckFontComplSubset(*this); }
    int32_t GetMustBeSubsetted() const { return GetInteger(0); }
    int32_t GetCompositeOnly() const { return GetInteger(1); }
};
