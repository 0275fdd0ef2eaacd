#pragma once
// Reports pages where the two boxes differ by other than the given horizontal
// and vertical difference; (5 bleed, 4 trim) is the bleed-and-trim form.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckDiffPageBoxes : public GOVDeclaredVisitor {
public:
    GOVCheckDiffPageBoxes(int32_t box1, int32_t box2, double differenceX, double differenceY)
        : GOVDeclaredVisitor("GOVCheckDiffPageBoxes", kFamilyCheck, box1 == 5 && box2 == 4 ? 1204 : 1203, {box1, box2, differenceX, differenceY}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckDiffPageBoxes(*this); }
};
