#pragma once
// Reports ICC-based colour that differs from the output intent, by the
// fill and the stroke colour of each object.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckICCDiffOutputIntent : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4405;

    GOVCheckICCDiffOutputIntent(int32_t selectFill, int32_t selectStroke)
        : GOVDeclaredVisitor("GOVCheckICCDiffOutputIntent", kFamilyCheck, kIdentity, {selectFill, selectStroke}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckICCDiffOutputIntent(*this); }
    int32_t GetSelectFill() const { return GetInteger(0); }
    int32_t GetSelectStroke() const { return GetInteger(1); }
};
