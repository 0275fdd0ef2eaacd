#pragma once
// Reports XMP prefixes other than the PDF/X-4 ones.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckPDFX4XMPPrefixes : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4411;

    GOVCheckPDFX4XMPPrefixes()
        : GOVDeclaredVisitor("GOVCheckPDFX4XMPPrefixes", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckPDFX4XMPPrefixes(*this); }
};
