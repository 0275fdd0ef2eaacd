#pragma once
// Repairs the metadata of embedded fonts.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeFontMetadata : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4751;

    GOVChangeFontMetadata()
        : GOVDeclaredVisitor("GOVChangeFontMetadata", kFamilyChange, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeFontMetadata(*this); }
};
