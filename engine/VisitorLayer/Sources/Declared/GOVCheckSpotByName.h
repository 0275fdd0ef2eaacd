#pragma once
// Reports the use of the separation of that name.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"
#include "GString.h"

class GOVCheckSpotByName : public GOVDeclaredVisitor {
public:
    explicit GOVCheckSpotByName(const GString& name)
        : GOVDeclaredVisitor("GOVCheckSpotByName", kFamilyCheck, 3156, {name}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckSpotByName(*this); }
    const GString& GetName() const { return GetText(0); }
};
