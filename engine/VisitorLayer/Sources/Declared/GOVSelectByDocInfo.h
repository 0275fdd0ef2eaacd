#pragma once
// Selects the document when its information entry satisfies the operation:
// 1 equals the text, 2 differs, 3 is empty or missing, 4 contains it, 5
// does not contain it.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"
#include "GString.h"

class GOVSelectByDocInfo : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 3100;

    GOVSelectByDocInfo(int32_t infoType, int32_t operation, const GString& compareString, int32_t exactMatch, int32_t readFrom)
        : GOVDeclaredVisitor("GOVSelectByDocInfo", kFamilySelect, kIdentity, {infoType, operation, compareString, exactMatch, readFrom}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectByDocInfo(*this); }
    int32_t GetInfoType() const { return GetInteger(0); }
    int32_t GetOperation() const { return GetInteger(1); }
    const GString& GetCompareString() const { return GetText(2); }
    int32_t GetExactMatch() const { return GetInteger(3); }
    int32_t GetReadFrom() const { return GetInteger(4); }
};
