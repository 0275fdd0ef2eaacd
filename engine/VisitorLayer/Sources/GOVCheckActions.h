#pragma once
// Reports every action of a type that the list of allowed action-type codes
// does not hold; an empty list reports every action.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"
#include "GTable.h"

class GOVCheckActions : public GOVDeclaredVisitor {
public:
    explicit GOVCheckActions(const GTable<int32_t>& allowedTypes)
        : GOVDeclaredVisitor("GOVCheckActions", kFamilyCheck, 3211, {allowedTypes}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckActions(*this); }
    const std::vector<int32_t>& GetAllowedTypes() const { return GetArguments()[0].GetList(); }
};
