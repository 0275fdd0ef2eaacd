#pragma once
// Reports graphic elements that lie completely outside the page box of the
// box code.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVCheckObjectOutsideBox : public GOVDeclaredVisitor {
public:
    explicit GOVCheckObjectOutsideBox(int32_t pageBox)
        : GOVDeclaredVisitor("GOVCheckObjectOutsideBox", kFamilyCheck, -1, {pageBox}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckObjectOutsideBox(*this); }
    int32_t GetPageBox() const { return GetInteger(0); }
};
