#pragma once
// Sets the rendering intent of the selected objects to the name.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"
#include "GString.h"

class GOVChangeRenderingIntent : public GOVDeclaredVisitor {
public:
    explicit GOVChangeRenderingIntent(const GString& newRenderingIntent)
        : GOVDeclaredVisitor("GOVChangeRenderingIntent", kFamilyChange, newRenderingIntent.IsEmpty() ? 3190 : 1018, {newRenderingIntent}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeRenderingIntent(*this); }
};
