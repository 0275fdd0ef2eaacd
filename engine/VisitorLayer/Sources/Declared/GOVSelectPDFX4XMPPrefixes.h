#pragma once
// Selects the document when its XMP uses prefixes other than the PDF/X-4
// ones.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectPDFX4XMPPrefixes : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4413;

    GOVSelectPDFX4XMPPrefixes()
        : GOVDeclaredVisitor("GOVSelectPDFX4XMPPrefixes", kFamilySelect, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectPDFX4XMPPrefixes(*this); }
};
