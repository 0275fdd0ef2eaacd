#pragma once
// Adds blank pages at the end of the document: mode 1 until it has the
// number of pages, mode 2 until its page count is a multiple of the number.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>

#include "GOVDeclaredVisitor.h"

class GOVAddPages : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 3114;

    GOVAddPages(int32_t mode, int32_t number)
        : GOVDeclaredVisitor("GOVAddPages", kFamilyAdd, kIdentity, {mode, number}) {}
    GOVisitorBase* Clone() const override { return new GOVAddPages(*this); }
    int32_t GetMode() const { return GetInteger(0); }
    int32_t GetNumber() const { return GetInteger(1); }
};
