#pragma once
// Reports images compressed with the filters of the mask (0: not
// compressed; bit 0x80000000: every filter of the image in the mask).
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>
#include <string>

#include "GOVDeclaredVisitor.h"
#include "GOVDeclaredVisitors.h"

class GOVCheckImageFilters : public GOVDeclaredVisitor {
public:
    explicit GOVCheckImageFilters(int32_t filterMask)
        : GOVDeclaredVisitor("GOVCheckImageFilters", kFamilyCheck, -1, {filterMask}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckImageFilters(*this); }
    int32_t GetFilterMask() const { return GetInteger(0); }
    // The mask in hexadecimal, as its bits are read.
    std::string DescribeArguments() const override {
        return "(" + GOVDeclaredVisitors::DescribeFilterMask(GetFilterMask()) + ")";
    }
};
