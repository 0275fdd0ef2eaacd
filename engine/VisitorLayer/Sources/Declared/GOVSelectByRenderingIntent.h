#pragma once
// Selects the objects of the places the mask names (0x4000 text, 0x800 line
// art, 0x8000 images) whose rendering intent meets the comparison: 6969
// equal to the name, 6970 different, 6971 any intent, 6972 none, 6973 none
// or a standard one, 6974 one that is not standard.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"
#include "GString.h"

class GOVSelectByRenderingIntent : public GOVDeclaredVisitor {
public:
    GOVSelectByRenderingIntent(const GString& intent, int32_t objectMask, int32_t comparison)
        : GOVDeclaredVisitor("GOVSelectByRenderingIntent", kFamilySelect, 3149, {intent, objectMask, comparison}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectByRenderingIntent(*this); }
    const GString& GetIntent() const { return GetText(0); }
    int32_t GetObjectMask() const { return GetInteger(1); }
    int32_t GetComparison() const { return GetInteger(2); }
};
