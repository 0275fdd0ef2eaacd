#pragma once
// Reports missing XMP file identifiers.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckXMPFileIdentifiers : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4386;

    GOVCheckXMPFileIdentifiers()
        : GOVDeclaredVisitor("GOVCheckXMPFileIdentifiers", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckXMPFileIdentifiers(*this); }
};
