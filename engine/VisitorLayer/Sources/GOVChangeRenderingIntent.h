#pragma once
// Sets the rendering intent of the selected objects to the name; the empty
// name is the all-objects form.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"
#include "GString.h"

class GOVChangeRenderingIntent : public GOVDeclaredVisitor {
public:
    explicit GOVChangeRenderingIntent(const GString& intent)
        : GOVDeclaredVisitor("GOVChangeRenderingIntent", kFamilyChange, intent.IsEmpty() ? 3190 : 1018, {intent}) {}
    GOVisitorBase* Clone() const override { return new GOVChangeRenderingIntent(*this); }
    const GString& GetIntent() const { return GetText(0); }
};
