#pragma once
// Reports font subsets whose glyph set is not declared as it is.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckGlyphSet : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4726;

    GOVCheckGlyphSet()
        : GOVDeclaredVisitor("GOVCheckGlyphSet", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckGlyphSet(*this); }
};
