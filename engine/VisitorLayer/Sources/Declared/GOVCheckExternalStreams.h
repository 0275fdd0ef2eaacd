#pragma once
// Reports streams whose data lies in another file.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckExternalStreams : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4319;

    GOVCheckExternalStreams()
        : GOVDeclaredVisitor("GOVCheckExternalStreams", kFamilyCheck, kIdentity, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckExternalStreams(*this); }
};
