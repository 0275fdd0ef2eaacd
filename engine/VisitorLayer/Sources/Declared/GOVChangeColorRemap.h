#pragma once
// Remaps colours by a table of rules (see GOVColorRemapData), tried in table
// order, all but the last: a matching keep rule ends the remap of a colour
// and leaves it as it is; a matching rule that changes the colour hands the
// changed colour on to the rules after it; the last rule applies only when
// no earlier rule matched. The fix copies every rule, so the caller keeps
// and frees its own table.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GOVColorRemapData.h"
#include "GOVDeclaredVisitor.h"
#include "GTable.h"

class GOVChangeColorRemap : public GOVDeclaredVisitor {
public:
    GOVChangeColorRemap(const GTable<GOVColorRemapData*>& rules, int32_t mode);
    GOVChangeColorRemap(const GOVChangeColorRemap& other);
    GOVisitorBase* Clone() const override { return new GOVChangeColorRemap(*this); }

    int32_t GetMode() const { return GetInteger(0); }
    int32_t GetRuleCount() const { return static_cast<int32_t>(fRules.size()); }
    const GOVColorRemapData& GetRule(int32_t index) const { return *fRules[index]; }

    // The mode, then every rule field by field, numbered from 1.
    std::string DescribeArguments() const override;

private:
    std::vector<std::unique_ptr<GOVColorRemapData>> fRules;
};
