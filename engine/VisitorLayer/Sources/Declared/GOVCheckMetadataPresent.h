#pragma once
// Reports a document without XMP metadata.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckMetadataPresent : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4734;

    GOVCheckMetadataPresent()
        : GOVDeclaredVisitor("GOVCheckMetadataPresent", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckMetadataPresent(*this); }
};
