#pragma once
// Reports a document that does not use optimal compression; the flag
// leaves objects without compression out.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckModernCompression : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 1166;

    explicit GOVCheckModernCompression(int32_t ignoreUncompressed)
        : GOVDeclaredVisitor("GOVCheckModernCompression", kFamilyCheck, kIdentity, {ignoreUncompressed}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckModernCompression(*this); }
    int32_t GetIgnoreUncompressed() const { return GetInteger(0); }
};
