#pragma once
// Reports a missing or stale XMP metadata date.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckMetadataDate : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4398;

    GOVCheckMetadataDate()
        : GOVDeclaredVisitor("GOVCheckMetadataDate", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckMetadataDate(*this); }
};
