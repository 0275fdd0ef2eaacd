#pragma once
// Reports the objects of the places the mask names whose rendering intent
// does not meet the comparison (codes as GOVSelectByRenderingIntent).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"
#include "GString.h"

class GOVCheckRenderingIntent : public GOVDeclaredVisitor {
public:
    GOVCheckRenderingIntent(int32_t objectMask, const GString& intent, int32_t comparison)
        : GOVDeclaredVisitor("GOVCheckRenderingIntent", kFamilyCheck, 1154, {objectMask, intent, comparison}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckRenderingIntent(*this); }
    int32_t GetObjectMask() const { return GetInteger(0); }
    const GString& GetIntent() const { return GetText(1); }
    int32_t GetComparison() const { return GetInteger(2); }
};
