#pragma once
// Reports external hyperlinks of the kinds.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckExternalLink : public GOVDeclaredVisitor {
public:
    explicit GOVCheckExternalLink(int32_t kinds)
        : GOVDeclaredVisitor("GOVCheckExternalLink", kFamilyCheck, 3182, {kinds}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckExternalLink(*this); }
    int32_t GetKinds() const { return GetInteger(0); }
};
