#pragma once
// Selects the document when its XMP file identifiers are missing.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectXMPFileIdentifiers : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4410;

    GOVSelectXMPFileIdentifiers()
        : GOVDeclaredVisitor("GOVSelectXMPFileIdentifiers", kFamilySelect, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectXMPFileIdentifiers(*this); }
};
