#pragma once
// Reports a document whose page count does not meet the condition: 1 fewer
// than the number, 2 at most, 3 exactly, 4 not, 5 at least, 6 more than;
// 7 odd, 8 even, 9 a multiple of the number.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckNumPages : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 1163;

    GOVCheckNumPages(int32_t compareOperator, int32_t numOfPages)
        : GOVDeclaredVisitor("GOVCheckNumPages", kFamilyCheck, kIdentity, {compareOperator, numOfPages}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckNumPages(*this); }
    int32_t GetCompareOperator() const { return GetInteger(0); }
    int32_t GetNumOfPages() const { return GetInteger(1); }
};
