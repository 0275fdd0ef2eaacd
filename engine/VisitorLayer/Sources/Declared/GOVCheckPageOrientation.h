#pragma once
// Checks page orientation: kind 969 or 970 selects pages by orientation,
// 971 reports pages whose orientation differs from that of the others; the
// box code names the reference box.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckPageOrientation : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 3164;

    GOVCheckPageOrientation(int32_t kind, int32_t box)
        : GOVDeclaredVisitor("GOVCheckPageOrientation", kFamilyCheck, kIdentity, {kind, box}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckPageOrientation(*this); }
    int32_t GetKind() const { return GetInteger(0); }
    int32_t GetBox() const { return GetInteger(1); }
};
