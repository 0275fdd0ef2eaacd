#pragma once
// Sets the overprint of the fill and the stroke: 2 overprint, 0 knock out,
// 999 leave alone.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVChangeOverprint : public GOVDeclaredVisitor {
public:
    GOVChangeOverprint(int32_t fillRequest, int32_t strokeRequest, int32_t kind)
        : GOVDeclaredVisitor("GOVChangeOverprint", kFamilyChange, kind == 2 ? 1016 : kind == 1 ? 1017 : 1003, {fillRequest, strokeRequest, kind}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeOverprint(*this); }
    int32_t GetFillRequest() const { return GetInteger(0); }
    int32_t GetStrokeRequest() const { return GetInteger(1); }
    int32_t GetKind() const { return GetInteger(2); }
};
