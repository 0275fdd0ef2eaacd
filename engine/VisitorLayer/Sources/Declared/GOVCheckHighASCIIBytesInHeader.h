#pragma once
// Checks the comment of bytes above 127 that follows the file header.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckHighASCIIBytesInHeader : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4610;

    GOVCheckHighASCIIBytesInHeader()
        : GOVDeclaredVisitor("GOVCheckHighASCIIBytesInHeader", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckHighASCIIBytesInHeader(*this); }
};
