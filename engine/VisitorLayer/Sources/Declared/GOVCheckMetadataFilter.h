#pragma once
// Reports an XMP metadata stream that is filtered.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckMetadataFilter : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4384;

    GOVCheckMetadataFilter()
        : GOVDeclaredVisitor("GOVCheckMetadataFilter", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckMetadataFilter(*this); }
};
