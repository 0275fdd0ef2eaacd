#pragma once
// Reports XMP properties whose value type differs from their schema's.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckMetadataType : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4746;

    GOVCheckMetadataType()
        : GOVDeclaredVisitor("GOVCheckMetadataType", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckMetadataType(*this); }
};
