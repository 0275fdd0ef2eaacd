#pragma once
// Reports faulty metadata of embedded fonts.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckFontMetadata : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4752;

    GOVCheckFontMetadata()
        : GOVDeclaredVisitor("GOVCheckFontMetadata", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckFontMetadata(*this); }
};
