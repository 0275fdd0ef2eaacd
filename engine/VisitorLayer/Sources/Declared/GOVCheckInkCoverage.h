#pragma once
// Renders the pages to measure their total ink coverage against the limit in
// percent, over windows of half the size, inside the page box of the code.
// Its failure level marks the highlights it draws.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>
#include <string>

#include "GOVDeclaredVisitor.h"

class GOVCheckInkCoverage : public GOVDeclaredVisitor {
public:
    GOVCheckInkCoverage(int32_t limit, int32_t method, double size, int32_t pageBox)
        : GOVDeclaredVisitor("GOVCheckInkCoverage", kFamilyCheck, 4731, {limit, method, size, pageBox}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckInkCoverage(*this); }
    int32_t GetLimit() const { return GetInteger(0); }
    int32_t GetMethod() const { return GetInteger(1); }
    double GetSize() const { return GetReal(2); }
    int32_t GetPageBox() const { return GetInteger(3); }

    // The arguments, then the level that marks its highlights.
    std::string DescribeArguments() const override {
        return GOVDeclaredVisitor::DescribeArguments() + " highlight=" + std::to_string(GetFailureLevel());
    }
};
