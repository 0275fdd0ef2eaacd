#pragma once
// Collects the page information of the report over the pages of the run's
// page range, which it copies. Declared so that profiles and action lists
// can build it; it cannot run yet (see GOVDeclaredVisitor).
#include <cstdint>
#include <string>

#include "GOVDeclaredVisitor.h"
#include "GRangeSet.h"

class GOVInformPages : public GOVDeclaredVisitor {
public:
    static constexpr int32_t kIdentity = 1213;

    explicit GOVInformPages(const GRangeSet& pageRange)
        : GOVDeclaredVisitor("GOVInformPages", kFamilyInform, kIdentity, {}), fPageRange(pageRange) {}
    GOVisitorBase* Clone() const override { return new GOVInformPages(*this); }

    const GRangeSet& GetPageRange() const { return fPageRange; }
    // The range as "(1-3,7)"; every page as "(all)".
    std::string DescribeArguments() const override;

private:
    GRangeSet fPageRange;
};
