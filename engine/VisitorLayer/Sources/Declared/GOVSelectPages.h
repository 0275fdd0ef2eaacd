#pragma once
// Selects the pages when the page count meets the condition: 1 less than,
// 2 at most, 3 equal, 4 not equal, 5 more than, 6 at least, 7 odd, 8 even,
// 9 not a multiple of the number.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVSelectPages : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 1231;

    GOVSelectPages(int32_t condition, int32_t number)
        : GOVDeclaredVisitor("GOVSelectPages", kFamilySelect, kIdentity, {condition, number}) {}
    // The one-argument form (mode); the PDF/A builders pass 3.
    explicit GOVSelectPages(int32_t mode) : GOVDeclaredVisitor("GOVSelectPages", kFamilySelect, 2043, {mode}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectPages(*this); }
    int32_t GetCondition() const { return GetInteger(0); }
    int32_t GetNumber() const { return GetArguments().size() > 1 ? GetInteger(1) : 0; }
};
