#pragma once
// Reports viewer preferences that name page boxes the standard does not allow.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckViewerPreferences : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4317;

    GOVCheckViewerPreferences()
        : GOVDeclaredVisitor("GOVCheckViewerPreferences", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckViewerPreferences(*this); }
};
