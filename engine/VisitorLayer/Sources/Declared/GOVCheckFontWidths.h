#pragma once
// Reports widths of font dictionaries that differ from the font programs.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckFontWidths : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4507;

    GOVCheckFontWidths()
        : GOVDeclaredVisitor("GOVCheckFontWidths", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckFontWidths(*this); }
};
