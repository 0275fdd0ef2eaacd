#pragma once
// Reports ambiguous spot colour names.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckSpotAmbiguity : public GOVDeclaredVisitor {
public:
    explicit GOVCheckSpotAmbiguity(int32_t ignoreSuffixes)
        : GOVDeclaredVisitor("GOVCheckSpotAmbiguity", kFamilyCheck, 1146, {ignoreSuffixes}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckSpotAmbiguity(*this); }
};
