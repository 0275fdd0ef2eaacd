#pragma once
// Makes the widths of the font dictionaries agree with the font programs.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeFontWidths : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4508;

    GOVChangeFontWidths()
        : GOVDeclaredVisitor("GOVChangeFontWidths", kFamilyChange, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeFontWidths(*this); }
};
