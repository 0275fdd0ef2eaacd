#pragma once
// Selects the objects whose kind set shares a kind with the given set (kept
// as its kind codes).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOTypeSet.h"
#include "GOVDeclaredVisitor.h"

class GOVSelectType : public GOVDeclaredVisitor {
public:
    explicit GOVSelectType(const GOTypeSet& kinds) : GOVDeclaredVisitor("GOVSelectType", kFamilySelect, -1, {CodesOf(kinds)}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectType(*this); }

    const std::vector<int32_t>& GetKindCodes() const { return GetArguments()[0].GetList(); }

    static GTable<int32_t> CodesOf(const GOTypeSet& kinds) {
        GTable<int32_t> codes;
        GOTypeSet::ToCodes(kinds, codes);
        return codes;
    }
};
