#pragma once
// Reports pages whose box of the box code differs in size from the others.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckPagesSameSize : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 1164;

    explicit GOVCheckPagesSameSize(int32_t box)
        : GOVDeclaredVisitor("GOVCheckPagesSameSize", kFamilyCheck, kIdentity, {box}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckPagesSameSize(*this); }
    int32_t GetBox() const { return GetInteger(0); }
};
