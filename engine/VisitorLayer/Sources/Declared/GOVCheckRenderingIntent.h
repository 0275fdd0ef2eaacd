#pragma once
// Reports the objects of the places in the purpose mask (0x4000 text, 0x800
// line art, 0x8000 images, 0x4FFC00 all objects) whose rendering intent
// does not meet the comparison with the name: 6969 equals, 6970 differs,
// 6971 has an intent, 6972 has none, 6973 none or a standard one, 6974 a
// non-standard one.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"
#include "GString.h"

class GOVCheckRenderingIntent : public GOVDeclaredVisitor {
public:
    GOVCheckRenderingIntent(int32_t purpose, const GString& renderingIntent, int32_t comparison)
        : GOVDeclaredVisitor("GOVCheckRenderingIntent", kFamilyCheck, 1154, {purpose, renderingIntent, comparison}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckRenderingIntent(*this); }
};
