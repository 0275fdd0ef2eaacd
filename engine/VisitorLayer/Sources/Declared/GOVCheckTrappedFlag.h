#pragma once
// Reports a document whose trapped flag has the code (1 unknown, 2 true,
// 3 false), read where readFrom says.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckTrappedFlag : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 3125;

    GOVCheckTrappedFlag(int32_t trappedCode, int32_t readFrom)
        : GOVDeclaredVisitor("GOVCheckTrappedFlag", kFamilyCheck, kIdentity, {trappedCode, readFrom}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckTrappedFlag(*this); }
    int32_t GetTrappedCode() const { return GetInteger(0); }
    int32_t GetReadFrom() const { return GetInteger(1); }
};
