#pragma once
// Selects images compressed with the filters of the mask (0: not
// compressed; bit 0x80000000: by the first filter only).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>
#include <string>

#include "GOVDeclaredVisitor.h"
#include "GOVDeclaredVisitors.h"

class GOVSelectImageByFilterType : public GOVDeclaredVisitor {
public:
    explicit GOVSelectImageByFilterType(int32_t filterMask)
        : GOVDeclaredVisitor("GOVSelectImageByFilterType", kFamilySelect, -1, {filterMask}) {}
    GOVisitorBase* Clone() const override { return new GOVSelectImageByFilterType(*this); }
    int32_t GetFilterMask() const { return GetInteger(0); }
    // The mask in hexadecimal, as its bits are read.
    std::string DescribeArguments() const override {
        return "(" + GOVDeclaredVisitors::DescribeFilterMask(GetFilterMask()) + ")";
    }
};
