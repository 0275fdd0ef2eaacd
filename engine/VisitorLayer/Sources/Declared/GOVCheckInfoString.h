#pragma once
// Reports documents whose information entry (1 title, 2 subject, 3 author,
// 4 keywords, 5 producer, 6 creator) satisfies the operation against the
// text: 1 equals, 2 differs, 3 contains, 4 does not contain.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"
#include "GString.h"

class GOVCheckInfoString : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 1159;
    static constexpr int32_t kProducerIdentity = 1160;

    GOVCheckInfoString(int32_t infoType, int32_t operation, int32_t exactMatch, const GString& compareString, int32_t readFrom)
        : GOVDeclaredVisitor("GOVCheckInfoString", kFamilyCheck, kIdentity, {infoType, operation, exactMatch, compareString, readFrom}) {}
    // The producer form: variant 1 reports documents made by the producer in
    // the text (identity 1160), variant 0 is the plain check; the entry,
    // operation (contains) and source are fixed.
    GOVCheckInfoString(int32_t variant, int32_t, const GString& compareString, int32_t exactMatch)
        : GOVDeclaredVisitor("GOVCheckInfoString", kFamilyCheck, variant == 1 ? kProducerIdentity : kIdentity,
                             {0, 3, exactMatch, compareString, 0}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckInfoString(*this); }
    int32_t GetInfoType() const { return GetInteger(0); }
    int32_t GetOperation() const { return GetInteger(1); }
    int32_t GetExactMatch() const { return GetInteger(2); }
    const GString& GetCompareString() const { return GetText(3); }
    int32_t GetReadFrom() const { return GetInteger(4); }
};
