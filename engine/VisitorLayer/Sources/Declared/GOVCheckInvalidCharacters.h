#pragma once
// Reports characters that the font cannot show; the four switches say which
// faults count (the compliance builders pass all on).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckInvalidCharacters : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 4407;

    GOVCheckInvalidCharacters(int32_t first, int32_t second, int32_t third, int32_t fourth)
        : GOVDeclaredVisitor("GOVCheckInvalidCharacters", kFamilyCheck, kIdentity, {first, second, third, fourth}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckInvalidCharacters(*this); }
    int32_t GetFirst() const { return GetInteger(0); }
    int32_t GetSecond() const { return GetInteger(1); }
    int32_t GetThird() const { return GetInteger(2); }
    int32_t GetFourth() const { return GetInteger(3); }
};
