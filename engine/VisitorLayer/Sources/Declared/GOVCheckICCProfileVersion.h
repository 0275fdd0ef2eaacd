#pragma once
// Reports ICC profiles newer than the major version; the compliance
// builders pass (2, -1, -1) or (4, -1, -1).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckICCProfileVersion : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4328;

    GOVCheckICCProfileVersion(int32_t major, int32_t second, int32_t third)
        : GOVDeclaredVisitor("GOVCheckICCProfileVersion", kFamilyCheck, kIdentity, {major, second, third}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckICCProfileVersion(*this); }
    int32_t GetMajor() const { return GetInteger(0); }
    int32_t GetSecond() const { return GetInteger(1); }
    int32_t GetThird() const { return GetInteger(2); }
};
