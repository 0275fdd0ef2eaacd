#pragma once
// Reports TrueType fonts that PDF/X-4 does not allow.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckPDFX4TrueTypeFont : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4379;

    GOVCheckPDFX4TrueTypeFont()
        : GOVDeclaredVisitor("GOVCheckPDFX4TrueTypeFont", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckPDFX4TrueTypeFont(*this); }
};
