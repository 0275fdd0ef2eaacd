#pragma once
// Reports XMP metadata that is not well formed.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckMetadataWellFormed : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4402;

    GOVCheckMetadataWellFormed()
        : GOVDeclaredVisitor("GOVCheckMetadataWellFormed", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckMetadataWellFormed(*this); }
};
